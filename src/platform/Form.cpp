#include "Form.h"

#include "Application.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenuBar>

namespace platform {

bool IsNonVisual(ComponentKind kind)
{
    return kind == ComponentKind::Timer || kind == ComponentKind::MainMenu ||
           kind == ComponentKind::MenuItem;
}

Form::Form(QWidget* parent)
    : QWidget(parent), menuBar_(new QMenuBar(this)), clientArea_(new QWidget(this))
{
    // The design's "System" font is drawn with a face of its width here.
    QFont::insertSubstitution(QStringLiteral("System"), QStringLiteral("Liberation Sans"));
    menuBar_->setNativeMenuBar(false);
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
