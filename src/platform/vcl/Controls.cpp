#include "Controls.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

namespace platform {
namespace {

const char* const FontPointsProperty = "platformFontPoints";

} // namespace

Text TextOf(const QLineEdit& edit)
{
    return Cut255(FromQString(edit.text()));
}

void SetText(QLineEdit& edit, const Text& text)
{
    const QString value = ToQString(Cut255(text));
    if (edit.text() != value)
        edit.setText(value);
}

Text TextOf(const QLabel& label)
{
    return Cut255(FromQString(label.text()));
}

void SetText(QLabel& label, const Text& text)
{
    const QString value = ToQString(Cut255(text));
    if (label.text() != value)
        label.setText(value);
}

Text CaptionOf(const QAbstractButton& button)
{
    return Cut255(FromQString(button.text()));
}

void SetCaption(QAbstractButton& button, const Text& caption)
{
    const QString value = ToQString(Cut255(caption));
    if (button.text() != value)
        button.setText(value);
}

void SetHint(QWidget& control, const Text& hint)
{
    control.setToolTip(ToQString(Cut255(hint)));
}

int FontPoints(const QWidget& control)
{
    const QVariant stored = control.property(FontPointsProperty);
    if (stored.isValid())
        return stored.toInt();
    const QFont font = control.font();
    if (font.pointSize() > 0)
        return font.pointSize();
    return int(std::lround(font.pixelSize() * 72.0 / control.logicalDpiY()));
}

void SetFontPoints(QWidget& control, int points)
{
    control.setProperty(FontPointsProperty, points);
    QFont font = control.font();
    if (points > 0)
        font.setPointSize(points);
    else
        font.setPixelSize(1);
    control.setFont(font);
}

Text FontName(const QWidget& control)
{
    return FromQString(control.font().family());
}

void SetFontName(QWidget& control, const Text& name)
{
    QFont font = control.font();
    font.setFamilies({ToQString(name)});
    control.setFont(font);
}

void SetFontBoldOnly(QWidget& control)
{
    QFont font = control.font();
    font.setBold(true);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    control.setFont(font);
}

void SetFontUnshaped(QWidget& control)
{
    QFont font = control.font();
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    control.setFont(font);
}

} // namespace platform
