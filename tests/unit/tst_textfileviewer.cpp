/*
 * Tests how the program names its text files, finds Notepad and starts it with a file. Small
 * recording programs stand in for Notepad: a test plants them in folders named by WINDIR or PATH,
 * calls FindProgram or WinExec, and reads from a record file which one ran and with what
 * arguments. Many paths are handled as raw bytes, since folder names need not be valid UTF-8. One
 * temporary directory serves the whole run, so tests use folders of their own, and scope guards
 * restore the environment and current folder that rows change.
 */
#include "StandInNotepad.h"
#include "TestFiles.h"
#include "WindirRows.h"
#include "commands/TextFileViewer.h"
#include "platform/system/System.h"
#include "platform/system/TerminationSignals.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::Path;
using platform::Text;

namespace {

// A folder name of every kind the file system allows, and one path longer
// than 255 characters in all.
QByteArray LongFolder()
{
    // 1 + 200 + 1 + 64 = 266 bytes, while each name alone stays below the 255 bytes common file
    // systems allow.
    return "/" + QByteArray(200, 'a') + "/" + QByteArray(64, 'b');
}

// Gives the variable its value back (or unsets it again) when it goes out of
// scope, so that a failing row leaves the next one as it found it.
auto RestoresVariable(const char* name)
{
    // qgetenv gives an empty array both for an unset variable and for one set to nothing, so this
    // flag tells them apart.
    const bool wasSet = qEnvironmentVariableIsSet(name);
    // The value is copied now, before the test changes it. Only the pointer of name is kept, so it
    // must outlive the guard, as a string literal does. The caller has to hold the result in a
    // variable; a discarded guard would restore at once.
    return qScopeGuard([name, wasSet, value = qgetenv(name)] {
        if (wasSet)
            qputenv(name, value);
        else
            qunsetenv(name);
    });
}

auto RestoresCurrentFolder()
{
    // The folder is read when the guard is made, so this has to be called before setCurrent.
    return qScopeGuard([folder = QDir::currentPath()] { QDir::setCurrent(folder); });
}

} // namespace

// work lives as long as the test object. Files planted by one row are still there for the next,
// unless a test removes or overwrites them.
class TestTextFileViewer : public QObject {
    Q_OBJECT

    QTemporaryDir work;
    // Where the planted program writes its tag, argument count and arguments; it learns the path
    // from RECORD_FILE.
    QString record;

private slots:
    void init()
    {
        record = work.filePath("record");
        // A record left by the previous row would otherwise be taken for this row's.
        QFile::remove(record);
        qputenv("RECORD_FILE", record.toUtf8());
    }

    void readmePath_data()
    {
        QTest::addColumn<QByteArray>("executable");
        QTest::addColumn<QByteArray>("readme");
        QTest::newRow("no extension")
            << QByteArray("/apps/sample") << QByteArray("/apps/sample.txt");
        QTest::newRow("extension")
            << QByteArray("/apps/SAMPLE.EXE") << QByteArray("/apps/SAMPLE.txt");
        // The name is cut at its first dot, not its last: "a.b.exe" becomes "a.txt", not
        // "a.b.txt".
        QTest::newRow("two dots") << QByteArray("/apps/a.b.exe") << QByteArray("/apps/a.txt");
        // The dot in "my.apps" belongs to the folder, so the search for an extension must not go
        // back beyond the last slash.
        QTest::newRow("dot in the folder only")
            << QByteArray("/my.apps/brontavi") << QByteArray("/my.apps/brontavi.txt");
        QTest::newRow("Cyrillic and CJK")
            << QByteArray("/Загрузки/雷暴/brontavi") << QByteArray("/Загрузки/雷暴/brontavi.txt");
        QTest::newRow("emoji, blank and newline")
            << QByteArray("/⛈️ storm\nwatch/brontavi")
            << QByteArray("/⛈️ storm\nwatch/brontavi.txt");
        QTest::newRow("longer than 255")
            << LongFolder() + "/brontavi" << LongFolder() + "/brontavi.txt";
    }

