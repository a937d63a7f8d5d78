#include "Fonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>

namespace platform {
namespace {

const QString DesignFace = QStringLiteral("Liberation Sans");

// The design's captions are laid out in Arial's widths; Liberation Sans has
// the same. These are the widths of a line of running text in Arial, in ems,
// regular and bold.
const QString Sample = QStringLiteral("The quick brown fox jumps over the lazy dog");
constexpr double ArialSampleEms[] = {19.7873, 21.3912};

// The stretch that narrows the face drawn in place of the design's to
// Arial's widths, regular and bold alike; 100 where it is no wider (within
// a hundredth), as where Liberation Sans is installed.
int DesignStretch()
{
    static const int stretch = [] {
        double narrowest = 1;
        for (const bool bold : {false, true}) {
            QFont face(DesignFace);
            face.setPixelSize(1000);
            face.setBold(bold);
            face.setHintingPreference(QFont::PreferNoHinting);
            narrowest = std::min(narrowest, ArialSampleEms[bold] * 1000 /
                                                QFontMetricsF(face).horizontalAdvance(Sample));
        }
        return narrowest > 0.99 ? 100 : int(narrowest * 100);
    }();
    return stretch;
}

} // namespace

void UseDesignFonts()
{
    QFont::insertSubstitution(QStringLiteral("System"), DesignFace);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), DesignFace);
}

QFont DesignFont()
{
    QFont font(QStringLiteral("System"));
    font.setPixelSize(13);
    // Every font of a window is resolved from this one, so the stretch
    // reaches them all, "Arial" after a rescale too.
    if (DesignStretch() < 100)
        font.setStretch(DesignStretch());
    return font;
}

} // namespace platform
