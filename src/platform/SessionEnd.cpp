#include "SessionEnd.h"

#include "Dialogs.h"
#include "ErrorGuard.h"
#include "Form.h"
#include "SessionManager.h"

#include <QApplication>
#include <QDialog>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

int terminationPipe[2] = {-1, -1};
volatile std::sig_atomic_t terminationSignalled = 0;

// A signal handler may only note the signal and write to a pipe; the event
// loop does the rest. The code it interrupted may be about to read errno.
void OnTerminationSignal(int)
{
    const int interruptedErrno = errno;
    terminationSignalled = 1;
    const char byte = 1;
    // Should the pair be full, a byte that wakes the event loop is waiting.
    [[maybe_unused]] const auto written = ::write(terminationPipe[1], &byte, 1);
    errno = interruptedErrno;
}

// Nobody is left to answer an open box or menu: each is closed, which also
// ends the modal loop that waits for it. A box that lets only its own button
// close it is ended all the same.
void CloseBoxesAndMenus()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (window->windowType() == Qt::Popup)
            window->close();
        else if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isModal())
            dialog->done(QDialog::Rejected);
    }
}

// Hands the application's quit to a handler, which says whether it took it.
class QuitFilter : public QObject {
public:
    QuitFilter(QObject* parent, std::function<bool()> onQuit)
        : QObject(parent), onQuit_(std::move(onQuit))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return watched == qApp && event->type() == QEvent::Quit && onQuit_();
    }

private:
    std::function<bool()> onQuit_;
};

} // namespace

void CatchTerminationSignals()
{
    // A standard error closed at logout makes a message written there fail,
    // instead of ending the program before it has saved.
    std::signal(SIGPIPE, SIG_IGN);
    // Non-blocking, so that the handler never waits; close-on-exec, so that
    // no started program holds it.
    if (terminationPipe[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, terminationPipe) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A signal the caller set to ignored stays so: nohup's SIGHUP, a shell's
    // SIGINT for a program it started in the background.
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction inherited = {};
        if (sigaction(signal, nullptr, &inherited) == 0 && !(inherited.sa_flags & SA_SIGINFO) &&
            inherited.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

bool TerminationSignalled()
{
    return terminationSignalled != 0;
}

void Form::WatchSessionEnd()
{
    // Once the window has closed, the program is ending by itself.
    JoinSession(
        this, [this] { SaveForSessionManager(); },
        [this] {
            if (!closed_)
                EndSession();
        });
    // Qt ends the application with a quit, as when its last window closes.
    // Once the window has closed, a quit is this program's own ending. A filter
    // of its own, since the window's filter is the one its controls are
    // watched by.
    qApp->installEventFilter(new QuitFilter(this, [this] {
        if (closed_)
            return false;
        EndSession();
        return true;
    }));
    CatchTerminationSignals();
    if (terminationPipe[0] < 0)
        return;
    auto* notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[64];
        while (::read(terminationPipe[0], bytes, sizeof bytes) > 0) {
        }
        EndSession();
    });
}

void Form::SaveForSessionManager()
{
    if (!askAtSessionEnd_ || sessionEnded_)
        return;
    // The session manager waits for the save, and at a logout Qt holds the
    // user's input back: a box would wait for a click that cannot come.
    const bool toStandardError = MessagesGoToStandardError();
    SendMessagesToStandardError();
    const auto restore = qScopeGuard([&] { SendMessagesToStandardError(toStandardError); });
    bool canClose = true;
    Guarded([&] {
        FormCloseQuery(canClose);
        savedForSessionManager_ = true;
    });
}

void Form::EndSession()
{
    if (!sessionEnded_) {
        sessionEnded_ = true;
        SendMessagesToStandardError();
        if (askAtSessionEnd_ && !savedForSessionManager_) {
            bool canClose = true;
            Guarded([&] { FormCloseQuery(canClose); });
        }
    }
    CloseBoxesAndMenus();
    // Ends every running event loop, the modal ones and the application's own.
    QCoreApplication::exit(0);
}

} // namespace platform
