/*
 * Checks the main window apart from scaling and measuring: its components, design values, titles,
 * menus, tab order, timer, accessibility, shortcuts, error reports and start state. Most tests
 * build a MainFormFixture, call ShowForm when they need the window as a user meets it, and then
 * read the form's public members. The timer test creates TMainForm1 directly instead, to run on
 * real clocks, and replaces the step-free clock for one of its rows. A test with a _data slot runs
 * once for each row of that slot's table.
 */
#include "MainFormFixture.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ErrorGuard.h"
#include "platform/vcl/Errors.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <ctime>
#include <unistd.h>

using platform::ComponentKind;
using platform::Text;

namespace {

// There is no default case, so that a compiler can warn when a ComponentKind is added without a
// name here. A value outside the list gives an empty string, which matches no expected row.
QString KindName(ComponentKind kind)
{
    switch (kind) {
    case ComponentKind::Label:
        return "label";
    case ComponentKind::Button:
        return "button";
    case ComponentKind::Edit:
        return "edit";
    case ComponentKind::ListBox:
        return "listbox";
    case ComponentKind::Timer:
        return "timer";
    case ComponentKind::MainMenu:
        return "mainmenu";
    case ComponentKind::MenuItem:
        return "menuitem";
    }
    return {};
}

// Lists a menu from top to bottom, with "-" for a separator. The ampersands stay in the text, so a
// comparison also pins the mnemonic letters.
QStringList Captions(const QMenu* menu)
{
    QStringList captions;
    for (const QAction* action : menu->actions())
        captions << (action->isSeparator() ? "-" : action->text());
    return captions;
}

} // namespace

class TestMainForm : public MainFormTest {
    Q_OBJECT

private slots:
    // The order matters beyond this test: the layout test pairs component k with snapshot row k +
    // 1, so a component created earlier or later shifts the rows between. The form is not shown,
    // because the list must be complete once it is constructed.
    void componentsInCreationOrder()
    {
        MainFormFixture f;
        const QStringList expected{"Label3 label",
                                   "Label6 label",
                                   "Label2 label",
                                   "Control_Label label",
                                   "Label1 label",
                                   "Label5 label",
                                   "Label4 label",
                                   "Start_Stop_Resume_Button button",
                                   "Copy_Edit_Box edit",
                                   "Storm_Distance_Kilometers_Edit edit",
                                   "Last_Storm_Distance_Kilometers_Edit edit",
                                   "Storm_Move_Direction_Edit edit",
                                   "Scaling_ListBox listbox",
                                   "Date_Time_Edit edit",
                                   "Elapsed_Time_In_Sec_Edit edit",
                                   "Timer1 timer",
                                   "MainMenu1 mainmenu",
                                   "FileMenu menuitem",
                                   "Copy_Elapsed_Time_To_Clipboard_Option menuitem",
                                   "N5 menuitem",
                                   "Exit1 menuitem",
                                   "HelpMenu menuitem",
                                   "View_Readme_file_Option menuitem",
                                   "View_Shareware_Catalog_Option menuitem",
                                   "N1 menuitem",
                                   "About1 menuitem"};
        QStringList actual;
        for (const auto& component : f.form.Components())
            actual << component.object->objectName() + " " + KindName(component.kind);
        QCOMPARE(actual, expected);
    }

