#include "SaveFile.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int maximumLinkHops = 40;

QString translate(const char* text)
{
    return QCoreApplication::translate("TextFile", text);
}

// An open file, closed on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    int get() const { return m_fd; }
    // The error of the close, 0 if none.
    int close() { return ::close(std::exchange(m_fd, -1)) == 0 ? 0 : errno; }

private:
    int m_fd;
};

// How a save went: done, failed with an error (-1: errorString says why),
// or better made in place; once done, the error of a folder not synced.
struct Outcome {
    int error = 0;
    bool inPlace = false;
    FileStamp stamp = {};
    int folderError = 0;
};

Outcome failed(int error, bool inPlace = false)
{
    return {error, inPlace};
}

// Counts in written the bytes that reached the file, also when it fails.
bool writeAllAt(int fd, QByteArrayView bytes, qsizetype& written)
{
    written = 0;
    while (written < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd, bytes.data() + written, size_t(bytes.size() - written), off_t(written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // A write that makes no progress can only mean a full disk.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        written += n;
    }
    return true;
}

// Every byte of the file, however long it has grown.
bool readAll(int fd, QByteArray& bytes, off_t sizeHint)
{
    bytes.resize(qsizetype(sizeHint) + 1);
    qsizetype size = 0;
    for (;;) {
        if (size == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::pread(fd, bytes.data() + size, size_t(bytes.size() - size), size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        size += n;
    }
    bytes.truncate(size);
    return true;
}

// The file a save writes: the end of the chain of links that starts at path.
// A link that names a missing file leads to that name, so the file is made
// there and the link stays.
std::optional<QByteArray> linkTarget(QByteArray path)
{
    for (int hops = 0;; ++hops) {
        struct stat status;
        if (::lstat(path.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        if (hops == maximumLinkHops) {
            errno = ELOOP;
            return std::nullopt;
        }
        char link[PATH_MAX];
        const ssize_t length = ::readlink(path.constData(), link, sizeof link);
        if (length < 0)
            return std::nullopt;
        if (size_t(length) == sizeof link) {
            errno = ENAMETOOLONG;
            return std::nullopt;
        }
        const QByteArray target(link, length);
        // A relative link names its target from the folder the link is in.
        const qsizetype slash = path.lastIndexOf('/');
        path = target.startsWith('/') || slash < 0 ? target : path.left(slash + 1) + target;
    }
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// A hidden name beside target, for the replacement until it is renamed over
// target: short enough for a file name whatever the name it stands beside.
QByteArray randomNameBeside(const QByteArray& target)
{
    const QByteArray baseName = target.mid(target.lastIndexOf('/') + 1).left(200);
    return folderOf(target) + "/." + baseName + "." +
           QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
}

// Gives the unnamed file fd the name, which no file may have yet, through
// /proc: linkat() with AT_EMPTY_PATH would need CAP_DAC_READ_SEARCH on many
// kernels.
bool linkAs(int fd, const QByteArray& name)
{
    const QByteArray procName = "/proc/self/fd/" + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, procName.constData(), AT_FDCWD, name.constData(),
                    AT_SYMLINK_FOLLOW) == 0;
}

// Where the file system cannot make an unnamed file: a named one, with fd
// open on it. Empty, with errno, when none can be made.
QByteArray createNamedBeside(const QByteArray& target, mode_t mode, int& fd)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = randomNameBeside(target);
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0)
            return name;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// The unnamed file fd under a fresh name beside target; empty, with errno,
// when it cannot be linked.
QByteArray linkBeside(const QByteArray& target, int fd)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = randomNameBeside(target);
        if (linkAs(fd, name))
            return name;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// The new bytes go to a file of their own beside the old one, unnamed while
// it is written where the file system allows, so a save cut short leaves
// nothing behind. Only a rename of the whole, synced file replaces the old.
Outcome replace(const QByteArray& target, const struct stat* old, const QByteArray& bytes)
{
    const QByteArray folder = folderOf(target);
    // A new file gets the usual mode less the umask; an old one's mode is set
    // once it is its owner's, and until then nobody else reads it.
    const mode_t mode = old ? 0600 : 0666;
    // An unnamed file could not be given its name without /proc.
    const bool procMounted = ::access("/proc/self/fd", X_OK) == 0;
    int fd = procMounted ? ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode) : -1;
    const bool unnamed = fd >= 0;
    QByteArray name;
    if (!procMounted || (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)))
        name = createNamedBeside(target, mode, fd);
    // A folder the user may not write in still lets an old file be written.
    if (fd < 0)
        return failed(errno, old != nullptr);
    Descriptor file(fd);
    auto removeName = qScopeGuard([&] {
        if (!name.isEmpty())
            ::unlink(name.constData());
    });
    if (old) {
        // Only root may give a file to another user, and only a member of a
        // group may give it that group; a file that cannot stay its owner's
        // is better written in place.
        if ((old->st_uid != ::geteuid() || old->st_gid != ::getegid()) &&
            ::fchown(fd, old->st_uid, old->st_gid) != 0)
            return failed(errno, errno == EPERM);
        // Permission bits only: the kernel would drop set-user-ID and
        // set-group-ID at the first write by all but root, and a saved text
        // is no program to run as its owner.
        if (::fchmod(fd, old->st_mode & 0777) != 0)
            return failed(errno);
    }
    struct stat status;
    qsizetype written = 0;
    if (!writeAllAt(fd, bytes, written) || ::fsync(fd) != 0 || ::fstat(fd, &status) != 0)
        return failed(errno);
    if (unnamed && !old) {
        if (!linkAs(fd, target))
            return failed(errno);
    } else {
        if (unnamed) {
            name = linkBeside(target, fd);
            if (name.isEmpty())
                return failed(errno);
        }
        if (const int error = file.close())
            return failed(error);
        if (::rename(name.constData(), target.constData()) != 0)
            return failed(errno, errno == EPERM || errno == EACCES);
        name.clear();
    }
    // The new name lasts once the folder is synced; not every file system can.
    // The file is replaced by now, synced or not.
    int folderError = 0;
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        if (::fsync(folderFd) != 0 && errno != EINVAL)
            folderError = errno;
        ::close(folderFd);
    }
    return {0, false, fileStampOf(status), folderError};
}

// The bytes are written over the old ones, which are kept until the new ones
// are on the disk and written back should that fail part-way.
Outcome writeInPlace(const QByteArray& target, const QByteArray& bytes, QString& errorString)
{
    Descriptor file(::open(target.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status;
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0)
        return failed(errno);
    if (!S_ISREG(status.st_mode)) {
        errorString = notAnOrdinaryFile(status.st_mode);
        return failed(-1);
    }
    QByteArray oldBytes;
    if (!readAll(file.get(), oldBytes, status.st_size))
        return failed(errno);
    // Only what the write reached is put back, so that the old bytes go where
    // the new ones could (past a size limit they could not).
    qsizetype reached = 0;
    const bool truncated =
        writeAllAt(file.get(), bytes, reached) && ::ftruncate(file.get(), bytes.size()) == 0;
    if (!truncated || ::fsync(file.get()) != 0) {
        errorString = qt_error_string(errno);
        const qsizetype changed = truncated ? oldBytes.size() : std::min(reached, oldBytes.size());
        qsizetype restored = 0;
        if (!writeAllAt(file.get(), QByteArrayView(oldBytes).first(changed), restored) ||
            ::ftruncate(file.get(), oldBytes.size()) != 0 || ::fsync(file.get()) != 0) {
            errorString +=
                translate("\nThe old text could not be put back: %1").arg(qt_error_string(errno));
        } else {
            // With its old time too the file is as it was, and the next save
            // does not take it for another program's change. Only the owner
            // may set it, so for others it stays a change.
            const timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
            ::futimens(file.get(), times);
        }
        return failed(-1);
    }
    if (::fstat(file.get(), &status) != 0)
        return failed(errno);
    return {0, false, fileStampOf(status)};
}

} // namespace

FileStamp fileStampOf(const struct stat& status)
{
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec,
            status.st_mtim.tv_nsec};
}

