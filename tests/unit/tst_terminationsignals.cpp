#include "platform/system/TerminationSignals.h"

#include <QFile>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <set>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

std::set<int> OpenDescriptors()
{
    std::set<int> descriptors;
    for (int fd = 0; fd < 1024; ++fd)
        if (::fcntl(fd, F_GETFD) != -1)
            descriptors.insert(fd);
    return descriptors;
}

// How body, run in a child process, ended: its exit code, or the signal that
// ended it as a negative number, or 1000 when it ran longer than 10 seconds.
int EndOfChild(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    int status = 0;
    for (int i = 0; i < 1000 && ::waitpid(child, &status, WNOHANG) == 0; ++i)
        ::usleep(10000);
    if (::waitpid(child, &status, WNOHANG) == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return 1000;
    }
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

} // namespace

class TestTerminationSignals : public QObject {
    Q_OBJECT

private slots:
    // A started program never holds the descriptors the signals are told
    // through, and the handler never waits on them.
    void descriptorsAreCloseOnExecAndNonBlocking()
    {
        const std::set<int> before = OpenDescriptors();
        platform::CatchTerminationSignals();
        int opened = 0;
        for (const int fd : OpenDescriptors()) {
            if (before.contains(fd))
                continue;
            ++opened;
            QVERIFY2(::fcntl(fd, F_GETFD) & FD_CLOEXEC, qPrintable(QString::number(fd)));
            QVERIFY2(::fcntl(fd, F_GETFL) & O_NONBLOCK, qPrintable(QString::number(fd)));
        }
        QCOMPARE(opened, 2);
    }

    // Signals that nobody reads fill the pair: the handler must go on
    // returning, and leave errno as the interrupted code had it.
    void floodOfSignalsKeepsErrno()
    {
        const int end = EndOfChild([] {
            platform::CatchTerminationSignals();
            for (int i = 0; i < 100000; ++i) {
                errno = EDOM;
                std::raise(SIGTERM);
                if (errno != EDOM)
                    return 2;
            }
            return 0;
        });
        QCOMPARE(end, 0);
    }

    // A signal the caller set to ignored (nohup's SIGHUP, a shell's SIGINT for
    // a program in the background) stays ignored; one at its default is caught.
    void ignoredByTheCallerStaysIgnored_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("ignoredByCaller");
        for (const auto& [name, signal] :
             {std::pair{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}}) {
            QTest::addRow("%s ignored", name) << signal << true;
            QTest::addRow("%s at its default", name) << signal << false;
        }
    }

    void ignoredByTheCallerStaysIgnored()
    {
        QFETCH(int, signal);
        QFETCH(bool, ignoredByCaller);
        const int end = EndOfChild([&] {
            std::signal(signal, ignoredByCaller ? SIG_IGN : SIG_DFL);
            platform::CatchTerminationSignals();
            std::raise(signal);
            struct sigaction now = {};
            sigaction(signal, nullptr, &now);
            const bool ignored = now.sa_handler == SIG_IGN;
            return ignored == ignoredByCaller && platform::TerminationSignalled() != ignoredByCaller
                       ? 0
                       : 5;
        });
        QCOMPARE(end, 0);
    }

    // With standard error closed (its terminal gone), a message written there
    // fails; the program goes on.
    void closedStandardErrorDoesNotEndTheProgram()
    {
        const int end = EndOfChild([] {
            platform::CatchTerminationSignals();
            int pipe[2];
            if (::pipe(pipe) != 0 || ::dup2(pipe[1], STDERR_FILENO) < 0)
                return 3;
            ::close(pipe[0]);
            const char message[] = "File access denied.\n";
            return ::write(STDERR_FILENO, message, sizeof message - 1) < 0 && errno == EPIPE ? 0
                                                                                             : 4;
        });
        QCOMPARE(end, 0);
    }
};

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
