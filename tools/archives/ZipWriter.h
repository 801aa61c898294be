#pragma once

#include "archives/LittleEndian.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace lindrel::test {

// Writes stored (uncompressed) ZIP archives, entry by entry, for tests.
class ZipWriter {
public:
    // A name given as bytes is stored as it is, without the UTF-8 flag, the way DOS archivers
    // wrote names in code page 866; a QString name is stored in UTF-8 with the flag set.
    ZipWriter& addFile(const QByteArray& rawName, const QByteArray& content);
    ZipWriter& addFile(const QString& name, const QByteArray& content);
    ZipWriter& addFolder(const QString& name); // stored as "name/"
    // Entries made on Unix: a symbolic link to `target`, or any file type in `unixMode`
    // (a character device, a FIFO, ...).
    ZipWriter& addSymlink(const QString& name, const QString& target);
    ZipWriter& addUnixEntry(const QString& name, quint32 unixMode, const QByteArray& content = {});
    // An entry flagged as encrypted with the traditional ZIP cipher; `content` is left as it is.
    ZipWriter& addEncryptedFile(const QString& name, const QByteArray& content);
    // An entry encrypted with the traditional ZIP cipher (ZipCrypto) under `password`, as
    // archivers write it: others decrypt it.
    ZipWriter& addFileWithPassword(const QString& name, const QByteArray& content,
                                   const QByteArray& password);

    QByteArray archive() const;

private:
    struct Item {
        QByteArray name;
        QByteArray data;
        quint16 flags = 0;
        quint16 madeBy = 20;    // MS-DOS, ZIP 2.0
        quint32 attributes = 0; // external attributes
        quint32 crc = 0;
    };
    ZipWriter& add(Item item);

    QList<Item> m_items;
};

} // namespace lindrel::test
