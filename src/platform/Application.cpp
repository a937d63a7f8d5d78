/*
 * Keeps the process-wide facts about the running program (start state, title, main window) in one
 * function-local static, which the setters write and the getters read. Until a title is set, one
 * is derived from the executable's path, so a caller can ask for it at any time. Setting the title
 * and setting the main window both push the title to the window's icon text, so the two may come
 * in either order.
 */
#include "Application.h"

#include "Dialogs.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace platform {
namespace {

struct ApplicationState {
    ShowState startupShowState = ShowState::Normal;
    bool titleSet = false;
    Text title;
    // Turns null by itself when the widget is destroyed, so a title set later touches no dead
    // window.
    QPointer<QWidget> mainWindow;
};

ApplicationState& State()
{
    static ApplicationState state;
    return state;
}

} // namespace

ShowState ShowStateFromArguments(const QStringList& arguments)
{
    ShowState state = ShowState::Normal;
    // Element 0 is the program's own name. When both options are given, the later one wins.
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--minimized"))
            state = ShowState::Minimized;
        else if (argument == QLatin1String("--maximized"))
            state = ShowState::Maximized;
    }
    return state;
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

QSize AvailableDesktopSize()
{
    // Starts null, and a null rectangle united with another gives the other. Two areas of
    // 1920x1080 side by side give 3840x1080; no screen at all gives an empty size.
    QRect desktop;
    for (const QScreen* screen : QGuiApplication::screens())
        desktop |= screen->availableGeometry();
    return desktop.size();
}

Text ExecutablePath()
{
    // The link is resolved on the first call only; later calls return the same text.
    static const Text path =
        FromQString(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    return path;
}

Text ExecutableDirectory()
{
    const Text path = ExecutablePath();
    return path.substr(0, path.rfind('/') + 1);
}

// "/opt/app/myTool.bin" becomes "myTool.bin", then "myTool", then "Mytool". Without a "/" or a
// ".", the searches give npos, which keeps the whole name in both cuts.
Text DefaultTitle(const Text& executablePath)
{
    Text name = executablePath.substr(executablePath.rfind('/') + 1);
    name = name.substr(0, name.rfind('.'));
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Where char is signed, a Latin-1 letter above 127 would otherwise reach QChar as a
        // negative number.
        const auto c = static_cast<unsigned char>(name[i]);
        name[i] = char(i == 0 ? QChar::toUpper(c) : QChar::toLower(c));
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

void ReportError(const PlatformError& error)
{
    ShowErrorReport(error.Message());
}

} // namespace platform
