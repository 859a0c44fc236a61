// SPDX-License-Identifier: MIT
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The signals the constructor hooks and the destructor hands back to their default action.
constexpr int Watched[] = {SIGTERM, SIGINT, SIGHUP};
// Write end for the handlers, read end for the event loop.
int Pipe[2] = {-1, -1};

extern "C" void OnTerminationSignal(int number) {
    // errno is saved and restored because write may change it while the interrupted code sits
    // between a call and its check of errno.
    const int saved = errno;
    // A signal number fits in one byte, which carries it to ReadPending for TerminationRequested.
    const unsigned char byte = static_cast<unsigned char>(number);
    // Only async-signal-safe work here; a full pipe drops the byte, one is enough.
    [[maybe_unused]] const ssize_t written = ::write(Pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    // Pipe is shared by the whole process, so only the first instance installs handlers; a later
    // one keeps notifier_ null and Installed() false.
    if (Pipe[0] >= 0)
        return; // another instance has them
    // The pair is non-blocking, so the handler's write never blocks on a full buffer and
    // ReadPending's loop ends once the buffer is empty; close-on-exec keeps child processes from
    // inheriting it.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, Pipe) != 0) {
        Pipe[0] = Pipe[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(Pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::ReadPending);
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls that the signal interrupts resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int number : Watched)
        ::sigaction(number, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_)
        return;
    // The default actions are restored before the pipe is closed, so a late signal no longer
    // reaches the handler that writes to it.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int number : Watched)
        ::sigaction(number, &action, nullptr);
    delete notifier_;
    notifier_ = nullptr;
    ::close(Pipe[0]);
    ::close(Pipe[1]);
    Pipe[0] = Pipe[1] = -1;
}

void TerminationSignals::ReadPending() {
    unsigned char bytes[16];
    for (;;) {
        // Reads until nothing is left; signals that arrived together are each emitted once, in the
        // order they came.
        const ssize_t count = ::read(Pipe[0], bytes, sizeof bytes);
        if (count <= 0)
            return;
        for (ssize_t i = 0; i < count; ++i)
            emit TerminationRequested(bytes[i]);
    }
}
