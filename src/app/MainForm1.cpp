/*
 * Builds the main window of a lightning-to-thunder stopwatch from a table of control designs and
 * routes its events to the code that handles them. The constructor creates controls, timer and
 * menu, then wires them. Time flows through TickTimer1, which reads both clocks, arms Timer1 for
 * the next display change and has Timer1Timer rewrite the displays. Ticks and the button's handler
 * share the Stopwatch state and the hidden Control_Label, whose text says whether the stopwatch is
 * counting. SetAboutBox must be called before the form is shown, since showing it writes the
 * product texts into that box too.
 */
#include "MainForm1.h"

#include "commands/About_p.h"
#include "commands/TextFileViewer.h"
#include "layout/Layout.h"
#include "platform/system/ClockTimer.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/CachedFrame.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ErrorGuard.h"
#include "platform/vcl/Fonts.h"
#include "settings/WindowPlacement.h"
#include "stopwatch/ClockTick.h"
#include "text/CopyEditToClipboard.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

using platform::ComponentKind;

namespace {

const char* const ProductText = "Brontavi v1.0";

enum class ControlFlag { Plain, Hidden, ReadOnly };
using enum ControlFlag;

// One row of the table below. ReadOnly and accessibleName are read for edits alone, so the other
// rows leave accessibleName null; Hidden works for every kind.
struct ControlDesign {
    const char* name;
    ComponentKind kind;
    int left, top, width, height;
    const char* text;
    const char* hint;
    ControlFlag flag;
    const char* accessibleName; // edits: the label beside them
};

// The main window's controls in creation order; the order is also the order
// of the component list and of the layout snapshot.
// clang-format off
const ControlDesign ControlDesigns[] = {
    {"Label3",                              ComponentKind::Label,   8,   48,  173, 16, "Elapsed Time in Seconds :",          "",                                       Plain,    nullptr},
    {"Label6",                              ComponentKind::Label,   8,   76,  235, 16, "Elapsed Time in DD.HH:MM:SS.HH :",   "",                                       Plain,    nullptr},
    {"Label2",                              ComponentKind::Label,   8,   16,  133, 16, "Current Date / Time :",              "",                                       Plain,    nullptr},
    {"Control_Label",                       ComponentKind::Label,   144, 132, 90,  16, "Control_Label",                      "",                                       Hidden,   nullptr},
    {"Label1",                              ComponentKind::Label,   8,   112, 189, 16, "Storm Distance (Kilometers) :",      "",                                       Plain,    nullptr},
    {"Label5",                              ComponentKind::Label,   16,  200, 221, 16, "Last Storm Distance (Kilometers) :", "",                                       Plain,    nullptr},
    {"Label4",                              ComponentKind::Label,   16,  232, 146, 16, "The Storm is Moving : ",             "",                                       Plain,    nullptr},
    {"Start_Stop_Resume_Button",            ComponentKind::Button,  24,  152, 321, 33, ReadyCaption,                         ReadyHint,                                Plain,    nullptr},
    {"Copy_Edit_Box",                       ComponentKind::Edit,    248, 72,  113, 24, " 00:00:00:00.00",                    "Elapsed Time in DD.HH:MM:SS.HH format.", ReadOnly, "Elapsed Time in DD.HH:MM:SS.HH"},
    {"Storm_Distance_Kilometers_Edit",      ComponentKind::Edit,    248, 108, 113, 24, " 0",                                 "",                                       Plain,    "Storm Distance (Kilometers)"},
    {"Last_Storm_Distance_Kilometers_Edit", ComponentKind::Edit,    248, 196, 113, 24, " 0",                                 "",                                       Plain,    "Last Storm Distance (Kilometers)"},
    {"Storm_Move_Direction_Edit",           ComponentKind::Edit,    248, 228, 113, 24, "",                                   "",                                       Plain,    "The Storm is Moving"},
    {"Scaling_ListBox",                     ComponentKind::ListBox, 8,   6,   33,  21, "",                                   "",                                       Hidden,   nullptr},
    {"Date_Time_Edit",                      ComponentKind::Edit,    160, 10,  201, 24, "... ../../.. 00:00:00",              "",                                       Plain,    "Current Date / Time"},
    {"Elapsed_Time_In_Sec_Edit",            ComponentKind::Edit,    248, 40,  113, 24, "0",                                  "",                                       Plain,    "Elapsed Time in Seconds"},
};
// clang-format on

constexpr int DesignLeft = 212;
constexpr int DesignTop = 108;
// The design measures the whole window, 374 by 313; what the frame and the menu take is subtracted
// here because the constructor sets the client size.
constexpr int DesignClientWidth = 374 - platform::Form::NonClientWidth;
constexpr int DesignClientHeight = 313 - platform::Form::NonClientHeight;

// Builds one control from its row. The parent owns the result, and left and top count from the
// parent's corner, not from the window's.
QWidget* CreateControl(const ControlDesign& design, QWidget* parent)
{
    const QString text = platform::ToQString(design.text);
    QWidget* control = nullptr;
    switch (design.kind) {
    case ComponentKind::Label: {
        auto* label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        control = label;
        break;
    }
    case ComponentKind::Button:
        control = new QPushButton(text, parent);
        break;
    case ComponentKind::Edit: {
        auto* edit = new QLineEdit(text, parent);
        // Set for each edit, so an edit whose row says Plain accepts typing even when a tick
        // rewrites it; WireEvents deals with that typing.
        edit->setReadOnly(design.flag == ReadOnly);
        edit->setAccessibleName(platform::ToQString(design.accessibleName));
        control = edit;
        break;
    }
    case ComponentKind::ListBox: {
        auto* list = new QListWidget(parent);
        list->setUniformItemSizes(true);
        if (design.flag == Hidden)
            platform::HideEveryRow(*list);
        control = list;
        break;
    }
    // The table uses the four kinds above and no other. A row of a new kind needs its own case
    // first, since reaching this point is undefined behaviour.
    default:
        Q_UNREACHABLE();
    }
    control->setObjectName(platform::ToQString(design.name));
    control->setGeometry(design.left, design.top, design.width, design.height);
    platform::SetHint(*control, design.hint);
    if (design.flag == Hidden)
        control->hide();
    return control;
}

} // namespace

