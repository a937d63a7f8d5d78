#include "Session.h"

#include "Dialogs.h"
#include "ErrorGuard.h"
#include "platform/system/TerminationSignals.h"
#include "platform/x11/SessionManager.h"

#include <QApplication>
#include <QDialog>
#include <QScopeGuard>

namespace platform {
namespace {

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

} // namespace

Session::Session(std::function<void()> closeQuery) : closeQuery_(std::move(closeQuery)) {}

void Session::Watch()
{
    // Once the window has closed, the program is ending by itself.
    JoinSession(
        this, [this] { SaveForManager(); },
        [this] {
            if (state_ != State::Closed)
                End();
        });
    // Qt ends the application with a quit, as when its last window closes.
    qApp->installEventFilter(this);
    WatchTerminationSignals(this, [this] { End(); });
}

bool Session::eventFilter(QObject* watched, QEvent* event)
{
    // Once the window has closed, a quit is this program's own ending.
    if (watched != qApp || event->type() != QEvent::Quit || state_ == State::Closed)
        return false;
    End();
    return true;
}

void Session::Shown()
{
    if (state_ != State::Starting)
        return;
    // A termination that came while the window was starting ends the session
    // without asking it.
    if (TerminationSignalled())
        BeginEnding();
    else
        state_ = State::Running;
}

void Session::MovedOrResized()
{
    if (state_ == State::SavedForManager)
        state_ = State::Running;
}

void Session::Closed()
{
    state_ = State::Closed;
}

void Session::SaveForManager()
{
    if (state_ != State::Running && state_ != State::SavedForManager)
        return;
    // The session manager waits for the save, and at a logout Qt holds the
    // user's input back: a box would wait for a click that cannot come.
    const bool toStandardError = MessagesGoToStandardError();
    SendMessagesToStandardError();
    const auto restore = qScopeGuard([&] { SendMessagesToStandardError(toStandardError); });
    Guarded([this] {
        closeQuery_();
        if (state_ == State::Running)
            state_ = State::SavedForManager;
    });
}

void Session::End()
{
    if (state_ != State::Ending) {
        const bool ask = state_ == State::Running;
        BeginEnding();
        if (ask)
            Guarded(closeQuery_);
    }
    CloseBoxesAndMenus();
    // Ends every running event loop, the modal ones and the application's own.
    QCoreApplication::exit(0);
}

void Session::BeginEnding()
{
    state_ = State::Ending;
    SendMessagesToStandardError();
}

} // namespace platform
