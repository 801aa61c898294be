#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace lindrel::test {

// Writes stored (uncompressed) RAR 5 archives in the layout of "rar a -m0": a main header, one
// header per entry followed by its data, and the end-of-archive header, each header with its
// CRC32. Names are stored in UTF-8, as RAR 5 always does.
class Rar5Writer {
public:
    Rar5Writer& addFile(const QString& name, const QByteArray& content, quint32 unixTime = kTime);
    Rar5Writer& addFolder(const QString& name);
    Rar5Writer& addSymlink(const QString& name, const QString& target);
    Rar5Writer& addHardLink(const QString& name, const QString& target);
    // An entry that carries an encryption record; `content` is left as it is.
    Rar5Writer& addEncryptedFile(const QString& name, const QByteArray& content);
    // Puts the archive encryption header before everything else, as "rar -hp" does.
    Rar5Writer& encryptHeaders();

    QByteArray archive() const;

    static constexpr quint32 kTime = 1710505800; // 15 March 2024, 12:30 UTC

private:
    struct Item {
        QByteArray header; // the fields of the file header, from its flags to the name
        QByteArray extra;
        QByteArray data;
    };

    QList<Item> m_items;
    bool m_encryptHeaders = false;
};

} // namespace lindrel::test