// WireEvents comes last of the four because it connects the pointers that the other three set.
// AboutBox is still null here, so nothing called from the constructor may use it.
TMainForm1::TMainForm1()
{
    setObjectName(QStringLiteral("MainForm1"));
    setFont(platform::DesignFont());
    setWindowIcon(QIcon(QStringLiteral(":/MAINICON.png")));

    CreateControls();
    CreateTimer();
    CreateMenu();
    WireEvents();

    move(DesignLeft, DesignTop);
    SetClientWidth(DesignClientWidth);
    SetClientHeight(DesignClientHeight);
}

// Gives null when the component is not of the class asked for, so a wrong type shows up at the
// first use of the pointer and not here.
template <typename Control> Control* TMainForm1::Find(const char* name) const
{
    return qobject_cast<Control*>(FindComponent(name));
}

void TMainForm1::CreateControls()
{
    // Stays null until the first control that is not a label. From then on each such control is
    // chained behind the one before it, so the rows of the table also fix the tab order: the
    // button first, then Copy_Edit_Box, and so on down to Elapsed_Time_In_Sec_Edit.
    QWidget* previousInTabOrder = nullptr;
    for (const ControlDesign& design : ControlDesigns) {
        QWidget* control = CreateControl(design, ClientArea());
        AddComponent(control, design.kind);
        // Labels take no keyboard focus, so they need neither the key filter nor a place in the
        // tab order.
        if (design.kind == ComponentKind::Label)
            continue;
        // Ctrl+X and Ctrl+H belong to the menu headings and reach no control.
        control->installEventFilter(this);
        if (previousInTabOrder)
            setTabOrder(previousInTabOrder, control);
        previousInTabOrder = control;
    }
    // The members are found by the names in the table. The compiler does not check these strings,
    // so renaming a row means changing its line here as well.
    Label3 = Find<QLabel>("Label3");
    Label6 = Find<QLabel>("Label6");
    Label2 = Find<QLabel>("Label2");
    Control_Label = Find<QLabel>("Control_Label");
    Label1 = Find<QLabel>("Label1");
    Label5 = Find<QLabel>("Label5");
    Label4 = Find<QLabel>("Label4");
    Start_Stop_Resume_Button = Find<QPushButton>("Start_Stop_Resume_Button");
    Copy_Edit_Box = Find<QLineEdit>("Copy_Edit_Box");
    Storm_Distance_Kilometers_Edit = Find<QLineEdit>("Storm_Distance_Kilometers_Edit");
    Last_Storm_Distance_Kilometers_Edit = Find<QLineEdit>("Last_Storm_Distance_Kilometers_Edit");
    Storm_Move_Direction_Edit = Find<QLineEdit>("Storm_Move_Direction_Edit");
    Scaling_ListBox = Find<QListWidget>("Scaling_ListBox");
    Date_Time_Edit = Find<QLineEdit>("Date_Time_Edit");
    Elapsed_Time_In_Sec_Edit = Find<QLineEdit>("Elapsed_Time_In_Sec_Edit");
    // The clock displays are rewritten up to a hundred times a second; their
    // frames never change, and the elapsed times are digits, blanks and
    // separators alone. The date-time line's kerning changes its pixels.
    for (QLineEdit* display : {Date_Time_Edit, Copy_Edit_Box, Elapsed_Time_In_Sec_Edit})
        platform::CacheFrame(*display);
    platform::SetFontUnshaped(*Copy_Edit_Box);
    platform::SetFontUnshaped(*Elapsed_Time_In_Sec_Edit);
}

