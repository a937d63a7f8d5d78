#pragma once

#include <QObject>
#include <functional>

namespace platform {

// Takes the session id that an X session manager restarts the program with
// ("-session ID") off the command line, and keeps Qt from answering the
// session manager itself: Qt would name the program by argv[0] as text, which
// a start from another folder or a folder name that is no UTF-8 breaks. Called
// in main before the application is made.
void TakeSessionArguments(int& argc, char** argv);

// Joins the session of the X session manager that SESSION_MANAGER names, if
// any, for as long as context lives. Its save (a checkpoint, or the one before
// a logout) calls save, and its Die calls die. The manager is told to restart
// the program from the executable's own path, in the file system's bytes,
// with the session id, so that it comes back from any folder.
void JoinSession(QObject* context, std::function<void()> save, std::function<void()> die);

} // namespace platform
