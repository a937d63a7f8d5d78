#include "app/CommandLine.h"

#include <QTest>

using Request = CommandLine::Request;
using platform::ShowState;

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("request");
        QTest::addColumn<int>("state");
        const auto row = [](const char* name, const QStringList& arguments, Request request,
                            ShowState state) {
            QTest::newRow(name) << (QStringList{"brontavi"} + arguments) << int(request)
                                << int(state);
        };
        row("none", {}, Request::Run, ShowState::Normal);
        row("minimized", {"--minimized"}, Request::Run, ShowState::Minimized);
        row("maximized", {"--maximized"}, Request::Run, ShowState::Maximized);
        row("the last state counts", {"--maximized", "--minimized"}, Request::Run,
            ShowState::Minimized);
        row("others ignored", {"x", "--minimizedx", "--other=1"}, Request::Run, ShowState::Normal);
        row("state among unknown ones", {"-reverse", "--maximized", "-style", "windows"},
            Request::Run, ShowState::Maximized);
        row("help", {"--help"}, Request::Help, ShowState::Normal);
        row("short help", {"-h"}, Request::Help, ShowState::Normal);
        row("version", {"--version"}, Request::Version, ShowState::Normal);
        row("short version", {"-v"}, Request::Version, ShowState::Normal);
        row("help before version", {"--version", "--help"}, Request::Help, ShowState::Normal);
        row("help among unknown ones", {"--unknown", "--help", "file"}, Request::Help,
            ShowState::Normal);
        // Qt's own options are unknown words, never clusters of short options:
        // "-stylesheet" holds an h and "-visual" a v.
        row("Qt's options", {"-stylesheet", "x.qss", "-visual", "-reverse", "-session", "id"},
            Request::Run, ShowState::Normal);
        row("after --, no option", {"--", "--help", "--maximized"}, Request::Run,
            ShowState::Normal);
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, request);
        QFETCH(int, state);
        const CommandLine commandLine = ParseCommandLine(arguments);
        QCOMPARE(int(commandLine.request), request);
        QCOMPARE(int(commandLine.showState), state);
    }

    void programNameIsNoOption()
    {
        QCOMPARE(int(ParseCommandLine({"--maximized"}).showState), int(ShowState::Normal));
        QCOMPARE(int(ParseCommandLine({"--help"}).request), int(Request::Run));
    }
};

QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
