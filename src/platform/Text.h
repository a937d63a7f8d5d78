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
// that any name works, and never cut. It becomes a Text only where it is shown.
using Path = std::string;

QString PathToQString(const Path& path);
Path PathFromQString(const QString& path);
Text PathToText(const Path& path);
// The folder of a path, up to and with its last "/"; empty when it has none.
Path DirectoryPart(const Path& path);
// What follows the folder: the file's own name.
Path NamePart(const Path& path);

} // namespace platform
