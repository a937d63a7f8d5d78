/*
 * Maps the two font names of the design to Liberation Sans and builds the starting font under one
 * of those names, so it relies on the mapping for its face.
 */
#include "Fonts.h"

#include <QFont>

namespace platform {

void UseDesignFonts()
{
    QFont::insertSubstitution(QStringLiteral("System"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

QFont DesignFont()
{
    QFont font(QStringLiteral("System"));
    // In pixels, so the height does not follow the screen's resolution as points would.
    font.setPixelSize(13);
    return font;
}

} // namespace platform