    void readmePath()
    {
        QFETCH(QByteArray, executable);
        QFETCH(QByteArray, readme);
        QCOMPARE(QByteArray::fromStdString(ReadmePath(Path(executable.toStdString())).bytes),
                 readme);
        // The catalog has a fixed name beside the program: whatever follows the last slash is
        // replaced, so "/apps/a.b.exe" gives "/apps/catalog.txt".
        QCOMPARE(QByteArray::fromStdString(CatalogPath(Path(executable.toStdString())).bytes),
                 executable.left(executable.lastIndexOf('/') + 1) + "catalog.txt");
    }

    void catalogMessage()
    {
        // The whole text is compared, including the two blanks after a sentence and the place
        // where the program's name goes in.
        QCOMPARE(CatalogMissingMessage("Brontavi v1.0"),
                 Text("Tarvel's Shareware Catalog is not in the same directory as Brontavi v1.0.  "
                      "The required file 'catalog.txt' was included in the distribution ZIP file.  "
                      "Please unzip this file and try again."));
    }

    void ordinaryFiles()
    {
        QDir dir(work.path());
        // A directory with a .txt name, to show that the name alone does not make an ordinary
        // file.
        dir.mkpath("folder.txt");
        const QString odd = work.filePath("Загрузки ⛈️\n雷暴");
        dir.mkpath(odd);
        for (const QString& file :
             {work.filePath("plain.txt"), work.filePath(".hidden.txt"), odd + "/catalog.txt"})
            QVERIFY(QFile(file).open(QIODevice::WriteOnly));
        const auto exists = [](const QString& path) {
            return platform::FileExists(platform::PathFromQString(path));
        };
        QVERIFY(exists(work.filePath("plain.txt")));
        QVERIFY(exists(odd + "/catalog.txt"));
        QVERIFY(!exists(work.filePath("folder.txt")));
        // The file was created above, yet it counts as absent because a name that starts with a
        // dot is hidden.
        QVERIFY(!exists(work.filePath(".hidden.txt")));
        QVERIFY(!exists(work.filePath("absent.txt")));
    }

    void windowsDirectory_data()
    {
        QTest::addColumn<QByteArray>("windir");
        QTest::addColumn<QByteArray>("directory");
        QTest::newRow("trailing slash") << QByteArray("/some/where/") << QByteArray("/some/where");
        QTest::newRow("Cyrillic, emoji, newline")
            << QByteArray("/Загрузки/⛈️\nwindows")
            << QByteArray("/Загрузки/⛈️\nwindows");
        QTest::newRow("longer than the buffer") << LongFolder() << LongFolder();
    }

    void windowsDirectory()
    {
        QFETCH(QByteArray, windir);
        QFETCH(QByteArray, directory);
        const auto restore = RestoresVariable("WINDIR");
        qputenv("WINDIR", windir);
        // The size does not cut the result: "/some/where" has 11 characters and still comes back
        // whole for a size of 6, as does the 266-byte folder for 145.
        for (const std::size_t size : {std::size_t(6), std::size_t(145)})
            QCOMPARE(QByteArray::fromStdString(platform::GetWindowsDirectory(size).bytes),
                     directory);
    }

    // A relative folder would be found from the current folder, as on $PATH.
    void windowsDirectoryBesideTheProgram_data()
    {
        QTest::addColumn<QByteArray>("windir");
        // WindirRows serves two tests: rows without the folder mark are values that must be turned
        // down, those with it name folders that programInFolderOfAnyBytes creates.
        for (const WindirRow& row : WindirRows())
            if (!row.folder)
                QTest::newRow(row.name) << row.value;
    }

    void windowsDirectoryBesideTheProgram()
    {
        QFETCH(QByteArray, windir);
        const auto restore = RestoresVariable("WINDIR");
        qputenv("WINDIR", windir);
        // A value that is turned down is not an error; the result is the "windows" folder beside
        // the program instead.
        QCOMPARE(platform::GetWindowsDirectory(145), platform::ExecutableDirectory() + "windows");
    }

