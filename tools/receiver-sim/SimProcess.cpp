/*
 * Gives the commands their common frame: messages tied to exit statuses, a monotonic clock, a stop
 * flag set by signals, and the attached segments wrapped as a SegmentSet. usage() and fail()
 * return the status they stand for, so a command can end with a single return. attach() has to
 * succeed before currentSegments() gives views to work on, and attachStillReceiver() keeps that
 * order.
 */
#include "SimProcess.h"

#include "device/AttachedSegments.h"

#include <sys/ipc.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace SimProcess {

namespace {

// A type a signal handler may write; volatile makes loops read it afresh. Nothing here sets it
// back to 0.
volatile std::sig_atomic_t g_stop = 0;

void onSignal(int)
{
    g_stop = 1;
}

} // namespace

int usage(const QString &message)
{
    std::fprintf(stderr, "receiver-sim: %s\n(receiver-sim --help explains the commands)\n",
                 message.toLocal8Bit().constData());
    return 2;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "receiver-sim: %s\n", message.toLocal8Bit().constData());
    return 1;
}

int loadRecording(const QString &path, Recording::File *file, const QString &refused)
{
    QString error;
    switch (Recording::load(path, file, &error)) {
    case Recording::ReadResult::Read:
        break;
    case Recording::ReadResult::CannotRead:
        return fail(error);
    case Recording::ReadResult::Refused:
        return fail(QStringLiteral("%1: %2").arg(refused, error));
    }
    return 0;
}

double monotonicSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

bool installStopSignals()
{
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    // Ends with the process that started it (a test program that crashes, a shell that closes),
    // so that nothing is left behind polling in a namespace nobody uses any more.
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The death signal covers only a parent that ends after prctl(). If it ended before, the
    // parent id has changed, and the caller learns it here.
    return getppid() == parent;
}

bool stopRequested()
{
    return g_stop != 0;
}

void pause(double seconds)
{
    if (seconds <= 0 || g_stop)
        return;
    double whole = 0;
    // tv_nsec must stay below one second, so 1.25 is split into 1 s and 250000000 ns.
    const double fraction = std::modf(seconds, &whole);
    const timespec ts { static_cast<time_t>(whole), static_cast<long>(fraction * 1e9) };
    // A handled signal ends the sleep early, and the remainder is not slept.
    nanosleep(&ts, nullptr);
}

SimFields::SegmentSet currentSegments()
{
    SimFields::SegmentSet set;
    for (const Layout::Segment &s : Layout::SegmentTable)
        set.views[static_cast<int>(s.id)] = AttachedSegments::view(s.id);
    return set;
}

bool attach(bool create)
{
    if (!create) {
        for (const Layout::Segment &s : Layout::SegmentTable) {
            // Size 0 without IPC_CREAT only looks the key up. This has to come before attachAll(),
            // which creates segments.
            if (shmget(s.key, 0, 0) < 0) {
                fail(QStringLiteral("segment %1 (key %2) does not exist: start `receiver-sim run` first")
                         .arg(QLatin1String(s.name)).arg(s.key));
                return false;
            }
        }
    }
    AttachedSegments::attachAll();
    for (const Layout::Segment &s : Layout::SegmentTable) {
        if (!AttachedSegments::isAttached(s.id)) {
            fail(QStringLiteral("segment %1 (key %2, %3 bytes) could not be attached")
                     .arg(QLatin1String(s.name)).arg(s.key).arg(s.size));
            return false;
        }
    }
    return true;
}

std::unique_ptr<SimRules::Receiver> attachStillReceiver(SimFields::SegmentSet *live)
{
    if (!attach(true))
        return nullptr;
    *live = currentSegments();
    SimRules::Config config;
    config.still = true;
    return std::make_unique<SimRules::Receiver>(*live, config);
}

} // namespace SimProcess
