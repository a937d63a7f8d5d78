#include "About_p.h"

#include "platform/system/System.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ErrorGuard.h"
#include "platform/vcl/Fonts.h"
#include "platform/x11/WindowHints.h"
#include "text/CopyEditToClipboard.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

using platform::Text;

namespace {

constexpr int BoxWidth = 339;
constexpr int BoxHeight = 283;

enum class WidgetKind { Frame, Picture, Label, Button, Edit };
// A label's own size is the design's unless it is AutoSize.
enum class ComponentFlag { Plain, AutoSize, WordWrap, Hidden };
enum class Parent { Box, Panel };
enum class FontChoice { BoxFont, Small, SmallBold, Large, LargeBold };

// One row of the table below. AutoSize and WordWrap are read for labels alone, Hidden for every
// kind.
struct ComponentDesign {
    const char* name;
    WidgetKind kind;
    Parent parent;
    // Counted from the parent's corner. Email_Button at 144, 152 lies on Panel1, itself at 8, 6,
    // and so stands at 152, 158 in the box.
    int left, top, width, height;
    FontChoice font;
    const char* text; // a picture: its resource
    const char* hint;
    ComponentFlag flag;
};

using enum WidgetKind;
using enum ComponentFlag;
using enum FontChoice;

// The box's components in creation order; the panel comes before those on it.
// clang-format off
const ComponentDesign ComponentDesigns[] = {
    {"Panel1",          Frame,   Parent::Box,   8,   6,   321, 233, BoxFont,   "",                        "",                                                       Plain},
    {"ProgramIcon",     Picture, Parent::Panel, 8,   8,   65,  57,  BoxFont,   ":/product.png",           "Hey, don't poke me there !!",                            Plain},
    {"ProductName",     Label,   Parent::Panel, 88,  16,  217, 13,  SmallBold, "??",                      "",                                                       Plain},
    {"Author_and_Date", Label,   Parent::Panel, 88,  40,  225, 13,  SmallBold, "??",                      "",                                                       Plain},
    {"Copyright",       Label,   Parent::Panel, 8,   112, 305, 13,  Small,     "??",                      "",                                                       Plain},
    {"Developed_using", Label,   Parent::Panel, 8,   88,  305, 13,  Small,     "??",                      "",                                                       WordWrap},
    {"Comments",        Label,   Parent::Panel, 8,   160, 153, 13,  Small,     "??",                      "",                                                       WordWrap},
    {"Label3",          Label,   Parent::Panel, 8,   212, 151, 16,  Large,     "Free System Resources :", "",                                                       AutoSize},
    {"Label4",          Label,   Parent::Panel, 200, 212, 50,  16,  LargeBold, "Free %",                  "",                                                       AutoSize},
    {"WEB_Page_Label",  Label,   Parent::Panel, 8,   186, 153, 13,  Small,     "??",                      "",                                                       WordWrap},
    {"Email_Button",    Button,  Parent::Panel, 144, 152, 169, 25,  BoxFont,   "Email_Button",            "Click to copy EMail Address to Windows' Clipboard.",    Plain},
    {"WEB_Button",      Button,  Parent::Panel, 144, 178, 169, 27,  BoxFont,   "WEB_Button",              "Click to copy WEB Page Address to Windows' Clipboard.", Plain},
    {"OKButton",        Button,  Parent::Box,   131, 248, 77,  27,  SmallBold, "OK",                      "",                                                       Plain},
    {"Hidden_EditBox",  Edit,    Parent::Box,   216, 246, 121, 24,  BoxFont,   "Hidden_EditBox",          "",                                                       Hidden},
};
// clang-format on

QFont FontOf(FontChoice font)
{
    // Sizes are in pixels, not points, so that the text keeps its proportion to the table's pixel
    // rectangles whatever the screen's resolution.
    const auto sansSerif = [](int pixels, bool bold) {
        QFont result(QStringLiteral("MS Sans Serif"));
        result.setPixelSize(pixels);
        result.setBold(bold);
        return result;
    };
    switch (font) {
    case Small:
        return sansSerif(11, false);
    case SmallBold:
        return sansSerif(11, true);
    case Large:
        return sansSerif(13, false);
    case LargeBold:
        return sansSerif(13, true);
    // CreateComponent does not call this for BoxFont: such a component is given no font of its own
    // and inherits the box's. The case is listed so that the switch covers the whole enum.
    case BoxFont:
        break;
    }
    Q_UNREACHABLE();
}

QWidget* CreateComponent(const ComponentDesign& design, QWidget* parent)
{
    const QString text = platform::ToQString(design.text);
    QWidget* component = nullptr;
    switch (design.kind) {
    case Frame: {
        auto* frame = new QFrame(parent);
        frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
        component = frame;
        break;
    }
    case Picture: {
        auto* picture = new QLabel(parent);
        picture->setPixmap(QPixmap(text));
        // Stretches the picture to the 65 by 57 of its row, whatever size the resource has.
        picture->setScaledContents(true);
        component = picture;
        break;
    }
    case Label: {
        auto* label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        component = label;
        break;
    }
    case Button:
        component = new QPushButton(text, parent);
        break;
    case Edit:
        component = new QLineEdit(text, parent);
        break;
    }
    component->setObjectName(QLatin1String(design.name));
    component->setGeometry(design.left, design.top, design.width, design.height);
    // The font has to be set before adjustSize() below, which measures the text in the font the
    // label has at that moment.
    if (design.font != BoxFont)
        component->setFont(FontOf(design.font));
    // Comes before the accessible name is set, because a picture's name is read back from the tool
    // tip.
    platform::SetHint(*component, design.hint);
    // A picture has no text of its own for a screen reader to read.
    if (design.kind == Picture)
        component->setAccessibleName(component->toolTip());
    // AutoSize replaces the width and height of the row with what the text needs; left and top
    // stay as designed.
    if (design.kind == Label) {
        auto* label = static_cast<QLabel*>(component);
        label->setWordWrap(design.flag == WordWrap);
        if (design.flag == AutoSize)
            label->adjustSize();
    }
    // Without an explicit hide() the component would appear along with the box, since Qt shows the
    // children of a window when it is shown.
    if (design.flag == Hidden)
        component->hide();
    return component;
}

} // namespace