    // What lies in the current folder or beside this program never runs in
    // place of the Windows folder's program, nor does a relative folder on
    // $PATH lead there.
    void searchOrder()
    {
        const QString current = work.filePath("current");
        const QString windows = work.filePath("windows");
        const QString onPath = work.filePath("path");
        const QString beside = platform::PathToQString(platform::ExecutableDirectory());
        for (const QString& d : {current, windows, onPath})
            QDir().mkpath(d);
        // The file names differ in case from the "Notepad.exe" asked for, so the search must
        // ignore case. The second argument is the tag the program records, which shows which copy
        // ran.
        WriteRecordingProgram(windows + "/Notepad.EXE", "windows");
        WriteRecordingProgram(onPath + "/NOTEPAD.exe", "path");
        WriteRecordingProgram(current + "/notepad.EXE", "current");
        // The exact spelling lies in the current folder, so a search that looked there would find
        // it at once.
        WriteRecordingProgram(current + "/Notepad.exe", "current");
        WriteRecordingProgram(beside + "/notepad.exe", "beside");
        // This copy lies beside the test program, outside work, so the temporary directory does
        // not clean it up.
        const auto removePlanted = qScopeGuard([&] { QFile::remove(beside + "/notepad.exe"); });
        const auto restoreWindir = RestoresVariable("WINDIR");
        const auto restorePath = RestoresVariable("PATH");
        const auto restoreFolder = RestoresCurrentFolder();
        qputenv("WINDIR", windows.toUtf8());
        // ".", "../current" and the empty entries all lead to the current folder, an empty PATH
        // entry meaning just that. They stand before onPath, so following one would find the wrong
        // copy. The old PATH stays, so its folders must hold no Notepad of their own.
        qputenv("PATH", ".::../current:" + onPath.toUtf8() + ":" + qgetenv("PATH") + ":");
        QDir::setCurrent(current);

        QCOMPARE(platform::PathToQString(platform::FindProgram(Path("Notepad.exe"))),
                 windows + "/Notepad.EXE");
        // WinExec follows the Windows convention: a result above 31 means the program was started,
        // a lower one is an error code.
        QVERIFY(platform::WinExec(Path("Notepad.exe x"), platform::SW_SHOWNORMAL) > 31);
        QCOMPARE(WaitForRecord(record), QByteArrayList({"windows", "1", "x"}));
        // With the first choice gone, the search moves on to the absolute folder on PATH.
        QFile::remove(windows + "/Notepad.EXE");
        QCOMPARE(platform::PathToQString(platform::FindProgram(Path("Notepad.exe"))),
                 onPath + "/NOTEPAD.exe");
        QFile::remove(onPath + "/NOTEPAD.exe");
        // The copies in the current folder and beside the program still exist, yet the result is
        // empty.
        QCOMPARE(platform::FindProgram(Path("Notepad.exe")).bytes, std::string());
        // 2 is the Windows code for a file that was not found.
        QCOMPARE(platform::WinExec(Path("Notepad.exe /x"), platform::SW_SHOWNORMAL), 2);
        // From the current folder this leads back to the folder that holds Notepad.exe, so a
        // relative WINDIR that was followed would find a program.
        QByteArrayList relatives{"../current"};
        for (const WindirRow& row : WindirRows())
            if (!row.folder)
                relatives << row.value;
        for (const QByteArray& relative : relatives) {
            qputenv("WINDIR", relative);
            QCOMPARE(platform::FindProgram(Path("Notepad.exe")).bytes, std::string());
        }
    }

    void mayCreateFileIn_data()
    {
        QTest::addColumn<QString>("folder");
        // 0 means that the row sets no mode.
        QTest::addColumn<int>("permissions");
        QTest::addColumn<bool>("may");
        QTest::newRow("own folder") << "open" << 0700 << true;
        QTest::newRow("Cyrillic, emoji, newline")
            << "Загрузки ⛈️\n雷暴" << 0755 << true;
        QTest::newRow("no write permission bit") << "closed" << 0555 << false;
        // An empty name stands for a path that is never created; the test calls it "absent".
        QTest::newRow("missing") << "" << 0 << false;
        QTest::newRow("a file") << "file" << 0 << false;
    }

