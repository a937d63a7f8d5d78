#pragma once

#include "Text.h"

#include <functional>

namespace platform {

inline constexpr int SW_SHOWNORMAL = 1;

// Notes the signals the caller set to ignored, which every program WinExec
// starts ignores as well. Called first thing in main, before the program
// ignores any for itself; otherwise the first WinExec notes them.
void NoteIgnoredSignals();

// Sets an environment variable for this program alone (how it paints, the
// display server it picks): the programs WinExec starts get the value the
// caller gave, or none.
void SetOwnEnvironmentVariable(const char* name, const char* value);

// The full file name of the running executable and its directory, ending in "/".
Path ExecutablePath();
Path ExecutableDirectory();

// The folder of the system's own programs, Notepad among them: $WINDIR when
// it names an absolute folder, else "windows" beside the executable (a
// relative one would be found from the current folder). No trailing "/".
// The whole folder is returned whatever size the caller's buffer has: a path
// cut short would name another folder.
Path GetWindowsDirectory(std::size_t size);

// Whether a plain file exists at path: folders, and hidden files (their name
// begins with "."), count as missing.
bool FileExists(const Path& path);

// Why this user may not create a file in folder: 0 when it may, else the
// errno of the refusal (ENOTDIR for anything but a folder). Root passes every
// access check, so a folder without any write permission bit counts as closed
// to everyone (EACCES).
int CreateFileRefusal(const Path& folder);
bool MayCreateFileIn(const Path& folder);

// Starts the program that the first blank-delimited word of commandLine
// names, handing everything after that blank over as one argument, however
// long. A name without a folder is looked for, letter case ignored, in the
// Windows folder and then in the absolute folders of $PATH, never in the
// current folder, so that nothing lying in the folder the program was started
// from can run instead. Names are the file system's bytes, never decoded, and
// only the letters A to Z have a case. The program runs on its own, in a
// session of its own, with no descriptor but standard input, output and
// error, with the environment but what this program set for itself
// (SetOwnEnvironmentVariable), and every signal at its default but those its
// caller set to ignored (NoteIgnoredSignals); nothing goes through a shell.
// Returns 32 or more once started, a small error code otherwise (2: not
// found, 5: not startable).
int WinExec(const Path& commandLine, int showCommand);

// Where WinExec would find the program named by a command line's first word;
// empty if nowhere.
Path FindProgram(const Path& name);

// Free memory as a percentage, 0 to 100. Tests may set their own source.
unsigned GetFreeSystemResources(int kind);
void SetFreeResourcesSource(std::function<unsigned()> source);
unsigned FreePercentFromMeminfo(const Text& meminfo);

} // namespace platform
