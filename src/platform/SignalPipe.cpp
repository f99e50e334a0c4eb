#include "platform/SignalPipe.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// One more than the write end of the pipe of each signal's listener, 0 (as every entry starts)
// while nobody listens. Read by the handler: a lock-free atomic is safe to read there.
std::atomic<int> g_writeEndPlusOne[NSIG];

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free atomic");

sigset_t setOf(std::initializer_list<int> signalNumbers)
{
    sigset_t set;
    sigemptyset(&set);
    for (int s : signalNumbers)
        sigaddset(&set, s);
    return set;
}

bool valid(int signalNumber)
{
    return signalNumber > 0 && signalNumber < NSIG;
}

} // namespace

SignalPipe::SignalPipe(std::initializer_list<int> signalNumbers, QObject *parent)
    : QObject(parent)
{
    for (int s : signalNumbers) {
        if (!valid(s)) {
            m_whyNot = QStringLiteral("signal %1 does not exist").arg(s);
            return;
        }
        if (g_writeEndPlusOne[s].load() != 0) {
            m_whyNot = QStringLiteral("already taken care of");
            return;
        }
    }
    if (pipe2(m_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        m_whyNot = QString::fromLocal8Bit(std::strerror(errno));
        m_pipe[0] = m_pipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalPipe::drain);

    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = &SignalPipe::onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : signalNumbers) {
        // The pipe is there before the handler that writes into it.
        g_writeEndPlusOne[s].store(m_pipe[1] + 1);
        Taken taken;
        taken.signalNumber = s;
        sigaction(s, &sa, &taken.previous);
        m_taken.append(taken);
    }
    // A signal held back since the start of main is delivered here, into the pipe.
    const sigset_t set = setOf(signalNumbers);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

SignalPipe::~SignalPipe()
{
    if (!m_notifier)
        return;
    // Held first: a signal from now on waits instead of meeting the previous action (the default
    // one ends the process).
    sigset_t set;
    sigemptyset(&set);
    for (const Taken &t : qAsConst(m_taken))
        sigaddset(&set, t.signalNumber);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    for (const Taken &t : qAsConst(m_taken)) {
        sigaction(t.signalNumber, &t.previous, nullptr);
        g_writeEndPlusOne[t.signalNumber].store(0);
    }
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void SignalPipe::hold(std::initializer_list<int> signalNumbers)
{
    const sigset_t set = setOf(signalNumbers);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void SignalPipe::onSignal(int signalNumber)
{
    // Only async-signal-safe calls here: one byte, the signal's number, into the pipe (a byte lost
    // to a full pipe loses nothing that the thousands of signals waiting in it do not say).
    const int saved = errno;
    const int fd = valid(signalNumber) ? g_writeEndPlusOne[signalNumber].load() - 1 : -1;
    if (fd >= 0) {
        const char byte = static_cast<char>(signalNumber);
        const ssize_t ignored = ::write(fd, &byte, 1);
        (void)ignored;
    }
    errno = saved;
}

void SignalPipe::drain()
{
    if (!m_notifier)
        return;
    bool came[NSIG] = {};
    char buffer[64];
    ssize_t n;
    while ((n = ::read(m_pipe[0], buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            const int s = static_cast<unsigned char>(buffer[i]);
            if (valid(s))
                came[s] = true;
        }
    }
    for (const Taken &t : qAsConst(m_taken)) {
        if (came[t.signalNumber])
            emit received(t.signalNumber);
    }
}
