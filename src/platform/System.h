#pragma once

#include "Text.h"

#include <functional>

namespace platform {

inline constexpr int SW_SHOWNORMAL = 1;

// The folder of the system's own programs, Notepad among them: $WINDIR when
// set and not empty, else "windows" beside the executable. No trailing "/".
// At most size - 1 characters are returned, as a buffer of that size holds.
Text GetWindowsDirectory(std::size_t size);

// Whether a plain file exists at path: folders, and hidden files (their name
// begins with "."), count as missing.
bool FileExists(const Text& path);

// Starts the program that the first blank-delimited word of commandLine
// names, handing everything after that blank over as one argument. A name
// without a folder is looked for, letter case ignored, in the current folder,
// the executable's folder, the Windows folder and then $PATH. The program
// runs on its own; nothing goes through a shell. Returns 32 or more once
// started, a small error code otherwise (2: not found, 5: not startable).
int WinExec(const Text& commandLine, int showCommand);

// Where WinExec would find the program named by a command line's first word;
// empty if nowhere.
Text FindProgram(const Text& name);

// Free memory as a percentage, 0 to 100. Tests may set their own source.
unsigned GetFreeSystemResources(int kind);
void SetFreeResourcesSource(std::function<unsigned()> source);
unsigned FreePercentFromMeminfo(const Text& meminfo);

} // namespace platform
