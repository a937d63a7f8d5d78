#pragma once

#include <QString>
#include <string>

namespace platform {

// The program's texts are bytes of the Latin-1 code page, at most 255 of them
// wherever a text is stored; QString is only used at the widgets' edge.
using Text = std::string;

inline constexpr std::size_t MaxTextLength = 255;

Text Cut255(Text text);

QString ToQString(const Text& text);

// Characters outside Latin-1 become "?", one per character.
Text FromQString(const QString& text);

// A file name or path: the file system's own bytes (UTF-8), never a Text, so
// that any name works, and never cut. It becomes a Text only where it is shown;
// a type of its own, so that the compiler keeps the two apart.
struct Path {
    std::string bytes;

    Path() = default;
    explicit Path(std::string fileSystemBytes) : bytes(std::move(fileSystemBytes)) {}

    const char* c_str() const { return bytes.c_str(); }
    bool empty() const { return bytes.empty(); }
    auto operator<=>(const Path&) const = default;
};

// A name appended to a path as it is: a folder's path ends in "/" first.
inline Path operator+(const Path& path, const Path& name)
{
    return Path(path.bytes + name.bytes);
}
inline Path operator+(const Path& path, const char* name)
{
    return Path(path.bytes + name);
}

QString PathToQString(const Path& path);
Path PathFromQString(const QString& path);
Text PathToText(const Path& path);
// The folder of a path, up to and with its last "/"; empty when it has none.
Path DirectoryPart(const Path& path);
// What follows the folder: the file's own name.
Path NamePart(const Path& path);
// The path without the "/" at its end, any number of them; "/" stays.
Path WithoutTrailingSlashes(const Path& path);

} // namespace platform
