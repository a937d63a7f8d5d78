/*
 * Drives the main form's help actions and its About box through MainFormFixture, and checks the
 * messages, the program started and the box's behaviour. A small recording program stands in for
 * Notepad: initTestCase publishes its folder in WINDIR and its output path in RECORD_FILE, and the
 * tests read back which program ran and with what arguments. The About box runs a modal loop that
 * blocks the caller, so checks on the open box are queued on a zero timer before About1 is
 * triggered. init clears the record and the files beside the program, before and after each test.
 */
#include "MainFormFixture.h"
#include "StandInNotepad.h"
#include "WindirRows.h"
#include "platform/system/System.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString BesideProgram(const char* name)
{
    return platform::PathToQString(platform::ExecutableDirectory() + name);
}

// Closes the About box when it goes out of scope, should it still be open: a
// check that fails inside the box's modal loop returns before the box is
// closed, and the loop would wait for ever.
auto ClosesTheAboutBox(TAboutBox& box)
{
    // The guard holds a reference, so the box has to outlive it. A box already closed by OK is
    // left alone, its result untouched.
    return qScopeGuard([&box] {
        if (box.isVisible())
            box.done(QDialog::Rejected);
    });
}

// Runs check inside the About box's own modal loop, then clicks OK.
void WhileAboutBoxOpen(MainFormFixture& f, const std::function<void()>& check)
{
    // Queued first because trigger() below does not return until the box closes; the timer then
    // fires inside that loop. Capturing by reference holds for the same reason: the caller's
    // locals live while trigger() blocks.
    QTimer::singleShot(0, &f.aboutBox, [&] {
        const auto close = ClosesTheAboutBox(f.aboutBox);
        // A QVERIFY or QCOMPARE that fails in check returns from check alone, so the OK click
        // below still runs and the caller carries on after the box is closed; the failure stays
        // recorded.
        check();
        f.aboutBox.OKButton->click();
        QVERIFY2(!f.aboutBox.isVisible(), "OK did not close the About box");
    });
    f.form.About1->trigger();
}

} // namespace

// One temporary Windows folder and one environment serve the whole run, so a test that changes
// WINDIR has to put it back.
class TestHelp : public QObject {
    Q_OBJECT

    QTemporaryDir windows;
    // Path of the file the recording program writes. Its fields are the label given to
    // WriteRecordingProgram, the argument count, then the arguments.
    QString record;

    void InstallNotepad(bool present)
    {
        QFile::remove(windows.filePath("Notepad.EXE"));
        if (present)
            WriteRecordingProgram(windows.filePath("Notepad.EXE"), "notepad");
    }

    // The arguments Notepad was started with, their count first.
    QStringList StartedNotepadWith()
    {
        // mid(1) drops the label: a record of "notepad", "1", "/dir/catalog.txt" comes back as
        // "1", "/dir/catalog.txt".
        QStringList started;
        for (const QByteArray& field : WaitForRecord(record).mid(1))
            started << QString::fromUtf8(field);
        return started;
    }

private slots:
    void initTestCase()
    {
        platform::SetUpApplication();
        record = windows.filePath("record");
        qputenv("WINDIR", windows.path().toUtf8());
        qputenv("RECORD_FILE", record.toUtf8());
        QDir::setCurrent(windows.path());
    }

    // Qt Test calls this before each test function and again for each data row, so no row sees a
    // record or a catalog from the row before.
    void init()
    {
        MainFormFixture::RemoveSettingsFile();
        QFile::remove(record);
        QFile::remove(BesideProgram("catalog.txt"));
        QFile::remove(BesideProgram("tst_help.txt"));
    }

    void cleanup() { init(); }

