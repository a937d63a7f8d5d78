#pragma once

#include "platform/system/Text.h"

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The About box: made once, hidden, and shown modally as often as asked. It
// closes only through its OK button.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    void ApplyProductTexts(const platform::Text& product);

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Author_and_Date;
    QLabel* Copyright;
    QLabel* Developed_using;
    QLabel* Comments;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* WEB_Page_Label;
    QPushButton* Email_Button;
    QPushButton* WEB_Button;
    QPushButton* OKButton;
    QLineEdit* Hidden_EditBox;

    void FormActivate();
    void Email_ButtonClick();
    void WEB_ButtonClick();
    void OKButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void CreateComponents();
    bool shownBefore_ = false;
};

platform::Text FreeResourcesText();
