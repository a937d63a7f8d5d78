#include "MainFormFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class TestClockTick : public QObject {
    Q_OBJECT

private slots:
    void init() { MainFormFixture::RemoveSettingsFile(); }
    void cleanup() { MainFormFixture::RemoveSettingsFile(); }

    void countsTheClockAcrossMidnight()
    {
        MainFormFixture f;
        f.now = platform::ToDateTime(QDateTime(QDate(2026, 12, 23), QTime(23, 59, 58)));
        f.form.ShowForm();
        f.form.Timer1Timer();
        QCOMPARE(f.form.Date_Time_Edit->text(), " Wed, 23 Dec 2026 @ 23:59:58");
        QCOMPARE(f.form.Copy_Edit_Box->text(), " 00.00:00:00.00");
        QCOMPARE(f.form.Elapsed_Time_In_Sec_Edit->text(), " 0.00");

        f.form.Start_Stop_Resume_Button->click();
        f.AdvanceClock(1.255);
        f.form.Timer1Timer();
        QCOMPARE(f.form.Elapsed_Time_In_Sec_Edit->text(), " 1.25");
        f.AdvanceClock(1.77); // past midnight
        f.form.Timer1Timer();
        QCOMPARE(f.form.Date_Time_Edit->text(), " Thr, 24 Dec 2026 @ 00:00:01");
        QCOMPARE(f.form.Copy_Edit_Box->text(), " 00.00:00:03.02");
        QCOMPARE(f.form.Elapsed_Time_In_Sec_Edit->text(), " 3.02");

        // The stop counts up to the last tick only.
        f.AdvanceClock(0.5);
        f.form.Start_Stop_Resume_Button->click();
        QCOMPARE(f.form.Storm_Distance_Kilometers_Edit->text(), " 1.03");
        QVERIFY(qAbs(f.form.Stopwatch.ElapsedHundredths - 302.5) < 1e-3);

        // Stopped: the totals stay, the clock line goes on.
        f.AdvanceClock(5);
        f.form.Timer1Timer();
        QCOMPARE(f.form.Elapsed_Time_In_Sec_Edit->text(), " 3.02");
        QCOMPARE(f.form.Date_Time_Edit->text(), " Thr, 24 Dec 2026 @ 00:00:06");

        f.form.Start_Stop_Resume_Button->click();
        f.form.Timer1Timer();
        QCOMPARE(f.form.Copy_Edit_Box->text(), " 00.00:00:00.00");
        QCOMPARE(f.form.Elapsed_Time_In_Sec_Edit->text(), " 0.00");
    }

    void notCountingTouchesOnlyTheClockLine()
    {
        MainFormFixture f;
        f.form.ShowForm();
        f.form.Stopwatch.ElapsedHundredths = 12345;
        f.form.Stopwatch.LastTickTime = f.now - 1;
        f.form.Timer1Timer();
        f.AdvanceClock(60);
        f.form.Timer1Timer();
        QCOMPARE(f.form.Stopwatch.ElapsedHundredths, 12345.0);
        QCOMPARE(f.form.Copy_Edit_Box->text(), " 00.00:02:03.45");
        QCOMPARE(f.form.Elapsed_Time_In_Sec_Edit->text(), " 123.45");
        QCOMPARE(f.form.Date_Time_Edit->text(), " Tue, 22 Dec 2026 @ 10:01:00");
    }

    void clockSetBackShowsANegativeTotal()
    {
        MainFormFixture f;
        f.form.ShowForm();
        f.form.Start_Stop_Resume_Button->click();
        f.AdvanceClock(-3600.005); // half a hundredth past, away from rounding noise
        f.form.Timer1Timer();
        QCOMPARE(f.form.Copy_Edit_Box->text(), " -00.01:00:00.00");
        QCOMPARE(f.form.Elapsed_Time_In_Sec_Edit->text(), " -3600.00");
        f.form.Start_Stop_Resume_Button->click();
        QCOMPARE(f.form.Storm_Distance_Kilometers_Edit->text(), " -1225.05");
    }

    void copyPutsTheElapsedTextOnTheClipboardAndKeepsItSelected()
    {
        MainFormFixture f;
        f.form.ShowForm();
        f.form.Stopwatch.ElapsedHundredths = 302;
        f.form.Timer1Timer();
        QGuiApplication::clipboard()->setText("old");
        f.form.Copy_Elapsed_Time_To_Clipboard_Option->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), " 00.00:00:03.02");
        QLineEdit* edit = f.form.Copy_Edit_Box;
        QCOMPARE(edit->selectedText(), edit->text());

        QSignalSpy textChanges(edit, &QLineEdit::textChanged);
        for (int i = 0; i < 10; ++i) {
            f.AdvanceClock(0.001);
            f.form.Timer1Timer();
        }
        QCOMPARE(textChanges.count(), 0);
        QCOMPARE(edit->selectedText(), edit->text());
    }
};

QTEST_MAIN(TestClockTick)
#include "tst_clocktick.moc"
