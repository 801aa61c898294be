/*
 * Holds the upper halves of the single-byte code pages as Unicode characters and derives the
 * conversions from them. Decoding looks each byte up in such a half. The way back to code page
 * 1251 comes in two kinds: a strict one, which accepts only characters that 1251 has, and one that
 * also takes the substitutes in kCp1251BestFit. The 866 to 1251 byte table joins the two steps at
 * compile time, so a change to kCp866High, kCp1251High or the substitutes changes it too.
 */
#include "convert/CodePages.h"

#include <vector>

namespace lindrel {
namespace {

// The 129 is 128 characters and the literal's closing zero, so a table with a character too many
// or too few does not compile. Each character must fit one UTF-16 unit.
constexpr HighHalf highHalf(const char16_t (&characters)[129])
{
    HighHalf table{};
    for (int i = 0; i < 128; ++i)
        table[std::size_t(i)] = characters[i];
    return table;
}

} // namespace

constexpr HighHalf kCp866High = highHalf(u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп"
                                         u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
                                         u"рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■\u00A0");

// U+FFFD stands at byte 0x98, which 1251 leaves unassigned. Code that searches this table
// backwards has to pass over it.
constexpr HighHalf kCp1251High =
    highHalf(u"ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—\uFFFD™љ›њќћџ"
             u"\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї°±Ііґµ¶·ё№є»јЅѕї"
             u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя");

constexpr HighHalf kKoi8rHigh =
    highHalf(u"─│┌┐└┘├┤┬┴┼▀▄█▌▐░▒▓⌠■∙√≈≤≥\u00A0⌡°²·÷═║╒ё╓╔╕╖╗╘╙╚╛╜╝╞╟╠╡Ё╢╣╤╥╦╧╨╩╪╫╬©"
             u"юабцдефгхийклмнопярстужвьызшэщчъЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ");

// Differs from 866 only in bytes 0xF2..0xF9, which hold Ґґ, Єє, Іі and Її here.
constexpr HighHalf kCp1125High = highHalf(u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп"
                                          u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
                                          u"рстуфхцчшщъыьэюяЁёҐґЄєІіЇї·√№¤■\u00A0");

// KOI8-R with eight frame characters replaced by є, і, ї, ґ and their capitals, at 0xA4, 0xA6,
// 0xA7, 0xAD and 0x10 above each.
constexpr HighHalf kKoi8uHigh =
    highHalf(u"─│┌┐└┘├┤┬┴┼▀▄█▌▐░▒▓⌠■∙√≈≤≥\u00A0⌡°²·÷═║╒ёє╔ії╗╘╙╚╛ґ╝╞╟╠╡ЁЄ╣ІЇ╦╧╨╩╪Ґ╬©"
             u"юабцдефгхийклмнопярстужвьызшэщчъЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ");

constexpr HighHalf kCp855High =
    highHalf(u"ђЂѓЃёЁєЄѕЅіІїЇјЈљЉњЊћЋќЌўЎџЏюЮъЪаАбБцЦдДеЕфФгГ«»░▒▓│┤хХиИ╣║╗╝йЙ┐└┴┬├─"
             u"┼кК╚╔╩╦╠═╬¤лЛмМнНоОп┘┌█▄Пя▀ЯрРсСтТуУжЖвВьЬ№\u00ADыЫзЗшШэЭщЩчЧ§■\u00A0");

// Bytes 0x80..0x9F stand for the control characters of the same numbers. They are spelled out to
// keep the letters at their places.
constexpr HighHalf kIso8859_5High =
    highHalf(u"\u0080\u0081\u0082\u0083\u0084\u0085\u0086\u0087"
             u"\u0088\u0089\u008A\u008B\u008C\u008D\u008E\u008F"
             u"\u0090\u0091\u0092\u0093\u0094\u0095\u0096\u0097"
             u"\u0098\u0099\u009A\u009B\u009C\u009D\u009E\u009F"
             u"\u00A0ЁЂЃЄЅІЇЈЉЊЋЌ\u00ADЎЏАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
             u"абвгдежзийклмнопрстуфхцчшщъыьэюя№ёђѓєѕіїјљњћќ§ўџ");

// The small letters are not in one run: я is 0xDF, just before а at 0xE0, and 0xFF is the euro
// sign.
constexpr HighHalf kMacCyrillicHigh =
    highHalf(u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ†°Ґ£§•¶І®©™Ђђ≠Ѓѓ∞±≤≥іµґЈЄєЇїЉљЊњјЅ"
             u"¬√ƒ≈∆«»…\u00A0ЋћЌќѕ–—“”‘’÷„ЎўЏџ№Ёёяабвгдежзийклмнопрстуфхцчшщъыьэю€");

constexpr HighHalf kCp850High =
    highHalf(u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜø£Ø×ƒáíóúñÑªº¿®¬½¼¡«»░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐└┴┬├─"
             u"┼ãÃ╚╔╩╦╠═╬¤ðÐÊËÈıÍÎÏ┘┌█▄¦Ì▀ÓßÔÒõÕµþÞÚÛÙýÝ¯´\u00AD±‗¾¶§÷¸°¨·¹³²■\u00A0");

// Five bytes are unassigned and give U+FFFD: 0x81, 0x8D, 0x8F, 0x90 and 0x9D.
constexpr HighHalf kCp1252High =
    highHalf(u"€\uFFFD‚ƒ„…†‡ˆ‰Š‹Œ\uFFFDŽ\uFFFD\uFFFD‘’“”•–—˜™š›œ\uFFFDžŸ"
             u"\u00A0¡¢£¤¥¦§¨©ª«¬\u00AD®¯°±²³´µ¶·¸¹º»¼½¾¿"
             u"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ");

// In the order of 866's bytes 0xB0..0xDF, then ∙, √ and ■.
// clang-format off
constexpr std::array<BestFit, 51> kCp1251BestFit = {{
    {u'░', '-'},  {u'▒', '-'},  {u'▓', '-'},  {u'│', 0xA6}, {u'┤', '+'},  {u'╡', 0xA6},
    {u'╢', 0xA6}, {u'╖', 0xAC}, {u'╕', 0xAC}, {u'╣', 0xA6}, {u'║', 0xA6}, {u'╗', 0xAC},
    {u'╝', '-'},  {u'╜', '-'},  {u'╛', '-'},  {u'┐', 0xAC}, {u'└', 'L'},  {u'┴', '+'},
    {u'┬', 'T'},  {u'├', '+'},  {u'─', '-'},  {u'┼', '+'},  {u'╞', 0xA6}, {u'╟', 0xA6},
    {u'╚', 'L'},  {u'╔', 0xE3}, {u'╩', 0xA6}, {u'╦', 'T'},  {u'╠', 0xA6}, {u'═', '='},
    {u'╬', '+'},  {u'╧', 0xA6}, {u'╨', 0xA6}, {u'╤', 'T'},  {u'╥', 'T'},  {u'╙', 'L'},
    {u'╘', 'L'},  {u'╒', '-'},  {u'╓', 0xE3}, {u'╫', '+'},  {u'╪', '+'},  {u'┘', '-'},
    {u'┌', '-'},  {u'█', '-'},  {u'▄', '-'},  {u'▌', 0xA6}, {u'▐', 0xA6}, {u'▀', '-'},
    {u'∙', 0x95}, {u'√', 'v'},  {u'■', 0xA6},
}};
// clang-format on

namespace {

// The strict lookup: -1 unless 1251 has the character itself. U+FFFD is refused, or it would come
// out as byte 0x98. It scans the table, so that it can run at compile time as well.
constexpr int ownCp1251Byte(char32_t character)
{
    if (character < 0x80)
        return int(character);
    for (int i = 0; i < 128; ++i)
        if (kCp1251High[std::size_t(i)] == character && character != 0xFFFD)
            return 0x80 + i;
    return -1;
}

constexpr int bestFitByte(char32_t character)
{
    for (const BestFit& fit : kCp1251BestFit)
        if (fit.character == character)
            return fit.byte;
    return -1;
}

constexpr std::array<std::uint8_t, 256> makeCp866ToCp1251()
{
    std::array<std::uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const char32_t c = b < 0x80 ? char32_t(b) : kCp866High[std::size_t(b - 0x80)];
        const int own = ownCp1251Byte(c);
        // Byte 0x80 is А, which 1251 has at 0xC0; byte 0xC9 is ╔, which it lacks, so the
        // substitute 0xE3 is taken. Every 866 character needs one or the other: a -1 from both
        // would be stored as 0xFF, the letter я.
        table[std::size_t(b)] = std::uint8_t(own >= 0 ? own : bestFitByte(c));
    }
    return table;
}

// Code points below this may have a 1251 byte; box drawing and shading end at U+25A0 (■).
constexpr char32_t kMapped = 0x25A1;

} // namespace

constexpr std::array<std::uint8_t, 256> kCp866ToCp1251 = makeCp866ToCp1251();

// Unlike ownCp1251Byte, this also gives substitutes: ─ becomes '-'. It returns -1 for a character
// with neither.
int cp1251ByteOf(char32_t character)
{
    // NUL is answered here, which leaves 0 free to mean "no byte" in the table below.
    if (character < 0x80)
        return int(character);
    // Keeps the index inside the table, which is built once, on the first call that gets past this
    // line.
    if (character >= kMapped)
        return -1;
    // 0 where 1251 has no place for the character.
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> t(kMapped, 0);
        for (const BestFit& fit : kCp1251BestFit)
            t[fit.character] = fit.byte;
        // The unassigned entry must be skipped: U+FFFD lies far beyond the table's end.
        for (int i = 0; i < 128; ++i)
            if (kCp1251High[std::size_t(i)] != 0xFFFD)
                t[kCp1251High[std::size_t(i)]] = std::uint8_t(0x80 + i);
        return t;
    }();
    const std::uint8_t byte = bytes[character];
    return byte == 0 ? -1 : byte;
}

namespace {

QString decode(QByteArrayView bytes, const HighHalf& high)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        // char may be signed; without the cast, bytes from 0x80 up could turn negative and miss
        // the upper half.
        const auto b = static_cast<std::uint8_t>(c);
        *out++ = QChar(b < 0x80 ? char16_t(b) : high[b - 0x80]);
    }
    return text;
}

} // namespace

QString fromCp866(QByteArrayView bytes)
{
    return decode(bytes, kCp866High);
}

QString fromCp1251(QByteArrayView bytes)
{
    return decode(bytes, kCp1251High);
}

// All or nothing: the first character without a 1251 byte of its own, a frame character or half of
// a surrogate pair included, gives nullopt. An empty text gives an empty array, not nullopt.
std::optional<QByteArray> toCp1251(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const int b = ownCp1251Byte(c.unicode());
        if (b < 0)
            return std::nullopt;
        bytes += static_cast<char>(b);
    }
    return bytes;
}

} // namespace lindrel
