/*
 * Turns the program's arguments into a start-up request and prints the help or version text when
 * that is what was asked for. main passes argv through ArgumentList to ParseCommandLine, and calls
 * PrintRequested unless the request is Run. All of it works on plain strings, so no QApplication
 * has to exist yet.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <cstdio>

CommandLine ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // A single dash starts a word, never a cluster of letters: "-stylesheet"
    // is an unknown option, not "-h" among others.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption minimized(QStringLiteral("minimized"));
    const QCommandLineOption maximized(QStringLiteral("maximized"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({minimized, maximized, help, version});
    // Unknown arguments are errors to the parser, and ignored here.
    parser.parse(arguments);

    CommandLine commandLine;
    if (parser.isSet(help))
        commandLine.request = CommandLine::Request::Help;
    else if (parser.isSet(version))
        commandLine.request = CommandLine::Request::Version;
    // optionNames() keeps the order of the command line, which isSet() cannot tell, so the last
    // match wins: "--minimized --maximized" ends as Maximized, the reverse as Minimized.
    for (const QString& name : parser.optionNames()) {
        if (minimized.names().contains(name))
            commandLine.showState = platform::ShowState::Minimized;
        else if (maximized.names().contains(name))
            commandLine.showState = platform::ShowState::Maximized;
    }
    return commandLine;
}

QStringList ArgumentList(int argc, char* argv[])
{
    QStringList arguments;
    // argv[0] is taken too, because the parser skips the first element as the program's name.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

int PrintRequested(CommandLine::Request request)
{
    const char* const help =
        "Usage: brontavi [--minimized | --maximized]\n"
        "Times the gap between lightning and thunder and tells how far away the storm is.\n"
        "\n"
        "  --minimized    start as an icon\n"
        "  --maximized    start filling the screen\n"
        "  -h, --help     show this help and end\n"
        "  -v, --version  show the version and end\n"
        "\n"
        "Every other argument is ignored, Qt's own options too.\n";
    const char* const version = "Brontavi " BRONTAVI_VERSION "\n";
    const char* const text = request == CommandLine::Request::Help ? help : version;
    // fputs may only fill the buffer, so an error such as a full disk can first appear in fflush;
    // the status is 0 only when both succeed.
    return std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}
