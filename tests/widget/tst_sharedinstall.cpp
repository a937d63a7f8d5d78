/*
 * Checks that a program in a folder without write permission reads and saves its settings under
 * XDG_CONFIG_HOME instead. initTestCase leaves a decoy settings file beside the program and then
 * locks the folder for the whole run. Around each test, init points the variable at a folder
 * inside the temporary directory and cleanup removes that tree, so each test starts without a
 * stored placement. The decoy's values, 11, 22, 333 and 222, differ from the defaults, so reading
 * it would show.
 */
#include "MainFormFixture.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using platform::Text;

namespace {

// Keeps the permission bits with set-id and sticky bits, without the file type; -1 means that stat
// failed.
int ModeOf(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777)
                                                                     : -1;
}

// QVERIFY returns only from this helper when chmod fails; the failure is recorded, but the caller
// runs on.
void SetProgramFolderMode(mode_t mode)
{
    QVERIFY(::chmod(platform::ExecutableDirectory().c_str(), mode) == 0);
}

} // namespace

// The window in an install shared by all users: its folder has no write
// permission bit, so the settings live in the user's configuration folder.
class TestSharedInstall : public QObject {
    Q_OBJECT

    QTemporaryDir work;

    QString ConfigHome() const { return work.filePath("config home/Загрузки ⛈️"); }
    QString SettingsFile() const { return ConfigHome() + "/brontavi/fulgomet.ini"; }

private slots:
    void initTestCase()
    {
        platform::SetUpApplication();
        // Beside the program, values the shared install must never use.
        QVERIFY(PutFile(MainFormFixture::SettingsFile(), Placement(11, 22, 333, 222)));
        // Has to follow PutFile, because no file can be created in the folder once its write bits
        // are gone.
        SetProgramFolderMode(0555);
    }

    void cleanupTestCase()
    {
        // Deleting a file needs write permission on its folder, so the mode is restored before the
        // removal.
        SetProgramFolderMode(0755);
        MainFormFixture::RemoveSettingsFile();
    }

    void init() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(ConfigHome())); }

    void cleanup()
    {
        // Undoes the read-only row of failedSaveIsReported; where no settings file exists the call
        // fails and its result is ignored.
        QFile::setPermissions(SettingsFile(), QFile::ReadOwner | QFile::WriteOwner);
        QDir(work.filePath("config home")).removeRecursively();
    }

    void closeCreatesTheConfigurationFolder()
    {
        MainFormFixture f;
        f.form.ShowForm();
        QCOMPARE(f.form.Top(), 200);
        QCOMPARE(f.form.ClientWidth(), 366);
        // Showing the form creates no folder; the whole path is made when the form closes.
        QVERIFY(!QFile::exists(ConfigHome()));
        f.form.move(30, 40);
        f.form.close();

        QVERIFY(f.messages.empty());
        QCOMPARE(FileBytes(SettingsFile()), Placement(40, 30, 366, 267));
        // Each folder that had to be made, the outermost included, is open to its owner alone.
        for (const QString& folder :
             {work.filePath("config home"), ConfigHome(), ConfigHome() + "/brontavi"})
            QCOMPARE(ModeOf(folder), 0700);
        QCOMPARE(FileBytes(MainFormFixture::SettingsFile()), Placement(11, 22, 333, 222));
    }

    void storedPlacementComesFromTheConfigurationFolder()
    {
        QVERIFY(QDir().mkpath(ConfigHome() + "/brontavi"));
        QVERIFY(PutFile(SettingsFile(), Placement(50, 60, 500, 300)));
        MainFormFixture f;
        f.form.ShowForm();
        QCOMPARE(f.form.Top(), 50);
        QCOMPARE(f.form.Left(), 60);
        QCOMPARE(f.form.ClientWidth(), 500);
        QCOMPARE(f.form.ClientHeight(), 300);
        f.form.close();
        QVERIFY(f.messages.empty());
        QCOMPARE(FileBytes(SettingsFile()), Placement(50, 60, 500, 300));
    }

    void failedSaveIsReported_data()
    {
        QTest::addColumn<bool>("readOnlyFile");
        QTest::addColumn<QString>("message");
        QTest::newRow("configuration folder cannot be made") << false << "Invalid filename.";
        QTest::newRow("read-only settings file") << true << "File access denied.";
    }

    void failedSaveIsReported()
    {
        QFETCH(bool, readOnlyFile);
        QFETCH(QString, message);
        // Makes only the parent, so that ConfigHome() itself can become either a folder or a plain
        // file.
        QVERIFY(QDir().mkpath(work.filePath("config home")));
        if (readOnlyFile) {
            QVERIFY(QDir().mkpath(ConfigHome() + "/brontavi"));
            QVERIFY(PutFile(SettingsFile(), Placement(1, 2, 366, 267)));
            QVERIFY(QFile::setPermissions(SettingsFile(), QFile::ReadOwner));
        } else {
            // A file stands where a folder on the way would have to be.
            QVERIFY(PutFile(ConfigHome(), "not a folder"));
        }
        MainFormFixture f;
        f.form.ShowForm();
        f.form.move(99, 99);
        f.form.close();
        QVERIFY(!f.form.isVisible());
        QCOMPARE(f.messages.size(), 2u);
        for (const auto& shown : f.messages) {
            QCOMPARE(shown.kind, platform::MessageKind::Error);
            QCOMPARE(platform::ToQString(shown.text), message);
        }
        // The other row has no settings file to compare, as its folder could not be made.
        if (readOnlyFile)
            QCOMPARE(FileBytes(SettingsFile()), Placement(1, 2, 366, 267));
        QCOMPARE(FileBytes(MainFormFixture::SettingsFile()), Placement(11, 22, 333, 222));
    }
};

QTEST_MAIN(TestSharedInstall)
#include "tst_sharedinstall.moc"
