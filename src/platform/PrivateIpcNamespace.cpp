#include "platform/PrivateIpcNamespace.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace PrivateIpcNamespace {

namespace {

constexpr int Namespaces = CLONE_NEWIPC | CLONE_NEWPID | CLONE_NEWNS;

bool writeProcFile(const char *path, const char *text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const ssize_t n = ::write(fd, text, std::strlen(text));
    ::close(fd);
    return n == static_cast<ssize_t>(std::strlen(text));
}

bool mapOwnIds(unsigned uid, unsigned gid)
{
    char map[64];
    std::snprintf(map, sizeof map, "%u %u 1\n", uid, uid);
    // Without this an unprivileged process may not write its gid_map.
    writeProcFile("/proc/self/setgroups", "deny\n");
    bool ok = writeProcFile("/proc/self/uid_map", map);
    std::snprintf(map, sizeof map, "%u %u 1\n", gid, gid);
    ok = writeProcFile("/proc/self/gid_map", map) && ok;
    return ok;
}

// Ends this process the way a child with the given wait status ended.
[[noreturn]] void endLike(int status)
{
    if (WIFEXITED(status))
        ::_exit(WEXITSTATUS(status));
    const int sig = WIFSIGNALED(status) ? WTERMSIG(status) : SIGKILL;
    std::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

// The original process, outside: waits for the namespace's first process, which reports the
// program's wait status through the pipe before it ends.
[[noreturn]] void followNamespace(pid_t init, int statusFd)
{
    int status = 0;
    while (::waitpid(init, &status, 0) < 0) {
        if (errno != EINTR)
            ::_exit(125);
    }
    int programStatus = 0;
    if (::read(statusFd, &programStatus, sizeof programStatus) == sizeof programStatus)
        endLike(programStatus);
    endLike(status);
}

// The namespace's first process: adopts and reaps every orphan of the namespace until the
// program ends, then reports how it ended and ends too, which ends every process left inside.
// The program itself stays an ordinary process (not PID 1): signals it sends itself act as usual,
// which they would not for the first process of a namespace.
[[noreturn]] void reapUntilProgramEnds(pid_t program, int statusFd)
{
    for (;;) {
        int status = 0;
        const pid_t pid = ::wait(&status);
        if (pid == program) {
            const ssize_t n = ::write(statusFd, &status, sizeof status);
            (void)n;
            ::_exit(0);
        }
        if (pid < 0 && errno != EINTR)
            ::_exit(125);
    }
}

bool split(std::string *why)
{
    int alive[2];
    int report[2];
    if (::pipe2(alive, O_CLOEXEC) != 0 || ::pipe2(report, O_CLOEXEC) != 0) {
        if (why)
            *why = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // wait() needs SIGCHLD at its default, and buffered output must not be written twice.
    std::signal(SIGCHLD, SIG_DFL);
    std::fflush(nullptr);
    const pid_t init = ::fork();
    if (init < 0) {
        if (why)
            *why = std::string("fork into the new PID namespace: ") + std::strerror(errno);
        return false;
    }
    if (init > 0) {
        ::close(alive[0]);
        ::close(report[1]);
        followNamespace(init, report[0]);
    }

    // The first process of the namespace: dies with the original process (and takes the whole
    // namespace with it). The original process may have ended between fork() and prctl(): then
    // its end of the pipe is closed.
    ::close(alive[1]);
    ::close(report[0]);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    pollfd outside = { alive[0], POLLIN, 0 };
    if (::poll(&outside, 1, 0) > 0)
        ::_exit(125);
    ::close(alive[0]);

    // A /proc that shows this namespace, so that a pid a test learns means the same in
    // /proc/<pid>; the mount stays in this mount namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
        ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr);

    const pid_t program = ::fork();
    if (program < 0)
        ::_exit(125);
    if (program > 0)
        reapUntilProgramEnds(program, report[1]);
    ::close(report[1]);
    return true;
}

} // namespace

bool enter(std::string *why)
{
    if (::unshare(Namespaces) == 0)
        return split(why);
    const int rootError = errno;

    const unsigned uid = static_cast<unsigned>(::getuid());
    const unsigned gid = static_cast<unsigned>(::getgid());
    int userError = 0;
    if (::unshare(CLONE_NEWUSER | Namespaces) == 0) {
        if (mapOwnIds(uid, gid))
            return split(why);
        userError = errno;
    } else {
        userError = errno;
    }
    if (why) {
        *why = std::string("unshare(CLONE_NEWIPC | CLONE_NEWPID | CLONE_NEWNS): ") + std::strerror(rootError)
                + "; in a user namespace: " + std::strerror(userError);
    }
    return false;
}

} // namespace PrivateIpcNamespace
