/*
 * Delivers information and error messages to one of three places: the observer if one is set, else
 * standard error if that is switched on, else a modal box that blocks until it is answered. Show
 * makes this choice afresh for each message, from state shared by the whole process. MakeModalBox
 * attaches a filter that prepares a box as it is shown and restores it when minimized.
 */
#include "Dialogs.h"

#include "Application.h"
#include "platform/x11/WindowHints.h"

#include <QEvent>
#include <QMessageBox>
#include <QWindow>
#include <cerrno>
#include <unistd.h>

namespace platform {
namespace {

bool messagesToStandardError = false;

// Standard error may be closed (its terminal gone at logout): the message is
// then lost, and whatever comes after it still runs.
void WriteToStandardError(const QByteArray& line)
{
    // One write may take only part of the line: if 4 of 10 bytes go out, the next call starts at
    // byte 4 with 6 left.
    for (qsizetype done = 0; done < line.size();) {
        const ssize_t written =
            ::write(STDERR_FILENO, line.constData() + done, std::size_t(line.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += written;
    }
}

class ModalBoxKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show) {
            // Transient for the main window, so that a window manager keeps
            // both together; a box of the main window has it as its parent
            // already.
            QWidget* main = MainWindow();
            if (main && main != box && main->windowHandle() && box->windowHandle())
                box->windowHandle()->setTransientParent(main->windowHandle());
            SetModalBoxHints(*box);
        } else if (event->type() == QEvent::WindowStateChange &&
                   (box->windowState() & Qt::WindowMinimized)) {
            // Queued, so that the current state change is finished first; by then the box may be
            // hidden or restored already, hence the second check. With the box as context, Qt
            // drops the call if the box is destroyed before it runs.
            QMetaObject::invokeMethod(
                box,
                [box] {
                    if (box->isVisible() && (box->windowState() & Qt::WindowMinimized))
                        box->showNormal();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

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
    if (messagesToStandardError) {
        WriteToStandardError(ToQString(message.text).toLocal8Bit() + '\n');
        return;
    }
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Information,
                    ToQString(message.caption), ToQString(message.text), QMessageBox::Ok,
                    MainWindow());
    // Left to itself, Qt would guess the format and swallow the tags of a text that looks like
    // HTML.
    box.setTextFormat(Qt::PlainText);
    MakeModalBox(box);
    box.exec();
}

} // namespace

void MakeModalBox(QWidget& box)
{
    // The box is the keeper's parent and deletes it.
    box.installEventFilter(new ModalBoxKeeper(&box));
}

void ShowInformation(const Text& text)
{
    Show(MessageKind::Information, text);
}

void ShowErrorReport(const Text& message)
{
    Show(MessageKind::Error, message + ".");
}

void SendMessagesToStandardError(bool toStandardError)
{
    messagesToStandardError = toStandardError;
}

bool MessagesGoToStandardError()
{
    return messagesToStandardError;
}

void ObserveMessages(MessageObserver observer)
{
    Observer() = std::move(observer);
}

} // namespace platform
