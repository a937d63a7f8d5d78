#include "ActingUser.h"
#include "FileSnapshot.h"
#include "SaveFile.h"
#include "TextFile.h"
#include "platform/vcl/Errors.h"
#include "settings/SettingsFile.h"

#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

// The two programs' writers: the settings file as a close writes it, and a
// text file as Notepad saves it.
enum class Writer { SettingsClose, NotepadSave };
Q_DECLARE_METATYPE(Writer)

// What the file at the written path is.
enum class Kind {
    Plain,
    SetIdBits,           // set-user-ID and set-group-ID, which no save keeps
    AclWithNamedUser,    // an ACL that lets one more user read and write
    UserAttribute,       // a user.* extended attribute, as a browser records
    OtherUsersGroupFile, // another user's file that the group may write
    SecondHardLink,      // another name for the same file
    OthersLinkInSticky,  // another user's link in a sticky folder all may write
    OwnLinkInSticky,     // the writer's own link there
    DanglingLink,        // a link to a file not made yet
    BindMounted,         // another file mounted over it, as in a container
};
Q_DECLARE_METATYPE(Kind)

namespace {

const QByteArray OldBytes = "k=1\r\n";
const QByteArray NewBytes = "k=2\r\n";
// Somebody's user ID, for owners that are neither root nor otherUser.
constexpr uid_t SomeOwner = 4321;

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

// Reads the file as the writer's program reads it: the error, empty if none.
QByteArray Read(Writer writer, const QString& path)
{
    if (writer == Writer::SettingsClose) {
        try {
            ReadSetting(platform::PathFromQString(path), "k=", "");
        } catch (const platform::PlatformError& error) {
            return QByteArray::fromStdString(error.Message());
        }
        return {};
    }
    TextFile file(Native(path));
    return file.read() ? QByteArray() : file.errorString().toUtf8();
}

// Writes k=2 over k=1 through the writer; the error it gives, empty if none.
QByteArray Write(Writer writer, const QString& path)
{
    if (writer == Writer::SettingsClose) {
        try {
            WriteSetting(platform::PathFromQString(path), "k=", "2");
        } catch (const platform::PlatformError& error) {
            return QByteArray::fromStdString(error.Message());
        }
        return {};
    }
    QString error, warning;
    return saveFile(Native(path), NewBytes, error, warning) ? QByteArray() : error.toUtf8();
}

// An access ACL as the kernel keeps it in system.posix_acl_access: the
// entries for the owner, one named user, the group, the mask and others.
QByteArray AccessAcl(mode_t mode, uid_t user, quint16 userPermissions)
{
    QByteArray acl;
    const auto put = [&acl](auto value) {
        const auto little = qToLittleEndian(value);
        acl.append(reinterpret_cast<const char*>(&little), sizeof little);
    };
    const auto entry = [&put](quint16 tag, quint16 permissions, quint32 id) {
        put(tag);
        put(permissions);
        put(id);
    };
    const quint16 group = (mode >> 3) & 7;
    put(quint32(2));
    entry(0x01, (mode >> 6) & 7, quint32(-1));
    entry(0x02, userPermissions, user);
    entry(0x04, group, quint32(-1));
    entry(0x10, group | userPermissions, quint32(-1));
    entry(0x20, mode & 7, quint32(-1));
    return acl;
}

// Every extended attribute of the file path names, links not followed.
QMap<QByteArray, QByteArray> Attributes(const QByteArray& path)
{
    QMap<QByteArray, QByteArray> attributes;
    QByteArray names(65536, '\0');
    const ssize_t length = ::llistxattr(path.constData(), names.data(), std::size_t(names.size()));
    for (const QByteArray& name : names.first(std::max<ssize_t>(length, 0)).split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value(65536, '\0');
        const ssize_t size = ::lgetxattr(path.constData(), name.constData(), value.data(),
                                         std::size_t(value.size()));
        attributes[name] = size < 0 ? QByteArray("(unreadable)") : value.first(size);
    }
    return attributes;
}

struct Identity {
    uid_t owner;
    gid_t group;
    mode_t mode;
    QMap<QByteArray, QByteArray> attributes;

