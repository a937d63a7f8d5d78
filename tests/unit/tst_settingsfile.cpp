/*
 * Runs ReadSetting and WriteSetting on real files and compares values, error messages, file bytes,
 * directory entries and modes with what is expected. ReadOutcome and WriteOutcome turn results and
 * exceptions into byte strings, so a table row can name either one as its outcome. init() gives
 * each row an empty temporary directory, and the test puts its starting content there before the
 * call. Tests that change process-wide state, such as the umask or the file size limit, hold a
 * scope guard that puts it back even when a failed check returns early.
 */
#include "FileSnapshot.h"
#include "NetworkHome.h"
#include "platform/vcl/Errors.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::Text;

// What stands in the way of a write in refused().
enum class Obstacle {
    ReadOnlyFile,
    UnwritableDirectory,
    // With no file to open in place, a write has to create one, which the directory forbids.
    UnwritableDirectoryNoFile,
    DirectoryAtPath,
    FifoAtPath
};
// Lets the refused_data column hold an Obstacle. The macro specializes a Qt template and has to
// stand at global scope, so the enum is outside the unnamed namespace too.
Q_DECLARE_METATYPE(Obstacle)

namespace {

// The outcome of a call that raised nothing. refused() also branches on it, so it must differ from
// the message of a real error.
const QByteArray NoError("(no error)");

platform::Path Native(const QString& path)
{
    return platform::PathFromQString(path);
}

// The message of the error the call raises; an unexpected one fails the test
// instead of ending the test program.
QByteArray ErrorOf(const std::function<void()>& call)
{
    // InOutError is caught first so that its message comes back bare. The prefix on other
    // exceptions appears in no expected outcome, so they show up as a failed comparison with their
    // text in the log.
    try {
        call();
    } catch (const platform::InOutError& error) {
        return QByteArray::fromStdString(error.Message());
    } catch (const std::exception& error) {
        return QByteArray("unexpected exception: ") + error.what();
    }
    return NoError;
}

QByteArray WriteOutcome(const QString& path, const Text& key, const Text& value)
{
    // The lambda can hold references because ErrorOf runs it before returning.
    return ErrorOf([&] { WriteSetting(Native(path), key, value); });
}

// The value read, or the message of the error raised.
QByteArray ReadOutcome(const QString& path, const Text& key)
{
    try {
        // The third argument comes back when no line matches. That keeps an absent key,
        // "(default)", apart from a key with nothing after it, which gives an empty value.
        return QByteArray::fromStdString(ReadSetting(Native(path), key, "(default)"));
    } catch (const platform::InOutError& error) {
        // The prefix keeps an error apart from a stored value with the same text.
        return "error: " + QByteArray::fromStdString(error.Message());
    } catch (const std::exception& error) {
        return QByteArray("unexpected exception: ") + error.what();
    }
}

// Lines(2) is "n1=7\r\nn2=14\r\n". Keys match anywhere in a line, but the leading n and the
// closing = confine each key to one line: "n5=" does not occur in "n25=175".
QByteArray Lines(int count)
{
    QByteArray lines;
    for (int i = 1; i <= count; ++i)
        lines += "n" + QByteArray::number(i) + "=" + QByteArray::number(i * 7) + "\r\n";
    return lines;
}

// Gives -1 when stat fails, so a missing file cannot equal an expected mode. stat follows links,
// so for a link this is the target's mode.
int Mode(const QString& path)
{
    struct stat status {};
    // The mask keeps the set-ID and sticky bits as well as the permissions. rewriteKeepsMode needs
    // them to notice a bit that should have been dropped.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777)
                                                                     : -1;
}

QByteArray LinkText(const QString& path)
{
    char text[4096];
    // readlink does not follow the link and writes no closing NUL, so the returned length marks
    // the end of the text.
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
    return length < 0 ? QByteArray("(not a link)") : QByteArray(text, length);
}

} // namespace

