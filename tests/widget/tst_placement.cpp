/*
 * Drives the main form through show, move, resize, close and session end, and checks what it reads
 * from and writes to the settings file in the program's folder. Tests that need stored values
 * write the file first, then call ShowForm, which applies them, and compare the file after
 * closing. RewriteCounter watches the folder, so that the number of writes can be checked as well
 * as their result. Placement() takes top before left while QRect and QPoint take left before top:
 * Placement(50, 60, ...) is QRect(60, 50, ...).
 */
#include "MainFormFixture.h"
#include "TestFiles.h"
#include "platform/vcl/Controls.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <sys/inotify.h>
#include <unistd.h>

using platform::Text;

namespace {

QByteArray ReadSettingsFile()
{
    return FileBytes(MainFormFixture::SettingsFile());
}

// The four values the settings file holds, as left, top, client width and
// client height, whatever the order of their lines.
QRect SavedPlacement()
{
    // Takes the first line that starts with the key and its '='; trimmed() drops the carriage
    // return left by the split. A missing key gives -1, and text that is no number gives 0, as
    // toInt does.
    const auto value = [file = ReadSettingsFile()](const QByteArray& key) {
        for (const QByteArray& line : file.split('\n'))
            if (line.startsWith(key + '='))
                return line.mid(key.size() + 1).trimmed().toInt();
        return -1;
    };
    return QRect(value("window_left_posn"), value("window_top_posn"), value("window_ClientWidth"),
                 value("window_ClientHeight"));
}

// Counts the settings file's rewrites: each one moves a new file into place,
// or gives the first one its name.
class RewriteCounter {
public:
    // The kernel queues events from the moment the watch is added, so build the counter before the
    // writes to be counted. IN_NONBLOCK lets Count() stop at an empty queue instead of waiting for
    // another event.
    RewriteCounter() : fd_(inotify_init1(IN_NONBLOCK))
    {
        inotify_add_watch(fd_, platform::ExecutableDirectory().c_str(),
                          IN_MOVED_TO | IN_CREATE | IN_CLOSE_WRITE);
    }
    ~RewriteCounter() { close(fd_); }

    // Drains the queue into a running total: a second call returns the rewrites since
    // construction, not those since the first call.
    int Count()
    {
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (event->len && QByteArray(event->name) == "fulgomet.ini")
                    ++count_;
                // len includes the zeros that pad the name, so this step lands exactly on the next
                // event.
                p += sizeof(inotify_event) + event->len;
            }
        }
        return count_;
    }

private:
    int fd_;
    int count_ = 0;
};

} // namespace

class TestPlacement : public MainFormTest {
    Q_OBJECT

private slots:
    // First, while the application title is still the program's own name.
    void badValueStopsTheShowSequence()
    {
        // Top is read before left whatever the order of the lines: 'abc' raises the error before
        // the valid left value 5 is applied, so the form stays at its initial 212, 108.
        QVERIFY(PutFile(MainFormFixture::SettingsFile(),
                        "window_top_posn=abc\r\nwindow_left_posn=5\r\n"));
        MainFormFixture f;
        const Text defaultTitle = platform::ApplicationTitle();
        QCOMPARE(defaultTitle, Text("Tst_placement"));
        f.form.ShowForm();

        QCOMPARE(f.messages.size(), 1u);
        QCOMPARE(f.messages[0].kind, platform::MessageKind::Error);
        QCOMPARE(f.messages[0].text, Text("'abc' is not a valid integer value."));
        QCOMPARE(f.messages[0].caption, defaultTitle);
        QVERIFY(f.form.isVisible());
        QVERIFY(!f.form.isMaximized() && !f.form.isMinimized());
        QCOMPARE(f.form.pos(), QPoint(212, 108));
        QCOMPARE(f.form.ClientWidth(), 366);
        QCOMPARE(f.form.windowTitle(), QString());
        QCOMPARE(f.aboutBox.ProductName->text(), "??");
        QCOMPARE(platform::ApplicationTitle(), defaultTitle);

        f.form.close();
        QCOMPARE(ReadSettingsFile(), Placement(108, 212, 366, 267));
    }

