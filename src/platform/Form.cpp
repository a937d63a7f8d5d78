#include "Form.h"

#include "Accessibility.h"
#include "Application.h"
#include "Fonts.h"
#include "WindowHints.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

int terminationPipe[2] = {-1, -1};

void OnTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(terminationPipe[1], &byte, 1);
}

} // namespace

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

int Form::ClientHeight() const
{
    return height() - MenuBarHeight();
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
        Guarded([this] { FormShow(); });
    }
    if (!isVisible())
        ShowWindow(*this, ShowState::Normal);
}

void Form::WatchSessionEnd()
{
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { EndSession(); });
    // A signal handler may only write to a pipe; the event loop does the rest.
    if (terminationPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, terminationPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const auto read = ::read(terminationPipe[0], &byte, 1);
        EndSession();
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

void Form::EndSession()
{
    if (sessionEnded_)
        return;
    sessionEnded_ = true;
    bool canClose = true;
    Guarded([&] { FormCloseQuery(canClose); });
    QCoreApplication::quit();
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
    if (!canClose) {
        event->ignore();
        return;
    }
    Guarded([this] { FormClose(); });
    event->accept();
    if (MainWindow() == this)
        QCoreApplication::quit();
}

} // namespace platform
