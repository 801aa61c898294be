#include "convert/ReadingModel.h"

namespace lindrel {

const HighHalf& highHalfOf(Encoding e)
{
    static const HighHalf* const halves[kReadingCount] = {
        &kCp866High, &kCp1251High,    &kKoi8rHigh,       &kCp1125High, &kKoi8uHigh,
        &kCp855High, &kIso8859_5High, &kMacCyrillicHigh, &kCp850High,  &kCp1252High,
    };
    return *halves[int(e)];
}

const char* encodingName(Encoding e)
{
    static const char* const names[] = {"866",    "1251", "KOI8-R",     "1125",
                                        "KOI8-U", "855",  "ISO 8859-5", "MacCyrillic",
                                        "850",    "1252", "UTF-8"};
    return names[int(e)];
}

} // namespace lindrel
