#include "Application.h"

#include "Accessibility.h"
#include "Controls.h"
#include "Fonts.h"
#include "platform/system/System.h"
#include "platform/x11/HeldKeys.h"

#include <QPointer>
#include <QWidget>

namespace platform {
namespace {

struct ApplicationState {
    ShowState startupShowState = ShowState::Normal;
    bool titleSet = false;
    Text title;
    QPointer<QWidget> mainWindow;
};

ApplicationState& State()
{
    static ApplicationState state;
    return state;
}

} // namespace

void SetUpApplication()
{
    UseDesignFonts();
    AnnounceFormsAsWindows();
    TakeHeldKeysAsOnePress();
}

ShowState StartupShowState()
{
    return State().startupShowState;
}

void SetStartupShowState(ShowState state)
{
    State().startupShowState = state;
}

void ShowWindow(QWidget& window, ShowState state)
{
    switch (state) {
    case ShowState::Normal:
        window.showNormal();
        break;
    case ShowState::Minimized:
        window.showMinimized();
        break;
    case ShowState::Maximized:
        window.showMaximized();
        break;
    }
}

Text DefaultTitle(const Path& executablePath)
{
    const Path file = NamePart(executablePath);
    Text name = PathToText(Path(file.bytes.substr(0, file.bytes.rfind('.'))));
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        const char32_t changed = i == 0 ? QChar::toUpper(c) : QChar::toLower(c);
        // A letter whose upper case is not Latin-1 (ÿ, µ) stays as it is.
        if (changed <= 0xFF)
            name[i] = char(changed);
    }
    return name;
}

Text ApplicationTitle()
{
    const auto& state = State();
    return state.titleSet ? state.title : DefaultTitle(ExecutablePath());
}

void SetApplicationTitle(const Text& title)
{
    auto& state = State();
    state.title = Cut255(title);
    state.titleSet = true;
    if (state.mainWindow)
        state.mainWindow->setWindowIconText(ToQString(state.title));
}

void SetMainWindow(QWidget* window)
{
    State().mainWindow = window;
    if (window)
        window->setWindowIconText(ToQString(ApplicationTitle()));
}

QWidget* MainWindow()
{
    return State().mainWindow;
}

} // namespace platform