    void firstRunUsesTheDefaultsAndCreatesNoFile()
    {
        MainFormFixture f;
        RewriteCounter rewrites;
        f.form.ShowForm();
        QCOMPARE(f.form.Top(), 200);
        QCOMPARE(f.form.Left(), 200);
        QCOMPARE(f.form.ClientWidth(), 366);
        QCOMPARE(f.form.ClientHeight(), 267);
        QVERIFY(!QFile::exists(MainFormFixture::SettingsFile()));
        QVERIFY(f.messages.empty());
        QCOMPARE(platform::FontName(*f.form.Label3), Text("System"));

        f.form.close();
        QCOMPARE(ReadSettingsFile(), Placement(200, 200, 366, 267));
        // A close counts 8 rewrites, twice the 4 that the single save in sessionEndEndsEveryLoop
        // makes.
        QCOMPARE(rewrites.Count(), 8);
    }

    // Keys that a row leaves out take the defaults: left 200, top 200, client width 366, client
    // height 267.
    void placementValues_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QRect>("placement"); // left, top, client width, client height
        QTest::newRow("width only")
            << QByteArray("window_ClientWidth=500\r\n") << QRect(200, 200, 500, 267);
        // A '$' marks a hexadecimal number, so $64 is 100. Values are cut to 16 bits: 65736 -
        // 65536 = 200.
        QTest::newRow("hex and 16 bits")
            << QByteArray("window_left_posn=$64\r\nwindow_top_posn=65736\r\n")
            << QRect(100, 200, 366, 267);
        QTest::newRow("leading blank")
            << QByteArray("window_top_posn= 300\r\n") << QRect(200, 300, 366, 267);
        QTest::newRow("off the screen")
            << QByteArray("window_top_posn=-20000\r\n") << QRect(200, -20000, 366, 267);
        QTest::newRow("all four") << Placement(50, 60, 700, 500) << QRect(60, 50, 700, 500);
        QTest::newRow("bare line feeds")
            << QByteArray("window_top_posn=70\nwindow_ClientHeight=300")
            << QRect(200, 70, 366, 300);
        // Only the size is bounded: a client width of at least 1 and a client
        // height of at least 0 keep the frame and the menu bar on the screen.
        QTest::newRow("width 0") << Placement(10, 20, 0, 267) << QRect(20, 10, 1, 267);
        QTest::newRow("width -5") << Placement(10, 20, -5, 267) << QRect(20, 10, 1, 267);
        QTest::newRow("width 40000, which 16 bits make -25536")
            << Placement(10, 20, 40000, 267) << QRect(20, 10, 1, 267);
        // Frame and menu bar take 46 pixels of height (626 - 580 in storedSizeOpensRescaled), so a
        // client height of -46 means an outer height of 0.
        QTest::newRow("height -46, no outer height")
            << Placement(10, 20, 366, -46) << QRect(20, 10, 366, 0);
        QTest::newRow("65536 x 65536, which 16 bits make 0 x 0")
            << Placement(-30000, -20000, 65536, 65536) << QRect(-20000, -30000, 1, 0);
        // The offscreen platform's one screen measures 800 x 800.
        QTest::newRow("30000 x 20000, beyond the screens")
            << Placement(10, 20, 30000, 20000) << QRect(20, 10, 800, 800);
    }

    void placementValues()
    {
        QFETCH(QByteArray, file);
        QFETCH(QRect, placement);
        QVERIFY(PutFile(MainFormFixture::SettingsFile(), file));
        MainFormFixture f;
        f.form.ShowForm();
        QVERIFY(f.messages.empty());
        QCOMPARE(f.form.Left(), placement.x());
        QCOMPARE(f.form.Top(), placement.y());
        QCOMPARE(f.form.ClientWidth(), placement.width());
        QCOMPARE(f.form.ClientHeight(), placement.height());
        f.form.close();
        // The file must hold the values in effect, not the ones read: a width of 40000 comes back
        // as 1. They are compared by key because saving keeps the line order that the row's file
        // began with.
        QCOMPARE(SavedPlacement(), placement);
    }

    // Guards the premise of the 30000 x 20000 row, whose expected size is that of this screen.
    void screenIsTheOffscreenOne()
    {
        QCOMPARE(QGuiApplication::screens().size(), 1);
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 800));
    }

    void windowLowerThanItsMenuBarIsSavedWithNoClientArea()
    {
        MainFormFixture f;
        f.form.ShowForm();
        // The menu bar lies within the size that resize() sets, so one pixel of height leaves
        // nothing for the client area.
        f.form.resize(1, 1);
        QCOMPARE(f.form.ClientHeight(), 0);
        f.form.close();
        QCOMPARE(ReadSettingsFile(), Placement(200, 200, 1, 0));
    }

    void keysKeepTheirPlaceAndHandWrittenLinesSurvive()
    {
        QVERIFY(
            PutFile(MainFormFixture::SettingsFile(), "window_ClientWidth=500\r\n; my note\r\n"));
        MainFormFixture f;
        f.form.ShowForm();
        f.form.move(30, 40);
        f.form.close();
        // The width line and the note stay where they were; the missing keys follow in the order
        // top, left, client height. move(30, 40) takes x first, hence top 40 and left 30.
        QCOMPARE(ReadSettingsFile(),
                 QByteArray("window_ClientWidth=500\r\n; my note\r\nwindow_top_posn=40\r\n"
                            "window_left_posn=30\r\nwindow_ClientHeight=267\r\n"));
    }

    void storedSizeOpensRescaled()
    {
        QVERIFY(PutFile(MainFormFixture::SettingsFile(), Placement(10, 10, 740, 580)));
        MainFormFixture f;
        f.form.ShowForm();
        // 740 + 8 and 580 + 46 pixels give 748 x 626, twice the design size of 374 x 313.
        QCOMPARE(f.form.Width(), 748);
        QCOMPARE(f.form.Height(), 626);
        QCOMPARE(f.form.Label3->geometry(), QRect(16, 96, 346, 32));
        QCOMPARE(platform::FontPoints(*f.form.Label3), 20);
        QCOMPARE(platform::FontName(*f.form.Label3), Text("Arial"));
        QVERIFY(f.form.Label3->font().bold());
        // The list keeps the design layout as left, width, top, height, points and name. Doubling
        // 8 173 48 16 10 gives the rectangle 16, 96, 346, 32 and the 20 points checked above.
        QCOMPARE(f.form.Scaling_ListBox->item(1)->text(), "8 173 48 16 10 Label3");
    }

    // The session ends while the program is in a state; every event loop then
    // ends, the modal ones and the application's own, after one save. It ends
    // by a termination signal (which calls the session's End) or by the session
    // manager's Die, which Qt hands to the application as a quit event.
    void sessionEndEndsEveryLoop_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("die");
        for (const bool die : {false, true}) {
            const char* by = die ? ", Die" : ", signal";
            QTest::addRow("running%s", by) << "running" << die;
            QTest::addRow("About box%s", by) << "About box" << die;
            QTest::addRow("message box%s", by) << "message box" << die;
            QTest::addRow("open menu%s", by) << "open menu" << die;
            QTest::addRow("context menu, run modally%s", by) << "context menu" << die;
        }
    }

    void sessionEndEndsEveryLoop()
    {
        QFETCH(QString, state);
        QFETCH(bool, die);
        MainFormFixture f;
        f.form.Session().Watch();
        f.form.ShowForm();
        RewriteCounter rewrites;
        // The outer timer fires once exec() below is running, and sets the inner one before it
        // enters the state. A modal state then runs its own loop, and the inner timer fires inside
        // it; set after the state, it would have to wait for that loop to end.
        QTimer::singleShot(0, &f.form, [&] {
            // Comes once the state's own loop runs.
            QTimer::singleShot(0, &f.form, [&] {
                if (die) {
                    QEvent quit(QEvent::Quit);
                    QCoreApplication::sendEvent(qApp, &quit);
                } else {
                    f.form.Session().End();
                }
            });
            if (state == "About box") {
                f.form.About1Click();
            } else if (state == "message box") {
                QMessageBox box(QMessageBox::Information, "Brontavi v1.0", "text", QMessageBox::Ok,
                                &f.form);
                box.exec();
            } else if (state == "open menu") {
                // popup() returns at once, so this menu is open under the application's own loop,
                // whereas menu.exec() below runs a loop of its own.
                f.form.FileMenu->popup(f.form.mapToGlobal(QPoint(0, 0)));
            } else if (state == "context menu") {
                QMenu menu(&f.form);
                menu.addAction("Copy");
                menu.exec(f.form.mapToGlobal(QPoint(10, 10)));
            }
        });
        // Should a loop outlive the session, this ends them all with 1.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, this, [] { QCoreApplication::exit(1); });
        watchdog.start(5000);
        // 0 means that the session ended the loop; the watchdog's 1 fails here instead of leaving
        // the test hanging.
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(rewrites.Count(), 4);
        QCOMPARE(ReadSettingsFile(), Placement(200, 200, 366, 267));
        QVERIFY(!f.aboutBox.isVisible());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(f.form.Session().Ended());
        f.form.close();
        // The count is a total, so 4 again shows that closing after the session's end writes
        // nothing more.
        QCOMPARE(rewrites.Count(), 4);
    }

    // The session ends while the start-up error report is open: the window
    // is saved as far as its placement was applied and never shown.
    void sessionEndDuringTheStartupReport()
    {
        QVERIFY(PutFile(MainFormFixture::SettingsFile(),
                        "window_top_posn=150\r\nwindow_left_posn=abc\r\n"));
        MainFormFixture f;
        // Records the message as well as ending the session, since the check of f.messages below
        // needs it.
        platform::ObserveMessages([&f](const platform::ShownMessage& message) {
            f.messages.push_back(message);
            f.form.Session().End();
        });
        // ShowForm has to run from within exec(), so that End() finds a running loop to stop.
        QTimer::singleShot(0, &f.form, [&f] { f.form.ShowForm(); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(f.messages.size(), 1u);
        QVERIFY(f.form.Session().Ended());
        QVERIFY(!f.form.isVisible());
        // Top 150 was applied before left failed, so left is still the initial 212.
        QCOMPARE(ReadSettingsFile(), Placement(150, 212, 366, 267));
    }

    void failedSaveIsReportedAndTheWindowStillCloses()
    {
        QVERIFY(PutFile(MainFormFixture::SettingsFile(), Placement(1, 2, 366, 267)));
        // The folder stays writable, so the system would let a new file be moved over this one;
        // the refusal rests on the file's own mode.
        QFile::setPermissions(MainFormFixture::SettingsFile(), QFile::ReadOwner | QFile::ReadGroup);
        MainFormFixture f;
        f.form.ShowForm();
        f.form.move(99, 99);
        f.form.close();
        QVERIFY(!f.form.isVisible());
        // Two reports from one close, in line with its 8 rewrites against 4 for a single save: the
        // four values are not reported one by one.
        QCOMPARE(f.messages.size(), 2u);
        for (const auto& message : f.messages) {
            QCOMPARE(message.text, Text("File access denied."));
            QCOMPARE(message.caption, Text("Brontavi v1.0"));
        }
        QCOMPARE(ReadSettingsFile(), Placement(1, 2, 366, 267));
        QFile::setPermissions(MainFormFixture::SettingsFile(),
                              QFile::ReadOwner | QFile::WriteOwner);
    }
};

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