Text FreeResourcesText()
{
    return std::to_string(platform::GetFreeSystemResources(0)) + "%";
}

// CustomizeWindowHint with only the title hint asks the window manager for a title bar without the
// usual buttons.
TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("??"));
    setFixedSize(BoxWidth, BoxHeight);
    setFont(platform::DesignFont());
    setModal(true);
    platform::MakeModalBox(*this);
    CreateComponents();
}

void TAboutBox::CreateComponents()
{
    for (const ComponentDesign& design : ComponentDesigns) {
        // Panel1 is set by the table's first row. A panel component placed ahead of that row would
        // get no valid parent, so Panel1 has to stay first.
        QWidget* parent = design.parent == Parent::Panel ? static_cast<QWidget*>(Panel1) : this;
        QWidget* component = CreateComponent(design, parent);
        if (design.kind == Frame)
            Panel1 = static_cast<QFrame*>(component);
    }
    // findChild() searches all levels, so it also reaches the components on Panel1. The class to
    // look for is deduced from the member, and a name or class that does not match leaves the
    // member null.
    const auto find = [this]<typename Component>(Component*& member, const char* name) {
        member = findChild<Component*>(QLatin1String(name));
    };
    find(ProgramIcon, "ProgramIcon");
    find(ProductName, "ProductName");
    find(Author_and_Date, "Author_and_Date");
    find(Copyright, "Copyright");
    find(Developed_using, "Developed_using");
    find(Comments, "Comments");
    find(Label3, "Label3");
    find(Label4, "Label4");
    find(WEB_Page_Label, "WEB_Page_Label");
    find(Email_Button, "Email_Button");
    find(WEB_Button, "WEB_Button");
    find(OKButton, "OKButton");
    find(Hidden_EditBox, "Hidden_EditBox");

    // The default button while no other button has the focus: a focused copy
    // button takes Enter itself, as it takes Space.
    OKButton->setDefault(true);

    // The two calls form one chain: Email_Button, WEB_Button, OKButton. Hidden_EditBox is hidden
    // and cannot take the focus.
    setTabOrder(Email_Button, WEB_Button);
    setTabOrder(WEB_Button, OKButton);

    const auto wire = [this](QPushButton* button, void (TAboutBox::*handler)()) {
        connect(button, &QPushButton::clicked, this, platform::GuardedSlot(this, handler));
    };
    wire(Email_Button, &TAboutBox::Email_ButtonClick);
    wire(WEB_Button, &TAboutBox::WEB_ButtonClick);
    wire(OKButton, &TAboutBox::OKButtonClick);
}

