#include "commands/TextFileViewer.h"
#include "platform/System.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::Text;

namespace {

// A stand-in Notepad that writes its arguments, one per line, to a file.
void WriteRecordingProgram(const QString& path, const QString& tag)
{
    QFile script(path);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QString("#!/bin/sh\n{ echo %1; echo \"$#\"; for a in \"$@\"; do echo \"$a\"; "
                         "done; } > \"$RECORD_FILE\"\n")
                     .arg(tag)
                     .toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
}

QStringList WaitForRecord(const QString& path)
{
    QFile record(path);
    for (int i = 0; i < 200 && !(record.exists() && record.size() > 0); ++i)
        QTest::qWait(25);
    if (!record.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(record.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class TestTextFileViewer : public QObject {
    Q_OBJECT

    QTemporaryDir work;
    QString record;

private slots:
    void init()
    {
        record = work.filePath("record");
        QFile::remove(record);
        qputenv("RECORD_FILE", record.toUtf8());
    }

    void readmePath_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("readme");
        QTest::newRow("no extension") << "/apps/sample"
                                      << "/apps/sample.txt";
        QTest::newRow("extension") << "/apps/SAMPLE.EXE"
                                   << "/apps/SAMPLE.txt";
        QTest::newRow("two dots") << "/apps/a.b.exe"
                                  << "/apps/a.txt";
        QTest::newRow("dot in the folder only") << "/my.apps/brontavi"
                                                << "/my.apps/brontavi.txt";
    }

    void readmePath()
    {
        QFETCH(QString, executable);
        QFETCH(QString, readme);
        QCOMPARE(platform::ToQString(ReadmePath(executable.toStdString())), readme);
        QCOMPARE(platform::ToQString(CatalogPath(executable.toStdString())),
                 executable.left(executable.lastIndexOf('/') + 1) + "catalog.txt");
    }

    void catalogMessage()
    {
        QCOMPARE(CatalogMissingMessage("Brontavi v1.0"),
                 Text("Tarvel's Shareware Catalog is not in the same directory as Brontavi v1.0.  "
                      "The required file 'catalog.txt' was included in the distribution ZIP file.  "
                      "Please unzip this file and try again."));
    }

    void ordinaryFiles()
    {
        QDir dir(work.path());
        dir.mkpath("folder.txt");
        QFile(work.filePath("plain.txt")).open(QIODevice::WriteOnly);
        QFile(work.filePath(".hidden.txt")).open(QIODevice::WriteOnly);
        QVERIFY(platform::FileExists(work.filePath("plain.txt").toStdString()));
        QVERIFY(!platform::FileExists(work.filePath("folder.txt").toStdString()));
        QVERIFY(!platform::FileExists(work.filePath(".hidden.txt").toStdString()));
        QVERIFY(!platform::FileExists(work.filePath("absent.txt").toStdString()));
    }

    void windowsDirectory()
    {
        qputenv("WINDIR", "/some/where/");
        QCOMPARE(platform::GetWindowsDirectory(145), Text("/some/where"));
        QCOMPARE(platform::GetWindowsDirectory(6), Text("/some"));
        qputenv("WINDIR", "");
        QVERIFY(QString::fromStdString(platform::GetWindowsDirectory(145)).endsWith("/windows"));
        qunsetenv("WINDIR");
    }

    void searchOrder()
    {
        const QString current = work.filePath("current");
        const QString windows = work.filePath("windows");
        const QString onPath = work.filePath("path");
        for (const QString& d : {current, windows, onPath})
            QDir().mkpath(d);
        WriteRecordingProgram(windows + "/Notepad.EXE", "windows");
        WriteRecordingProgram(onPath + "/NOTEPAD.exe", "path");
        qputenv("WINDIR", windows.toUtf8());
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", onPath.toUtf8() + ":" + oldPath);
        QDir::setCurrent(current);

        QCOMPARE(platform::ToQString(platform::FindProgram("Notepad.exe")),
                 windows + "/Notepad.EXE");
        WriteRecordingProgram(current + "/notepad.EXE", "current");
        QCOMPARE(platform::ToQString(platform::FindProgram("Notepad.exe")),
                 current + "/notepad.EXE");
        QFile::remove(current + "/notepad.EXE");
        QFile::remove(windows + "/Notepad.EXE");
        QCOMPARE(platform::ToQString(platform::FindProgram("Notepad.exe")),
                 onPath + "/NOTEPAD.exe");
        QFile::remove(onPath + "/NOTEPAD.exe");
        QCOMPARE(platform::FindProgram("Notepad.exe"), Text());
        QCOMPARE(platform::WinExec("Notepad.exe /x", platform::SW_SHOWNORMAL), 2);

        qputenv("PATH", oldPath);
        qunsetenv("WINDIR");
    }

    void hostilePathReachesNotepadWhole_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("blanks") << "/tmp/my files/read me.txt";
        QTest::newRow("quotes") << "/tmp/it's \"quoted\".txt";
        QTest::newRow("command separator") << "/tmp/a.txt; touch PWNED";
        QTest::newRow("substitution") << "/tmp/$(touch PWNED) `touch PWNED`.txt";
        QTest::newRow("no argument") << "";
    }

    void hostilePathReachesNotepadWhole()
    {
        QFETCH(QString, path);
        const QString windows = work.filePath("win");
        QDir().mkpath(windows);
        WriteRecordingProgram(windows + "/Notepad.EXE", "notepad");
        qputenv("WINDIR", windows.toUtf8());
        QDir::setCurrent(work.path());

        const Text commandLine =
            path.isEmpty() ? Text("Notepad.exe") : "Notepad.exe " + path.toStdString();
        QVERIFY(platform::WinExec(commandLine, platform::SW_SHOWNORMAL) > 31);
        const QStringList expected =
            path.isEmpty() ? QStringList{"notepad", "0"} : QStringList{"notepad", "1", path};
        QCOMPARE(WaitForRecord(record), expected);
        QVERIFY(!QFile::exists(work.filePath("PWNED")));
        QVERIFY(!QFile::exists("/tmp/PWNED"));
        qunsetenv("WINDIR");
    }

    void freeResources_data()
    {
        QTest::addColumn<QByteArray>("meminfo");
        QTest::addColumn<uint>("percent");
        QTest::newRow("half") << QByteArray(
                                     "MemTotal: 1000 kB\nMemFree: 10 kB\nMemAvailable: 500 kB\n")
                              << 50u;
        QTest::newRow("truncated") << QByteArray("MemTotal: 1000 kB\nMemAvailable: 79 kB\n") << 7u;
        QTest::newRow("all") << QByteArray("MemAvailable: 1000 kB\nMemTotal: 1000 kB\n") << 100u;
        QTest::newRow("unreadable") << QByteArray("garbage") << 0u;
    }

    void freeResources()
    {
        QFETCH(QByteArray, meminfo);
        QFETCH(uint, percent);
        QCOMPARE(platform::FreePercentFromMeminfo(meminfo.toStdString()), percent);
    }

    void freeResourcesOfThisMachine()
    {
        const unsigned percent = platform::GetFreeSystemResources(0);
        QVERIFY(percent > 0 && percent <= 100);
    }
};

QTEST_GUILESS_MAIN(TestTextFileViewer)
#include "tst_textfileviewer.moc"
