#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace fileio {

// Hands on a piece of the new content; false once writing has failed, after
// which the content may stop.
using Put = std::function<bool(std::string_view)>;

// The new bytes of a file: either all at hand, or made piece by piece (read
// from the old file, say), which may be asked for more than once.
class Content {
public:
    explicit Content(std::string_view bytes) : bytes_(bytes) {}
    explicit Content(std::function<void(const Put&)> make) : make_(std::move(make)) {}

    void WriteTo(const Put& put) const;
    // All the bytes at once; made into storage where they are made piece by
    // piece.
    std::string_view Whole(std::string& storage) const;

private:
    std::string_view bytes_;
    std::function<void(const Put&)> make_;
};

struct WriteResult {
    // 0 when the file holds the content; else the error, and the old file is
    // as it was unless restoreError says otherwise.
    int error = 0;
    // Written in place, the old bytes could not be put back after the error.
    int restoreError = 0;
    // Not 0 when what lay at the path at the write was no ordinary file: its
    // mode (error is then EINVAL).
    mode_t foundMode = 0;
    // Written, but the folder holding the new name could not be synced.
    int folderError = 0;
    bool inPlace = false;
    // The written file's status, once written.
    struct stat status {};
};

// Why the file at target, of the given status, may not be written: 0 if it
// may. Root may write every file, but a file nobody may write stays as it is.
int WriteRefusal(const std::string& target, const struct stat& status);

// Makes content the whole of the file at target, which is the end of a link
// walk (FollowLinks), not a link; old is its status, or nullptr where no file
// is there yet.
//
// A new file is written where nobody sees it until it is complete and synced
// (an unnamed file, else one named ".name.XXXXXX" beside it) and renamed over
// the old one, so that a failure part-way leaves the old file whole. It takes
// the old file's owner, group, permission bits (not set-user-ID or
// set-group-ID), ACL and every extended attribute. Where any of those cannot
// be carried over, where the replacement cannot be made or renamed into place
// for want of a right or because the file is a mount point, and where the
// file has other hard links, which would keep the old text, the file is
// written in place instead: the old bytes are kept in memory until the new
// ones are synced and put back should the write fail. Nothing is locked;
// network file systems refuse locks.
WriteResult WriteFile(const std::string& target, const struct stat* old, const Content& content);

} // namespace fileio
