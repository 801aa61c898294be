#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace lindrel {

// The single-byte Cyrillic code pages, as data: the characters of the bytes 0x80..0xFF; the
// lower half of each is ASCII.
using HighHalf = std::array<char16_t, 128>;

extern const HighHalf kCp866High;  // DOS Cyrillic
extern const HighHalf kCp1251High; // Windows Cyrillic; 0x98 is unassigned and holds U+FFFD
extern const HighHalf kKoi8rHigh;  // KOI8-R
// Code pages Lindrel tells apart from its own: Ukrainian ones it converts, the rest it names.
extern const HighHalf kCp1125High;      // DOS Ukrainian (RUSCII): 866 with і, ї, є, ґ
extern const HighHalf kKoi8uHigh;       // KOI8-U: KOI8-R with і, ї, є, ґ
extern const HighHalf kCp855High;       // the other DOS Cyrillic code page
extern const HighHalf kIso8859_5High;   // ISO 8859-5; 0x80..0x9F are C1 controls
extern const HighHalf kMacCyrillicHigh; // Mac OS Cyrillic
extern const HighHalf kCp850High;       // DOS Western European
extern const HighHalf kCp1252High;      // Windows Western European; unassigned bytes hold U+FFFD
// Code pages of other scripts and languages, named only; unassigned bytes hold U+FFFD.
extern const HighHalf kCp1253High;    // Windows Greek
extern const HighHalf kIso8859_7High; // ISO 8859-7, Greek
extern const HighHalf kCp1255High;    // Windows Hebrew
extern const HighHalf kIso8859_8High; // ISO 8859-8, Hebrew
extern const HighHalf kCp1256High;    // Windows Arabic (and Persian, Urdu)
extern const HighHalf kCp1250High;    // Windows Central European
extern const HighHalf kIso8859_2High; // ISO 8859-2, Central European
extern const HighHalf kCp1257High;    // Windows Baltic
extern const HighHalf kCp1254High;    // Windows Turkish
extern const HighHalf kCp437High;     // DOS United States

// What code page 1251 writes for a character it has no place for: the single-byte substitutes
// of the Windows OEM-to-ANSI conversion for the box drawing, shading and the few symbols of 866
// that 1251 lacks, so that a frame comes out the same whichever encoding it came in.
struct BestFit {
    char16_t character;
    std::uint8_t byte;
};
extern const std::array<BestFit, 51> kCp1251BestFit;

// One byte of code page 866 to one byte of code page 1251: the same character where 1251 has
// it, its best fit where not. Never yields CR, LF or NUL for any other byte.
extern const std::array<std::uint8_t, 256> kCp866ToCp1251;

// The code page 1251 byte for `character` (its best fit included), or -1 where there is none.
int cp1251ByteOf(char32_t character);

QString fromCp866(QByteArrayView bytes);
// 0x98 becomes U+FFFD.
QString fromCp1251(QByteArrayView bytes);
// Nothing when the text holds a character that code page 1251 has not; no best fit here.
std::optional<QByteArray> toCp1251(const QString& text);

} // namespace lindrel