// QtTest calls init() before and cleanup() after each row, so rows share no files. A slot whose
// name ends in _data fills the table for the slot without that ending, and QFETCH reads the
// columns by name and type.
class TestSettingsFile : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once before the other slots, and a failure here keeps the tests from
    // running.
    void initTestCase() { QVERIFY(NetworkHomeInEffect()); }

    void init()
    {
        // Assigning path_ creates no file, so a row that puts nothing there tests the case of a
        // missing file.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        path_ = dir_->filePath("settings.ini");
    }

    // Deletes the directory with its contents. This runs after the test function has returned, so
    // its scope guards have already restored modes and limits.
    void cleanup() { dir_.reset(); }

    void read_data()
    {
        // When exists is false, content is not used and the call meets a path with nothing at it.
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        const QByteArray k("window_top_posn=");
        QTest::newRow("no file") << false << QByteArray() << k << QByteArray("(default)");
        QTest::newRow("empty file") << true << QByteArray() << k << QByteArray("(default)");
        QTest::newRow("plain") << true << QByteArray("a=1\r\nwindow_top_posn=5\r\nb=2\r\n") << k
                               << QByteArray("5");
        // The search goes on after a match, and the last matching line supplies the value.
        QTest::newRow("later line wins")
            << true << QByteArray("window_top_posn=1\r\nx\r\nwindow_top_posn=2\r\n") << k
            << QByteArray("2");
        QTest::newRow("key in the middle of a line")
            << true << QByteArray("#window_top_posn=5\r\n") << k << QByteArray("=5");
        // The same rule with a two-byte key: "xxabab" loses "xx", not the "ab" that matched.
        QTest::newRow("key found further on")
            << true << QByteArray("xxabab\r\n") << QByteArray("ab") << QByteArray("abab");
        QTest::newRow("case counts")
            << true << QByteArray("WINDOW_TOP_POSN=5\r\n") << k << QByteArray("(default)");
        QTest::newRow("value keeps = and trailing blank")
            << true << QByteArray("k=a=b \r\n") << QByteArray("k=") << QByteArray("a=b ");
        // An empty value on a later line still replaces the earlier 1; it does not fall back to
        // the default.
        QTest::newRow("nothing after key")
            << true << QByteArray("k=1\r\nk=\r\n") << QByteArray("k=") << QByteArray("");
        // An empty string occurs in any line, so it needs a rule of its own. For a write the same
        // rule leads to an appended line.
        QTest::newRow("empty key matches nothing")
            << true << QByteArray("k=v\r\n") << QByteArray() << QByteArray("(default)");
        // The line has 2 + 298 = 300 bytes. The first 255 are kept, and without the two of the key
        // 253 remain.
        QTest::newRow("line of 300 cut to 255")
            << true << QByteArray("k=") + QByteArray(298, 'x') + "\r\n"
            << QByteArray("k=") << QByteArray(253, 'x');
        // The first k=9 starts at byte 256, just beyond the kept part, so that line does not
        // match.
        QTest::newRow("key past 255 unseen, next line read")
            << true << QByteArray(255, 'x') + "k=9\r\nk=2\r\n"
            << QByteArray("k=") << QByteArray("2");
        // The 45 bytes beyond the cut are dropped, but the LF after them must still be seen, or
        // k=3 would be lost with them.
        QTest::newRow("line end past 255 still ends the line")
            << true << QByteArray(300, 'x') + "\nk=3" << QByteArray("k=") << QByteArray("3");
        QTest::newRow("bare LF") << true << QByteArray("k=1\nx=2\n") << QByteArray("k=")
                                 << QByteArray("1");
        QTest::newRow("bare CR") << true << QByteArray("k=1\rx=2\r") << QByteArray("k=")
                                 << QByteArray("1");
        // Only CR followed by LF counts as a single line end. Here the lines are "k=1", an empty
        // one and "k=2".
        QTest::newRow("LF CR is two line ends")
            << true << QByteArray("k=1\n\rk=2") << QByteArray("k=") << QByteArray("2");
        // After this CR there is no further byte in which to look for an LF.
        QTest::newRow("CR at the end")
            << true << QByteArray("k=1\r") << QByteArray("k=") << QByteArray("1");
        QTest::newRow("no final line end")
            << true << QByteArray("x\r\nk=7") << QByteArray("k=") << QByteArray("7");
        // The length is passed because the array would otherwise end at the NUL: k, =, three data
        // bytes, CR and LF make 7.
        QTest::newRow("Latin-1 and NUL bytes") << true << QByteArray("k=\xe9\0\xff\r\n", 7)
                                               << QByteArray("k=") << QByteArray("\xe9\0\xff", 3);
        QTest::newRow("25 lines, last read")
            << true << Lines(25) << QByteArray("n25=") << QByteArray("175");
        // Files long enough that some of their reads end inside a line.
        QTest::newRow("line of 100000 cut to 255")
            << true << QByteArray("k=") + QByteArray(99998, 'x') + "\r\nj=1" << QByteArray("k=")
            << QByteArray(253, 'x');
        // The leading "a" puts each CR of the repeated pairs at an odd offset, so a read that ends
        // after an even number of bytes there parts a CR from its LF. The value read is 1 even if
        // a split pair counts as two ends; the write row of the same name would show the extra
        // empty lines.
        QTest::newRow("CR LF across reads")
            << true << "a" + QByteArray("\r\n").repeated(40000) + "k=1\r\n"
            << QByteArray("k=") << QByteArray("1");
    }

    void read()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        if (exists)
            QVERIFY(PutFile(path_, content));
        QCOMPARE(ReadOutcome(path_, key.toStdString()), value);
        // Reading leaves the file as it was and creates nothing.
        QCOMPARE(Entries(dir_->path()), exists ? QStringList{"settings.ini"} : QStringList{});
        if (exists)
            QCOMPARE(FileBytes(path_), content);
    }

    void write_data()
    {
        // after is the whole file expected, so these rows also fix what happens to lines the key
        // does not match.
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("after");
        const QByteArray k("window_top_posn=");
        QTest::newRow("no file") << false << QByteArray() << QByteArray("key=")
                                 << QByteArray("value") << QByteArray("key=value\r\n");
        QTest::newRow("empty file") << true << QByteArray() << QByteArray("key=")
                                    << QByteArray("value") << QByteArray("key=value\r\n");
        QTest::newRow("replaced in place")
            << true << QByteArray("a=1\r\nwindow_top_posn=5\r\nb=2\r\n") << k << QByteArray("7")
            << QByteArray("a=1\r\nwindow_top_posn=7\r\nb=2\r\n");
        QTest::newRow("appended") << true << QByteArray("a=1\r\n") << k << QByteArray("7")
                                  << QByteArray("a=1\r\nwindow_top_posn=7\r\n");
        // A write changes each matching line, although a read would return just the last one.
        QTest::newRow("both matching lines replaced")
            << true << QByteArray("window_top_posn=1\r\nx\r\nwindow_top_posn=2\r\n") << k
            << QByteArray("7") << QByteArray("window_top_posn=7\r\nx\r\nwindow_top_posn=7\r\n");
        // The line is replaced from its start: both the "#" before the key and " old" after the
        // value disappear.
        QTest::newRow("key in the middle replaced whole")
            << true << QByteArray("#window_top_posn=5 old\r\n") << k << QByteArray("7")
            << QByteArray("window_top_posn=7\r\n");
        QTest::newRow("case counts")
            << true << QByteArray("WINDOW_TOP_POSN=5\r\n") << k << QByteArray("7")
            << QByteArray("WINDOW_TOP_POSN=5\r\nwindow_top_posn=7\r\n");
        // An empty key matches no line, so the value is added as a line of its own and k=v stays.
        QTest::newRow("empty key appends") << true << QByteArray("k=v\r\n") << QByteArray()
                                           << QByteArray("x") << QByteArray("k=v\r\nx\r\n");
        QTest::newRow("value kept as given") << true << QByteArray() << QByteArray("k=")
                                             << QByteArray(" a=b ") << QByteArray("k= a=b \r\n");
        // The cut also hits lines that do not match: rewriting the file shortens them for good.
        QTest::newRow("line of 300 cut to 255")
            << true << QByteArray(300, 'x') + "\r\n"
            << QByteArray("k=") << QByteArray("v") << QByteArray(255, 'x') + "\r\nk=v\r\n";
        // Key and value come to 302 bytes. The 255 kept are the key and 253 of the value, and the
        // line end is added after the cut.
        QTest::newRow("new line cut to 255")
            << false << QByteArray() << QByteArray("k=") << QByteArray(300, 'v')
            << QByteArray("k=") + QByteArray(253, 'v') + "\r\n";
        QTest::newRow("20 lines kept, last replaced") << true << Lines(20) << QByteArray("n20=")
                                                      << QByteArray("x") << Lines(19) + "n20=x\r\n";
        QTest::newRow("25 lines kept, last replaced") << true << Lines(25) << QByteArray("n25=")
                                                      << QByteArray("x") << Lines(24) + "n25=x\r\n";
        QTest::newRow("25 lines kept, one appended")
            << true << Lines(25) << QByteArray("k=") << QByteArray("v") << Lines(25) + "k=v\r\n";
        // The file is written anew with CR LF throughout, including lines the key does not match.
        QTest::newRow("bare LF rewritten") << true << QByteArray("a\nb\n") << QByteArray("k=")
                                           << QByteArray("v") << QByteArray("a\r\nb\r\nk=v\r\n");
        QTest::newRow("bare CR rewritten") << true << QByteArray("a\rb\r") << QByteArray("k=")
                                           << QByteArray("v") << QByteArray("a\r\nb\r\nk=v\r\n");
        // The unended last line gets its CR LF first; without it the result would run together as
        // "bk=v".
        QTest::newRow("no final line end") << true << QByteArray("a\r\nb") << QByteArray("k=")
                                           << QByteArray("v") << QByteArray("a\r\nb\r\nk=v\r\n");
        // The empty line in the middle must survive, and no second one may appear.
        QTest::newRow("CR LF is one line end")
            << true << QByteArray("a\r\n\r\nb\r\n") << QByteArray("k=") << QByteArray("v")
            << QByteArray("a\r\n\r\nb\r\nk=v\r\n");
        // The ends are LF, CR, CR and CR, which gives five lines: "a", empty, "b", empty and
        // "k=1".
        QTest::newRow("mixed line ends")
            << true << QByteArray("a\n\rb\r\rk=1") << QByteArray("k=") << QByteArray("v")
            << QByteArray("a\r\n\r\nb\r\n\r\nk=v\r\n");
        // Some read of the file ends between a CR and its LF.
        QTest::newRow("CR LF across reads")
            << true << "a" + QByteArray("\r\n").repeated(40000) + "k=1\r\n"
            << QByteArray("k=") << QByteArray("v")
            << "a" + QByteArray("\r\n").repeated(40000) + "k=v\r\n";
        // The 99745 bytes beyond the cut must vanish without becoming further lines, and the k=1
        // after them must still be found and replaced.
        QTest::newRow("line of 100000 cut to 255")
            << true << QByteArray(100000, 'x') + "\r\nk=1\r\n"
            << QByteArray("k=") << QByteArray("v") << QByteArray(255, 'x') + "\r\nk=v\r\n";
        // Five bytes before, and five more for "k=", the value byte, CR and LF, make the 10 of the
        // expected content. The lengths are explicit because of the NUL.
        QTest::newRow("Latin-1 and NUL bytes kept")
            << true << QByteArray("\xe9\0\xff\r\n", 5) << QByteArray("k=") << QByteArray("\xe0")
            << QByteArray("\xe9\0\xff\r\nk=\xe0\r\n", 10);
    }

    void write()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, after);
        if (exists)
            QVERIFY(PutFile(path_, before));
        QCOMPARE(WriteOutcome(path_, key.toStdString(), value.toStdString()), NoError);
        QCOMPARE(FileBytes(path_), after);
        // A helper file left beside the settings file would show up here.
        QCOMPARE(Entries(dir_->path()), QStringList{"settings.ini"});
    }

    void eachCallReadsTheFileAfresh()
    {
        QCOMPARE(WriteOutcome(path_, "k=", "1"), NoError);
        QCOMPARE(ReadOutcome(path_, "k="), QByteArray("1"));
        // The file changes without WriteSetting knowing. A remembered k=1 would surface in the
        // next read or, after the write of j=, in the bytes.
        QVERIFY(PutFile(path_, "k=2\r\n"));
        QCOMPARE(ReadOutcome(path_, "k="), QByteArray("2"));
        QCOMPARE(WriteOutcome(path_, "j=", "3"), NoError);
        QCOMPARE(FileBytes(path_), QByteArray("k=2\r\nj=3\r\n"));
    }

    void newFileFollowsUmask()
    {
        // A new file asks for 0666, and 0666 without the bits of 027 is 0640.
        const mode_t oldMask = ::umask(027);
        // The umask belongs to the whole process, so without the guard a failed check would pass
        // it on to later tests.
        const auto restore = qScopeGuard([oldMask] { ::umask(oldMask); });
        QCOMPARE(WriteOutcome(path_, "k=", "v"), NoError);
        QCOMPARE(Mode(path_), 0640);
    }

    void rewriteKeepsMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("kept");
        QTest::newRow("owner only") << 0600 << 0600;
        QTest::newRow("group writable") << 0660 << 0660;
        // A mode in which others may do more than the group, so giving others the group's bits
        // would be noticed.
        QTest::newRow("others write, group does not") << 0606 << 0606;
        // Only the permission bits pass to the new file.
        QTest::newRow("set-user-ID and set-group-ID") << 06750 << 0750;
        QTest::newRow("sticky") << 01644 << 0644;
    }

    void rewriteKeepsMode()
    {
        QFETCH(int, mode);
        QFETCH(int, kept);
        // A umask that would show if the replacement took a new file's mode.
        const mode_t oldMask = ::umask(077);
        const auto restore = qScopeGuard([oldMask] { ::umask(oldMask); });
        QVERIFY(PutFile(path_, "k=1\r\n"));
        // chmod ignores the umask, while a mode given at creation would lose the bits in 077. It
        // also comes after PutFile because writing to a file can clear its set-ID bits.
        QCOMPARE(::chmod(QFile::encodeName(path_).constData(), mode_t(mode)), 0);
        QCOMPARE(WriteOutcome(path_, "k=", "2"), NoError);
        QCOMPARE(FileBytes(path_), QByteArray("k=2\r\n"));
        QCOMPARE(Mode(path_), kept);
    }

    // readOutcome is what a read finds after the write attempt, hence 2 where the write went
    // through and 1 where it was refused. The rows that rely on mode bits need a process those
    // bits bind, which root is not.
    void refused_data()
    {
        QTest::addColumn<Obstacle>("obstacle");
        QTest::addColumn<QByteArray>("writeOutcome");
        QTest::addColumn<QByteArray>("readOutcome");
        const QByteArray denied("File access denied");
        // The directory stays writable, so renaming a new file over this one would succeed. The
        // write must be refused because of the file's own mode.
        QTest::newRow("read-only file") << Obstacle::ReadOnlyFile << denied << QByteArray("1");
        // No new file can be made beside it, so the file is written in place.
        QTest::newRow("unwritable directory")
            << Obstacle::UnwritableDirectory << NoError << QByteArray("2");
        QTest::newRow("unwritable directory, no file yet")
            << Obstacle::UnwritableDirectoryNoFile << denied << QByteArray("(default)");
        // A missing file reads as the default, but something at the path that is not a regular
        // file is an error.
        QTest::newRow("directory at the path")
            << Obstacle::DirectoryAtPath << denied << QByteArray("error: File access denied");
        // Opening a FIFO for reading normally waits until a writer comes. Both calls have to
        // report the error instead of hanging.
        QTest::newRow("FIFO at the path")
            << Obstacle::FifoAtPath << denied << QByteArray("error: File access denied");
    }

    void refused()
    {
        QFETCH(Obstacle, obstacle);
        QFETCH(QByteArray, writeOutcome);
        QFETCH(QByteArray, readOutcome);
        const QString box = dir_->filePath("box");
        QVERIFY(QDir().mkdir(box));
        // Files cannot be removed from a directory without write permission, so box gets it back
        // before cleanup() deletes the tree. box is declared earlier and outlives the guard that
        // refers to it.
        const auto restore =
            qScopeGuard([&box] { ::chmod(QFile::encodeName(box).constData(), 0755); });
        const QString path = box + "/settings.ini";
        const QByteArray nativePath = QFile::encodeName(path);
        switch (obstacle) {
        case Obstacle::ReadOnlyFile:
            QVERIFY(PutFile(path, "k=1\r\n"));
            QCOMPARE(::chmod(nativePath.constData(), 0444), 0);
            break;
        case Obstacle::UnwritableDirectory:
            QVERIFY(PutFile(path, "k=1\r\n"));
            QCOMPARE(::chmod(QFile::encodeName(box).constData(), 0555), 0);
            break;
        case Obstacle::UnwritableDirectoryNoFile:
            QCOMPARE(::chmod(QFile::encodeName(box).constData(), 0555), 0);
            break;
        case Obstacle::DirectoryAtPath:
            QCOMPARE(::mkdir(nativePath.constData(), 0755), 0);
            break;
        case Obstacle::FifoAtPath:
            QCOMPARE(::mkfifo(nativePath.constData(), 0644), 0);
            break;
        }
        // Taken once the obstacle is in place, so the comparison sees just what the write did.
        const QByteArrayList before = Describe(box);

        QCOMPARE(WriteOutcome(path, "k=", "2"), writeOutcome);
        // A successful write changes the file, so only the names are compared; a refused one must
        // leave the whole description as it was.
        if (writeOutcome == NoError)
            QCOMPARE(Entries(box), QStringList{"settings.ini"});
        else
            QCOMPARE(Describe(box), before);
        // A second snapshot, so that the check on reading holds whether or not the write changed
        // anything.
        const QByteArrayList written = Describe(box);
        QCOMPARE(ReadOutcome(path, "k="), readOutcome);
        QCOMPARE(Describe(box), written);
    }

    void symlink_data()
    {
        // target is the file the links finally lead to, relative to the test's directory. exists
        // says whether it is there before the first call.
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("exists");
        // Each link as "where>text"; "@" in a text stands for the test's directory.
        QTest::newRow("link beside its target")
            << QStringList{"settings.ini>real.ini"} << "real.ini" << true;
        QTest::newRow("link into another directory")
            << QStringList{"settings.ini>sub/real.ini"} << "sub/real.ini" << true;
        QTest::newRow("absolute link")
            << QStringList{"settings.ini>@/sub/real.ini"} << "sub/real.ini" << true;
        // real.ini is looked up from sub, where hop.ini lies. Resolving it from the directory of
        // the first link would give real.ini one level too high.
        QTest::newRow("chain named from each link's directory")
            << QStringList{"settings.ini>sub/hop.ini", "sub/hop.ini>real.ini"} << "sub/real.ini"
            << true;
        // The write has to create the file at the far end and leave the link in place.
        QTest::newRow("dangling link")
            << QStringList{"settings.ini>sub/real.ini"} << "sub/real.ini" << false;
    }

    void symlink()
    {
        QFETCH(QStringList, links);
        QFETCH(QString, target);
        QFETCH(bool, exists);
        const QString root = dir_->path();
        QVERIFY(QDir(root).mkdir("sub"));
        QByteArrayList linkTexts;
        for (const QString& link : links) {
            const QStringList parts = link.split('>');
            // The texts are kept as written, so the later check can tell an untouched link from
            // one made again with another text.
            linkTexts << QFile::encodeName(QString(parts[1]).replace("@", root));
            QCOMPARE(::symlink(linkTexts.last().constData(),
                               QFile::encodeName(root + "/" + parts[0]).constData()),
                     0);
        }
        const QString targetPath = root + "/" + target;
        if (exists)
            QVERIFY(PutFile(targetPath, "a=1\r\nk=old\r\n"));
        QStringList entries = Entries(root) + Entries(root + "/sub");
        // The write will add the target, so its bare name joins the expected list.
        if (!exists)
            entries << QFileInfo(target).fileName();
        // The names come from two directories, and one may have been added at the end, so both
        // lists are sorted before they are compared.
        entries.sort();

        QCOMPARE(ReadOutcome(path_, "k="), exists ? QByteArray("old") : QByteArray("(default)"));
        QCOMPARE(WriteOutcome(path_, "k=", "new"), NoError);
        QCOMPARE(FileBytes(targetPath),
                 exists ? QByteArray("a=1\r\nk=new\r\n") : QByteArray("k=new\r\n"));
        // Renaming a new file onto path_ itself would put a regular file in place of the link, and
        // LinkText would give "(not a link)".
        for (qsizetype i = 0; i < links.size(); ++i)
            QCOMPARE(LinkText(root + "/" + links[i].split('>')[0]), linkTexts[i]);
        QStringList entriesAfter = Entries(root) + Entries(root + "/sub");
        entriesAfter.sort();
        QCOMPARE(entriesAfter, entries);
        QCOMPARE(ReadOutcome(path_, "k="), QByteArray("new"));
    }

    void writeFailurePartWay_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("old file kept whole") << true;
        QTest::newRow("no file made") << false;
    }

    void writeFailurePartWay()
    {
        QFETCH(bool, exists);
        // 41 bytes, already more than the limit set below. The limit stops writes, not reads, so
        // the old content can still be loaded.
        const QByteArray before = "a=" + QByteArray(30, 'a') + "\r\nk=old\r\n";
        if (exists)
            QVERIFY(PutFile(path_, before));
        // Declared outside the block so that the checks run once the limit is lifted, as it would
        // also apply to a test log written to a file.
        QByteArray error;
        {
            // Files may not grow past 20 bytes: the new content's write stops
            // short there and the next one fails as on a full disk.
            rlimit oldLimit{};
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
            // By default SIGXFSZ ends the process. When it is ignored, the write beyond the limit
            // returns an error that the code can report.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            const auto restore = qScopeGuard([&] {
                ::setrlimit(RLIMIT_FSIZE, &oldLimit);
                std::signal(SIGXFSZ, oldHandler);
            });
            rlimit small = oldLimit;
            // Only the soft limit is lowered. The hard one stays, so the guard can raise the soft
            // limit again without privileges.
            small.rlim_cur = 20;
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
            error = WriteOutcome(path_, "k=", std::string(100, 'n'));
        }
        QCOMPARE(error, QByteArray("Disk full"));
        // The half-written new file must be gone, whether or not there was an old one.
        QCOMPARE(Entries(dir_->path()), exists ? QStringList{"settings.ini"} : QStringList{});
        if (exists)
            QCOMPARE(FileBytes(path_), before);
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
};

// This main creates no application object, so code tested here cannot count on an event loop.
QTEST_APPLESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
