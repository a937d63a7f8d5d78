#include "MainFormFixture.h"
#include "platform/Controls.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <sys/inotify.h>
#include <unistd.h>

using platform::Text;

namespace {

QByteArray ReadSettingsFile()
{
    QFile file(MainFormFixture::SettingsFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteSettingsFile(const QByteArray& bytes)
{
    QFile file(MainFormFixture::SettingsFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Placement(int top, int left, int width, int height)
{
    return QString("window_top_posn=%1\r\nwindow_left_posn=%2\r\nwindow_ClientWidth=%3\r\n"
                   "window_ClientHeight=%4\r\n")
        .arg(top)
        .arg(left)
        .arg(width)
        .arg(height)
        .toLatin1();
}

// Counts the settings file's rewrites: each one moves a new file into place.
class RewriteCounter {
public:
    RewriteCounter() : fd_(inotify_init1(IN_NONBLOCK))
    {
        inotify_add_watch(fd_, platform::ExecutableDirectory().c_str(),
                          IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~RewriteCounter() { close(fd_); }

    int Count()
    {
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (event->len && QByteArray(event->name) == "fulgomet.ini")
                    ++count_;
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

class TestPlacement : public QObject {
    Q_OBJECT

private slots:
    void init() { MainFormFixture::RemoveSettingsFile(); }
    void cleanup() { MainFormFixture::RemoveSettingsFile(); }

    // First, while the application title is still the program's own name.
    void badValueStopsTheShowSequence()
    {
        WriteSettingsFile("window_top_posn=abc\r\nwindow_left_posn=5\r\n");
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
        QCOMPARE(rewrites.Count(), 8);
    }

    void placementValues_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QRect>("placement"); // left, top, client width, client height
        QTest::newRow("width only")
            << QByteArray("window_ClientWidth=500\r\n") << QRect(200, 200, 500, 267);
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
    }

    void placementValues()
    {
        QFETCH(QByteArray, file);
        QFETCH(QRect, placement);
        WriteSettingsFile(file);
        MainFormFixture f;
        f.form.ShowForm();
        QVERIFY(f.messages.empty());
        QCOMPARE(f.form.Left(), placement.x());
        QCOMPARE(f.form.Top(), placement.y());
        QCOMPARE(f.form.ClientWidth(), placement.width());
        QCOMPARE(f.form.ClientHeight(), placement.height());
    }

    void keysKeepTheirPlaceAndHandWrittenLinesSurvive()
    {
        WriteSettingsFile("window_ClientWidth=500\r\n; my note\r\n");
        MainFormFixture f;
        f.form.ShowForm();
        f.form.move(30, 40);
        f.form.close();
        QCOMPARE(ReadSettingsFile(),
                 QByteArray("window_ClientWidth=500\r\n; my note\r\nwindow_top_posn=40\r\n"
                            "window_left_posn=30\r\nwindow_ClientHeight=267\r\n"));
    }

    void storedSizeOpensRescaled()
    {
        WriteSettingsFile(Placement(10, 10, 740, 580));
        MainFormFixture f;
        f.form.ShowForm();
        QCOMPARE(f.form.Width(), 748);
        QCOMPARE(f.form.Height(), 626);
        QCOMPARE(f.form.Label3->geometry(), QRect(16, 96, 346, 32));
        QCOMPARE(platform::FontPoints(*f.form.Label3), 20);
        QCOMPARE(platform::FontName(*f.form.Label3), Text("Arial"));
        QVERIFY(f.form.Label3->font().bold());
        QCOMPARE(f.form.Scaling_ListBox->item(1)->text(), "8 173 48 16 10 Label3");
    }

    void sessionEndSavesOnceAndDoesNotClose()
    {
        MainFormFixture f;
        f.form.ShowForm();
        RewriteCounter rewrites;
        f.form.EndSession();
        QCOMPARE(rewrites.Count(), 4);
        QCOMPARE(ReadSettingsFile(), Placement(200, 200, 366, 267));
        QVERIFY(f.form.isVisible());
        f.form.close();
        QCOMPARE(rewrites.Count(), 4);
    }

    void failedSaveIsReportedAndTheWindowStillCloses()
    {
        WriteSettingsFile(Placement(1, 2, 366, 267));
        QFile::setPermissions(MainFormFixture::SettingsFile(), QFile::ReadOwner | QFile::ReadGroup);
        MainFormFixture f;
        f.form.ShowForm();
        f.form.move(99, 99);
        f.form.close();
        QVERIFY(!f.form.isVisible());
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
