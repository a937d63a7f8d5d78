#include "LinkWalk.h"

#include <cerrno>
#include <climits>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio {

namespace {

constexpr int MaxLinkHops = 40;

std::string Joined(const std::string& folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    std::string path = folder;
    if (!path.ends_with('/'))
        path += '/';
    return path.append(name);
}

// The kernel's rule: in a sticky folder that everyone may write, only a link
// of the follower's own or of the folder's owner is followed.
int LinkRefusal(const std::string& folder, const struct stat& link)
{
    if (link.st_uid == ::geteuid())
        return 0;
    struct stat status {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &status) != 0)
        return errno;
    const bool sharedSticky = (status.st_mode & S_ISVTX) && (status.st_mode & S_IWOTH);
    return sharedSticky && link.st_uid != status.st_uid ? EACCES : 0;
}

} // namespace

int FollowLinks(const std::string& path, std::string& target)
{
    if (path.empty())
        return ENOENT;
    // done names real folders alone; rest is what is still to walk.
    std::string done = path.starts_with('/') ? "/" : "";
    std::string rest = path;
    const bool trailingSlash = path.size() > 1 && path.ends_with('/');
    int hops = 0;
    for (;;) {
        const std::size_t start = rest.find_first_not_of('/');
        if (start == std::string::npos)
            break;
        const std::size_t end = rest.find('/', start);
        const std::string_view name = std::string_view(rest).substr(start, end - start);
        const std::string tail = end == std::string::npos ? "" : rest.substr(end + 1);
        if (name == ".") {
            rest = tail;
            continue;
        }
        std::string candidate = Joined(done, name);
        struct stat status {};
        if (::lstat(candidate.c_str(), &status) != 0) {
            if (errno != ENOENT && errno != ENOTDIR)
                return errno;
            // What follows a missing component is the kernel's to refuse.
            target = tail.empty() ? candidate : Joined(candidate, tail);
            return 0;
        }
        if (!S_ISLNK(status.st_mode)) {
            done = std::move(candidate);
            rest = tail;
            continue;
        }
        if (++hops > MaxLinkHops)
            return ELOOP;
        if (const int refusal = LinkRefusal(done, status))
            return refusal;
        char link[PATH_MAX];
        const ssize_t length = ::readlink(candidate.c_str(), link, sizeof link);
        if (length < 0)
            return errno;
        if (std::size_t(length) == sizeof link)
            return ENAMETOOLONG;
        if (length == 0)
            return ENOENT;
        const std::string_view text(link, std::size_t(length));
        if (text.starts_with('/'))
            done.assign(1, '/');
        rest = tail.empty() ? std::string(text) : Joined(std::string(text), tail);
    }
    target = done.empty() ? "." : done;
    if (trailingSlash && !target.ends_with('/'))
        target += '/';
    return 0;
}

} // namespace fileio
