#include "SettingsFile.h"

#include "platform/Errors.h"
#include "platform/System.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using platform::InOutError;
using platform::Path;
using platform::Text;

// What the settings file does with paths that are not a plain file:
// - A directory at the path raises the error of EISDIR ("File access denied");
//   a FIFO, device or socket is refused with "File access denied" before it is
//   opened, so it can never block the program or be written to.
// - A symbolic link is followed, through a chain of links too. Reading reads
//   the target; writing makes the new file beside the target and renames it
//   over the target, since renaming over the link would replace the link
//   itself. Writing through a dangling link creates its target.
// - The file is replaced by renaming a new one over it, which the file's own
//   permissions would not stop; so a file without any write permission bit, or
//   one the effective user may not write, is refused with "File access denied".
//   The same goes for a directory without any write permission bit, which root
//   could otherwise still write in.

namespace {

constexpr int MaxLinkHops = 40;
// Keeps the temporary file's name within the longest name a directory holds.
constexpr std::size_t MaxNameInTemporary = 200;
constexpr int TemporaryAttempts = 100;
constexpr std::size_t ReadChunk = 64 * 1024;
constexpr std::size_t WriteChunk = 64 * 1024;

[[noreturn]] void RaiseErrno(int errnoValue)
{
    throw InOutError::FromErrno(errnoValue);
}

[[noreturn]] void RaiseLastError()
{
    RaiseErrno(errno);
}

[[noreturn]] void RaiseAccessDenied()
{
    throw InOutError(InOutError::AccessDenied);
}

// An open file, closed on every way out of the call.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    int Get() const { return fd_; }

    void Reset(int fd)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

    void Close()
    {
        if (::close(std::exchange(fd_, -1)) != 0)
            RaiseLastError();
    }

private:
    int fd_;
};

// Paths reach the system as C strings, where a NUL byte would cut them short.
void RefuseNul(const Path& path)
{
    if (path.bytes.find('\0') != std::string::npos)
        throw InOutError(InOutError::PathNotFound);
}

// The status of the file at path; none when no file is there.
std::optional<struct stat> StatusOf(const Path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0)
        return status;
    if (errno == ENOENT || errno == ENOTDIR)
        return std::nullopt;
    RaiseLastError();
}

void RefuseNonRegular(const struct stat& status)
{
    if (S_ISDIR(status.st_mode))
        RaiseErrno(EISDIR);
    if (!S_ISREG(status.st_mode))
        RaiseAccessDenied();
}

// Root passes every access check, so the permission bits are looked at too.
void RefuseUnwritable(const Path& path, const struct stat& status)
{
    if ((status.st_mode & 0222) == 0)
        RaiseAccessDenied();
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        RaiseLastError();
}

// The file a write replaces: the end of the chain of links starting at path.
Path LinkTarget(Path path)
{
    for (int hops = 0;; ++hops) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        if (hops == MaxLinkHops)
            RaiseErrno(ELOOP);
        char link[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), link, sizeof link);
        if (length < 0)
            RaiseLastError();
        if (std::size_t(length) == sizeof link)
            RaiseErrno(ENAMETOOLONG);
        const std::string target(link, std::size_t(length));
        // A relative link names its target from the directory the link is in.
        path =
            Path(target.starts_with('/') ? target : platform::DirectoryPart(path).bytes + target);
    }
}

// The old file, read line by line: a line ends at CR LF, at a bare LF and at
// a bare CR, and keeps its first 255 characters. Only the line at hand is
// kept, so a file of any size costs the same memory.
class LineReader {
public:
    // O_NONBLOCK: should a FIFO take the file's place after it was looked at,
    // opening it still returns at once and it is refused here.
    explicit LineReader(const Path& path)
        : file_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
    {
        if (file_.Get() < 0)
            RaiseLastError();
        struct stat status {};
        if (::fstat(file_.Get(), &status) != 0)
            RaiseLastError();
        RefuseNonRegular(status);
    }

