#include "FileWriter.h"

#include "Descriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fileio {

namespace {

// Keeps the temporary file's name within the longest name a folder holds.
constexpr std::size_t MaxNameInTemporary = 200;
constexpr int TemporaryAttempts = 100;
constexpr std::size_t WriteChunk = 64 * 1024;
constexpr char TemporaryLetters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t TemporarySuffixLength = 6;

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// How the system says it makes no unnamed files: EOPNOTSUPP from a file
// system without them (NFS, SMB), EISDIR from a kernel that knows no
// O_TMPFILE, EINVAL from a file system that takes the flag for an unknown one.
bool RefusesUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// A refusal that a write into the old file itself would not meet.
bool RefusesReplacement(int error)
{
    return error == EACCES || error == EPERM || error == EBUSY;
}

// Writes all of bytes at offset; written counts what reached the file, also
// when it fails. Returns the error, 0 if none.
int WriteAllAt(int fd, std::string_view bytes, off_t offset, std::size_t& written)
{
    written = 0;
    while (written < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd, bytes.data() + written, bytes.size() - written, offset + off_t(written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // A write that makes no progress can only mean a full disk.
        if (n == 0)
            return ENOSPC;
        written += std::size_t(n);
    }
    return 0;
}

// Every byte of the file, however long it has grown.
int ReadAll(int fd, std::string& bytes, off_t sizeHint)
{
    bytes.resize(std::size_t(sizeHint) + 1);
    std::size_t size = 0;
    for (;;) {
        if (size == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::pread(fd, bytes.data() + size, bytes.size() - size, off_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        size += std::size_t(n);
    }
    bytes.resize(size);
    return 0;
}

// The names in a list of extended attributes as the system gives it: each
// ends in a NUL byte.
std::vector<std::string> SplitNames(const std::string& list)
{
    std::vector<std::string> names;
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = list.find('\0', start);
        names.push_back(list.substr(start, end - start));
        start = end == std::string::npos ? list.size() : end + 1;
    }
    return names;
}

// Calls the system's list or get of extended attributes until the buffer is
// large enough: call(buffer, size) returns the length or -1 with errno. A
// file system without attributes has none.
template <typename Call> int Attribute(std::string& value, Call&& call)
{
    for (;;) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? (value.clear(), 0) : errno;
        value.resize(std::size_t(size));
        const ssize_t got = call(value.data(), value.size());
        if (got >= 0) {
            value.resize(std::size_t(got));
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
}

// The new content of the file, written beside the old one and renamed over
// it only once all of it is on the disk. The content goes to an unnamed file
// (O_TMPFILE), which gets a name only once it is complete and synced, just
// before the rename; where the file system makes no unnamed files, to a
// temporary file named from the start. A temporary file is removed on every
// failure. A writer killed between the name and the rename leaves the whole
// new file under that name; one killed while it writes a named temporary file
// leaves the start of it. Nothing removes such files: without a lock, a save
// under way beside this one would look the same.
class Replacement {
public:
    explicit Replacement(const std::string& target)
        : target_(target), folder_(FolderOf(target)),
          prefix_(target.substr(0, target.rfind('/') + 1))
    {
        prefix_.append(".")
            .append(target.substr(target.rfind('/') + 1).substr(0, MaxNameInTemporary))
            .append(".");
    }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    ~Replacement() { Discard(); }

    // A new file gets the umask's permissions like any file the user makes;
    // one that replaces an old file is the user's alone until it is the old
    // file's owner's and has its permissions.
    int Create(bool replacesOld)
    {
        const mode_t mode = replacesOld ? 0600 : 0666;
        // Root could make one in a folder without any write permission bit,
        // which is meant to stay as it is.
        struct stat folder {};
        if (::stat(folder_.c_str(), &folder) != 0)
            return errno;
        if ((folder.st_mode & 0222) == 0)
            return EACCES;
        // An unnamed file is given its name through /proc.
        if (::access("/proc/self/fd", X_OK) == 0) {
            file_.Reset(::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
            if (file_.Get() >= 0)
                return 0;
            if (!RefusesUnnamedFiles(errno))
                return errno;
        }
        return Name([&](const std::string& name) {
            file_.Reset(
                ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
            return file_.Get() >= 0;
        });
    }

    // Owner and group (only root may give a file away, and only a member may
    // give it a group), every extended attribute with the ACL among them, and
    // the permission bits: the kernel would drop set-user-ID and set-group-ID
    // at the first write by all but root, and a saved text is no program to
    // run as its owner. An attribute the new file was born with (a folder's
    // default ACL) that the old one has not is taken away.
    int CarryOver(const struct stat& old)
    {
        const int fd = file_.Get();
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0)
            return errno;
        std::string list;
        if (const int error = Attribute(list, [&](char* buffer, std::size_t size) {
                return ::llistxattr(target_.c_str(), buffer, size);
            }))
            return error;
        const std::vector<std::string> names = SplitNames(list);
        for (const std::string& name : names) {
            std::string value;
            if (const int error = Attribute(value, [&](char* buffer, std::size_t size) {
                    return ::lgetxattr(target_.c_str(), name.c_str(), buffer, size);
                }))
                return error;
            if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
                return errno;
        }
        std::string born;
        if (const int error = Attribute(born, [&](char* buffer, std::size_t size) {
                return ::flistxattr(fd, buffer, size);
            }))
            return error;
        for (const std::string& name : SplitNames(born)) {
            if (std::find(names.begin(), names.end(), name) == names.end() &&
                ::fremovexattr(fd, name.c_str()) != 0)
                return errno;
        }
        return ::fchmod(fd, old.st_mode & 0777) == 0 ? 0 : errno;
    }

    bool Put(std::string_view bytes)
    {
        if (error_ != 0)
            return false;
        if (buffered_ + bytes.size() > WriteChunk && !Flush())
            return false;
        if (bytes.size() >= WriteChunk) {
            std::size_t written = 0;
            error_ = WriteAllAt(file_.Get(), bytes, offset_, written);
            offset_ += off_t(written);
            return error_ == 0;
        }
        std::copy(bytes.begin(), bytes.end(), buffer_.get() + buffered_);
        buffered_ += bytes.size();
        return true;
    }

    // The file is closed, and its errors seen, before it replaces the old
    // one. A new file is given the target's name at once, which fails if
    // another file took it meanwhile. status is the written file's.
    int Commit(bool replacesOld, struct stat& status)
    {
        if (!Flush())
            return error_;
        if (::fsync(file_.Get()) != 0 || ::fstat(file_.Get(), &status) != 0)
            return errno;
        if (name_.empty()) {
            if (!replacesOld) {
                if (!LinkAs(target_))
                    return errno;
                committed_ = true;
                return file_.Close();
            }
            if (const int error = Name([this](const std::string& name) { return LinkAs(name); }))
                return error;
        }
        if (const int error = file_.Close())
            return error;
        if (::rename(name_.c_str(), target_.c_str()) != 0)
            return errno;
        committed_ = true;
        return 0;
    }

    // Takes the unfinished file away, as if it had never been made.
    void Discard()
    {
        if (!committed_ && !name_.empty())
            ::unlink(name_.c_str());
        name_.clear();
        file_.Reset(-1);
    }

    // The new name lasts once the folder is synced; not every file system can
    // sync a folder (EINVAL), and one that cannot be opened is not synced.
    int SyncFolder() const
    {
        Descriptor folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.Get() >= 0 && ::fsync(folder.Get()) != 0 && errno != EINVAL)
            return errno;
        return 0;
    }

private:
    // Gives the unnamed file a name, which no file may have yet, through
    // /proc: linkat() with AT_EMPTY_PATH would need CAP_DAC_READ_SEARCH on
    // many kernels.
    bool LinkAs(const std::string& name) const
    {
        const std::string self = "/proc/self/fd/" + std::to_string(file_.Get());
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }

    // Gives the file a fresh name beside the target: take makes the file
    // under the name it is given and says whether it could, failing with
    // EEXIST where the name is in use.
    template <typename Take> int Name(Take&& take)
    {
        std::mt19937 generator(std::random_device{}());
        std::uniform_int_distribution<std::size_t> pick(0, sizeof TemporaryLetters - 2);
        for (int attempt = 0; attempt < TemporaryAttempts; ++attempt) {
            std::string name = prefix_;
            for (std::size_t i = 0; i < TemporarySuffixLength; ++i)
                name.push_back(TemporaryLetters[pick(generator)]);
            if (take(name)) {
                name_ = std::move(name);
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    bool Flush()
    {
        if (error_ == 0 && buffered_ > 0) {
            std::size_t written = 0;
            error_ = WriteAllAt(file_.Get(), std::string_view(buffer_.get(), buffered_), offset_,
                                written);
            offset_ += off_t(written);
            buffered_ = 0;
        }
        return error_ == 0;
    }

    std::string target_;
    std::string folder_;
    std::string prefix_;
    std::string name_;
    Descriptor file_;
    std::unique_ptr<char[]> buffer_ = std::make_unique<char[]>(WriteChunk);
    std::size_t buffered_ = 0;
    off_t offset_ = 0;
    int error_ = 0;
    bool committed_ = false;
};

WriteResult Failed(int error)
{
    WriteResult result;
    result.error = error;
    return result;
}

// The new bytes are written over the old ones, which are kept until the new
// ones are on the disk and written back should that fail part-way.
WriteResult WriteInPlace(const std::string& target, const Content& content)
{
    WriteResult result;
    result.inPlace = true;
    // O_NOFOLLOW: a link put in the file's place since the walk is not taken.
    Descriptor file(
        ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW));
    struct stat status {};
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0) {
        result.error = errno;
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        result.foundMode = status.st_mode;
        result.error = EINVAL;
        return result;
    }
    std::string storage;
    const std::string_view bytes = content.Whole(storage);
    std::string oldBytes;
    if ((result.error = ReadAll(file.Get(), oldBytes, status.st_size)) != 0)
        return result;
    // Only what the write reached is put back, so that the old bytes go where
    // the new ones could (past a size limit they could not).
    std::size_t reached = 0;
    result.error = WriteAllAt(file.Get(), bytes, 0, reached);
    const bool truncated = result.error == 0;
    if (truncated &&
        (::ftruncate(file.Get(), off_t(bytes.size())) != 0 || ::fsync(file.Get()) != 0))
        result.error = errno;
    if (result.error == 0) {
        // As a replacement would: the kernel drops these bits at a write by
        // anyone but root, and where it has not, the owner or root may. The
        // text is saved whether or not they go.
        if (status.st_mode & (S_ISUID | S_ISGID))
            ::fchmod(file.Get(), status.st_mode & 0777);
        if (::fstat(file.Get(), &result.status) != 0)
            result.error = errno;
        return result;
    }
    const std::size_t changed = truncated ? oldBytes.size() : std::min(reached, oldBytes.size());
    std::size_t restored = 0;
    result.restoreError =
        WriteAllAt(file.Get(), std::string_view(oldBytes).substr(0, changed), 0, restored);
    if (result.restoreError == 0 &&
        (::ftruncate(file.Get(), off_t(oldBytes.size())) != 0 || ::fsync(file.Get()) != 0))
        result.restoreError = errno;
    if (result.restoreError == 0) {
        // With its old time too the file is as it was, and the next save does
        // not take it for another program's change. Only the owner may set
        // it, so for others it stays a change.
        const timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
        ::futimens(file.Get(), times);
    }
    return result;
}

} // namespace

void Content::WriteTo(const Put& put) const
{
    if (make_)
        make_(put);
    else
        put(bytes_);
}

std::string_view Content::Whole(std::string& storage) const
{
    if (!make_)
        return bytes_;
    storage.clear();
    make_([&storage](std::string_view piece) {
        storage.append(piece);
        return true;
    });
    return storage;
}

int WriteRefusal(const std::string& target, const struct stat& status)
{
    if ((status.st_mode & 0222) == 0)
        return EACCES;
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

WriteResult WriteFile(const std::string& target, const struct stat* old, const Content& content)
{
    // Every name of the file goes on naming the file with the new text.
    if (old && old->st_nlink > 1)
        return WriteInPlace(target, content);
    Replacement replacement(target);
    if (const int error = replacement.Create(old != nullptr)) {
        if (old && RefusesReplacement(error))
            return WriteInPlace(target, content);
        return Failed(error);
    }
    if (old && replacement.CarryOver(*old) != 0) {
        replacement.Discard();
        return WriteInPlace(target, content);
    }
    content.WriteTo([&replacement](std::string_view piece) { return replacement.Put(piece); });
    WriteResult result;
    if (const int error = replacement.Commit(old != nullptr, result.status)) {
        if (old && RefusesReplacement(error)) {
            replacement.Discard();
            return WriteInPlace(target, content);
        }
        return Failed(error);
    }
    result.folderError = replacement.SyncFolder();
    return result;
}

} // namespace fileio
