/*
 * Maps an Encoding to its table of high characters and to its display name through two static
 * arrays indexed by the enum's value, so their order must follow the enum's.
 */
#include "convert/ReadingModel.h"

namespace lindrel {

const HighHalf& highHalfOf(Encoding e)
{
    // Covers single-byte encodings only: Cp437 is 19, the last entry, and Utf8, 20, would index
    // past the end. An entry left out still compiles, as a null pointer.
    static const HighHalf* const halves[kReadingCount] = {
        &kCp866High,  &kCp1251High,    &kKoi8rHigh,       &kCp1125High,    &kKoi8uHigh,
        &kCp855High,  &kIso8859_5High, &kMacCyrillicHigh, &kCp850High,     &kCp1252High,
        &kCp1253High, &kIso8859_7High, &kCp1255High,      &kIso8859_8High, &kCp1256High,
        &kCp1250High, &kIso8859_2High, &kCp1257High,      &kCp1254High,    &kCp437High,
    };
    return *halves[int(e)];
}

const char* encodingName(Encoding e)
{
    static const char* const names[] = {
        "866",        "1251",        "KOI8-R", "1125",     "KOI8-U",     "855",
        "ISO 8859-5", "MacCyrillic", "850",    "1252",     "1253",       "ISO 8859-7",
        "1255",       "ISO 8859-8",  "1256",   "1250",     "ISO 8859-2", "1257",
        "1254",       "437",         "UTF-8",  "UTF-16LE", "UTF-16BE",   "Shift_JIS",
        "EUC-JP",     "GBK",         "Big5",   "EUC-KR",   "unknown"};
    // Unknown is 28, so 29 names must stand here; two swapped names would still pass.
    static_assert(sizeof names / sizeof *names == int(Encoding::Unknown) + 1, "a name for each");
    return names[int(e)];
}

} // namespace lindrel
