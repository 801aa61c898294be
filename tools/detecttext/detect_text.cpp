// Prints the code-page detector's verdict on each file given, one line a file, so that it can be
// set beside other detectors (tools/compare-detectors.sh):
//
//   lindrel_detect_text FILE...
//
// Each line is "<verdict>\t<file>", the verdict the encoding the text was taken for (ascii, 866,
// 1251, koi8-r, utf-8, 1125, koi8-u) or named as (855, iso-8859-5, mac-cyrillic, 850, 1252,
// 1255, iso-8859-8, utf-16le, euc-kr, ..., or unknown for a text in an encoding the detector
// does not tell), or not-text, unsure, or "mixed:LINE=ENCODING,..." with where each part
// begins; a file that cannot be read gets "unreadable".

#include "convert/TextDetector.h"

#include <QFile>

#include <cctype>
#include <cstdio>
#include <string>

namespace {

// The encoding as tests/data/realtexts/verdicts.tsv spells it: "koi8-r", "iso-8859-5",
// "mac-cyrillic".
std::string corpusName(lindrel::Encoding encoding)
{
    std::string name = lindrel::encodingName(encoding);
    for (char& c : name)
        c = c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
    return name == "maccyrillic" ? "mac-cyrillic" : name;
}

std::string verdictName(const lindrel::TextVerdict& verdict)
{
    using lindrel::TextKind;
    switch (verdict.kind) {
    case TextKind::Ascii:
        return "ascii";
    case TextKind::NotText:
        return "not-text";
    case TextKind::Unsure:
        return "unsure";
    case TextKind::Mixed: {
        std::string name = "mixed";
        for (const lindrel::TextParts::Part& part : verdict.parts)
            name += (name.size() == 5 ? ":" : ",") + std::to_string(part.line) + "=" +
                    corpusName(part.encoding);
        return name;
    }
    default:
        return corpusName(verdict.encoding);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: lindrel_detect_text FILE...\n");
        return 2;
    }
    int unreadable = 0;
    for (int i = 1; i < argc; ++i) {
        QFile file(QFile::decodeName(argv[i]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::printf("unreadable\t%s\n", argv[i]);
            ++unreadable;
            continue;
        }
        const QByteArray bytes = file.readAll();
        const lindrel::TextVerdict verdict =
            lindrel::detectText(bytes.constData(), std::size_t(bytes.size()));
        std::printf("%s\t%s\n", verdictName(verdict).c_str(), argv[i]);
    }
    return unreadable == 0 ? 0 : 1;
}
