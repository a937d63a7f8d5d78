#include "FileSnapshot.h"
#include "NetworkHome.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ErrorGuard.h"
#include "platform/vcl/Errors.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using platform::Text;

// What goes wrong while the window placement is saved.
enum class Fault {
    NoSpace,            // the file system has no free block
    NoInodes,           // the file system can hold no further file
    FileSizeLimit,      // the process may not write files that large
    ReadOnlyFileSystem, // the file system is mounted read-only
    ReadOnlyFile,       // the settings file has no write permission bit
    ReadOnlyDirectory,  // its directory has none
};
Q_DECLARE_METATYPE(Fault)

// What lies beside the settings file under a name like a temporary file's.
enum class Planted {
    File,      // a plain file
    Directory, // a directory
    Link,      // a symbolic link to a file elsewhere
    Fifo,      // a FIFO, which opening could block on
};
Q_DECLARE_METATYPE(Planted)

namespace {

const Text TopKey = "window_top_posn=";
const QByteArray OldFile = "window_top_posn=200\r\nwindow_left_posn=200\r\n"
                           "window_ClientWidth=366\r\nwindow_ClientHeight=267\r\n";
const QByteArray NewFile = "window_top_posn=321\r\nwindow_left_posn=200\r\n"
                           "window_ClientWidth=366\r\nwindow_ClientHeight=267\r\n";

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

// Saves one setting the way an event handler of the window does: a failure
// ends the handler and shows the default error report, recorded here.
std::vector<platform::ShownMessage> SaveTop(const QString& path, const Text& value)
{
    std::vector<platform::ShownMessage> shown;
    platform::ObserveMessages([&shown](const platform::ShownMessage& m) { shown.push_back(m); });
    const auto stopObserving = qScopeGuard([] { platform::ObserveMessages({}); });
    platform::Guarded([&] { WriteSetting(platform::PathFromQString(path), TopKey, value); });
    return shown;
}

// Writes until the file system refuses; true when it refused with ENOSPC.
bool FillBlocks(const QString& directory)
{
    const int fd = ::open(Native(directory + "/filler").constData(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0)
        return errno == ENOSPC;
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), std::size_t(block.size())) > 0) {
    }
    const int error = errno;
    ::close(fd);
    return error == ENOSPC;
}

// Creates empty files until no inode is left; true when that point came.
bool FillInodes(const QString& directory)
{
    for (int i = 0; i < 10'000; ++i) {
        const int fd = ::open(Native(directory + "/inode" + QString::number(i)).constData(),
                              O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            return errno == ENOSPC;
        ::close(fd);
    }
    return false;
}

void RemoveFillers(const QString& directory)
{
    for (const QString& name : Entries(directory)) {
        if (name.startsWith("filler") || name.startsWith("inode"))
            QFile::remove(directory + "/" + name);
    }
}

// The saves a killed writer makes: the file with the top value alternating.
QByteArray ContentWithTop(const QByteArray& filler, char digit)
{
    return filler + "window_top_posn=" + QByteArray(3, digit) + "\r\n";
}

} // namespace

