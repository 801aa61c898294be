#include "app/WindowFonts.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace lindrel {

void setUpWindowFonts()
{
    // Nearest widths first. DejaVu Sans Condensed (fonts-dejavu-extra) comes last: its letters are
    // about as wide as Arial's, where DejaVu Sans, the usual default, is a tenth wider. The font
    // configuration is not read here: it is being read on a thread of its own while the program
    // starts, and Qt looks these names up only when a text is first laid out.
    QFont::insertSubstitutions(QStringLiteral("Liberation Sans"),
                               {QStringLiteral("Arimo"), QStringLiteral("Arial"),
                                QStringLiteral("DejaVu Sans Condensed")});
    QFont::insertSubstitutions(QStringLiteral("PT Sans Narrow"),
                               {QStringLiteral("Liberation Sans Narrow"),
                                QStringLiteral("Arial Narrow"),
                                QStringLiteral("DejaVu Sans Condensed")});
}

} // namespace lindrel
