#pragma once

#include "platform/vcl/Form.h"
#include "stopwatch/ClockTick.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class TAboutBox;

namespace platform {
class ClockTimer;
}

class TMainForm1 : public platform::Form {
    Q_OBJECT

public:
    TMainForm1();

    // The About box is made after the main window, which must come first.
    void SetAboutBox(TAboutBox& aboutBox) { AboutBox = &aboutBox; }

    QLabel* Label3;
    QLabel* Label6;
    QLabel* Label2;
    QLabel* Control_Label;
    QLabel* Label1;
    QLabel* Label5;
    QLabel* Label4;
    QPushButton* Start_Stop_Resume_Button;
    QLineEdit* Copy_Edit_Box;
    QLineEdit* Storm_Distance_Kilometers_Edit;
    QLineEdit* Last_Storm_Distance_Kilometers_Edit;
    QLineEdit* Storm_Move_Direction_Edit;
    QListWidget* Scaling_ListBox;
    QLineEdit* Date_Time_Edit;
    QLineEdit* Elapsed_Time_In_Sec_Edit;
    platform::ClockTimer* Timer1;
    QMenu* FileMenu;
    QAction* Copy_Elapsed_Time_To_Clipboard_Option;
    QAction* N5;
    QAction* Exit1;
    QMenu* HelpMenu;
    QAction* View_Readme_file_Option;
    QAction* View_Shareware_Catalog_Option;
    QAction* N1;
    QAction* About1;

    StopwatchState Stopwatch;
    DateTimeLineCache DateTimeLines;

    // The event handlers, as the events reach them.
    void FormShow() override;
    void FormResize() override;
    void FormCloseQuery(bool& canClose) override;
    void FormClose() override;
    void Timer1Timer();
    void Start_Stop_Resume_ButtonClick();
    void Copy_Elapsed_Time_To_Clipboard_OptionClick();
    void Exit1Click();
    void View_Readme_file_OptionClick();
    void View_Shareware_Catalog_OptionClick();
    void About1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateTimer();
    void CreateMenu();
    void WireEvents();
    // One tick of Timer1, the timer armed again for the next.
    void TickTimer1();
    // Timer1Timer as of the given readings of the clocks.
    void Timer1Timer(platform::WallTime wallNow, platform::StepFreeTime stepFreeNow);
    void ApplyProductTexts();

    template <typename Control> Control* Find(const char* name) const;

    TAboutBox* AboutBox = nullptr;
};
