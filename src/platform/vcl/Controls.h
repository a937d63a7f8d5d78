#pragma once

#include "platform/system/Text.h"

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

} // namespace platform
