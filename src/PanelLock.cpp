#include "PanelLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace PanelLock {

std::string path()
{
    struct stat ns {};
    const unsigned long long id =
            stat("/proc/self/ns/ipc", &ns) == 0 ? static_cast<unsigned long long>(ns.st_ino) : 0;
    return "/tmp/corvane-panel-ipc-" + std::to_string(id) + ".lock";
}

Result acquire(std::string *message)
{
    const std::string file = path();
    // The descriptor stays open for the life of the process: closing it would release the lock.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (message)
            *message = "Cannot open the panel lock " + file + " (" + std::strerror(errno)
                    + "); starting without it";
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return Result::Taken;
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
        if (message)
            *message = "Another panel already runs on these segments (it holds " + file
                    + "); this one does not start";
        return Result::HeldElsewhere;
    }
    if (message)
        *message = "Cannot lock " + file + " (" + std::strerror(error) + "); starting without it";
    return Result::Unavailable;
}

} // namespace PanelLock