class TestSettingsFaults : public QObject {
    Q_OBJECT

private slots:
    // Small file systems of its own need a mount namespace of this program's
    // own, so that nothing stays mounted however the program ends.
    void initTestCase()
    {
        QVERIFY(NetworkHomeInEffect());
        privateMounts_ = ::unshare(CLONE_NEWNS) == 0 &&
                         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        if (!privateMounts_)
            qInfo("no private mount namespace: the memory file system cases fall back or skip");
    }

    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        box_ = dir_->filePath("box");
        QVERIFY(QDir().mkdir(box_));
    }

    void cleanup()
    {
        ::chmod(Native(box_).constData(), 0755);
        if (mounted_)
            ::umount2(Native(box_).constData(), MNT_DETACH);
        mounted_ = false;
        dir_.reset();
    }

    void failedSave_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("disk full") << Fault::NoSpace << true << QByteArray("Disk full.");
        QTest::newRow("disk full, no file yet")
            << Fault::NoSpace << false << QByteArray("Disk full.");
        QTest::newRow("no inode left, no file yet")
            << Fault::NoInodes << false << QByteArray("Disk full.");
        QTest::newRow("file size limit")
            << Fault::FileSizeLimit << true << QByteArray("Disk full.");
        QTest::newRow("read-only file system")
            << Fault::ReadOnlyFileSystem << true << QByteArray("File access denied.");
        QTest::newRow("read-only file system, no file yet")
            << Fault::ReadOnlyFileSystem << false << QByteArray("File access denied.");
        QTest::newRow("read-only file")
            << Fault::ReadOnlyFile << true << QByteArray("File access denied.");
        // A file it may write is written in place where no new file can be
        // made beside it.
        QTest::newRow("read-only directory") << Fault::ReadOnlyDirectory << true << QByteArray();
        QTest::newRow("read-only directory, no file yet")
            << Fault::ReadOnlyDirectory << false << QByteArray("File access denied.");
    }

    // The save is refused with the message of its cause, the old file stays
    // whole and nothing is left behind; once the cause is gone, the next save
    // goes through.
    void failedSave()
    {
        QFETCH(Fault, fault);
        QFETCH(bool, exists);
        QFETCH(QByteArray, message);
        const bool needsMemoryFileSystem = fault == Fault::NoSpace || fault == Fault::NoInodes ||
                                           fault == Fault::ReadOnlyFileSystem;
        if (needsMemoryFileSystem && !privateMounts_) {
            if (fault != Fault::NoSpace)
                QSKIP("needs a memory file system of its own");
            fault = Fault::FileSizeLimit; // a full disk as the file size limit shows it
        }
        if (needsMemoryFileSystem && privateMounts_) {
            const char* options = fault == Fault::NoInodes ? "size=1m,nr_inodes=16" : "size=16k";
            QCOMPARE(
                ::mount("tmpfs", Native(box_).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options),
                0);
            mounted_ = true;
        }
        const QString path = box_ + "/fulgomet.ini";
        if (exists)
            QVERIFY(PutFile(path, OldFile));

        rlimit oldLimit{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const auto restoreLimit = qScopeGuard([&] {
            ::setrlimit(RLIMIT_FSIZE, &oldLimit);
            std::signal(SIGXFSZ, oldHandler);
        });
        switch (fault) {
        case Fault::NoSpace:
            QVERIFY(FillBlocks(box_));
            break;
        case Fault::NoInodes:
            QVERIFY(FillInodes(box_));
            break;
        case Fault::FileSizeLimit: {
            rlimit small = oldLimit;
            small.rlim_cur = 20;
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
            break;
        }
        case Fault::ReadOnlyFileSystem:
            QCOMPARE(::mount(nullptr, Native(box_).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                             nullptr),
                     0);
            break;
        case Fault::ReadOnlyFile:
            QCOMPARE(::chmod(Native(path).constData(), 0444), 0);
            break;
        case Fault::ReadOnlyDirectory:
            QCOMPARE(::chmod(Native(box_).constData(), 0555), 0);
            break;
        }
        const QByteArrayList before = Describe(box_);

        const auto shown = SaveTop(path, "321");
        if (message.isEmpty()) {
            QCOMPARE(shown.size(), 0u);
            QCOMPARE(FileBytes(path), NewFile);
            QCOMPARE(Entries(box_), QStringList{"fulgomet.ini"});
            return;
        }
        QCOMPARE(shown.size(), 1u);
        QCOMPARE(shown[0].kind, platform::MessageKind::Error);
        QCOMPARE(QByteArray::fromStdString(shown[0].text), message);
        QCOMPARE(shown[0].caption, platform::ApplicationTitle());
        QCOMPARE(Describe(box_), before);

        switch (fault) {
        case Fault::NoSpace:
        case Fault::NoInodes:
            RemoveFillers(box_);
            break;
        case Fault::FileSizeLimit:
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &oldLimit), 0);
            break;
        case Fault::ReadOnlyFileSystem:
            QCOMPARE(::mount(nullptr, Native(box_).constData(), nullptr, MS_REMOUNT, nullptr), 0);
            break;
        case Fault::ReadOnlyFile:
            QCOMPARE(::chmod(Native(path).constData(), 0644), 0);
            break;
        case Fault::ReadOnlyDirectory:
            QCOMPARE(::chmod(Native(box_).constData(), 0755), 0);
            break;
        }
        QVERIFY(SaveTop(path, "321").empty());
        QCOMPARE(FileBytes(path), exists ? NewFile : QByteArray("window_top_posn=321\r\n"));
        QCOMPARE(Entries(box_), QStringList{"fulgomet.ini"});
    }

    // A writer killed at any point of a save leaves the old file or the new
    // one, whole. What it can leave besides is the file of the save it was
    // making under a temporary name, which nothing removes: with unnamed files
    // only when killed between giving the complete file its name and the
    // rename, so that it holds a whole content; where the file system makes no
    // unnamed files, when killed at any point while it wrote, so that it holds
    // the start of one.
    void killedWriterLeavesOldOrNewFile()
    {
        const QString path = box_ + "/fulgomet.ini";
        const platform::Path nativePath = platform::PathFromQString(path);
        QByteArray filler;
        for (int i = 0; i < 19; ++i)
            filler +=
                "note" + QByteArray::number(i) + "=" + QByteArray(240, char('a' + i)) + "\r\n";
        const QByteArray contentA = ContentWithTop(filler, '1');
        const QByteArray contentB = ContentWithTop(filler, '2');
        QVERIFY(PutFile(path, contentA));

        // Kills are spread over a few saves' time, measured here.
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 20; ++i)
            WriteSetting(nativePath, TopKey, i % 2 ? "111" : "222");
        const qint64 spreadNs = std::max<qint64>(4 * timer.nsecsElapsed() / 20, 100'000);
        QCOMPARE(FileBytes(path), contentA);

        const QRegularExpression temporaryName(R"(^\.fulgomet\.ini\.[A-Za-z0-9]{6}$)");
        const bool unnamedFiles = UnnamedFilesIn(box_);
        QRandomGenerator random(20261222);
        QStringList left{"fulgomet.ini"};
        int endedAsA = 0, endedAsB = 0;
        constexpr int Kills = 300;
        for (int kill = 0; kill < Kills; ++kill) {
            int saved[2];
            QCOMPARE(::pipe(saved), 0);
            const pid_t writer = ::fork();
            QVERIFY(writer >= 0);
            if (writer == 0) {
                ::close(saved[0]);
                for (unsigned n = 0;; ++n) {
                    try {
                        WriteSetting(nativePath, TopKey, n % 2 ? "111" : "222");
                    } catch (const platform::PlatformError&) {
                        ::_exit(3);
                    }
                    if (n == 0 && ::write(saved[1], "s", 1) != 1)
                        ::_exit(4);
                }
            }
            ::close(saved[1]);
            char first = 0;
            const bool savedOnce = ::read(saved[0], &first, 1) == 1;
            ::close(saved[0]);
            const qint64 delayNs = qint64(random.bounded(double(spreadNs)));
            std::this_thread::sleep_for(std::chrono::nanoseconds(delayNs));
            ::kill(writer, SIGKILL);
            int status = 0;
            QCOMPARE(::waitpid(writer, &status, 0), writer);
            QVERIFY2(savedOnce, "the writer made no save");
            QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL,
                     qPrintable(QString("writer ended otherwise, status %1").arg(status)));

            const QByteArray content = FileBytes(path);
            QVERIFY2(content == contentA || content == contentB,
                     qPrintable(QString("kill %1 left %2 bytes of another content")
                                    .arg(kill)
                                    .arg(content.size())));
            (content == contentA ? endedAsA : endedAsB)++;

            QStringList entries = Entries(box_);
            for (const QString& name : left)
                entries.removeOne(name);
            QVERIFY2(entries.size() <= 1, qPrintable(entries.join(' ')));
            for (const QString& name : entries) {
                QVERIFY2(temporaryName.match(name).hasMatch(), qPrintable(name));
                const QByteArray partial = FileBytes(box_ + "/" + name);
                if (unnamedFiles)
                    QVERIFY2(partial == contentA || partial == contentB, qPrintable(name));
                else
                    QVERIFY2(contentA.startsWith(partial) || contentB.startsWith(partial),
                             qPrintable(name));
                left << name;
            }
        }
        qInfo("%d kills, %s: %d left the one content, %d the other, %lld left a temporary file",
              Kills, unnamedFiles ? "unnamed files" : "named temporary files", endedAsA, endedAsB,
              left.size() - 1);
        QVERIFY(endedAsA > 0 && endedAsB > 0);

        WriteSetting(nativePath, TopKey, "999");
        QCOMPARE(FileBytes(path), ContentWithTop(filler, '9'));
        left.sort();
        QCOMPARE(Entries(box_), left);
    }

    void othersLeftAlone_data()
    {
        QTest::addColumn<Planted>("planted");
        QTest::newRow("a killed writer's file") << Planted::File;
        QTest::newRow("a directory") << Planted::Directory;
        QTest::newRow("a link") << Planted::Link;
        QTest::newRow("a FIFO") << Planted::Fifo;
    }

    // What lies beside the file, even under a temporary file's name, may be a
    // save's that is under way, since nothing is locked: a save touches none.
    void othersLeftAlone()
    {
        QFETCH(Planted, planted);
        const QString path = box_ + "/fulgomet.ini";
        QVERIFY(PutFile(path, OldFile));
        const QString stray = box_ + "/.fulgomet.ini.Ab3dE9";
        const QString elsewhere = dir_->filePath("elsewhere");
        QVERIFY(PutFile(elsewhere, "kept"));
        switch (planted) {
        case Planted::File:
            QVERIFY(PutFile(stray, "partial"));
            break;
        case Planted::Directory:
            QVERIFY(QDir().mkdir(stray));
            break;
        case Planted::Link:
            QCOMPARE(::symlink(Native(elsewhere).constData(), Native(stray).constData()), 0);
            break;
        case Planted::Fifo:
            QCOMPARE(::mkfifo(Native(stray).constData(), 0644), 0);
            break;
        }

        QVERIFY(SaveTop(path, "321").empty());
        QCOMPARE(FileBytes(path), NewFile);
        QCOMPARE(Entries(box_), (QStringList{".fulgomet.ini.Ab3dE9", "fulgomet.ini"}));
        if (planted == Planted::File)
            QCOMPARE(FileBytes(stray), QByteArray("partial"));
        QCOMPARE(FileBytes(elsewhere), QByteArray("kept"));
    }

    // Without /proc an unnamed file could never be given its name: the save
    // writes a named temporary file instead.
    void withoutProc()
    {
        if (!privateMounts_)
            QSKIP("needs a mount namespace of its own");
        const QString path = box_ + "/fulgomet.ini";
        QVERIFY(PutFile(path, OldFile));
        QCOMPARE(::mount("tmpfs", "/proc", "tmpfs", MS_NOSUID | MS_NODEV, "size=16k"), 0);
        const auto unmount = qScopeGuard([] { ::umount2("/proc", MNT_DETACH); });
        QVERIFY(SaveTop(path, "321").empty());
        QCOMPARE(FileBytes(path), NewFile);
        QCOMPARE(Entries(box_), QStringList{"fulgomet.ini"});
    }

    // Writers saving side by side: every save goes through, and none leaves
    // a file behind.
    void writersSideBySide()
    {
        const QString path = box_ + "/fulgomet.ini";
        const platform::Path nativePath = platform::PathFromQString(path);
        QVERIFY(PutFile(path, OldFile));
        constexpr int Writers = 4;
        constexpr int Saves = 150;
        std::vector<pid_t> writers;
        for (int w = 0; w < Writers; ++w) {
            const pid_t writer = ::fork();
            QVERIFY(writer >= 0);
            if (writer == 0) {
                const Text key = "writer" + std::to_string(w) + "=";
                for (int n = 0; n < Saves; ++n) {
                    try {
                        WriteSetting(nativePath, key, std::to_string(n));
                    } catch (const platform::PlatformError& error) {
                        std::fprintf(stderr, "writer %d, save %d: %s\n", w, n,
                                     error.Message().c_str());
                        ::_exit(3);
                    }
                }
                ::_exit(0);
            }
            writers.push_back(writer);
        }
        for (const pid_t writer : writers) {
            int status = 0;
            QCOMPARE(::waitpid(writer, &status, 0), writer);
            QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0,
                     qPrintable(QString("a writer failed, status %1").arg(status)));
        }
        QCOMPARE(Entries(box_), QStringList{"fulgomet.ini"});
        QVERIFY(FileBytes(path).startsWith(OldFile));
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString box_;
    bool privateMounts_ = false;
    bool mounted_ = false;
};

QTEST_APPLESS_MAIN(TestSettingsFaults)
#include "tst_settingsfaults.moc"
