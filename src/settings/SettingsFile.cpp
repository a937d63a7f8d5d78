#include "SettingsFile.h"

#include "platform/Errors.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using platform::InOutError;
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
void RefuseNul(const Text& path)
{
    if (path.find('\0') != Text::npos)
        throw InOutError(InOutError::PathNotFound);
}

Text DirectoryPart(const Text& path)
{
    const auto slash = path.rfind('/');
    return slash == Text::npos ? Text() : path.substr(0, slash + 1);
}

Text NamePart(const Text& path)
{
    const auto slash = path.rfind('/');
    return slash == Text::npos ? path : path.substr(slash + 1);
}

// The status of the file at path; none when no file is there.
std::optional<struct stat> StatusOf(const Text& path)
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
void RefuseUnwritable(const Text& path, const struct stat& status)
{
    if ((status.st_mode & 0222) == 0)
        RaiseAccessDenied();
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        RaiseLastError();
}

// The file a write replaces: the end of the chain of links starting at path.
Text LinkTarget(Text path)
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
        const Text target(link, std::size_t(length));
        // A relative link names its target from the directory the link is in.
        path = target.starts_with('/') ? target : DirectoryPart(path) + target;
    }
}

// Splits bytes into lines at CR LF, at a bare LF and at a bare CR, keeping the
// first 255 characters of each line.
class LineSplitter {
public:
    void Feed(std::string_view bytes)
    {
        for (const char c : bytes) {
            if (std::exchange(afterCr_, false) && c == '\n')
                continue;
            if (c == '\r' || c == '\n') {
                EndLine();
                afterCr_ = c == '\r';
            } else {
                inLine_ = true;
                if (line_.size() < platform::MaxTextLength)
                    line_.push_back(c);
            }
        }
    }

    std::vector<Text> Finish()
    {
        if (inLine_)
            EndLine();
        return std::move(lines_);
    }

private:
    void EndLine()
    {
        lines_.push_back(std::move(line_));
        line_.clear();
        inLine_ = false;
    }

    std::vector<Text> lines_;
    Text line_;
    bool inLine_ = false;
    bool afterCr_ = false;
};

std::vector<Text> ReadLines(const Text& path)
{
    // O_NONBLOCK: should a FIFO take the file's place after it was looked at,
    // opening it still returns at once and it is refused below.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0)
        RaiseLastError();
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        RaiseLastError();
    RefuseNonRegular(status);

    LineSplitter splitter;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            RaiseLastError();
        }
        if (count == 0)
            break;
        splitter.Feed(std::string_view(buffer, std::size_t(count)));
    }
    file.Close();
    return splitter.Finish();
}

bool Holds(const Text& line, const Text& key)
{
    return !key.empty() && line.find(key) != Text::npos;
}

// The new content of a settings file, written beside the old file and renamed
// over it only once all of it is on the disk, so that a failure part-way (a
// full disk) leaves the old file whole. The temporary file is removed unless
// it has replaced the old one.
class Replacement {
public:
    explicit Replacement(const Text& target) : file_(-1)
    {
        const Text directory = DirectoryPart(target);
        RefuseUnwritableDirectory(directory.empty() ? Text(".") : directory);
        Create(directory + "." + NamePart(target).substr(0, MaxNameInTemporary) + ".");
    }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    ~Replacement()
    {
        if (!committed_ && !name_.empty())
            ::unlink(name_.c_str());
    }

    // The replacement keeps the old file's owner where the user may give it
    // away (root) and its permission bits.
    void TakeOver(const struct stat& old)
    {
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(file_.Get(), old.st_uid, old.st_gid) != 0 && errno != EPERM)
            RaiseLastError();
        if (::fchmod(file_.Get(), old.st_mode & 07777) != 0)
            RaiseLastError();
    }

    void Write(std::string_view bytes)
    {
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
    }

    void Commit(const Text& target)
    {
        if (::fsync(file_.Get()) != 0)
            RaiseLastError();
        file_.Close();
        if (::rename(name_.c_str(), target.c_str()) != 0)
            RaiseLastError();
        committed_ = true;
    }

private:
    static void RefuseUnwritableDirectory(const Text& directory)
    {
        struct stat status {};
        if (::stat(directory.c_str(), &status) != 0)
            RaiseLastError();
        if (!S_ISDIR(status.st_mode))
            RaiseErrno(ENOTDIR);
        RefuseUnwritable(directory, status);
    }

    // A fresh name with O_EXCL rather than mkstemp: created with 0666, the new
    // file gets the umask's permissions like any file the user makes.
    void Create(const Text& prefix)
    {
        static constexpr char Letters[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        std::mt19937 generator(std::random_device{}());
        std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
        for (int attempt = 0; attempt < TemporaryAttempts; ++attempt) {
            Text name = prefix;
            for (int i = 0; i < 6; ++i)
                name.push_back(Letters[pick(generator)]);
            const int fd =
                ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd >= 0) {
                file_.Reset(fd);
                name_ = std::move(name);
                return;
            }
            if (errno != EEXIST)
                RaiseLastError();
        }
        RaiseErrno(EEXIST);
    }

    Text name_;
    Descriptor file_;
    bool committed_ = false;
};

} // namespace

Text ReadSetting(const Text& path, const Text& key, const Text& defaultValue)
{
    RefuseNul(path);
    Text result = defaultValue;
    const auto status = StatusOf(path);
    if (!status)
        return result;
    RefuseNonRegular(*status);
    for (const Text& line : ReadLines(path)) {
        if (Holds(line, key))
            result = line.substr(key.size());
    }
    return result;
}

void WriteSetting(const Text& path, const Text& key, const Text& value)
{
    RefuseNul(path);
    const Text target = LinkTarget(path);
    const auto status = StatusOf(target);
    std::vector<Text> lines;
    if (status) {
        RefuseNonRegular(*status);
        RefuseUnwritable(target, *status);
        lines = ReadLines(target);
    } else if (NamePart(target).empty()) {
        throw InOutError(InOutError::PathNotFound);
    }

    const Text entry = platform::Cut255(key + value);
    Text content;
    bool replaced = false;
    for (const Text& line : lines) {
        if (Holds(line, key)) {
            content += entry;
            replaced = true;
        } else {
            content += line;
        }
        content += "\r\n";
    }
    if (!replaced)
        content += entry + "\r\n";

    Replacement replacement(target);
    if (status)
        replacement.TakeOver(*status);
    replacement.Write(content);
    replacement.Commit(target);
}
