#pragma once

#include "platform/system/Text.h"

#include <functional>

class QWidget;

namespace platform {

// A modal box: a title bar and a border, no window buttons; it can be moved,
// and closed only when it has a close box. It is a dialog transient for the
// main window. A box that a window manager minimizes anyway is brought back at
// once, since the window behind it stays disabled.
void MakeModalBox(QWidget& box);

enum class MessageKind { Information, Error };

struct ShownMessage {
    MessageKind kind;
    Text caption;
    Text text;
};

// An information box with one OK button, captioned with the application title.
void ShowInformation(const Text& text);

// The default error report: stop icon, one OK button, the message followed by
// ".", captioned with the application title at this moment.
void ShowErrorReport(const Text& message);

// Whether messages go to standard error instead of a box: from the end of the
// desktop session on, since nobody is left to press OK, and while a session
// manager waits for the program's save.
void SendMessagesToStandardError(bool toStandardError = true);
bool MessagesGoToStandardError();

// While an observer is set, messages go to it instead of a modal box.
using MessageObserver = std::function<void(const ShownMessage&)>;
void ObserveMessages(MessageObserver observer);

} // namespace platform
