/*
 * Holds the upper halves of the single-byte code pages as compile-time tables and converts text
 * with them. A byte below 0x80 is ASCII and passes unchanged; any other indexes a HighHalf at byte
 * - 0x80. Decoding is that one lookup, while encoding searches the 1251 table backwards, by a scan
 * or through a reverse table built on first use. The byte table from 866 to 1251 is derived from
 * the same data, so a correction to a character or a best fit reaches the conversions that use it.
 */
#include "convert/CodePages.h"

#include <vector>

namespace lindrel {
namespace {

// The parameter type checks the length: 128 characters plus the literal's closing NUL make 129, so
// a literal with a character too few or too many does not compile. This works because every
// character here takes one UTF-16 unit.
constexpr HighHalf highHalf(const char16_t (&characters)[129])
{
    HighHalf table{};
    for (int i = 0; i < 128; ++i)
        table[std::size_t(i)] = characters[i];
    return table;
}

} // namespace

// The extern declaration in the header gives this and the tables below external linkage; constexpr
// alone would keep them local to this source. Position decides the byte: after 48 letters and 48
// frame characters, р has index 96 and so is byte 0xE0.
constexpr HighHalf kCp866High = highHalf(u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп"
                                         u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
                                         u"рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■\u00A0");

// Capitals start at 0xC0 and small letters at 0xE0, in alphabetical order without a gap. U+FFFD at
// index 0x18 marks the unassigned byte 0x98, and the searches below must step over it.
constexpr HighHalf kCp1251High =
    highHalf(u"ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—\uFFFD™љ›њќћџ"
             u"\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї°±Ііґµ¶·ё№є»јЅѕї"
             u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя");

// Letters follow the Latin alphabet by sound, small ones first: а is 0xC1, and without its high
// bit that is 0x41, Latin A. Don't sort them.
constexpr HighHalf kKoi8rHigh =
    highHalf(u"─│┌┐└┘├┤┬┴┼▀▄█▌▐░▒▓⌠■∙√≈≤≥\u00A0⌡°²·÷═║╒ё╓╔╕╖╗╘╙╚╛╜╝╞╟╠╡Ё╢╣╤╥╦╧╨╩╪╫╬©"
             u"юабцдефгхийклмнопярстужвьызшэщчъЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ");

// Differs from 866 only in the eight bytes 0xF2..0xF9, which hold Ґ ґ Є є І і Ї ї here.
constexpr HighHalf kCp1125High = highHalf(u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп"
                                          u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
                                          u"рстуфхцчшщъыьэюяЁёҐґЄєІіЇї·√№¤■\u00A0");

// Differs from KOI8-R in eight bytes: є і ї ґ at 0xA4, 0xA6, 0xA7 and 0xAD, and their capitals
// 0x10 higher.
constexpr HighHalf kKoi8uHigh =
    highHalf(u"─│┌┐└┘├┤┬┴┼▀▄█▌▐░▒▓⌠■∙√≈≤≥\u00A0⌡°²·÷═║╒ёє╔ії╗╘╙╚╛ґ╝╞╟╠╡ЁЄ╣ІЇ╦╧╨╩╪Ґ╬©"
             u"юабцдефгхийклмнопярстужвьызшэщчъЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ");

// Small and capital letters mostly alternate, but frame characters split some pairs: п is 0xD8 and
// П is 0xDD, я is 0xDE and Я is 0xE0.
constexpr HighHalf kCp855High =
    highHalf(u"ђЂѓЃёЁєЄѕЅіІїЇјЈљЉњЊћЋќЌўЎџЏюЮъЪаАбБцЦдДеЕфФгГ«»░▒▓│┤хХиИ╣║╗╝йЙ┐└┴┬├─"
             u"┼кК╚╔╩╦╠═╬¤лЛмМнНоОп┘┌█▄Пя▀ЯрРсСтТуУжЖвВьЬ№\u00ADыЫзЗшШэЭщЩчЧ§■\u00A0");

// The first 32 bytes map to the control characters of the same value, not to U+FFFD. From А at
// 0xB0 the alphabet lies 0x10 below its place in 1251, so 0xC0 is Р here and А there.
constexpr HighHalf kIso8859_5High =
    highHalf(u"\u0080\u0081\u0082\u0083\u0084\u0085\u0086\u0087"
             u"\u0088\u0089\u008A\u008B\u008C\u008D\u008E\u008F"
             u"\u0090\u0091\u0092\u0093\u0094\u0095\u0096\u0097"
             u"\u0098\u0099\u009A\u009B\u009C\u009D\u009E\u009F"
             u"\u00A0ЁЂЃЄЅІЇЈЉЊЋЌ\u00ADЎЏАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
             u"абвгдежзийклмнопрстуфхцчшщъыьэюя№ёђѓєѕіїјљњћќ§ўџ");

// Capitals sit at 0x80 as in 866, but the small letters are not in one run: а..ю are 0xE0..0xFE,
// while я comes before them at 0xDF.
constexpr HighHalf kMacCyrillicHigh =
    highHalf(u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ†°Ґ£§•¶І®©™Ђђ≠Ѓѓ∞±≤≥іµґЈЄєЇїЉљЊњјЅ"
             u"¬√ƒ≈∆«»…\u00A0ЋћЌќѕ–—“”‘’÷„ЎўЏџ№Ёёяабвгдежзийклмнопрстуфхцчшщъыьэю€");

constexpr HighHalf kCp850High =
    highHalf(u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜø£Ø×ƒáíóúñÑªº¿®¬½¼¡«»░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐└┴┬├─"
             u"┼ãÃ╚╔╩╦╠═╬¤ðÐÊËÈıÍÎÏ┘┌█▄¦Ì▀ÓßÔÒõÕµþÞÚÛÙýÝ¯´\u00AD±‗¾¶§÷¸°¨·¹³²■\u00A0");

constexpr HighHalf kCp1252High =
    highHalf(u"€\uFFFD‚ƒ„…†‡ˆ‰Š‹Œ\uFFFDŽ\uFFFD\uFFFD‘’“”•–—˜™š›œ\uFFFDžŸ"
             u"\u00A0¡¢£¤¥¦§¨©ª«¬\u00AD®¯°±²³´µ¶·¸¹º»¼½¾¿"
             u"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ");

// The code pages of other scripts and languages that Lindrel tells apart from its own and names.
// Unassigned bytes hold U+FFFD; Hebrew and Arabic letters, their points and the marks of
// direction are written as escapes, so that the lines read left to right.
constexpr HighHalf kCp1253High = highHalf(u"€\uFFFD‚ƒ„…†‡\uFFFD‰\uFFFD‹\uFFFD\uFFFD\uFFFD\uFFFD"
                                          u"\uFFFD‘’“”•–—\uFFFD™\uFFFD›\uFFFD\uFFFD\uFFFD\uFFFD"
                                          u"\u00A0΅Ά£¤¥¦§¨©\uFFFD«¬\u00AD®―"
                                          u"°±²³΄µ¶·ΈΉΊ»Ό½ΎΏ"
                                          u"ΐΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟ"
                                          u"ΠΡ\uFFFDΣΤΥΦΧΨΩΪΫάέήί"
                                          u"ΰαβγδεζηθικλμνξο"
                                          u"πρςστυφχψωϊϋόύώ\uFFFD");

// Equal to 1253 from 0xB7 up. The accented capital Ά is 0xB6 here and 0xA2 there.
constexpr HighHalf kIso8859_7High = highHalf(u"\u0080\u0081\u0082\u0083\u0084\u0085\u0086\u0087"
                                             u"\u0088\u0089\u008A\u008B\u008C\u008D\u008E\u008F"
                                             u"\u0090\u0091\u0092\u0093\u0094\u0095\u0096\u0097"
                                             u"\u0098\u0099\u009A\u009B\u009C\u009D\u009E\u009F"
                                             u"\u00A0‘’£€₯¦§¨©ͺ«¬\u00AD\uFFFD―"
                                             u"°±²³΄΅Ά·ΈΉΊ»Ό½ΎΏ"
                                             u"ΐΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟ"
                                             u"ΠΡ\uFFFDΣΤΥΦΧΨΩΪΫάέήί"
                                             u"ΰαβγδεζηθικλμνξο"
                                             u"πρςστυφχψωϊϋόύώ\uFFFD");

constexpr HighHalf kCp1255High = highHalf(u"€\uFFFD‚ƒ„…†‡ˆ‰\uFFFD‹\uFFFD\uFFFD\uFFFD\uFFFD"
                                          u"\uFFFD‘’“”•–—˜™\uFFFD›\uFFFD\uFFFD\uFFFD\uFFFD"
                                          u"\u00A0¡¢£₪¥¦§¨©×«¬\u00AD®¯"
                                          u"°±²³´µ¶·¸¹÷»¼½¾¿"
                                          u"\u05B0\u05B1\u05B2\u05B3\u05B4\u05B5\u05B6\u05B7\u05B8"
                                          u"\u05B9\uFFFD\u05BB\u05BC\u05BD\u05BE\u05BF"
                                          u"\u05C0\u05C1\u05C2\u05C3\u05F0\u05F1\u05F2\u05F3\u05F4"
                                          u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"
                                          u"\u05D0\u05D1\u05D2\u05D3\u05D4\u05D5\u05D6\u05D7\u05D8"
                                          u"\u05D9\u05DA\u05DB\u05DC\u05DD\u05DE\u05DF"
                                          u"\u05E0\u05E1\u05E2\u05E3\u05E4\u05E5\u05E6\u05E7\u05E8"
                                          u"\u05E9\u05EA\uFFFD\uFFFD\u200E\u200F\uFFFD");

// The letters have the same bytes as in 1255, 0xE0..0xFA, but 0xC0..0xDE are unassigned here,
// where 1255 keeps its vowel points.
constexpr HighHalf kIso8859_8High = highHalf(
    u"\u0080\u0081\u0082\u0083\u0084\u0085\u0086\u0087\u0088\u0089\u008A\u008B\u008C\u008D\u008E"
    u"\u008F"
    u"\u0090\u0091\u0092\u0093\u0094\u0095\u0096\u0097\u0098\u0099\u009A\u009B\u009C\u009D\u009E"
    u"\u009F"
    u"\u00A0\uFFFD¢£¤¥¦§¨©×«¬\u00AD®¯"
    u"°±²³´µ¶·¸¹÷»¼½¾\uFFFD"
    u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"
    u"\uFFFD"
    u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD‗"
    u"\u05D0\u05D1\u05D2\u05D3\u05D4\u05D5\u05D6\u05D7\u05D8\u05D9\u05DA\u05DB\u05DC\u05DD\u05DE"
    u"\u05DF"
    u"\u05E0\u05E1\u05E2\u05E3\u05E4\u05E5\u05E6\u05E7\u05E8\u05E9\u05EA\uFFFD\uFFFD\u200E\u200F"
    u"\uFFFD");

constexpr HighHalf kCp1256High = highHalf(
    u"€\u067E‚ƒ„…†‡ˆ‰\u0679‹Œ\u0686\u0698\u0688"
    u"\u06AF‘’“”•–—\u06A9™\u0691›œ\u200C\u200D\u06BA"
    u"\u00A0،¢£¤¥¦§¨©\u06BE«¬\u00AD®¯"
    u"°±²³´µ¶·¸¹\u061B»¼½¾\u061F"
    u"\u06C1\u0621\u0622\u0623\u0624\u0625\u0626\u0627\u0628\u0629\u062A\u062B\u062C\u062D\u062E"
    u"\u062F"
    u"\u0630\u0631\u0632\u0633\u0634\u0635\u0636×\u0637\u0638\u0639\u063A\u0640\u0641\u0642\u0643"
    u"à\u0644â\u0645\u0646\u0647\u0648çèéêë\u0649\u064Aîï"
    u"\u064B\u064C\u064D\u064Eô\u064F\u0650÷\u0651ù\u0652ûü\u200E\u200F\u06D2");

constexpr HighHalf kCp1250High = highHalf(u"€\uFFFD‚\uFFFD„…†‡\uFFFD‰Š‹ŚŤŽŹ"
                                          u"\uFFFD‘’“”•–—\uFFFD™š›śťžź"
                                          u"\u00A0ˇ˘Ł¤Ą¦§¨©Ş«¬\u00AD®Ż"
                                          u"°±˛ł´µ¶·¸ąş»Ľ˝ľż"
                                          u"ŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎ"
                                          u"ĐŃŇÓÔŐÖ×ŘŮÚŰÜÝŢß"
                                          u"ŕáâăäĺćçčéęëěíîď"
                                          u"đńňóôőö÷řůúűüýţ˙");

// Equal to 1250 from 0xC0 up; the letters below that move, such as Ą, 0xA1 here and 0xA5 there.
constexpr HighHalf kIso8859_2High = highHalf(u"\u0080\u0081\u0082\u0083\u0084\u0085\u0086\u0087"
                                             u"\u0088\u0089\u008A\u008B\u008C\u008D\u008E\u008F"
                                             u"\u0090\u0091\u0092\u0093\u0094\u0095\u0096\u0097"
                                             u"\u0098\u0099\u009A\u009B\u009C\u009D\u009E\u009F"
                                             u"\u00A0Ą˘Ł¤ĽŚ§¨ŠŞŤŹ\u00ADŽŻ"
                                             u"°ą˛ł´ľśˇ¸šşťź˝žż"
                                             u"ŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎ"
                                             u"ĐŃŇÓÔŐÖ×ŘŮÚŰÜÝŢß"
                                             u"ŕáâăäĺćçčéęëěíîď"
                                             u"đńňóôőö÷řůúűüýţ˙");

constexpr HighHalf kCp1257High = highHalf(u"€\uFFFD‚\uFFFD„…†‡\uFFFD‰\uFFFD‹\uFFFD¨ˇ¸"
                                          u"\uFFFD‘’“”•–—\uFFFD™\uFFFD›\uFFFD¯˛\uFFFD"
                                          u"\u00A0\uFFFD¢£¤\uFFFD¦§Ø©Ŗ«¬\u00AD®Æ"
                                          u"°±²³´µ¶·ø¹ŗ»¼½¾æ"
                                          u"ĄĮĀĆÄÅĘĒČÉŹĖĢĶĪĻ"
                                          u"ŠŃŅÓŌÕÖ×ŲŁŚŪÜŻŽß"
                                          u"ąįāćäåęēčéźėģķīļ"
                                          u"šńņóōõö÷ųłśūüżž˙");

// Differs from 1252 in eight bytes: Ğ İ Ş ğ ı ş replace Ð Ý Þ ð ý þ, and 0x8E and 0x9E are
// unassigned.
constexpr HighHalf kCp1254High = highHalf(u"€\uFFFD‚ƒ„…†‡ˆ‰Š‹Œ\uFFFD\uFFFD\uFFFD"
                                          u"\uFFFD‘’“”•–—˜™š›œ\uFFFD\uFFFDŸ"
                                          u"\u00A0¡¢£¤¥¦§¨©ª«¬\u00AD®¯"
                                          u"°±²³´µ¶·¸¹º»¼½¾¿"
                                          u"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏ"
                                          u"ĞÑÒÓÔÕÖ×ØÙÚÛÜİŞß"
                                          u"àáâãäåæçèéêëìíîï"
                                          u"ğñòóôõö÷øùúûüışÿ");

// Bytes 0xB0..0xDF hold the same shading and frames as 866, so a frame reads alike in both.
constexpr HighHalf kCp437High = highHalf(u"ÇüéâäàåçêëèïîìÄÅ"
                                         u"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
                                         u"áíóúñÑªº¿⌐¬½¼¡«»"
                                         u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
                                         u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
                                         u"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
                                         u"αßΓπΣσμτΦΘΩδ∞φε∩"
                                         u"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0");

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

// Finds an exact match only, or -1. Ё, for example, is at index 0x28 and gives 0xA8. It is
// constexpr so that the 866 table can be built with it at compile time; toCp1251() also calls it
// at run time.
constexpr int ownCp1251Byte(char32_t character)
{
    if (character < 0x80)
        return int(character);
    // Without the U+FFFD test, a replacement character in the text would match the unassigned slot
    // and come out as byte 0x98.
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

// An exact match wins over a best fit: 0x80 is А and becomes 0xC0, while 0xC9 is ╔, which 1251
// lacks, and becomes 0xE3. Each 866 character without a place in 1251 must be listed in
// kCp1251BestFit; otherwise the -1 would be narrowed to 0xFF, the letter я.
constexpr std::array<std::uint8_t, 256> makeCp866ToCp1251()
{
    std::array<std::uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const char32_t c = b < 0x80 ? char32_t(b) : kCp866High[std::size_t(b - 0x80)];
        const int own = ownCp1251Byte(c);
        table[std::size_t(b)] = std::uint8_t(own >= 0 ? own : bestFitByte(c));
    }
    return table;
}

// Code points below this may have a 1251 byte; box drawing and shading end at U+25A0 (■).
constexpr char32_t kMapped = 0x25A1;

} // namespace

// Computed at compile time, so static initializers elsewhere can read it whatever order they run
// in.
constexpr std::array<std::uint8_t, 256> kCp866ToCp1251 = makeCp866ToCp1251();

int cp1251ByteOf(char32_t character)
{
    // ASCII leaves early, also because NUL would otherwise read as the 0 that means no byte.
    if (character < 0x80)
        return int(character);
    // Keeps the index below inside the table; U+FFFD and characters beyond the BMP end here too.
    if (character >= kMapped)
        return -1;
    // 0 where 1251 has no place for the character.
    static const std::vector<std::uint8_t> bytes = [] {
        // Built once, on the first call that gets this far; C++ makes that initialization
        // thread-safe. Some 9,600 bytes of memory replace a scan per character.
        std::vector<std::uint8_t> t(kMapped, 0);
        for (const BestFit& fit : kCp1251BestFit)
            t[fit.character] = fit.byte;
        // Written after the best fits, so a character's own byte would win if it were in both
        // lists. The U+FFFD test also prevents a write far past the end of the vector.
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
    // One byte gives exactly one QChar, so the size is known beforehand and the loop fills every
    // uninitialized element. Empty input gives an empty string.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        // Where char is signed, 0xE0 is -32 and would pass for ASCII in the comparison below
        // without this cast.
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

// All or nothing: "А─" gives no result, because ─ has only a best fit, which cp1251ByteOf() would
// have accepted. Halves of a surrogate pair match nothing and are refused as well. Empty text
// gives an empty array, which is not the same as std::nullopt. Text from fromCp1251() converts
// back unless it held 0x98.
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
