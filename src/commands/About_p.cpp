#include "About_p.h"

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/System.h"
#include "platform/WindowHints.h"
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

enum class Face { Regular, Bold };

QFont SansSerif(int pixels, Face face)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixels);
    font.setBold(face == Face::Bold);
    return font;
}

struct LabelDesign {
    const char* name;
    QRect geometry;
    const char* text;
    QFont font;
    bool fixedSize;
    bool wordWrap;
};

QLabel* CreateLabel(const LabelDesign& design, QWidget* parent)
{
    auto* label = new QLabel(platform::ToQString(design.text), parent);
    label->setObjectName(QLatin1String(design.name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(design.geometry);
    label->setFont(design.font);
    label->setWordWrap(design.wordWrap);
    if (!design.fixedSize)
        label->adjustSize();
    return label;
}

QPushButton* CreateButton(const char* name, QRect geometry, const char* caption, QWidget* parent)
{
    auto* button = new QPushButton(platform::ToQString(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    return button;
}

} // namespace

Text FreeResourcesText()
{
    return std::to_string(platform::GetFreeSystemResources(0)) + "%";
}

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    platform::UseDesignFonts();
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("??"));
    setFixedSize(BoxWidth, BoxHeight);
    QFont systemFont(QStringLiteral("System"));
    systemFont.setPixelSize(13);
    setFont(systemFont);
    setModal(true);
    platform::MakeModalBox(*this);
    CreateComponents();
}

void TAboutBox::CreateComponents()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 6, 321, 233);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 8, 65, 57);
    ProgramIcon->setPixmap(QPixmap(QStringLiteral(":/product.png")));
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setToolTip(QStringLiteral("Hey, don't poke me there !!"));
    // A picture has no text of its own for a screen reader to read.
    ProgramIcon->setAccessibleName(ProgramIcon->toolTip());

    const QFont small = SansSerif(11, Face::Regular);
    const QFont smallBold = SansSerif(11, Face::Bold);
    const QFont large = SansSerif(13, Face::Regular);
    const QFont largeBold = SansSerif(13, Face::Bold);
    ProductName =
        CreateLabel({"ProductName", {88, 16, 217, 13}, "??", smallBold, true, false}, Panel1);
    Author_and_Date =
        CreateLabel({"Author_and_Date", {88, 40, 225, 13}, "??", smallBold, true, false}, Panel1);
    Copyright = CreateLabel({"Copyright", {8, 112, 305, 13}, "??", small, true, false}, Panel1);
    Developed_using =
        CreateLabel({"Developed_using", {8, 88, 305, 13}, "??", small, true, true}, Panel1);
    Comments = CreateLabel({"Comments", {8, 160, 153, 13}, "??", small, true, true}, Panel1);
    Label3 = CreateLabel(
        {"Label3", {8, 212, 151, 16}, "Free System Resources :", large, false, false}, Panel1);
    Label4 = CreateLabel({"Label4", {200, 212, 50, 16}, "Free %", largeBold, false, false}, Panel1);
    WEB_Page_Label =
        CreateLabel({"WEB_Page_Label", {8, 186, 153, 13}, "??", small, true, true}, Panel1);

    Email_Button = CreateButton("Email_Button", {144, 152, 169, 25}, "Email_Button", Panel1);
    Email_Button->setToolTip(QStringLiteral("Click to copy EMail Address to Windows' Clipboard."));
    WEB_Button = CreateButton("WEB_Button", {144, 178, 169, 27}, "WEB_Button", Panel1);
    WEB_Button->setToolTip(QStringLiteral("Click to copy WEB Page Address to Windows' Clipboard."));

    OKButton = CreateButton("OKButton", {131, 248, 77, 27}, "OK", this);
    OKButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    OKButton->setFont(smallBold);
    // The default button while no other button has the focus: a focused copy
    // button takes Enter itself, as it takes Space.
    OKButton->setDefault(true);

    Hidden_EditBox = new QLineEdit(QStringLiteral("Hidden_EditBox"), this);
    Hidden_EditBox->setObjectName(QStringLiteral("Hidden_EditBox"));
    Hidden_EditBox->setGeometry(216, 246, 121, 24);
    Hidden_EditBox->hide();

    setTabOrder(Email_Button, WEB_Button);
    setTabOrder(WEB_Button, OKButton);

    const auto wire = [this](QPushButton* button, void (TAboutBox::*handler)()) {
        connect(button, &QPushButton::clicked, this, platform::GuardedSlot(this, handler));
    };
    wire(Email_Button, &TAboutBox::Email_ButtonClick);
    wire(WEB_Button, &TAboutBox::WEB_ButtonClick);
    wire(OKButton, &TAboutBox::OKButtonClick);
}

void TAboutBox::ApplyProductTexts(const Text& product)
{
    setWindowTitle(platform::ToQString("About " + product + " ..."));
    platform::SetText(*ProductName, product);
    platform::SetText(*Author_and_Date, "Tarvel, December 2026");
    platform::SetText(*Developed_using, "Developed with C++ and the Qt 6 Widgets toolkit.");
    platform::SetText(*Copyright, "Copyright \xA9 2026 Tarvel. MIT License.");
    platform::SetText(*Comments, "Send comments / email to:");
    platform::SetText(*WEB_Page_Label, "Pennork:");
    platform::SetCaption(*Email_Button, "brontavi@example.com");
    platform::SetCaption(*WEB_Button, "https://www.example.com/");
}

void TAboutBox::FormActivate()
{
    platform::SetText(*Label4, FreeResourcesText());
    Label4->adjustSize();
}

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
    // Centred at its first showing only, frame and title bar included;
    // afterwards it reopens where it was.
    if (!shownBefore_) {
        shownBefore_ = true;
        const QRect screen = (QGuiApplication::primaryScreen())->availableGeometry();
        const QMargins frame = platform::FrameMargins(*this);
        const QSize outer = size().grownBy(frame);
        const QPoint frameAt(std::max(screen.left(), screen.center().x() - outer.width() / 2),
                             std::max(screen.top(), screen.center().y() - outer.height() / 2));
        // Moving places the frame as far as Qt knows it, which on X11 is not
        // at all before the window manager has framed the window.
        const QPoint knownFrameOffset = geometry().topLeft() - pos();
        move(frameAt + QPoint(frame.left(), frame.top()) - knownFrameOffset);
    }
    QDialog::showEvent(event);
    platform::Guarded([this] { FormActivate(); });
    OKButton->setFocus();
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the box.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAboutBox::reject()
{
    // Only OKButton closes the box: not Escape, not the window's close.
}
