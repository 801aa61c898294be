// Prints the code-page detector's verdict on each file given, one line a file, so that it can be
// set beside other detectors (tools/compare-detectors.sh):
//
//   lindrel_detect_text FILE...
//
// Each line is "<verdict>\t<file>", the verdict the encoding the text was taken for (ascii, 866,
// 1251, koi8-r, utf-8, 1125, koi8-u) or named as (855, iso-8859-5, mac-cyrillic, 850, 1252),
// or not-text, unsure, or "mixed:LINE=ENCODING,..." with where each part begins; a file that
// cannot be read gets "unreadable".

#include "convert/TextDetector.h"

#include <QFile>

#include <cstdio>
#include <string>

namespace {

// The encodings as tests/data/realtexts/verdicts.tsv spells them.
const char* corpusName(lindrel::Encoding encoding)
{
    using lindrel::Encoding;
    switch (encoding) {
    case Encoding::Cp866:
        return "866";
    case Encoding::Cp1251:
        return "1251";
    case Encoding::Koi8r:
        return "koi8-r";
    case Encoding::Cp1125:
        return "1125";
    case Encoding::Koi8u:
        return "koi8-u";
    case Encoding::Cp855:
        return "855";
    case Encoding::Iso8859_5:
        return "iso-8859-5";
    case Encoding::MacCyrillic:
        return "mac-cyrillic";
    case Encoding::Cp850:
        return "850";
    case Encoding::Cp1252:
        return "1252";
    case Encoding::Utf8:
        return "utf-8";
    }
    return "?";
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