    void mayCreateFileIn()
    {
        QFETCH(QString, folder);
        QFETCH(int, permissions);
        QFETCH(bool, may);
        const QString path = work.filePath("may/" + (folder.isEmpty() ? "absent" : folder));
        QDir().mkpath(work.filePath("may"));
        if (folder == "file")
            QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        else if (!folder.isEmpty())
            QVERIFY(QDir().mkpath(path));
        // Setting the mode outright keeps the umask from having a say in the result.
        if (permissions)
            QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(permissions)) == 0);
        // The folder is passed with a closing slash, also in the row where a plain file lies at
        // that path.
        QCOMPARE(platform::MayCreateFileIn(platform::PathFromQString(path + "/")), may);
        ::chmod(QFile::encodeName(path).constData(), 0700);
    }

    void hostilePathReachesNotepadWhole_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("blanks") << QByteArray("/tmp/my files/read me.txt");
        QTest::newRow("quotes") << QByteArray("/tmp/it's \"quoted\".txt");
        QTest::newRow("command separator") << QByteArray("/tmp/a.txt; touch PWNED");
        // A shell would run these commands and create PWNED; handed over directly, they are just
        // characters in a file name.
        QTest::newRow("substitution") << QByteArray("/tmp/$(touch PWNED) `touch PWNED`.txt");
        QTest::newRow("Cyrillic, CJK, emoji")
            << QByteArray("/tmp/Загрузки/雷暴/⛈️.txt");
        QTest::newRow("newline") << QByteArray("/tmp/two\nlines/brontavi.txt");
        // These bytes are not valid UTF-8, so a detour through QString would change them.
        QTest::newRow("Latin-1 bytes") << QByteArray("/tmp/\xe9t\xe9/brontavi.txt");
        QTest::newRow("CP437 bytes") << QByteArray("/tmp/\x82t\x82/brontavi.txt");
        QTest::newRow("longer than 255") << LongFolder() + "/brontavi.txt";
        // An empty path makes the command line the bare program name, and the record must then
        // show no arguments rather than one empty one.
        QTest::newRow("no argument") << QByteArray();
    }

    void hostilePathReachesNotepadWhole()
    {
        QFETCH(QByteArray, path);
        const QString windows = work.filePath("win");
        QDir().mkpath(windows);
        WriteRecordingProgram(windows + "/Notepad.EXE", "notepad");
        const auto restoreWindir = RestoresVariable("WINDIR");
        const auto restoreFolder = RestoresCurrentFolder();
        qputenv("WINDIR", windows.toUtf8());
        // A command run by a shell would create PWNED in the current folder, which is therefore
        // set to the folder checked at the end.
        QDir::setCurrent(work.path());

        // The path is added without quotes. Only the first blank parts program from argument, so
        // "Notepad.exe /tmp/my files/read me.txt" must arrive as one argument with its blanks.
        const Path commandLine(path.isEmpty() ? std::string("Notepad.exe")
                                              : "Notepad.exe " + path.toStdString());
        QVERIFY(platform::WinExec(commandLine, platform::SW_SHOWNORMAL) > 31);
        const QByteArrayList expected =
            path.isEmpty() ? QByteArrayList{"notepad", "0"} : QByteArrayList{"notepad", "1", path};
        QCOMPARE(WaitForRecord(record), expected);
        QVERIFY(!QFile::exists(work.filePath("PWNED")));
        QVERIFY(!QFile::exists("/tmp/PWNED"));
    }

    // Notepad is found, started and handed its file in folders whose names
    // are not UTF-8, through $WINDIR and through $PATH alike.
    void programInFolderOfAnyBytes_data()
    {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<bool>("throughPath");
        for (const WindirRow& row : WindirRows()) {
            // Values that are not usable folders are covered by windowsDirectoryBesideTheProgram
            // and searchOrder.
            if (!row.folder)
                continue;
            QTest::addRow("WINDIR in %s", row.name.constData()) << row.value << false;
            QTest::addRow("PATH in %s", row.name.constData()) << row.value << true;
        }
    }

    void programInFolderOfAnyBytes()
    {
        QFETCH(QByteArray, folder);
        QFETCH(bool, throughPath);
        // Joined as bytes, because a QString could not carry a folder name that is not UTF-8
        // unchanged.
        const QByteArray windows = QFile::encodeName(work.path()) + "/" + folder;
        // Two rows use the same folder name, one for each variable, so a folder that is already
        // there is accepted.
        QVERIFY(::mkdir(windows.constData(), 0700) == 0 || errno == EEXIST);
        WriteRecordingProgram(windows + "/notepad.EXE", "found");
        // QTemporaryDir cannot remove a name that is not UTF-8.
        const auto removeFolder = qScopeGuard([&] {
            ::unlink(windows + "/notepad.EXE");
            ::rmdir(windows.constData());
        });
        const auto restoreWindir = RestoresVariable("WINDIR");
        const auto restorePath = RestoresVariable("PATH");
        if (throughPath) {
            // An absolute folder that does not exist, so the search finds nothing there and has to
            // go on to PATH.
            qputenv("WINDIR", QFile::encodeName(work.filePath("nowhere")));
            qputenv("PATH", windows + ":" + qgetenv("PATH"));
        } else {
            qputenv("WINDIR", windows);
        }

        QCOMPARE(QByteArray::fromStdString(platform::FindProgram(Path("Notepad.exe")).bytes),
                 windows + "/notepad.EXE");
        // This file is never created; only the argument has to arrive, byte for byte.
        const QByteArray file = windows + "/brontavi.txt";
        QVERIFY(platform::WinExec(Path("Notepad.exe " + file.toStdString()),
                                  platform::SW_SHOWNORMAL) > 31);
        QCOMPARE(WaitForRecord(record), QByteArrayList({"found", "1", file}));
    }

    // Nothing this program holds open reaches Notepad: neither what it opened
    // itself (the termination signals' socket pair) nor what it inherited.
    void startedProgramHoldsOnlyStandardDescriptors()
    {
        platform::CatchTerminationSignals();
        // Opened without O_CLOEXEC, so it would normally pass to a started program. It plays the
        // descriptor that was inherited.
        const int inherited = ::open("/dev/null", O_RDONLY);
        // A number up to 2 would count as a standard descriptor, and the check below could not
        // tell it apart.
        QVERIFY(inherited > 2);
        const auto closeInherited = qScopeGuard([&] { ::close(inherited); });
        const QString windows = work.filePath("listing");
        QDir().mkpath(windows);
        // QFile::copy does not overwrite an existing file. It also copies the permissions, so the
        // planted program stays executable.
        QFile::remove(windows + "/Notepad.EXE");
        QVERIFY(QFile::copy(LIST_DESCRIPTORS_PROGRAM, windows + "/Notepad.EXE"));
        const QString listing = work.filePath("descriptors");
        QFile::remove(listing);
        const auto restoreWindir = RestoresVariable("WINDIR");
        const auto restoreRecord = RestoresVariable("DESCRIPTOR_RECORD");
        qputenv("WINDIR", windows.toUtf8());
        qputenv("DESCRIPTOR_RECORD", listing.toUtf8());

        QVERIFY(platform::WinExec(Path("Notepad.exe x"), platform::SW_SHOWNORMAL) > 31);
        // The listing is written by another process, so its appearance is polled for up to 5000
        // ms.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(listing), 5000);
        QStringList numbers;
        for (const QByteArray& line : FileBytes(listing).split('\n'))
            if (!line.isEmpty())
                numbers << QString::fromUtf8(line.left(line.indexOf(' ')));
        // The order counts too: exactly 0, 1 and 2. When it differs, the full listing goes into
        // the failure message.
        QVERIFY2(numbers == QStringList({"0", "1", "2"}), FileBytes(listing).constData());
    }

    void freeResources_data()
    {
        QTest::addColumn<QByteArray>("meminfo");
        QTest::addColumn<uint>("percent");
        // 500 of 1000 kB available gives 50. Taking MemFree instead would give 1.
        QTest::newRow("half") << QByteArray(
                                     "MemTotal: 1000 kB\nMemFree: 10 kB\nMemAvailable: 500 kB\n")
                              << 50u;
        // 79 of 1000 is 7.9 percent, and the fraction is dropped, not rounded.
        QTest::newRow("truncated") << QByteArray("MemTotal: 1000 kB\nMemAvailable: 79 kB\n") << 7u;
        // The lines may come in either order.
        QTest::newRow("all") << QByteArray("MemAvailable: 1000 kB\nMemTotal: 1000 kB\n") << 100u;
        // Without the two figures the result is 0 rather than an error.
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
        // The real figure changes from run to run, so only its range is checked. 0 is excluded
        // because it also stands for an unreadable source.
        QVERIFY(percent > 0 && percent <= 100);
    }
};

// This main creates a QCoreApplication, so events are processed during the waits, but it needs no
// display.
QTEST_GUILESS_MAIN(TestTextFileViewer)
#include "tst_textfileviewer.moc"
