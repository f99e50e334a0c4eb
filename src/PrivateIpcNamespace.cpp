#include "PrivateIpcNamespace.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace PrivateIpcNamespace {

namespace {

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

} // namespace

bool enter(std::string *why)
{
    if (unshare(CLONE_NEWIPC) == 0)
        return true;
    const int rootError = errno;

    const unsigned uid = static_cast<unsigned>(getuid());
    const unsigned gid = static_cast<unsigned>(getgid());
    int userError = 0;
    if (unshare(CLONE_NEWUSER | CLONE_NEWIPC) == 0) {
        if (mapOwnIds(uid, gid))
            return true;
        userError = errno;
    } else {
        userError = errno;
    }
    if (why) {
        *why = std::string("unshare(CLONE_NEWIPC): ") + std::strerror(rootError)
                + "; in a user namespace: " + std::strerror(userError);
    }
    return false;
}

} // namespace PrivateIpcNamespace
