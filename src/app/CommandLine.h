#pragma once

#include "platform/vcl/Application.h"

#include <QStringList>

// What the command line asks for: the window in a start-up state, or the help
// or the version printed instead. It is read before Qt starts, and Qt is given
// none of it, so that Qt's own options ("-reverse", "-style") are ignored like
// every other argument the program does not know.
struct CommandLine {
    enum class Request { Run, Help, Version };
    Request request = Request::Run;
    platform::ShowState showState = platform::ShowState::Normal;
};

// The program's name, then its arguments: the last of "--minimized" and
// "--maximized" sets the show state; "-h"/"--help" and "-v"/"--version" ask
// for the help or the version (the help, when both are given).
CommandLine ParseCommandLine(const QStringList& arguments);
QStringList ArgumentList(int argc, char* argv[]);

// Prints the help or the version on standard output; the exit status, 1 when
// it could not be written.
int PrintRequested(CommandLine::Request request);
