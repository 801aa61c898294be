#include "letterpairs/GettextCatalogue.h"

#include <QList>
#include <QStringDecoder>
#include <QtEndian>

#include <cstdint>

namespace lindrel::letterpairs {
namespace {

// A .mo file starts with seven 32-bit words: the magic number, the revision, the number of
// messages, the offsets of the table of originals and of translations, and the size and offset of
// a hash table. Each table holds a (length, offset) pair of words per message, in the same order.
constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kHeaderSize = 28;

class Words {
public:
    Words(const QByteArray& bytes, bool bigEndian)
        : m_bytes(bytes)
        , m_bigEndian(bigEndian)
    {
    }

    // The word at `offset`, which the caller has checked lies inside the bytes.
    std::uint32_t at(std::uint64_t offset) const
    {
        const char* p = m_bytes.constData() + offset;
        return m_bigEndian ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    }

private:
    const QByteArray& m_bytes;
    bool m_bigEndian;
};

// String `index` of the table at `table`, if it lies inside the bytes.
std::optional<QByteArray> stringAt(const QByteArray& bytes, const Words& words, std::uint64_t table,
                                   std::uint64_t index)
{
    const std::uint64_t length = words.at(table + 8 * index);
    const std::uint64_t offset = words.at(table + 8 * index + 4);
    if (offset + length > std::uint64_t(bytes.size()))
        return std::nullopt;
    return bytes.mid(qsizetype(offset), qsizetype(length));
}

} // namespace

std::optional<std::vector<GettextMessage>> readGettextCatalogue(const QByteArray& bytes,
                                                                QString& error)
{
    const std::uint64_t size = std::uint64_t(bytes.size());
    if (size < kHeaderSize) {
        error = QStringLiteral("too short for a catalogue");
        return std::nullopt;
    }
    const bool bigEndian = Words(bytes, false).at(0) != kMagic;
    const Words words(bytes, bigEndian);
    if (words.at(0) != kMagic) {
        error = QStringLiteral("no gettext catalogue (magic number %1)")
                    .arg(Words(bytes, false).at(0), 8, 16, QLatin1Char('0'));
        return std::nullopt;
    }
    // Major revisions 0 and 1 share this layout; 1 only adds system-dependent strings, which
    // come after the tables read here.
    if (words.at(4) >> 16 > 1) {
        error = QStringLiteral("unknown catalogue revision %1").arg(words.at(4) >> 16);
        return std::nullopt;
    }
    const std::uint64_t count = words.at(8);
    const std::uint64_t originals = words.at(12);
    const std::uint64_t translations = words.at(16);
    if (originals + 8 * count > size || translations + 8 * count > size) {
        error = QStringLiteral("its string tables run past the end of the file");
        return std::nullopt;
    }

    std::vector<GettextMessage> messages;
    messages.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        std::optional<QByteArray> original = stringAt(bytes, words, originals, i);
        std::optional<QByteArray> translation = stringAt(bytes, words, translations, i);
        if (!original || !translation) {
            error = QStringLiteral("message %1 runs past the end of the file").arg(i);
            return std::nullopt;
        }
        messages.push_back({*original, *translation});
    }
    return messages;
}

QByteArray catalogueCharset(const std::vector<GettextMessage>& messages)
{
    for (const GettextMessage& message : messages) {
        if (!message.original.isEmpty())
            continue;
        for (const QByteArray& line : message.translation.split('\n')) {
            if (!line.toLower().startsWith("content-type:"))
                continue;
            const qsizetype at = line.toLower().indexOf("charset=");
            return at < 0 ? QByteArray() : line.mid(at + 8).trimmed();
        }
    }
    return {};
}

bool forEachTranslation(const QByteArray& bytes, bool utf8Only,
                        const std::function<void(const QString&)>& onText, QString& error)
{
    const std::optional<std::vector<GettextMessage>> messages = readGettextCatalogue(bytes, error);
    if (!messages)
        return false;
    // A few catalogues of other scripts are in their language's older code page, which ICU reads.
    const QByteArray charset = catalogueCharset(*messages);
    const bool utf8 = charset.isEmpty() || charset.compare("UTF-8", Qt::CaseInsensitive) == 0;
    if (utf8Only && !utf8) {
        error = QStringLiteral("the catalogue is in \"%1\", not in UTF-8")
                    .arg(QString::fromLatin1(charset));
        return false;
    }
    QStringDecoder decode(utf8 ? "UTF-8" : charset.constData());
    if (!decode.isValid()) {
        error = QStringLiteral("no decoder for \"%1\"").arg(QString::fromLatin1(charset));
        return false;
    }
    for (const GettextMessage& message : *messages) {
        if (message.original.isEmpty())
            continue;
        for (const QByteArray& form : message.translation.split('\0'))
            onText(decode.decode(form));
    }
    return true;
}

} // namespace lindrel::letterpairs
