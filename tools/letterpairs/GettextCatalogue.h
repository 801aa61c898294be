#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace lindrel::letterpairs {

// One message of a compiled gettext catalogue, as it is stored. The original is
// "context\x04msgid" when the message has a context and "msgid\0msgid_plural" when it has plural
// forms; the translation holds the plural forms one after another, separated by \0.
struct GettextMessage {
    QByteArray original;
    QByteArray translation;
};

// The messages of a GNU .mo file, in either byte order; nothing, with `error` set, when the bytes
// are no such file or a table or string lies outside them.
std::optional<std::vector<GettextMessage>> readGettextCatalogue(const QByteArray& bytes,
                                                                QString& error);

// The character set the header (the translation of the empty msgid) names in its Content-Type
// line; empty when it names none.
QByteArray catalogueCharset(const std::vector<GettextMessage>& messages);

// Hands on every translation of the catalogue `bytes`, each plural form a text of its own,
// decoded from the catalogue's charset; the header (the translation of the empty msgid), the
// msgids and the contexts are left out. `utf8Only`: a catalogue in another charset is refused.
// False, with `error` set, for what is no catalogue or one that cannot be decoded.
bool forEachTranslation(const QByteArray& bytes, bool utf8Only,
                        const std::function<void(const QString&)>& onText, QString& error);

} // namespace lindrel::letterpairs