    // Calls onLine with each line in turn, then closes the file.
    template <typename OnLine> void ForEachLine(OnLine&& onLine)
    {
        Text line;
        line.reserve(platform::MaxTextLength);
        bool inLine = false;
        bool afterCr = false;
        char buffer[ReadChunk];
        for (;;) {
            const ssize_t count = ::read(file_.Get(), buffer, sizeof buffer);
            if (count < 0) {
                if (errno == EINTR)
                    continue;
                RaiseLastError();
            }
            if (count == 0)
                break;
            const char* next = buffer;
            const char* const end = buffer + count;
            if (std::exchange(afterCr, false) && *next == '\n')
                ++next;
            while (next != end) {
                const char* const lineEnd =
                    std::find_if(next, end, [](char c) { return c == '\r' || c == '\n'; });
                if (lineEnd != next) {
                    inLine = true;
                    const auto room = platform::MaxTextLength - line.size();
                    line.append(next, std::min(std::size_t(lineEnd - next), room));
                }
                if (lineEnd == end)
                    break;
                onLine(line);
                line.clear();
                inLine = false;
                next = lineEnd + 1;
                if (*lineEnd == '\r') {
                    if (next == end)
                        afterCr = true;
                    else if (*next == '\n')
                        ++next;
                }
            }
        }
        if (inLine)
            onLine(line);
        file_.Close();
    }

private:
    Descriptor file_;
};

bool Holds(const Text& line, const Text& key)
{
    return !key.empty() && line.find(key) != Text::npos;
}

// The name a temporary file gets: "." + the file's name + "." + six letters.
constexpr char TemporaryLetters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t TemporarySuffixLength = 6;

// How the system says it makes no unnamed files: EOPNOTSUPP from a file
// system without them (NFS, SMB), EISDIR from a kernel that knows no
// O_TMPFILE, EINVAL from a file system that takes the flag for an unknown one.
bool RefusesUnnamedFiles(int errnoValue)
{
    return errnoValue == EOPNOTSUPP || errnoValue == EISDIR || errnoValue == EINVAL;
}

// The new content of a settings file, written beside the old file and renamed
// over it only once all of it is on the disk, so that a failure part-way (a
// full disk) leaves the old file whole. Nothing is locked: network file
// systems refuse locks. The content goes to an unnamed file (O_TMPFILE), which
// gets a name only once it is complete and synced, just before the rename;
// where the file system makes no unnamed files, to a temporary file named from
// the start. A temporary file is removed on every failure. A writer killed
// between the name and the rename leaves the whole new file under that name;
// one killed while it writes a named temporary file leaves the start of it.
// Nothing removes such files: without a lock, a save under way beside this
// one would look the same.
class Replacement {
public:
    explicit Replacement(const Path& target) : prefix_(platform::DirectoryPart(target)), file_(-1)
    {
        folder_ = prefix_.empty() ? Path(".") : prefix_;
        // Appended piece by piece: GCC 12 at -O3 takes "." + text for an
        // overlapping copy and warns.
        prefix_.bytes.append(".")
            .append(platform::NamePart(target).bytes.substr(0, MaxNameInTemporary))
            .append(".");
        if (const int refusal = platform::CreateFileRefusal(folder_))
            RaiseErrno(refusal);
        // An unnamed file is given its name through /proc.
        if (::access("/proc/self/fd", X_OK) == 0) {
            file_.Reset(::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
            if (file_.Get() >= 0)
                return;
            if (!RefusesUnnamedFiles(errno))
                RaiseLastError();
        }
        // A new file gets the umask's permissions like any file the user makes.
        Name([this](const Path& name) {
            file_.Reset(
                ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
            return file_.Get() >= 0;
        });
    }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    ~Replacement()
    {
        if (!committed_ && !name_.empty())
            ::unlink(name_.c_str());
    }

    // The replacement keeps the old file's owner where the user may give it
    // away (root) and its permission bits, not set-user-ID and set-group-ID.
    void TakeOver(const struct stat& old)
    {
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(file_.Get(), old.st_uid, old.st_gid) != 0 && errno != EPERM)
            RaiseLastError();
        if (::fchmod(file_.Get(), old.st_mode & 0777) != 0)
            RaiseLastError();
    }

    void WriteLine(std::string_view line)
    {
        // A line holds at most 255 characters, far less than the buffer.
        if (buffered_ + line.size() + 2 > WriteChunk)
            Flush();
        char* const end = buffer_.get() + buffered_;
        std::memcpy(end, line.data(), line.size());
        end[line.size()] = '\r';
        end[line.size() + 1] = '\n';
        buffered_ += line.size() + 2;
    }

    // The file is closed, and its errors seen, before it replaces the old one;
    // the rename lasts once the folder is synced.
    void Commit(const Path& target)
    {
        Flush();
        if (::fsync(file_.Get()) != 0)
            RaiseLastError();
        if (name_.empty()) {
            const Path self("/proc/self/fd/" + std::to_string(file_.Get()));
            Name([&self](const Path& name) {
                return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(),
                                AT_SYMLINK_FOLLOW) == 0;
            });
        }
        file_.Close();
        if (::rename(name_.c_str(), target.c_str()) != 0)
            RaiseLastError();
        committed_ = true;
        SyncFolder();
    }

private:
    // Gives the file a fresh name beside the target: take makes the file
    // under the name it is given and says whether it could, failing with
    // EEXIST where the name is in use.
    template <typename Take> void Name(Take&& take)
    {
        std::mt19937 generator(std::random_device{}());
        std::uniform_int_distribution<std::size_t> pick(0, sizeof TemporaryLetters - 2);
        for (int attempt = 0; attempt < TemporaryAttempts; ++attempt) {
            Path name = prefix_;
            for (std::size_t i = 0; i < TemporarySuffixLength; ++i)
                name.bytes.push_back(TemporaryLetters[pick(generator)]);
            if (take(name)) {
                name_ = std::move(name);
                return;
            }
            if (errno != EEXIST)
                RaiseLastError();
        }
        RaiseErrno(EEXIST);
    }

