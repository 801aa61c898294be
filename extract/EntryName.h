#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct archive;
struct archive_entry;

namespace lindrel {

// The name in a RAR 4 file header, read as RAR writes it and as libarchive 3.6 reads it with
// its default options under a UTF-8 locale. With the Unicode flag: the packed form (a DOS code
// page part, NUL, packed UTF-16) gives the UTF-16 name, a field without NUL is UTF-8. Without
// the flag: UTF-8 when the bytes are valid UTF-8 (RAR for Unix), otherwise code page 866 (RAR
// for DOS and Windows). "\" separates folders, as "/" does; a NUL ends the name.
QString decodeRar4Name(const QByteArray& nameField, bool unicodeFlag);

// The options every archive reader is opened with. RAR is left to libarchive's default: its
// "hdrcharset" would also take the UTF-8 names of RAR for Unix for code page 866.
const char* readerNameOptions();

// The name of `entry`, which `reader` returned last, in UTF-8 as libarchive gives it, and for
// RAR 4 by the rule above; nothing when it cannot be read. The caller's thread must read under
// a UTF-8 character set (Utf8Names).
std::optional<QString> readEntryName(archive* reader, archive_entry* entry);

} // namespace lindrel