void TMainForm1::CreateTimer()
{
    Timer1 = new platform::ClockTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Each tick arms it again for the next moment a display can change; a tick
    // in between would change nothing. The first comes at once.
    AddComponent(Timer1, ComponentKind::Timer);
    Timer1->Start();
}

void TMainForm1::CreateMenu()
{
    MenuBar()->setObjectName(QStringLiteral("MainMenu1"));
    AddComponent(MenuBar(), ComponentKind::MainMenu);

    // A heading is registered as it is made, before its entries, so the component list holds the
    // menu in reading order.
    const auto heading = [this](const char* name, const char* caption) {
        QMenu* menu = MenuBar()->addMenu(platform::ToQString(caption));
        menu->setObjectName(QLatin1String(name));
        AddComponent(menu, ComponentKind::MenuItem);
        return menu;
    };
    const auto entry = [this](QMenu* menu, const char* name, const char* caption) {
        // The caption "-" stands for a separator. It is compared as a string_view because
        // comparing two char pointers would compare addresses, not text.
        QAction* action = std::string_view(caption) == "-"
                              ? menu->addSeparator()
                              : menu->addAction(platform::ToQString(caption));
        action->setObjectName(QLatin1String(name));
        AddComponent(action, ComponentKind::MenuItem);
        return action;
    };

    // The "&" marks the letter that opens a heading with Alt, or chooses an entry while its menu
    // is open: F for File, x for Exit.
    FileMenu = heading("FileMenu", "&File");
    Copy_Elapsed_Time_To_Clipboard_Option =
        entry(FileMenu, "Copy_Elapsed_Time_To_Clipboard_Option", "&Copy Elapsed Time To Clipboard");
    N5 = entry(FileMenu, "N5", "-");
    Exit1 = entry(FileMenu, "Exit1", "E&xit");
    HelpMenu = heading("HelpMenu", "&Help");
    View_Readme_file_Option = entry(HelpMenu, "View_Readme_file_Option", "&View Readme file");
    View_Shareware_Catalog_Option =
        entry(HelpMenu, "View_Shareware_Catalog_Option", "View &Shareware Catalog");
    N1 = entry(HelpMenu, "N1", "-");
    About1 = entry(HelpMenu, "About1", "&About");
}

