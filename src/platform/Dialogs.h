#pragma once

#include "Text.h"

#include <functional>

namespace platform {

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

// From now on every message goes to standard error instead of a box, since
// nobody is left to press OK (the desktop session has ended); with false, to
// a box again.
void SendMessagesToStandardError(bool on = true);

// While an observer is set, messages go to it instead of a modal box.
using MessageObserver = std::function<void(const ShownMessage&)>;
void ObserveMessages(MessageObserver observer);

} // namespace platform
