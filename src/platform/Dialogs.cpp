/*
 * Sends each message to one place, chosen anew in Show: the observer if one is set, else standard
 * error if that is switched on, else a modal box that holds the caller until it is closed. The
 * caption is read before that choice, so an observer sees it too.
 */
#include "Dialogs.h"

#include "Application.h"
#include "WindowHints.h"

#include <QMessageBox>
#include <cstdio>

namespace platform {
namespace {

bool toStandardError = false;

MessageObserver& Observer()
{
    static MessageObserver observer;
    return observer;
}

void Show(MessageKind kind, const Text& text)
{
    const ShownMessage message{kind, ApplicationTitle(), Cut255(text)};
    if (const auto& observer = Observer()) {
        observer(message);
        return;
    }
    if (toStandardError) {
        std::fprintf(stderr, "%s\n", ToQString(message.text).toLocal8Bit().constData());
        return;
    }
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Information,
                    ToQString(message.caption), ToQString(message.text), QMessageBox::Ok,
                    MainWindow());
    // Left to itself, Qt guesses the format, and a message holding tags would be drawn as markup.
    box.setTextFormat(Qt::PlainText);
    MakeModalBox(box);
    box.exec();
}

} // namespace

void ShowInformation(const Text& text)
{
    Show(MessageKind::Information, text);
}

void ShowErrorReport(const Text& message)
{
    Show(MessageKind::Error, message + ".");
}

void SendMessagesToStandardError(bool on)
{
    toStandardError = on;
}

void ObserveMessages(MessageObserver observer)
{
    Observer() = std::move(observer);
}

} // namespace platform