// Connects each event source to its handler. The displays are wired by textEdited, which Qt emits
// for the user's typing but not for setText(); with textChanged, a tick that writes a display
// would set off another tick from within itself.
void TMainForm1::WireEvents()
{
    // For handlers that need nothing but the guard. The timer and the button do not use it:
    // TickTimer1 guards its own handler, and a click needs a tick on either side.
    const auto wire = [this](auto* sender, auto signal, void (TMainForm1::*handler)()) {
        connect(sender, signal, this, platform::GuardedSlot(this, handler));
    };
    connect(Timer1, &platform::ClockTimer::Timeout, this, &TMainForm1::TickTimer1);
    // A tick just before the click lets the stop count up to the click itself;
    // the one after shows what the click changed.
    connect(Start_Stop_Resume_Button, &QPushButton::clicked, this, [this] {
        // Both ticks also arm the timer anew. The second one matters for that: a click can change
        // whether the stopwatch counts, and with it the moment of the next display change.
        TickTimer1();
        platform::Guarded([this] { Start_Stop_Resume_ButtonClick(); });
        TickTimer1();
    });
    // What the user types into a display the tick writes is overwritten at once.
    for (QLineEdit* display : {Date_Time_Edit, Copy_Edit_Box, Elapsed_Time_In_Sec_Edit})
        connect(display, &QLineEdit::textEdited, this, &TMainForm1::TickTimer1);
    wire(Copy_Elapsed_Time_To_Clipboard_Option, &QAction::triggered,
         &TMainForm1::Copy_Elapsed_Time_To_Clipboard_OptionClick);
    wire(Exit1, &QAction::triggered, &TMainForm1::Exit1Click);
    wire(View_Readme_file_Option, &QAction::triggered, &TMainForm1::View_Readme_file_OptionClick);
    wire(View_Shareware_Catalog_Option, &QAction::triggered,
         &TMainForm1::View_Shareware_Catalog_OptionClick);
    wire(About1, &QAction::triggered, &TMainForm1::About1Click);
}

void TMainForm1::TickTimer1()
{
    // The timer is armed from the very readings the displays show, so that it
    // comes due when they next change, however long the tick takes. Armed
    // before the handler runs: an error report it raises runs a modal loop,
    // in which the displays go on changing.
    const platform::WallTime wallNow = platform::WallNow();
    // Each clock is read once per tick. Reading them again for the handler could give a later
    // moment than the one the timer was armed from.
    const platform::StepFreeTime stepFreeNow = platform::StepFreeNow();
    // The hidden label's text is compared with CountingFlag to learn whether the stopwatch is
    // counting, so whatever writes that label also decides how the timer is armed.
    Timer1->Start(NextDisplayChange(platform::TextOf(*Control_Label) == CountingFlag, Stopwatch,
                                    wallNow, stepFreeNow));
    // The lambda may capture by reference because it is used up within this call, while both
    // readings still exist.
    platform::Guarded([&] { Timer1Timer(wallNow, stepFreeNow); });
}

bool TMainForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Qt first offers a key to the focused widget as ShortcutOverride, and accepting that keeps it
    // from acting as a shortcut; it then arrives as KeyPress. Both have to be stopped: with Ctrl+X
    // in an edit, the first keeps it from any shortcut and the second keeps the edit from cutting
    // its selection.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be Ctrl alone, so Ctrl+Shift+X is not caught here.
        const bool headingShortcut = key->modifiers() == Qt::ControlModifier &&
                                     (key->key() == Qt::Key_X || key->key() == Qt::Key_H);
        if (headingShortcut) {
            event->accept();
            return true;
        }
        // Enter chooses the focused measurement button as Space does; the
        // button does not become a default button, so Enter in an edit stays
        // without effect.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on the numeric keypad carries KeypadModifier, which is masked out so that both
        // Enter keys work. Shift+Enter or Ctrl+Enter still does not press the button.
        const bool plainKey = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (watched == Start_Stop_Resume_Button && enter && plainKey &&
            event->type() == QEvent::KeyPress) {
            // click() emits clicked, so Enter takes the same tick, click, tick path as the mouse.
            // Only KeyPress gets here; acting on ShortcutOverride too would click twice for one
            // stroke.
            Start_Stop_Resume_Button->click();
            return true;
        }
    }
    return platform::Form::eventFilter(watched, event);
}