std::optional<FileStamp> fileStampOf(const QByteArray& path)
{
    struct stat status;
    if (::stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return fileStampOf(status);
}

bool holdsOtherBytes(const QByteArray& path, const QByteArray& bytes)
{
    const Descriptor file(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status;
    QByteArray onDisk;
    return file.get() >= 0 && ::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) &&
           readAll(file.get(), onDisk, status.st_size) && onDisk != bytes;
}

QString notAnOrdinaryFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return translate("It is a folder, not a file.");
    if (S_ISFIFO(mode))
        return translate("It is a named pipe, not a file.");
    if (S_ISSOCK(mode))
        return translate("It is a socket, not a file.");
    return translate("It is a device, not a file.");
}

std::optional<FileStamp> saveFile(const QByteArray& path, const QByteArray& bytes,
                                  QString& errorString, QString& warning)
{
    warning.clear();
    const auto fail = [&](int error) {
        errorString = qt_error_string(error);
        return std::nullopt;
    };
    const std::optional<QByteArray> target = linkTarget(path);
    if (!target)
        return fail(errno);
    struct stat old;
    const bool exists = ::stat(target->constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        return fail(errno);
    if (exists) {
        if (!S_ISREG(old.st_mode)) {
            errorString = notAnOrdinaryFile(old.st_mode);
            return std::nullopt;
        }
        // A file nobody may write stays as it is, even for root, who could.
        if ((old.st_mode & 0222) == 0)
            return fail(EACCES);
        if (::faccessat(AT_FDCWD, target->constData(), W_OK, AT_EACCESS) != 0)
            return fail(errno);
    }
    Outcome outcome = replace(*target, exists ? &old : nullptr, bytes);
    if (outcome.inPlace)
        outcome = writeInPlace(*target, bytes, errorString);
    if (outcome.error > 0)
        return fail(outcome.error);
    if (outcome.error < 0)
        return std::nullopt;
    if (outcome.folderError != 0)
        warning = translate("Its folder could not be synced: %1\nShould the system stop before it "
                            "writes its disks, the file may be found as it was before.")
                      .arg(qt_error_string(outcome.folderError));
    return outcome.stamp;
}