    // What each control shows and tells; where it lies is in the layout
    // snapshot's test.
    void designValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("visible");
        // Read for edits only. The text is compared for edits, labels and buttons, so the list box
        // is checked for its parent, visibility, hint and font.
        QTest::addColumn<bool>("readOnly");
        const QString startHint = "Multi-function button to Start / Stop / Resume the Stop Watch.";
        QTest::newRow("Label3") << "Label3"
                                << "Elapsed Time in Seconds :"
                                << "" << true << false;
        QTest::newRow("Label6") << "Label6"
                                << "Elapsed Time in DD.HH:MM:SS.HH :"
                                << "" << true << false;
        QTest::newRow("Label2") << "Label2"
                                << "Current Date / Time :"
                                << "" << true << false;
        QTest::newRow("Control_Label") << "Control_Label"
                                       << "Control_Label"
                                       << "" << false << false;
        QTest::newRow("Label1") << "Label1"
                                << "Storm Distance (Kilometers) :"
                                << "" << true << false;
        QTest::newRow("Label5") << "Label5"
                                << "Last Storm Distance (Kilometers) :"
                                << "" << true << false;
        QTest::newRow("Label4") << "Label4"
                                << "The Storm is Moving : "
                                << "" << true << false;
        QTest::newRow("button") << "Start_Stop_Resume_Button"
                                << "Click when &Lightning Flashes" << startHint << true << false;
        QTest::newRow("Copy_Edit_Box") << "Copy_Edit_Box"
                                       << " 00:00:00:00.00"
                                       << "Elapsed Time in DD.HH:MM:SS.HH format." << true << true;
        QTest::newRow("distance") << "Storm_Distance_Kilometers_Edit"
                                  << " 0"
                                  << "" << true << false;
        QTest::newRow("last distance") << "Last_Storm_Distance_Kilometers_Edit"
                                       << " 0"
                                       << "" << true << false;
        QTest::newRow("direction") << "Storm_Move_Direction_Edit"
                                   << ""
                                   << "" << true << false;
        QTest::newRow("Scaling_ListBox") << "Scaling_ListBox"
                                         << ""
                                         << "" << false << false;
        // This is the design text; it holds only until a tick writes the date into the field.
        QTest::newRow("Date_Time_Edit") << "Date_Time_Edit"
                                        << "... ../../.. 00:00:00"
                                        << "" << true << false;
        QTest::newRow("seconds") << "Elapsed_Time_In_Sec_Edit"
                                 << "0"
                                 << "" << true << false;
    }

    void designValues()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, hint);
        QFETCH(bool, visible);
        QFETCH(bool, readOnly);
        MainFormFixture f;
        f.form.ShowForm();
        // The cast gives null for a component that is not a widget, and QVERIFY then leaves the
        // function before the pointer is used.
        auto* control = qobject_cast<QWidget*>(f.form.FindComponent(name.toStdString()));
        QVERIFY(control);
        QCOMPARE(control->parentWidget(), f.form.ClientArea());
        QCOMPARE(control->isVisible(), visible);
        QCOMPARE(control->toolTip(), hint);
        // Showing alone does not scale, so the fonts are still System at 10 points. Once the size
        // has changed they are Arial, as the layout test expects.
        QCOMPARE(platform::FontName(*control), Text("System"));
        QCOMPARE(platform::FontPoints(*control), 10);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            QCOMPARE(edit->text(), text);
            QCOMPARE(edit->isReadOnly(), readOnly);
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), text);
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            QCOMPARE(button->text(), text);
        }
    }

    void windowAfterShowSequence()
    {
        MainFormFixture f;
        // The title is empty until ShowForm runs, so whatever depends on it has to come later.
        QCOMPARE(f.form.windowTitle(), QString());
        f.form.ShowForm();
        QCOMPARE(f.form.windowTitle(), "Brontavi v1.0");
        QCOMPARE(platform::ApplicationTitle(), Text("Brontavi v1.0"));
        QCOMPARE(f.form.windowIconText(), "Brontavi v1.0");
        QCOMPARE(f.form.toolTip(), QString());
        // By the end of ShowForm the About box carries the title too, although it stays hidden.
        QCOMPARE(f.aboutBox.windowTitle(), "About Brontavi v1.0 ...");
        QCOMPARE(f.aboutBox.ProductName->text(), "Brontavi v1.0");
        QVERIFY(f.form.isVisible());
        QVERIFY(!f.aboutBox.isVisible());
        QCOMPARE(f.form.Width(), 374);
        QCOMPARE(f.form.Height(), 313);
        // The outer size exceeds the client area by 374 - 366 = 8 across and 313 - 267 = 46 down.
        // The layout test's maximized positions rest on the same two differences.
        QCOMPARE(f.form.ClientWidth(), 366);
        QCOMPARE(f.form.ClientHeight(), 267);
        QVERIFY(!f.form.windowIcon().isNull());
    }

    void menuBar()
    {
        // ShowForm is not called: the menus must be complete from construction on.
        MainFormFixture f;
        QStringList headings;
        for (const QAction* action : f.form.MenuBar()->actions())
            headings << action->text();
        QCOMPARE(headings, QStringList({"&File", "&Help"}));
        QCOMPARE(Captions(f.form.FileMenu),
                 QStringList({"&Copy Elapsed Time To Clipboard", "-", "E&xit"}));
        QCOMPARE(Captions(f.form.HelpMenu),
                 QStringList({"&View Readme file", "View &Shareware Catalog", "-", "&About"}));
    }

    void tabOrderSkipsHiddenControls()
    {
        MainFormFixture f;
        f.form.ShowForm();
        QStringList order;
        QWidget* w = f.form.Start_Stop_Resume_Button;
        // Records seven stops, beginning with the button itself. The loop's step moves one past
        // the control just recorded, and the inner loop then passes over labels, containers and
        // hidden controls such as Scaling_ListBox. The focus chain is a ring, so the inner loop
        // ends at the button at the latest; with fewer than seven stops the names would repeat and
        // the comparison would fail.
        for (int i = 0; i < 7; ++i, w = w->nextInFocusChain()) {
            while (!(w->isVisible() && w->focusPolicy() & Qt::TabFocus))
                w = w->nextInFocusChain();
            order << w->objectName();
        }
        QCOMPARE(order,
                 QStringList({"Start_Stop_Resume_Button", "Copy_Edit_Box",
                              "Storm_Distance_Kilometers_Edit",
                              "Last_Storm_Distance_Kilometers_Edit", "Storm_Move_Direction_Edit",
                              "Date_Time_Edit", "Elapsed_Time_In_Sec_Edit"}));
    }

    void timerWakesOnlyWhenADisplayChanges_data()
    {
        QTest::addColumn<bool>("slowReadings");
        QTest::newRow("real clocks") << false;
        // On a loaded machine the tick may lose the processor between any two
        // of its steps: a step-free clock whose every reading takes a
        // millisecond stands for that.
        QTest::newRow("each step-free reading takes 1 ms") << true;
    }

    // Armed from the window's creation and again by every tick, idle and
    // counting, on the real clocks; and every tick changes what a display
    // shows: no wake-up in between.
    void timerWakesOnlyWhenADisplayChanges()
    {
        QFETCH(bool, slowReadings);
        // The clock has to be replaced before the form exists, because the timer is armed while
        // the form is being created.
        if (slowReadings)
            platform::SetStepFreeClock([] {
                // Sleeping comes before reading, so the value returned is fresh and two readings
                // lie at least a millisecond apart. CLOCK_BOOTTIME does not jump when the date is
                // set, and it goes on counting while the machine is suspended.
                usleep(1000);
                timespec now{};
                clock_gettime(CLOCK_BOOTTIME, &now);
                return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
            });
        // An empty function takes the replacement away again. The guard does this even when a
        // failed QVERIFY returns early, and since it is declared before the form, the form is gone
        // by then.
        const auto restore = qScopeGuard([] { platform::SetStepFreeClock({}); });
        TMainForm1 form;
        QVERIFY(form.Timer1->IsActive());
        // Joins the two displays that a tick may change. The bar keeps the text from equalling the
        // empty string that last starts with, so the first tick counts as a change.
        const auto shown = [&] {
            return form.Date_Time_Edit->text() + "|" + form.Copy_Edit_Box->text();
        };
        int ticks = 0;
        bool everUnarmed = false;
        QString last;
        QStringList unchanged;
        // Connected after the form's own wiring: runs once the tick is done.
        connect(form.Timer1, &platform::ClockTimer::Timeout, &form, [&] {
            ++ticks;
            // The |= keeps one failure on record, where a plain assignment would let a later tick
            // wipe it out.
            everUnarmed |= !form.Timer1->IsActive();
            if (shown() == last)
                unchanged << last;
            last = shown();
        });
        // The first tick comes at once, then one each second.
        QTRY_VERIFY(ticks >= 3);

        form.Start_Stop_Resume_Button->click();
        QVERIFY(form.Timer1->IsActive());
        // The comparison starts afresh from what is shown after the click, and the idle ticks are
        // dropped, so that the checks below cover counting alone.
        last = shown();
        ticks = 0;
        // QTRY_VERIFY gives up after five seconds by default. Fifty ticks in that time mean ten or
        // more a second while counting, against one a second when idle.
        QTRY_VERIFY(ticks >= 50);
        QVERIFY(!everUnarmed);
        // On failure the message lists the texts that a tick left as they were.
        QVERIFY2(unchanged.isEmpty(), qPrintable(unchanged.join(", ")));
    }

    // An edit's name matches the caption beside it without the closing colon and blanks: "The
    // Storm is Moving : " gives "The Storm is Moving", while the colons inside DD.HH:MM:SS.HH
    // stay. The button's name is its caption without the ampersand, and a label keeps its whole
    // text, colon included.
    void accessibleNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("accessibleName");
        QTest::newRow("button") << "Start_Stop_Resume_Button"
                                << "Click when Lightning Flashes";
        QTest::newRow("copy") << "Copy_Edit_Box"
                              << "Elapsed Time in DD.HH:MM:SS.HH";
        QTest::newRow("distance") << "Storm_Distance_Kilometers_Edit"
                                  << "Storm Distance (Kilometers)";
        QTest::newRow("last") << "Last_Storm_Distance_Kilometers_Edit"
                              << "Last Storm Distance (Kilometers)";
        QTest::newRow("direction") << "Storm_Move_Direction_Edit"
                                   << "The Storm is Moving";
        QTest::newRow("date") << "Date_Time_Edit"
                              << "Current Date / Time";
        QTest::newRow("seconds") << "Elapsed_Time_In_Sec_Edit"
                                 << "Elapsed Time in Seconds";
        QTest::newRow("label") << "Label3"
                               << "Elapsed Time in Seconds :";
    }

    void accessibleNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, accessibleName);
        MainFormFixture f;
        f.form.ShowForm();
        QAccessibleInterface* a =
            QAccessible::queryAccessibleInterface(f.form.FindComponent(name.toStdString()));
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), accessibleName);
        // A control counts as visible only in a shown window, which is why ShowForm comes first.
        QVERIFY(!a->state().invisible);
    }

    void hiddenControlsAreNotAnnounced()
    {
        MainFormFixture f;
        f.form.ShowForm();
        // The casts give both pointers one common type, which the braced list needs for its
        // elements.
        for (QObject* hidden : {static_cast<QObject*>(f.form.Control_Label),
                                static_cast<QObject*>(f.form.Scaling_ListBox)})
            QVERIFY(QAccessible::queryAccessibleInterface(hidden)->state().invisible);
        // The snapshot's rows are there for a screen reader, none of them showing.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f.form.Scaling_ListBox);
        QCOMPARE(list->childCount(), f.form.Scaling_ListBox->count());
        // ShowForm has filled the list by now. Without this check an empty list would let the loop
        // below pass without comparing anything.
        QVERIFY(list->childCount() > 0);
        for (int i = 0; i < list->childCount(); ++i) {
            QCOMPARE(list->child(i)->text(QAccessible::Name),
                     f.form.Scaling_ListBox->item(i)->text());
            QVERIFY2(list->child(i)->state().invisible, qPrintable(QString::number(i)));
        }
    }

    void mainWindowIsAnnouncedAsAWindow()
    {
        MainFormFixture f;
        f.form.ShowForm();
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f.form);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), "Brontavi v1.0");
        // Known to Qt's type system by their own names, as a screen reader's
        // bridge and qobject_cast see them.
        QCOMPARE(f.form.metaObject()->className(), "TMainForm1");
        // className() gives the nearest class that declares Q_OBJECT, so leaving the macro out of
        // a form class would show up here as the name of a base.
        QCOMPARE(f.aboutBox.metaObject()->className(), "TAboutBox");
        // Starting from a plain QObject pointer leaves the cast nothing but the run-time type
        // information to go by.
        QCOMPARE(qobject_cast<platform::Form*>(static_cast<QObject*>(&f.form)), &f.form);
    }

    void headingShortcutsReachNoControl_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Ctrl+X") << int(Qt::Key_X);
        QTest::newRow("Ctrl+H") << int(Qt::Key_H);
    }

    void headingShortcutsReachNoControl()
    {
        QFETCH(int, key);
        MainFormFixture f;
        f.form.ShowForm();
        QVERIFY(QTest::qWaitForWindowActive(&f.form));
        QLineEdit* edit = f.form.Last_Storm_Distance_Kilometers_Edit;
        edit->setText("12345");
        edit->setFocus();
        // The selection gives a stray key something to destroy. It covers "234", so a Ctrl+X that
        // reached the edit would leave "15" and put "234" on the clipboard in place of the marker
        // set below.
        edit->setSelection(1, 3);
        QGuiApplication::clipboard()->setText("untouched");
        QTest::keyClick(edit, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(edit->text(), "12345");
        QCOMPARE(QGuiApplication::clipboard()->text(), "untouched");
        // The keys must not open the headings' menus either.
        QVERIFY(!f.form.FileMenu->isVisible());
        QVERIFY(!f.form.HelpMenu->isVisible());
    }

    void errorReportIsCaptionedWithTheTitle()
    {
        MainFormFixture f;
        // Guarded catches the exception and reports it as a message, which the fixture collects;
        // the report adds the closing full stop. ShowForm has not run, so the caption is compared
        // with the current title and not with a fixed text.
        platform::Guarded([] { throw platform::ConvertError("'x' is not a valid integer value"); });
        // Checked first, since a failure returns from the test before messages[0] is read from an
        // empty list.
        QCOMPARE(f.messages.size(), 1u);
        QCOMPARE(f.messages[0].kind, platform::MessageKind::Error);
        QCOMPARE(f.messages[0].caption, platform::ApplicationTitle());
        QCOMPARE(f.messages[0].text, Text("'x' is not a valid integer value."));
    }

    void exitClosesTheWindow()
    {
        MainFormFixture f;
        f.form.ShowForm();
        f.form.Exit1->trigger();
        // The window has to be closed by the time trigger() returns; no events are awaited.
        QVERIFY(!f.form.isVisible());
    }

    // The title is the file name without its directory and last extension, with a capital first
    // letter and small letters after it. The rows after "dots" show what happens to letters at the
    // edge of Latin-1 and beyond it.
    void defaultTitleComesFromTheExecutable_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/opt/brontavi/brontavi"
                               << "Brontavi";
        QTest::newRow("upper case") << "/usr/bin/BRONTAVI.EXE"
                                    << "Brontavi";
        // Only the last extension goes: "a.b.c" leaves "a.b", and the first letter is then raised.
        QTest::newRow("dots") << "/x/a.b.c"
                              << "A.b";
        QTest::newRow("Latin-1 letters") << "/Téléchargements/émile.exe"
                                         << "Émile";
        // Each of the five letters turns into one question mark.
        QTest::newRow("outside Latin-1") << "/Загрузки/гроза"
                                         << "?????";
        // The capital of this letter is U+0178, above Latin-1's last code U+00FF, so the letter
        // stays small.
        QTest::newRow("upper case outside Latin-1: y diaeresis") << "/opt/ÿwatch"
                                                                 << "ÿwatch";
        // Its capital is the Greek letter U+039C, which is outside Latin-1 as well.
        QTest::newRow("upper case outside Latin-1: micro sign") << "/opt/µwatch"
                                                                << "µwatch";
        // Latin-1 has no capital for this letter, and the title must not grow to "SS".
        QTest::newRow("sharp s") << "/opt/ßwatch"
                                 << "ßwatch";
    }

    void defaultTitleComesFromTheExecutable()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(platform::ToQString(platform::DefaultTitle(platform::Path(path.toStdString()))),
                 title);
    }

    void startsInTheRequestedState_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("minimized") << int(platform::ShowState::Minimized);
        QTest::newRow("maximized") << int(platform::ShowState::Maximized);
        QTest::newRow("normal") << int(platform::ShowState::Normal);
    }

    void startsInTheRequestedState()
    {
        QFETCH(int, state);
        MainFormFixture f;
        // This has to precede ShowForm, which puts the window into the requested state. The table
        // carries the state as an int, hence the cast back.
        platform::SetStartupShowState(platform::ShowState(state));
        f.form.ShowForm();
        // Both flags are checked for every row, so the normal row demands that neither is set and
        // the minimized row that the window is not maximized too.
        QCOMPARE(f.form.isMinimized(), state == int(platform::ShowState::Minimized));
        QCOMPARE(f.form.isMaximized(), state == int(platform::ShowState::Maximized));
        // The title has to be set whichever state the window starts in.
        QCOMPARE(f.form.windowTitle(), "Brontavi v1.0");
    }
};

// The class declares Q_OBJECT in a .cpp file, so moc's output is included below it; without that
// the meta-object would be undefined when linking.
QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