    // An empty message means that no message box is expected, and an empty opened means that
    // Notepad must not start.
    void helpCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("catalog");
        QTest::addColumn<bool>("notepad");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("opened");
        const QString missingCatalog =
            "Tarvel's Shareware Catalog is not in the same directory as Brontavi v1.0.  The "
            "required "
            "file 'catalog.txt' was included in the distribution ZIP file.  Please unzip this file "
            "and try again.";
        const QString noNotepad = "Windows Notepad could not be found.";
        // With both missing, the catalog message is the one expected: the catalog is looked for
        // before Notepad.
        QTest::newRow("catalog and Notepad missing")
            << "catalog" << false << false << missingCatalog << "";
        QTest::newRow("catalog missing, Notepad present")
            << "catalog" << false << true << missingCatalog << "";
        QTest::newRow("catalog present, Notepad missing")
            << "catalog" << true << false << noNotepad << "";
        QTest::newRow("catalog opened") << "catalog" << true << true << ""
                                        << "catalog.txt";
        // The readme is not checked for: init removes tst_help.txt, yet Notepad is expected to
        // start with its path and no message to appear.
        QTest::newRow("readme missing, Notepad present") << "readme" << false << true << ""
                                                         << "tst_help.txt";
        QTest::newRow("readme, Notepad missing") << "readme" << false << false << noNotepad << "";
    }

    void helpCommands()
    {
        QFETCH(QString, command);
        QFETCH(bool, catalog);
        QFETCH(bool, notepad);
        QFETCH(QString, message);
        QFETCH(QString, opened);
        InstallNotepad(notepad);
        if (catalog)
            QFile(BesideProgram("catalog.txt")).open(QIODevice::WriteOnly);
        MainFormFixture f;
        f.form.ShowForm();

        (command == "catalog" ? f.form.View_Shareware_Catalog_Option
                              : f.form.View_Readme_file_Option)
            ->trigger();

        if (message.isEmpty()) {
            QVERIFY(f.messages.empty());
        } else {
            QCOMPARE(f.messages.size(), 1u);
            QCOMPARE(f.messages[0].kind, platform::MessageKind::Information);
            QCOMPARE(platform::ToQString(f.messages[0].text), message);
        }
        if (opened.isEmpty()) {
            // A program started in the background would write its record a little later, so its
            // absence counts only after a wait.
            QTest::qWait(200);
            QVERIFY(!QFile::exists(record));
        } else {
            QCOMPARE(StartedNotepadWith(), QStringList({"1", BesideProgram(opened.toLatin1())}));
        }
    }

    // The Windows folder that $WINDIR names may have any bytes for a name; a
    // relative one would be found from the current folder, and counts as unset:
    // the Windows folder beside the program is taken.
    void notepadThroughWindir_data()
    {
        // Raw bytes, since a folder name need not be valid UTF-8. folder tells whether WINDIR gets
        // the absolute path made from the value or the bare value itself.
        QTest::addColumn<QByteArray>("windir");
        QTest::addColumn<bool>("folder");
        for (const WindirRow& row : WindirRows())
            QTest::newRow(row.name) << row.value << row.folder;
    }

    void notepadThroughWindir()
    {
        QFETCH(QByteArray, windir);
        QFETCH(bool, folder);
        // The current folder is the temporary one: "", "." and "./" name it.
        const QByteArray named = QFile::encodeName(windows.path()) + "/" + windir;
        // mkdir takes the bytes as they are. For "", "." and "./" the path is the temporary folder
        // itself, so the call fails with EEXIST and made stays false, which keeps the clean-up
        // below from removing that folder.
        const bool made = ::mkdir(named.constData(), 0700) == 0;
        QVERIFY(made || errno == EEXIST);
        // Both places get a program, told apart by label, so the record shows which of the two
        // ran.
        WriteRecordingProgram(named + "/Notepad.EXE", "windir");
        const QString own = BesideProgram("windows");
        QVERIFY(QDir().mkpath(own));
        WriteRecordingProgram(own + "/Notepad.EXE", "beside");
        // QTemporaryDir cannot remove a name that is not UTF-8.
        const auto restore = qScopeGuard([&] {
            ::unlink(named + "/Notepad.EXE");
            if (made)
                ::rmdir(named.constData());
            QDir(own).removeRecursively();
            qputenv("WINDIR", windows.path().toUtf8());
        });
        // A bare relative value would lead from the current folder to the program labelled
        // "windir" just installed; a record saying "beside" therefore proves that the value was
        // not followed.
        qputenv("WINDIR", folder ? named : windir);
        MainFormFixture f;
        f.form.ShowForm();

        f.form.View_Readme_file_Option->trigger();

        QVERIFY(f.messages.empty());
        QCOMPARE(WaitForRecord(record),
                 QByteArrayList({folder ? "windir" : "beside", "1",
                                 QFile::encodeName(BesideProgram("tst_help.txt"))}));
    }

    void aboutBoxTexts()
    {
        MainFormFixture f;
        QCOMPARE(f.aboutBox.ProductName->text(), "??");
        f.form.ShowForm();
        QCOMPARE(f.aboutBox.windowTitle(), "About Brontavi v1.0 ...");
        QCOMPARE(f.aboutBox.ProductName->text(), "Brontavi v1.0");
        QCOMPARE(f.aboutBox.Copyright->text(), "Copyright © 2026 Tarvel. MIT License.");
        QCOMPARE(f.aboutBox.Comments->text(), "Send comments / email to:");
        QCOMPARE(f.aboutBox.WEB_Page_Label->text(), "Pennork:");
        QVERIFY(f.aboutBox.Email_Button->text().endsWith("@example.com"));
        QVERIFY(f.aboutBox.WEB_Button->text().startsWith("https://www.example.com/"));
        for (QLabel* label :
             {f.aboutBox.Author_and_Date, f.aboutBox.Copyright, f.aboutBox.Developed_using})
            QVERIFY(label->text() != "??" && !label->text().isEmpty());
        QCOMPARE(f.aboutBox.size(), QSize(339, 283));
        QCOMPARE(f.aboutBox.ProductName->geometry(), QRect(88, 16, 217, 13));
        QCOMPARE(f.aboutBox.ProgramIcon->toolTip(), "Hey, don't poke me there !!");
        QCOMPARE(
            QAccessible::queryAccessibleInterface(f.aboutBox.ProgramIcon)->text(QAccessible::Name),
            "Hey, don't poke me there !!");
        QVERIFY(!f.aboutBox.ProgramIcon->pixmap().isNull());
        QCOMPARE(f.aboutBox.ProgramIcon->pixmap().size(), QSize(171, 152));
        QVERIFY(f.aboutBox.OKButton->isDefault());
    }

    void freeResourcesAreReadOncePerShowing()
    {
        MainFormFixture f;
        f.form.ShowForm();
        unsigned percent = 7;
        // The source reads percent by reference at the time it is called, so a second reading
        // during the same showing would turn 7% into 100%.
        platform::SetFreeResourcesSource([&] { return percent; });
        WhileAboutBoxOpen(f, [&] {
            QCOMPARE(f.aboutBox.Label4->text(), "7%");
            percent = 100;
            // Another window takes the focus, then the box gets it back.
            QWidget other(&f.aboutBox, Qt::Window);
            // A child window of the modal box is not blocked by it, and so can take the focus.
            other.show();
            other.activateWindow();
            QTRY_COMPARE(QGuiApplication::focusWindow(), other.windowHandle());
            f.aboutBox.activateWindow();
            QTRY_COMPARE(QGuiApplication::focusWindow(), f.aboutBox.windowHandle());
            QCOMPARE(f.aboutBox.Label4->text(), "7%");
            // Minimized and restored: still the same showing, focus kept.
            f.aboutBox.Email_Button->setFocus();
            f.aboutBox.showMinimized();
            QTRY_VERIFY(f.aboutBox.isMinimized());
            f.aboutBox.showNormal();
            QTRY_VERIFY(!f.aboutBox.isMinimized());
            QCOMPARE(f.aboutBox.Label4->text(), "7%");
            QCOMPARE(f.aboutBox.focusWidget(), f.aboutBox.Email_Button);
        });
        WhileAboutBoxOpen(f, [&] { QCOMPARE(f.aboutBox.Label4->text(), "100%"); });
        // The source refers to the local percent and must not outlive it. Failed checks above
        // return from their lambdas alone, so this line is reached even then.
        platform::SetFreeResourcesSource({});
        QVERIFY(!f.aboutBox.isVisible());
    }

    void onlyOkCloses()
    {
        MainFormFixture f;
        f.form.ShowForm();
        // The outcomes are kept in flags and checked after the loop has ended; a flag left at
        // false, because the timer's code stopped early, fails as well.
        bool stillOpenAfterEscapeAndClose = false;
        bool closedByReturn = false;
        QTimer::singleShot(0, &f.aboutBox, [&] {
            const auto close = ClosesTheAboutBox(f.aboutBox);
            QVERIFY(QTest::qWaitForWindowActive(&f.aboutBox));
            QTest::keyClick(&f.aboutBox, Qt::Key_Escape);
            f.aboutBox.close();
            stillOpenAfterEscapeAndClose = f.aboutBox.isVisible();
            // Read before the key, since Return may close the box, and verified last, so that
            // closedByReturn is recorded first.
            const bool okHasFocus = QApplication::focusWidget() == f.aboutBox.OKButton;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            closedByReturn = !f.aboutBox.isVisible();
            QVERIFY(okHasFocus);
        });
        f.form.About1->trigger();
        QVERIFY(stillOpenAfterEscapeAndClose);
        QVERIFY(closedByReturn);
    }

    // copies stands for two outcomes: the button puts its caption on the clipboard, and the box
    // stays open. OK does neither.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("copies");
        QTest::newRow("e-mail, Enter")
            << "Email_Button" << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("web, keypad Enter")
            << "WEB_Button" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("OK, Enter")
            << "OKButton" << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, copies);
        MainFormFixture f;
        f.form.ShowForm();
        auto* focused = f.aboutBox.findChild<QPushButton*>(button);
        QGuiApplication::clipboard()->setText("old");
        bool openAfterEnter = false;
        bool okDefaultAfterwards = false;
        QTimer::singleShot(0, &f.aboutBox, [&] {
            const auto close = ClosesTheAboutBox(f.aboutBox);
            QVERIFY(QTest::qWaitForWindowActive(&f.aboutBox));
            focused->setFocus();
            QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            openAfterEnter = f.aboutBox.isVisible();
            // Back on OK, OK is the default button again.
            f.aboutBox.OKButton->setFocus();
            okDefaultAfterwards = f.aboutBox.OKButton->isDefault();
            // In the OK row the key has already closed the box; in the others this click ends the
            // loop.
            if (openAfterEnter)
                f.aboutBox.OKButton->click();
        });
        f.form.About1->trigger();
        QCOMPARE(openAfterEnter, copies);
        QCOMPARE(QGuiApplication::clipboard()->text(), copies ? focused->text() : "old");
        QVERIFY(okDefaultAfterwards);
    }

    void copyButtonsPutTheirCaptionOnTheClipboard_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("e-mail") << "Email_Button";
        QTest::newRow("web") << "WEB_Button";
    }

    void copyButtonsPutTheirCaptionOnTheClipboard()
    {
        QFETCH(QString, button);
        MainFormFixture f;
        f.form.ShowForm();
        auto* pushButton = f.aboutBox.findChild<QPushButton*>(button);
        QGuiApplication::clipboard()->setText("old");
        WhileAboutBoxOpen(f, [&] { pushButton->click(); });
        QCOMPARE(QGuiApplication::clipboard()->text(), pushButton->text());
        QCOMPARE(f.aboutBox.Hidden_EditBox->text(), pushButton->text());
        QVERIFY(!f.aboutBox.Hidden_EditBox->isVisible());
    }

    void firstShowingIsCentredLaterOnesStay()
    {
        MainFormFixture f;
        f.form.ShowForm();
        QPoint centre;
        // The centre is taken with the frame included, then the box is moved away so that the
        // second showing can tell staying from centring again.
        WhileAboutBoxOpen(f, [&] {
            centre = f.aboutBox.frameGeometry().center();
            f.aboutBox.move(30, 40);
        });
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // Centring an odd size can round by a pixel on either axis: off by (1, 1) gives a length
        // of 2 and passes.
        QVERIFY((centre - screenCentre).manhattanLength() <= 2);
        WhileAboutBoxOpen(f, [&] { QCOMPARE(f.aboutBox.pos(), QPoint(30, 40)); });
    }

    void clockGoesOnBehindTheBox()
    {
        MainFormFixture f;
        f.form.ShowForm();
        f.form.Timer1->Start();
        QTRY_COMPARE(f.form.Date_Time_Edit->text(), " Tue, 22 Dec 2026 @ 10:00:00");
        // The fixture's clock moves when told to, 10:00:00 plus 2 seconds, but the text follows
        // only if Timer1 keeps firing in the box's modal loop; QTRY_COMPARE runs the event loop
        // while it waits.
        WhileAboutBoxOpen(f, [&] {
            f.AdvanceClock(2);
            QTRY_COMPARE(f.form.Date_Time_Edit->text(), " Tue, 22 Dec 2026 @ 10:00:02");
            QVERIFY(!f.form.isEnabled() || QApplication::activeModalWidget() == &f.aboutBox);
        });
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
