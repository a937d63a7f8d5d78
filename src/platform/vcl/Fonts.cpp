#include "Fonts.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>

namespace platform {
namespace {

const QString DesignFace = QStringLiteral("Liberation Sans");

// The design's captions are laid out in Arial's widths; Liberation Sans has
// the same. These are the widths of a line of running text in Arial, in ems,
// regular and bold.
const QString Sample = QStringLiteral("The quick brown fox jumps over the lazy dog");
constexpr double ArialSampleEms[] = {19.7873, 21.3912};

// Faces of Arial's widths: the design's, and those fontconfig may answer
// with in its place for their metrics.
const QStringList ArialWidthFaces = {DesignFace, QStringLiteral("Arimo"), QStringLiteral("Arial")};

// Whether the face that answers for the design's, regular or bold, is one of
// Arial's widths itself: a bold drawn from a regular face is not.
bool AnswersWithArialWidths(bool bold)
{
    QFont face(DesignFace);
    face.setPixelSize(13);
    face.setBold(bold);
    const QFontInfo answer(face);
    return ArialWidthFaces.contains(answer.family()) &&
           answer.styleName().contains(QLatin1String("Bold")) == bold;
}

// The stretch that narrows the face drawn in place of the design's to
// Arial's widths, regular and bold alike; 100 where it is no wider (within
// a hundredth), as where Liberation Sans is installed. Measuring a face at
// this size costs more than the rest of the window's fonts: only a face of
// unknown widths is measured.
int DesignStretch()
{
    static const int stretch = [] {
        double narrowest = 1;
        for (const bool bold : {false, true}) {
            if (AnswersWithArialWidths(bold))
                continue;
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
