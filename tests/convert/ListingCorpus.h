#pragma once

#include "convert/TextDetector.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace lindrel::test {

enum class ListingEncoding { Cp866, Cp1251, Utf8, Utf8Bom, Koi8r };

// A TV listing as providers send them, before it is encoded.
struct ListingText {
    QString name;
    QString text;
};

// Plain, framed and capital listings, banners, typography, Ukrainian, one-line notes.
QList<ListingText> listingTexts();

// The text as a file in `encoding` would hold it: DOS and KOI8-R texts make do without the
// characters they lack (Latin i, ASCII quotes and dashes), 1251 texts draw frames with the
// best-fit bytes a recoded file has. Nothing when the encoding still cannot hold the text.
std::optional<QByteArray> encodeListing(const QString& text, ListingEncoding encoding);

// One file of the corpus and the verdict it must get.
struct CorpusFile {
    QString name;
    QByteArray bytes;
    TextKind expected;
};

// Every listing in every encoding that holds it; Ascii where no byte is above 0x7F.
QList<CorpusFile> listingFiles();
// Files that are no text: images, archives, programs, random bytes; and UTF-16, which is named.
QList<CorpusFile> binaryFiles();

QString encodingName(ListingEncoding encoding);
QString kindName(TextKind kind);

} // namespace lindrel::test
