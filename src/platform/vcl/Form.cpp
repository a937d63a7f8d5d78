#include "Form.h"

#include "Application.h"
#include "ErrorGuard.h"
#include "platform/x11/WindowHints.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenuBar>
#include <QScopeGuard>
#include <algorithm>

namespace platform {
bool IsNonVisual(ComponentKind kind)
{
    return kind == ComponentKind::Timer || kind == ComponentKind::MainMenu ||
           kind == ComponentKind::MenuItem;
}

Form::Form(QWidget* parent)
    : QWidget(parent), menuBar_(new QMenuBar(this)), clientArea_(new QWidget(this)),
      session_([this] {
          bool canClose = true;
          FormCloseQuery(canClose);
      })
{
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
    if (session_.Starting()) {
        Guarded([this] {
            // Told as the handler ends, before an error it raised is reported.
            const auto done = qScopeGuard([this] { session_.Shown(); });
            FormShow();
        });
    }
    if (!isVisible() && !session_.Ended())
        ShowWindow(*this, ShowState::Normal);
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

void Form::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    session_.MovedOrResized();
}

void Form::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    session_.MovedOrResized();
    Resized();
}

void Form::closeEvent(QCloseEvent* event)
{
    if (session_.Ended()) {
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
    if (session_.Ended()) {
        event->accept();
        return;
    }
    if (!canClose) {
        event->ignore();
        return;
    }
    Guarded([this] { FormClose(); });
    event->accept();
    session_.Closed();
    if (MainWindow() == this)
        QCoreApplication::quit();
}

} // namespace platform
