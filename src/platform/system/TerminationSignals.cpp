#include "TerminationSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

int terminationPipe[2] = {-1, -1};
volatile std::sig_atomic_t terminationSignalled = 0;

// A signal handler may only note the signal and write to a pipe; the event
// loop does the rest. The code it interrupted may be about to read errno.
void OnTerminationSignal(int)
{
    const int interruptedErrno = errno;
    terminationSignalled = 1;
    const char byte = 1;
    // Should the pair be full, a byte that wakes the event loop is waiting.
    [[maybe_unused]] const auto written = ::write(terminationPipe[1], &byte, 1);
    errno = interruptedErrno;
}

} // namespace

void CatchTerminationSignals()
{
    // A standard error closed at logout makes a message written there fail,
    // instead of ending the program before it has saved.
    std::signal(SIGPIPE, SIG_IGN);
    // Non-blocking, so that the handler never waits; close-on-exec, so that
    // no started program holds it.
    if (terminationPipe[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, terminationPipe) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A signal the caller set to ignored stays so: nohup's SIGHUP, a shell's
    // SIGINT for a program it started in the background.
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction inherited = {};
        if (sigaction(signal, nullptr, &inherited) == 0 && !(inherited.sa_flags & SA_SIGINFO) &&
            inherited.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

bool TerminationSignalled()
{
    return terminationSignalled != 0;
}

void WatchTerminationSignals(QObject* context, std::function<void()> signalled)
{
    if (terminationPipe[0] < 0)
        return;
    auto* notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context,
                     [signalled = std::move(signalled)] {
                         char bytes[64];
                         while (::read(terminationPipe[0], bytes, sizeof bytes) > 0) {
                         }
                         signalled();
                     });
}

} // namespace platform
