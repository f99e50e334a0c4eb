#include "PrivateIpcNamespace.h"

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

// The original process: waits for the one inside and ends the way it ended.
[[noreturn]] void followChild(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            ::_exit(125);
    }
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

// The process inside: dies with the original process, and gets a /proc that shows its own
// namespace (so that a pid it learns means the same in /proc/<pid>).
void settleInside(int aliveFd)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The original process may have ended between fork() and prctl(): its end of the pipe is closed.
    pollfd alive = { aliveFd, POLLIN, 0 };
    if (::poll(&alive, 1, 0) > 0)
        ::_exit(125);
    ::close(aliveFd);

    // Mounts made here stay in this mount namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
        ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr);
}

bool split(std::string *why)
{
    int alive[2];
    if (::pipe2(alive, O_CLOEXEC) != 0) {
        if (why)
            *why = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // waitpid() needs SIGCHLD at its default, and buffered output must not be written twice.
    std::signal(SIGCHLD, SIG_DFL);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        if (why)
            *why = std::string("fork into the new PID namespace: ") + std::strerror(errno);
        ::close(alive[0]);
        ::close(alive[1]);
        return false;
    }
    if (child == 0) {
        ::close(alive[1]);
        settleInside(alive[0]);
        return true;
    }
    ::close(alive[0]);
    followChild(child);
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