// The main form calls this from its own FormShow, so the texts are in place before the user can
// open the box. "Brontavi v1.0" gives the title "About Brontavi v1.0 ...".
void TAboutBox::ApplyProductTexts(const Text& product)
{
    setWindowTitle(platform::ToQString("About " + product + " ..."));
    platform::SetText(*ProductName, product);
    platform::SetText(*Author_and_Date, "Tarvel, December 2026");
    platform::SetText(*Developed_using, "Developed with C++ and the Qt 6 Widgets toolkit.");
    // The space after \xA9 ends the escape. A hex escape takes in every hex digit that follows, so
    // "\xA92026" would be read as a single number too large for a char.
    platform::SetText(*Copyright, "Copyright \xA9 2026 Tarvel. MIT License.");
    platform::SetText(*Comments, "Send comments / email to:");
    platform::SetText(*WEB_Page_Label, "Pennork:");
    // These captions are data as well as labels: the click handlers copy them as they stand, so
    // any word added for display would end up on the clipboard.
    platform::SetCaption(*Email_Button, "brontavi@example.com");
    platform::SetCaption(*WEB_Button, "https://www.example.com/");
}

// Runs at each new showing, so the percentage is measured afresh. The label is resized after the
// text is set, because the width changes with the number of digits.
void TAboutBox::FormActivate()
{
    platform::SetText(*Label4, FreeResourcesText());
    Label4->adjustSize();
}

// CopyEditToClipboard takes an edit, not a string, so the caption goes through the hidden one.
// Both copy buttons use that edit, and each click overwrites what the last one left.
void TAboutBox::Email_ButtonClick()
{
    platform::SetText(*Hidden_EditBox, platform::CaptionOf(*Email_Button));
    CopyEditToClipboard(*Hidden_EditBox);
}

void TAboutBox::WEB_ButtonClick()
{
    platform::SetText(*Hidden_EditBox, platform::CaptionOf(*WEB_Button));
    CopyEditToClipboard(*Hidden_EditBox);
}

void TAboutBox::OKButtonClick()
{
    accept();
}

void TAboutBox::showEvent(QShowEvent* event)
{
    // A restore from minimized is not a new showing: the percentage, the
    // place and the focus stay as they were.
    if (event->spontaneous()) {
        // A spontaneous event comes from the window system, not from a call to show the box.
        QDialog::showEvent(event);
        return;
    }
    // Centred at its first showing only, frame and title bar included;
    // afterwards it reopens where it was.
    if (!shownBefore_) {
        shownBefore_ = true;
        // Set here, not at start-up: the style's icon loads the icon theme.
        OKButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
        // The available area leaves out task bars and panels, where the desktop reports them.
        const QRect screen = (QGuiApplication::primaryScreen())->availableGeometry();
        const QMargins frame = platform::FrameMargins(*this);
        // With a frame of 4 at the sides and bottom and 24 on top, 339 by 283 grows to 347 by 311.
        // On an area of 1920 by 1080 at 0, 0 the centre is 959, 539, so the frame goes to 959 -
        // 173 = 786 and 539 - 155 = 384. The max() keeps the top left corner in view when the area
        // is smaller than the box.
        const QSize outer = size().grownBy(frame);
        const QPoint frameAt(std::max(screen.left(), screen.center().x() - outer.width() / 2),
                             std::max(screen.top(), screen.center().y() - outer.height() / 2));
        // Moving places the frame as far as Qt knows it, which on X11 is not
        // at all before the window manager has framed the window.
        const QPoint knownFrameOffset = geometry().topLeft() - pos();
        // The target is where the client area should begin, less the offset Qt will add by itself.
        // In the example above, an unknown frame gives an offset of 0, 0 and a move to 790, 408; a
        // known one gives 4, 24 and a move to 786, 384. Both put the box in the same place.
        move(frameAt + QPoint(frame.left(), frame.top()) - knownFrameOffset);
    }
    QDialog::showEvent(event);
    platform::Guarded([this] { FormActivate(); });
    // Done at each new showing, since a copy button may have kept the focus from the last one and
    // would then take Enter.
    OKButton->setFocus();
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the box.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Other keys keep QDialog's handling, which is what lets Enter press the default button.
    QDialog::keyPressEvent(event);
}

// QDialog answers a request to close the window by calling reject(), and ignores the request if
// the box is still visible afterwards. The empty body therefore leaves the box open and exec()
// running.
void TAboutBox::reject()
{
    // Only OKButton closes the box: not Escape, not the window's close.
}
