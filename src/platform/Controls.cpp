/*
 * Reads and writes the texts and fonts of widgets, and filters key events for the whole
 * application so that a held key presses a button once. Control texts pass through Cut255 in both
 * directions. Each font setter copies the control's font, changes its own trait and sets the copy
 * back, so the other traits survive. The point size is also stored on the control, where
 * FontPoints looks first.
 */
#include "Controls.h"

#include "WindowHints.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <utility>

namespace platform {
namespace {

// Dynamic property with the size as it was asked for, which a font cannot hold when it is zero or
// negative.
const char* const FontPointsProperty = "platformFontPoints";

std::function<bool(quint32)>& KeyDownOverride()
{
    static std::function<bool(quint32)> source;
    return source;
}

bool KeyDown(quint32 nativeScanCode)
{
    return KeyDownOverride() ? KeyDownOverride()(nativeScanCode) : KeyDownAtServer(nativeScanCode);
}

// Eats every repeat of a key that chooses a button before the button sees it.
class HeldKeyFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // Installed on the application, the filter sees the events of all its objects; returning
        // false passes an event on untouched.
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) ||
            !qobject_cast<QAbstractButton*>(watched))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Space && key->key() != Qt::Key_Return &&
            key->key() != Qt::Key_Enter)
            return false;
        // A repeat that Qt has marked is dropped without changing lastRelease_.
        if (key->isAutoRepeat())
            return true;
        const std::pair stroke(key->key(), key->timestamp());
        // A time of 0 is none: an event made by a program, not the server.
        if (type == QEvent::KeyPress)
            return key->timestamp() != 0 && stroke == lastRelease_;
        // Noted even when the release is then eaten, because the press paired with it must be
        // eaten too. With the key still down, a release at 5000 and a press at 5000 both vanish; a
        // press at 5040 goes through.
        lastRelease_ = stroke;
        return KeyDown(key->nativeScanCode());
    }

private:
    // Kept across buttons: a box that closes at a release hands the press
    // that follows to a button of the window behind it.
    std::pair<int, quint64> lastRelease_{};
};

} // namespace

void TakeHeldKeysAsOnePress()
{
    // The application object must exist by now; as the parent it also owns the filter.
    qApp->installEventFilter(new HeldKeyFilter(qApp));
}

void SetKeyDownSource(std::function<bool(quint32 nativeScanCode)> source)
{
    KeyDownOverride() = std::move(source);
}

Text TextOf(const QLineEdit& edit)
{
    return Cut255(FromQString(edit.text()));
}

void SetText(QLineEdit& edit, const Text& text)
{
    // Cut before the comparison, so that it is made against what the control would really hold.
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
    // pointSize() is -1 for a font whose size was set in pixels.
    if (font.pointSize() > 0)
        return font.pointSize();
    // 13 pixels at 96 per inch are 9.75 points, which gives 10.
    return int(std::lround(font.pixelSize() * 72.0 / control.logicalDpiY()));
}

void SetFontPoints(QWidget& control, int points)
{
    control.setProperty(FontPointsProperty, points);
    QFont font = control.font();
    // Qt accepts only sizes above zero, so 0 or less draws at one pixel while FontPoints still
    // returns the number set.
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
    // Replaces the whole family list, so no earlier family is left to be tried.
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
    // Added to the strategy flags already there, which stay in force.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    control.setFont(font);
}

} // namespace platform
