// A stand-in Notepad that shows what a started program inherits: it writes
// each descriptor it holds as "NUMBER TARGET", one a line, to the file that
// $DESCRIPTOR_RECORD names. The record appears whole, under its name, once
// it is complete.
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main()
{
    const char* record = std::getenv("DESCRIPTOR_RECORD");
    DIR* const folder = ::opendir("/proc/self/fd");
    if (!record || !folder)
        return 1;
    std::string lines;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.starts_with('.') || std::atoi(name.c_str()) == ::dirfd(folder))
            continue;
        char target[4096];
        const ssize_t length = ::readlinkat(::dirfd(folder), name.c_str(), target, sizeof target);
        lines += name + " " + std::string(target, length > 0 ? std::size_t(length) : 0) + "\n";
    }
    ::closedir(folder);
    const std::string partial = std::string(record) + ".new";
    const int file = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0 || ::write(file, lines.data(), lines.size()) != ssize_t(lines.size()) ||
        ::close(file) != 0)
        return 1;
    return ::rename(partial.c_str(), record) == 0 ? 0 : 1;
}