// The order matters. The snapshot is taken before a saved placement can resize the window, so it
// records the controls where the table put them. The window is shown last, with its place and
// title already set.
void TMainForm1::FormShow()
{
    SnapshotLayout(*this, *Scaling_ListBox);
    LoadWindowPlacement(*this);
    ApplyProductTexts();
    platform::ShowWindow(*this, platform::StartupShowState());
}

// Scales from what FormShow's SnapshotLayout recorded, so it has to be given the same list box.
void TMainForm1::FormResize()
{
    ScaleLayout(*this, *Scaling_ListBox);
}

// Saves the placement but vetoes nothing: canClose keeps the value the caller gave it.
void TMainForm1::FormCloseQuery(bool& canClose)
{
    Q_UNUSED(canClose);
    SaveWindowPlacement(*this);
}

void TMainForm1::FormClose()
{
    SaveWindowPlacement(*this);
}

// Gives one product text to the application title, the window title and the About box, so the
// three agree. AboutBox is dereferenced without a test, so it must be set by now.
void TMainForm1::ApplyProductTexts()
{
    platform::SetApplicationTitle(ProductText);
    setWindowTitle(platform::ToQString(ProductText));
    platform::SetHint(*this, "");
    AboutBox->ApplyProductTexts(ProductText);
}

// Takes its own readings of the clocks and only updates the displays; it does not arm Timer1,
// which TickTimer1 does.
void TMainForm1::Timer1Timer()
{
    Timer1Timer(platform::WallNow(), platform::StepFreeNow());
}

void TMainForm1::Timer1Timer(platform::WallTime wallNow, platform::StepFreeTime stepFreeNow)
{
    ::Timer1Timer({*Control_Label, *Date_Time_Edit, *Copy_Edit_Box, *Elapsed_Time_In_Sec_Edit},
                  Stopwatch, DateTimeLines, platform::NowAt(wallNow), stepFreeNow);
}

// The leading "::" calls the free function; without it the name would find this member, which
// takes no arguments. The handler works on the same Stopwatch as the ticks and relies on
// WireEvents having run one just before.
void TMainForm1::Start_Stop_Resume_ButtonClick()
{
    ::Start_Stop_Resume_ButtonClick(
        {*Start_Stop_Resume_Button, *Control_Label, *Storm_Distance_Kilometers_Edit,
         *Last_Storm_Distance_Kilometers_Edit, *Storm_Move_Direction_Edit},
        Stopwatch);
}

// Copies the elapsed time as the display shows it, that is, as of the last tick; no extra tick is
// run first.
void TMainForm1::Copy_Elapsed_Time_To_Clipboard_OptionClick()
{
    CopyEditToClipboard(*Copy_Edit_Box);
}

// Closes the window instead of quitting the application, so that the close handlers get to save
// the placement.
void TMainForm1::Exit1Click()
{
    close();
}

void TMainForm1::View_Readme_file_OptionClick()
{
    ShowReadme();
}

void TMainForm1::View_Shareware_Catalog_OptionClick()
{
    ShowCatalog(platform::TextOf(*AboutBox->ProductName));
}

void TMainForm1::About1Click()
{
    // exec() runs its own event loop until the box closes. Timer1 goes on firing in it, so a
    // running count continues behind the box.
    AboutBox->exec();
}
