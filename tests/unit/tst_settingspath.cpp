/*
 * Checks which settings path SettingsPathFor returns for a program's folder, depending on that
 * folder's permissions and on $XDG_CONFIG_HOME and $HOME. Each row of settingsPath_data gives a
 * folder, its mode, the variable's value and the expected path; settingsPath builds the folder,
 * sets the environment and compares the result byte for byte. The rows share one temporary
 * directory and the process environment, so each run sets $XDG_CONFIG_HOME anew, and cleanup makes
 * the read-only folders writable again after each run.
 */
#include "settings/WindowPlacement.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

// Where the settings file goes: beside the program when this user may create
// a file in the program's folder, else in the user's configuration folder.
class TestSettingsPath : public QObject {
    Q_OBJECT

    QTemporaryDir work;

    // A trailing slash in name is kept: "copy/" gives the work path plus "/copy/", the form in
    // which the tests pass a folder to SettingsPathFor.
    QByteArray Folder(const QByteArray& name) const
    {
        return QFile::encodeName(work.path()) + "/" + name;
    }

private slots:
    // Qt Test calls this after each row, also after a failed one. Where a row made no such folder,
    // chmod fails and the result is ignored.
    void cleanup()
    {
        // So that the folders can be removed again.
        for (const char* name : {"shared/", "sharedWithFile/"})
            ::chmod(Folder(name).constData(), 0700);
    }

    void settingsPath_data()
    {
        QTest::addColumn<QByteArray>("program");      // the program's folder, under work
        QTest::addColumn<int>("permissions");         // of that folder; 0: not made
        QTest::addColumn<QByteArray>("configHome");   // $XDG_CONFIG_HOME; "-": not set
        QTest::addColumn<QByteArray>("settingsFile"); // "HOME", "WORK": those folders

        QTest::newRow("own folder") << QByteArray("copy/") << 0755 << QByteArray("/xdg")
                                    << QByteArray("WORK/copy/fulgomet.ini");
        QTest::newRow("own folder, Cyrillic, CJK, emoji, blank, newline")
            << QByteArray("Загрузки 雷暴 ⛈️\nfolder/") << 0755 << QByteArray("-")
            << QByteArray("WORK/Загрузки 雷暴 ⛈️\nfolder/fulgomet.ini");
        // 200 + 1 + 65 + 1 = 267 bytes, while each single name stays below the usual limit of 255
        // for one name.
        const QByteArray longFolder = QByteArray(200, 'a') + "/" + QByteArray(65, 'b') + "/";
        QTest::newRow("own folder, longer than 255")
            << longFolder << 0755 << QByteArray("-") << "WORK/" + longFolder + "fulgomet.ini";
        QTest::newRow("shared, configuration home set")
            << QByteArray("shared/") << 0555 << QByteArray("/home/u/xdg")
            << QByteArray("/home/u/xdg/brontavi/fulgomet.ini");
        QTest::newRow("shared, configuration home with a trailing slash")
            << QByteArray("shared/") << 0555 << QByteArray("/home/u/xdg//")
            << QByteArray("/home/u/xdg/brontavi/fulgomet.ini");
        QTest::newRow("shared, configuration home not set")
            << QByteArray("shared/") << 0555 << QByteArray("-")
            << QByteArray("HOME/.config/brontavi/fulgomet.ini");
        // Set but empty gives the same result as not set, and so does the relative value below:
        // the path falls back to .config under $HOME.
        QTest::newRow("shared, configuration home empty")
            << QByteArray("shared/") << 0555 << QByteArray("")
            << QByteArray("HOME/.config/brontavi/fulgomet.ini");
        QTest::newRow("shared, configuration home relative")
            << QByteArray("shared/") << 0555 << QByteArray("xdg")
            << QByteArray("HOME/.config/brontavi/fulgomet.ini");
        QTest::newRow("shared, configuration home in Cyrillic")
            << QByteArray("shared/") << 0555 << QByteArray("/домой/конфиг")
            << QByteArray("/домой/конфиг/brontavi/fulgomet.ini");
        QTest::newRow("program folder gone") << QByteArray("gone/") << 0 << QByteArray("/xdg")
                                             << QByteArray("/xdg/brontavi/fulgomet.ini");
    }

    void settingsPath()
    {
        QFETCH(QByteArray, program);
        QFETCH(int, permissions);
        QFETCH(QByteArray, configHome);
        QFETCH(QByteArray, settingsFile);
        const QByteArray folder = Folder(program);
        if (permissions) {
            // mkpath also succeeds when an earlier row left the folder behind. The mode is set by
            // a separate chmod because the umask would alter the one given at creation.
            QVERIFY(QDir().mkpath(QFile::decodeName(folder)));
            QVERIFY(::chmod(folder.constData(), mode_t(permissions)) == 0);
        }
        if (configHome == "-")
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", configHome);
        const QByteArray home = Folder("home");
        qputenv("HOME", home);
        // Turns the placeholders into real paths, as the temporary directory's name is known only
        // at run time. "HOME/.config" becomes the work path plus "/home/.config"; that home folder
        // is only named here, not made.
        settingsFile.replace("WORK", QFile::encodeName(work.path())).replace("HOME", home);

        QCOMPARE(
            QByteArray::fromStdString(SettingsPathFor(platform::Path(folder.toStdString())).bytes),
            settingsFile);
    }

    // Whatever lies beside the program does not decide: only the folder does.
    void sharedFolderWithWritableSettingsFile()
    {
        const QByteArray folder = Folder("sharedWithFile/");
        QVERIFY(QDir().mkpath(QFile::decodeName(folder)));
        // The file has to be made before the folder loses its write permission below, since a file
        // cannot be created in a 0555 folder. Anyone may write to the file itself, yet the
        // expected path is the one in the configuration folder.
        QFile file(QFile::decodeName(folder + "fulgomet.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::WriteGroup |
                                    QFile::WriteOther));
        QVERIFY(::chmod(folder.constData(), 0555) == 0);
        qputenv("XDG_CONFIG_HOME", "/xdg");
        QCOMPARE(SettingsPathFor(platform::Path(folder.toStdString())).bytes,
                 std::string("/xdg/brontavi/fulgomet.ini"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsPath)
#include "tst_settingspath.moc"