    bool operator==(const Identity&) const = default;
};

char* toString(const Identity& identity)
{
    QByteArray text = QByteArray::number(identity.owner) + ":" +
                      QByteArray::number(identity.group) + " " +
                      QByteArray::number(identity.mode, 8);
    for (auto it = identity.attributes.begin(); it != identity.attributes.end(); ++it)
        text += " " + it.key() + "=" + it.value().toHex();
    return qstrdup(text.constData());
}

std::optional<Identity> IdentityOf(const QByteArray& path)
{
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return std::nullopt;
    return Identity{status.st_uid, status.st_gid, status.st_mode & 07777, Attributes(path)};
}

ino_t InodeOf(const QByteArray& path)
{
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0 ? status.st_ino : 0;
}

} // namespace

class TestFileWriter : public QObject {
    Q_OBJECT

private slots:
    // A mount of this program's own, gone however the program ends.
    void initTestCase()
    {
        privateMounts_ = ::unshare(CLONE_NEWNS) == 0 &&
                         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }

    void keepsWhatTheFileIs_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("needsRoot");
        // Written in place: the file stays the same inode.
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<bool>("refused");
        struct Row {
            const char* name;
            Kind kind;
            bool needsRoot;
            bool inPlace;
            bool refused;
        };
        const Row rows[] = {
            {"plain", Kind::Plain, false, false, false},
            {"set-id bits", Kind::SetIdBits, false, false, false},
            {"ACL with a named user", Kind::AclWithNamedUser, false, false, false},
            {"user attribute", Kind::UserAttribute, false, false, false},
            {"another user's file the group may write", Kind::OtherUsersGroupFile, true, true,
             false},
            {"second hard link", Kind::SecondHardLink, false, true, false},
            {"another user's link in a sticky folder", Kind::OthersLinkInSticky, true, false, true},
            {"own link in a sticky folder", Kind::OwnLinkInSticky, false, false, false},
            {"dangling link", Kind::DanglingLink, false, false, false},
            // Nothing can be renamed over a mount point.
            {"mount point", Kind::BindMounted, true, true, false},
        };
        for (const auto& [writer, writerName] : {std::pair{Writer::SettingsClose, "settings close"},
                                                 std::pair{Writer::NotepadSave, "Notepad save"}}) {
            for (const Row& row : rows)
                QTest::addRow("%s, %s", writerName, row.name)
                    << writer << row.kind << row.needsRoot << row.inPlace << row.refused;
        }
    }

    // The file written holds the new bytes, or the old ones where it was
    // refused, and keeps its owner, group, mode (less set-user-ID and
    // set-group-ID), ACL and attributes; no link another user planted is
    // followed, and nothing stray is left in the folder.
    void keepsWhatTheFileIs()
    {
        QFETCH(Writer, writer);
        QFETCH(Kind, kind);
        QFETCH(bool, needsRoot);
        QFETCH(bool, inPlace);
        QFETCH(bool, refused);
        if (needsRoot && ::geteuid() != 0)
            QSKIP("only root may make a file or link another user's, or mount a file");
        if (kind == Kind::BindMounted && !privateMounts_)
            QSKIP("needs a mount namespace of its own");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Open to the user a row acts as.
        QCOMPARE(::chmod(Native(dir.path()).constData(), 0755), 0);
        const QString box = dir.filePath("box");
        QVERIFY(QDir().mkdir(box));
        const auto restore = qScopeGuard([&] { ::chmod(Native(box).constData(), 0755); });
        const QString path = box + "/fulgomet.ini";
        // Where the written bytes go: the path, or the file its link names.
        QString file = path;
        QStringList entries{"fulgomet.ini"};

        switch (kind) {
        case Kind::OthersLinkInSticky:
        case Kind::OwnLinkInSticky:
            file = dir.filePath("mine.ini");
            QVERIFY(PutFile(file, OldBytes));
            QCOMPARE(::symlink(Native(file).constData(), Native(path).constData()), 0);
            QCOMPARE(::chmod(Native(box).constData(), 01777), 0);
            if (kind == Kind::OthersLinkInSticky) {
                QCOMPARE(::lchown(Native(path).constData(), otherUser, otherGroup), 0);
            } else if (::geteuid() == 0) {
                // The folder is another's, the link the writer's own.
                QCOMPARE(::chown(Native(box).constData(), otherUser, otherGroup), 0);
            }
            break;
        case Kind::DanglingLink:
            file = box + "/made.ini";
            QCOMPARE(::symlink("made.ini", Native(path).constData()), 0);
            entries.append("made.ini");
            break;
        default:
            QVERIFY(PutFile(path, OldBytes));
            QCOMPARE(::chmod(Native(path).constData(), 0640), 0);
            break;
        }
        const QByteArray nativeFile = Native(file);
        switch (kind) {
        case Kind::SetIdBits:
            QCOMPARE(::chmod(nativeFile.constData(), 06750), 0);
            break;
        case Kind::AclWithNamedUser: {
            const QByteArray acl = AccessAcl(0640, otherUser, 6);
            if (::setxattr(nativeFile.constData(), "system.posix_acl_access", acl.constData(),
                           std::size_t(acl.size()), 0) != 0)
                QSKIP("this file system keeps no ACL");
            break;
        }
        case Kind::UserAttribute:
            if (::setxattr(nativeFile.constData(), "user.xdg.origin.url",
                           "https://www.example.com/", 24, 0) != 0)
                QSKIP("this file system keeps no user attributes");
            break;
        case Kind::OtherUsersGroupFile:
            QCOMPARE(::chown(Native(box).constData(), 0, otherGroup), 0);
            QCOMPARE(::chmod(Native(box).constData(), 0775), 0);
            QCOMPARE(::chown(nativeFile.constData(), SomeOwner, otherGroup), 0);
            QCOMPARE(::chmod(nativeFile.constData(), 0664), 0);
            break;
        case Kind::BindMounted: {
            const QByteArray source = Native(dir.filePath("mounted.ini"));
            QCOMPARE(::rename(nativeFile.constData(), source.constData()), 0);
            QVERIFY(PutFile(path, {}));
            QCOMPARE(::mount(source.constData(), nativeFile.constData(), nullptr, MS_BIND, nullptr),
                     0);
            break;
        }
        case Kind::SecondHardLink:
            QCOMPARE(::link(nativeFile.constData(), Native(box + "/other name.ini").constData()),
                     0);
            entries.append("other name.ini");
            break;
        default:
            break;
        }
        const auto unmount = qScopeGuard([&] {
            if (kind == Kind::BindMounted)
                ::umount2(nativeFile.constData(), MNT_DETACH);
        });
        const std::optional<Identity> before = IdentityOf(nativeFile);
        const QByteArray bytesBefore = FileBytes(file);
        // Held open, the old file keeps its inode number from a replacement.
        const int heldOpen = ::open(nativeFile.constData(), O_RDONLY | O_CLOEXEC);
        const auto closeHeld = qScopeGuard([heldOpen] {
            if (heldOpen >= 0)
                ::close(heldOpen);
        });
        const ino_t inodeBefore = InodeOf(nativeFile);

        QByteArray error;
        {
            const std::optional<ActingUser> actingUser =
                kind == Kind::OtherUsersGroupFile ? std::make_optional<ActingUser>() : std::nullopt;
            error = Write(writer, path);
        }

        if (refused) {
            const QByteArray denied = writer == Writer::SettingsClose
                                          ? QByteArray("File access denied")
                                          : QByteArray("Permission denied");
            QCOMPARE(error, denied);
            QCOMPARE(FileBytes(file), bytesBefore);
            // Nor is the link followed to read what it names.
            QCOMPARE(Read(writer, path), denied);
        } else {
            QCOMPARE(error, QByteArray());
            QCOMPARE(FileBytes(file), NewBytes);
        }
        if (before) {
            Identity kept = *before;
            kept.mode &= 0777;
            const std::optional<Identity> after = IdentityOf(nativeFile);
            QVERIFY(after);
            QCOMPARE(*after, kept);
            QCOMPARE(InodeOf(nativeFile) == inodeBefore, inPlace || refused);
        }
        if (kind == Kind::SecondHardLink)
            QCOMPARE(FileBytes(box + "/other name.ini"), NewBytes);
        if (file != path)
            QVERIFY2(QFileInfo(path).isSymLink(), "the link stays a link");
        QCOMPARE(Entries(box), entries);
    }

private:
    bool privateMounts_ = false;
};

QTEST_APPLESS_MAIN(TestFileWriter)
#include "tst_filewriter.moc"
