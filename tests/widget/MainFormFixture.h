#pragma once

#include "app/MainForm1.h"
#include "commands/About_p.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Regional.h"

#include <QDateTime>
#include <QFile>
#include <QTimer>
#include <vector>

// A real main window and About box on the offscreen platform, with a clock
// the test moves, the timer stopped so that ticks come only when a test calls
// them, and every message box recorded instead of shown.
struct MainFormFixture {
    std::vector<platform::ShownMessage> messages;
    platform::DateTime now = platform::ToDateTime(QDateTime(QDate(2026, 12, 22), QTime(10, 0)));
    TMainForm1 form;
    TAboutBox aboutBox;

    MainFormFixture()
    {
        platform::Regional::SetLocale(QLocale::c());
        platform::ObserveMessages(
            [this](const platform::ShownMessage& m) { messages.push_back(m); });
        platform::SetClock([this] { return now; });
        form.SetAboutBox(aboutBox);
        form.Timer1->stop();
    }

    ~MainFormFixture()
    {
        platform::ObserveMessages({});
        platform::SetClock({});
    }

    void AdvanceClock(double seconds) { now += seconds / 86'400.0; }

    // The settings file beside the test program, as the window finds it.
    static QString SettingsFile()
    {
        return platform::PathToQString(platform::ExecutableDirectory() + "fulgomet.ini");
    }
    static void RemoveSettingsFile() { QFile::remove(SettingsFile()); }
};
