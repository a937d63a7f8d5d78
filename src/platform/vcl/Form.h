#pragma once

#include "Session.h"
#include "platform/system/Text.h"

#include <QWidget>
#include <vector>

class QMenuBar;

namespace platform {

enum class ComponentKind {
    Label,
    Button,
    Edit,
    ListBox,
    Timer,
    MainMenu,
    MenuItem,
};

// Timers, menus and menu items have no place on the window.
bool IsNonVisual(ComponentKind kind);

struct Component {
    QObject* object;
    ComponentKind kind;
    QWidget* Control() const { return IsNonVisual(kind) ? nullptr : static_cast<QWidget*>(object); }
};

// A top-level window with a menu bar, a client area below it and an ordered
// list of the components it owns. Its outer size is the client size plus the
// fixed non-client extents of the design, so that every display server gives
// the same figures; Left and Top place the real frame.
class Form : public QWidget {
    Q_OBJECT

public:
    static constexpr int NonClientWidth = 8;
    static constexpr int NonClientHeight = 46;

    explicit Form(QWidget* parent = nullptr);

    int Left() const;
    int Top() const;
    void SetLeft(int left);
    void SetTop(int top);
    int Width() const { return ClientWidth() + NonClientWidth; }
    int Height() const { return ClientHeight() + NonClientHeight; }
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int width);
    void SetClientHeight(int height);

    QWidget* ClientArea() const { return clientArea_; }
    QMenuBar* MenuBar() const { return menuBar_; }

    const std::vector<Component>& Components() const { return components_; }
    QObject* FindComponent(const Text& name) const;

    // Makes the window visible the first time: the show handler runs before
    // the window reaches the screen, and the window is shown normally if the
    // handler did not show it itself.
    void ShowForm();

    // The session's end for this window (Session.h), told here when the
    // window has been shown, moves, changes its size or closes.
    platform::Session& Session() { return session_; }

    virtual void FormShow() {}
    virtual void FormResize() {}
    virtual void FormCloseQuery(bool& canClose) { Q_UNUSED(canClose); }
    virtual void FormClose() {}

protected:
    void AddComponent(QObject* object, ComponentKind kind);

    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void LayOutFrame();
    void Resized();
    int MenuBarHeight() const;

    QMenuBar* menuBar_;
    QWidget* clientArea_;
    std::vector<Component> components_;
    QSize lastReportedSize_;
    platform::Session session_;
};

} // namespace platform
