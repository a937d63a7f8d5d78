#pragma once

#include "Text.h"

#include <QtGlobal>
#include <functional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QWidget;

namespace platform {

// Texts of controls as the program's Latin-1 texts. Writing the text a
// control already holds changes nothing: no repaint, the selection stays.
Text TextOf(const QLineEdit& edit);
void SetText(QLineEdit& edit, const Text& text);
Text TextOf(const QLabel& label);
void SetText(QLabel& label, const Text& text);
Text CaptionOf(const QAbstractButton& button);
void SetCaption(QAbstractButton& button, const Text& caption);
void SetHint(QWidget& control, const Text& hint);

// A control's font size in whole points: the value last set, or the font's
// pixel height converted with the screen's pixels per inch.
int FontPoints(const QWidget& control);
// Sizes below one point are kept as set but drawn at the smallest size.
void SetFontPoints(QWidget& control, int points);
Text FontName(const QWidget& control);
void SetFontName(QWidget& control, const Text& name);
void SetFontBoldOnly(QWidget& control);
// Lays the control's text out without shaping: for texts of digits, blanks
// and punctuation, whose glyphs the fonts here neither join nor kern. The
// sizes, names and styles set afterwards keep it.
void SetFontUnshaped(QWidget& control);

// A key that chooses a button (Space, Enter), held down, is one press: its
// repeats reach no button. X11 repeats a held key as a release and a press of
// the same time, which Qt marks as a repeat only when it finds the press
// already queued behind the release; a pair it misses is taken here for what
// it is: a release while the key is still down is none, and a press of the
// same time as the release before it is none either. Set up once for the
// application.
void TakeHeldKeysAsOnePress();
// Whether the key of that native scan code is down now; tests replace it.
void SetKeyDownSource(std::function<bool(quint32 nativeScanCode)> source);

} // namespace platform