    // A folder that cannot be opened for reading is not synced; one whose
    // file system cannot sync folders (EINVAL) neither.
    void SyncFolder() const
    {
        Descriptor folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.Get() >= 0 && ::fsync(folder.Get()) != 0 && errno != EINVAL)
            RaiseLastError();
    }

    void Flush()
    {
        std::string_view bytes(buffer_.get(), buffered_);
        while (!bytes.empty()) {
            const ssize_t count = ::write(file_.Get(), bytes.data(), bytes.size());
            if (count < 0) {
                if (errno == EINTR)
                    continue;
                RaiseLastError();
            }
            // A write that makes no progress can only mean a full disk.
            if (count == 0)
                throw InOutError(InOutError::DiskFull);
            bytes.remove_prefix(std::size_t(count));
        }
        buffered_ = 0;
    }

    Path prefix_;
    Path folder_;
    Path name_;
    Descriptor file_;
    std::unique_ptr<char[]> buffer_ = std::make_unique<char[]>(WriteChunk);
    std::size_t buffered_ = 0;
    bool committed_ = false;
};

} // namespace

Text ReadSetting(const Path& path, const Text& key, const Text& defaultValue)
{
    RefuseNul(path);
    Text result = defaultValue;
    const auto status = StatusOf(path);
    if (!status)
        return result;
    RefuseNonRegular(*status);
    LineReader(path).ForEachLine([&](const Text& line) {
        if (Holds(line, key))
            result.assign(line, key.size());
    });
    return result;
}

// The old file is opened before the temporary file is made, so that a file
// that cannot be read is refused with nothing made.
void WriteSetting(const Path& path, const Text& key, const Text& value)
{
    RefuseNul(path);
    const Path target = LinkTarget(path);
    const auto status = StatusOf(target);
    std::optional<LineReader> old;
    if (status) {
        RefuseNonRegular(*status);
        RefuseUnwritable(target, *status);
        old.emplace(target);
    } else if (platform::NamePart(target).empty()) {
        throw InOutError(InOutError::PathNotFound);
    }

    const Text entry = platform::Cut255(key + value);
    Replacement replacement(target);
    bool replaced = false;
    if (old) {
        replacement.TakeOver(*status);
        old->ForEachLine([&](const Text& line) {
            const bool holds = Holds(line, key);
            replacement.WriteLine(holds ? entry : line);
            replaced = replaced || holds;
        });
    }
    if (!replaced)
        replacement.WriteLine(entry);
    replacement.Commit(target);
}
