#pragma once

#include <string>

namespace fileio {

// The file path leads to, every symbolic link on the way followed, as bytes:
// each component that is a link is replaced by what it names, from the folder
// the link is in, so that the result names the same file through real
// folders alone. A link is followed only where the kernel's protected_symlinks
// rule would follow it, whether or not the machine has that rule on: a link in
// a folder that everyone may write and that has the sticky bit (/tmp) only
// when its owner is the user or the folder's owner, so that no other user's
// link can send a write to a file of this user's. A missing component ends
// the walk there, so a link to a missing file leads to that name.
// Returns 0 with target set, or the error: EACCES for a link the rule
// refuses, ELOOP past 40 links, ENAMETOOLONG, ENOENT for an empty path, or
// the error of a look at a component.
int FollowLinks(const std::string& path, std::string& target);

} // namespace fileio
