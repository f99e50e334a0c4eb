#include "TestSupport.h"

#include "platform/PrivateIpcNamespace.h"

#include <QDir>
#include <QFileInfo>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

// The namespaces every test program runs in. Each case forks a process that enters a further set
// of private namespaces the same way, so that "outside" is this test program's own namespace and
// a fault here can never reach the machine.
class tst_PrivateNamespace : public QObject
{
    Q_OBJECT

private slots:
    void runsInItsOwnPidNamespaceWithItsOwnProc();
    void killAllReachesOnlyTheNamespace();
    void leftoverProcessesEndWithTheProgram();
};

namespace {

// A forked copy of a test program carries QtTest's crash handlers (which report a failure and
// start a debugger); the processes forked here die of their signals the plain way instead.
void defaultSignals()
{
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sig != SIGKILL && sig != SIGSTOP)
            std::signal(sig, SIG_DFL);
    }
}

QString pidNamespace()
{
    return QFileInfo(QStringLiteral("/proc/self/ns/pid")).symLinkTarget();
}

// Forks a process that enters private namespaces and runs body() there; body's result becomes its
// exit code. Returns the original child's wait status.
template<typename Body>
int inNewNamespaces(Body body)
{
    const QString outside = pidNamespace();
    const pid_t child = fork();
    if (child == 0) {
        defaultSignals();
        if (!PrivateIpcNamespace::enter())
            _exit(90);
        // Never send anything to "every process" unless inside a PID namespace of its own.
        if (pidNamespace() == outside || getppid() != 1)
            _exit(91);
        _exit(body());
    }
    int status = -1;
    waitpid(child, &status, 0);
    return status;
}

pid_t startSleeper()
{
    const pid_t pid = fork();
    if (pid == 0) {
        defaultSignals();
        for (;;)
            pause();
    }
    return pid;
}

bool stillRunning(pid_t pid)
{
    return waitpid(pid, nullptr, WNOHANG) == 0;
}

} // namespace

void tst_PrivateNamespace::runsInItsOwnPidNamespaceWithItsOwnProc()
{
    // The namespace's first process is this program's parent, and the program an ordinary child
    // (not pid 1; its number depends on the threads the first process has, qemu-user's for one).
    QCOMPARE(getppid(), 1);
    QVERIFY(getpid() > 1);
    // /proc belongs to this namespace: it knows this process by its number here and lists only
    // the processes of this namespace.
    const QString self = QString::number(getpid());
    QCOMPARE(QFileInfo(QStringLiteral("/proc/self")).symLinkTarget(), QStringLiteral("/proc/") + self);
    const pid_t child = startSleeper();
    QStringList pids = QDir(QStringLiteral("/proc")).entryList({ QStringLiteral("[0-9]*") }, QDir::Dirs);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    QStringList expected { QStringLiteral("1"), self, QString::number(child) };
    pids.sort();
    expected.sort();
    QCOMPARE(pids, expected);
}

void tst_PrivateNamespace::killAllReachesOnlyTheNamespace()
{
    // A neighbour outside the inner namespace, with SIGTERM at its default: kill(-1, SIGTERM) from
    // this test's own level would end it.
    const pid_t neighbour = startSleeper();
    QVERIFY(neighbour > 0);

    const int status = inNewNamespaces([] {
        const pid_t inner = startSleeper();
        if (kill(-1, SIGTERM) != 0)
            return 2;
        int innerStatus = 0;
        waitpid(inner, &innerStatus, 0);
        // The signal did reach the process inside.
        return WIFSIGNALED(innerStatus) && WTERMSIG(innerStatus) == SIGTERM ? 0 : 3;
    });
    QVERIFY2(WIFEXITED(status), "the inner namespace did not end normally");
    QCOMPARE(WEXITSTATUS(status), 0);

    QTest::qWait(100);
    QVERIFY2(stillRunning(neighbour), "kill(-1) from inside the namespace reached a process outside it");
    kill(neighbour, SIGKILL);
    waitpid(neighbour, nullptr, 0);
}

void tst_PrivateNamespace::leftoverProcessesEndWithTheProgram()
{
    // A process that ignores SIGTERM and is never stopped (a simulator left running) holds the
    // write end of a pipe; the pipe reads end-of-file once every holder is gone.
    int pipeFds[2];
    QCOMPARE(pipe(pipeFds), 0);
    const int writeFd = pipeFds[1];
    const int status = inNewNamespaces([writeFd] {
        const pid_t leftover = fork();
        if (leftover == 0) {
            defaultSignals();
            std::signal(SIGTERM, SIG_IGN);
            for (;;)
                pause();
        }
        close(writeFd);
        return leftover > 0 ? 0 : 2;
    });
    close(pipeFds[1]);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);

    pollfd fd = { pipeFds[0], POLLIN, 0 };
    const int ready = poll(&fd, 1, 5000);
    char byte;
    const bool ended = ready == 1 && read(pipeFds[0], &byte, 1) == 0;
    close(pipeFds[0]);
    QVERIFY2(ended, "a process of the namespace outlived the program that made it");
}

CORVANE_TEST_MAIN_APPLESS(tst_PrivateNamespace)
#include "tst_privatenamespace.moc"
