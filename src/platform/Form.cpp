#include "Form.h"

#include "Accessibility.h"
#include "Application.h"
#include "Controls.h"
#include "Dialogs.h"
#include "Fonts.h"
#include "WindowHints.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMenuBar>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <algorithm>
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
    if (terminationPipe[0] >= 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, terminationPipe) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signal, &action, nullptr);
}

bool IsNonVisual(ComponentKind kind)
{
    return kind == ComponentKind::Timer || kind == ComponentKind::MainMenu ||
           kind == ComponentKind::MenuItem;
}

Form::Form(QWidget* parent)
    : QWidget(parent), menuBar_(new QMenuBar(this)), clientArea_(new QWidget(this))
{
    UseDesignFonts();
    AnnounceFormsAsWindows();
    TakeHeldKeysAsOnePress();
    menuBar_->setNativeMenuBar(false);
    KeepEmptyTitleEmpty(*this);
    if (!MainWindow())
        SetMainWindow(this);
}

int Form::Left() const
{
    return pos().x();
}

int Form::Top() const
{
    return pos().y();
}

void Form::SetLeft(int left)
{
    move(left, pos().y());
}

void Form::SetTop(int top)
{
    move(pos().x(), top);
}

int Form::MenuBarHeight() const
{
    return menuBar_->sizeHint().height();
}

int Form::ClientWidth() const
{
    return width();
}

// A window made lower than its menu bar has no client area left, not a
// negative one.
int Form::ClientHeight() const
{
    return std::max(0, height() - MenuBarHeight());
}

void Form::SetClientWidth(int width)
{
    resize(width, height());
    Resized();
}

void Form::SetClientHeight(int height)
{
    resize(width(), height + MenuBarHeight());
    Resized();
}

QObject* Form::FindComponent(const Text& name) const
{
    const QString wanted = ToQString(name);
    for (const Component& component : components_)
        if (component.object->objectName() == wanted)
            return component.object;
    return nullptr;
}

void Form::ShowForm()
{
    if (!shown_) {
        shown_ = true;
        Guarded([this] {
            // Settled as the handler ends, before an error it raised is reported.
            const auto done = qScopeGuard([this] { askAtSessionEnd_ = !terminationSignalled; });
            FormShow();
        });
    }
    if (!isVisible() && !sessionEnded_)
        ShowWindow(*this, ShowState::Normal);
}

void Form::WatchSessionEnd()
{
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { SaveForSessionManager(); });
    // The session manager's Die reaches the application as a quit. Once the
    // window has closed, a quit is this program's own ending. A filter of its
    // own, since the window's filter is the one its controls are watched by.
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
    Guarded([&] { FormCloseQuery(canClose); });
}

void Form::EndSession()
{
    if (!sessionEnded_) {
        sessionEnded_ = true;
        SendMessagesToStandardError();
        if (askAtSessionEnd_) {
            bool canClose = true;
            Guarded([&] { FormCloseQuery(canClose); });
        }
    }
    CloseBoxesAndMenus();
    // Ends every running event loop, the modal ones and the application's own.
    QCoreApplication::exit(0);
}

void Form::AddComponent(QObject* object, ComponentKind kind)
{
    components_.push_back({object, kind});
}

void Form::LayOutFrame()
{
    const int menuHeight = MenuBarHeight();
    menuBar_->setGeometry(0, 0, width(), menuHeight);
    clientArea_->setGeometry(0, menuHeight, width(), height() - menuHeight);
}

// Hidden windows get their resize events only when shown, so every size
// change is reported here, once, whichever way it came.
void Form::Resized()
{
    LayOutFrame();
    if (size() == lastReportedSize_)
        return;
    lastReportedSize_ = size();
    Guarded([this] { FormResize(); });
}

void Form::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Resized();
}

void Form::closeEvent(QCloseEvent* event)
{
    if (sessionEnded_) {
        event->accept();
        return;
    }
    // An error in the close query is reported and leaves the answer as it
    // was: the window closes all the same, since staying open would not make
    // a failed save succeed.
    bool canClose = true;
    Guarded([&] { FormCloseQuery(canClose); });
    // The session may have ended while the query's report was open; its own
    // question then took the place of the rest of this close.
    if (sessionEnded_) {
        event->accept();
        return;
    }
    if (!canClose) {
        event->ignore();
        return;
    }
    Guarded([this] { FormClose(); });
    event->accept();
    closed_ = true;
    if (MainWindow() == this)
        QCoreApplication::quit();
}

} // namespace platform
