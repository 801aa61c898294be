// Prints the code-page detector's verdict on each file given, one line a file, so that it can be
// set beside other detectors (tools/compare-detectors.sh):
//
//   lindrel_detect_text FILE...
//
// Each line is "<verdict>\t<file>", the verdict one of: ascii, 866, 1251, koi8-r, utf-8,
// not-text, unsure; a file that cannot be read gets "unreadable".

#include "convert/TextDetector.h"

#include <QFile>

#include <cstdio>

namespace {

const char* verdictName(lindrel::TextKind kind)
{
    using lindrel::TextKind;
    switch (kind) {
    case TextKind::Ascii:
        return "ascii";
    case TextKind::Cp866:
        return "866";
    case TextKind::Cp1251:
        return "1251";
    case TextKind::Koi8r:
        return "koi8-r";
    case TextKind::Utf8:
        return "utf-8";
    case TextKind::NotText:
        return "not-text";
    case TextKind::Unsure:
        return "unsure";
    }
    return "unsure";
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
        const auto kind = lindrel::detectTextKind(bytes.constData(), std::size_t(bytes.size()));
        std::printf("%s\t%s\n", verdictName(kind), argv[i]);
    }
    return unreadable == 0 ? 0 : 1;
}
