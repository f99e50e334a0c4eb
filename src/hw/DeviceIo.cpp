/*
 * Holds the process-wide backend pointer that the header's inline calls look up each time, so a
 * replacement takes effect from the next device call, and supplies the default backend, which
 * hands the calls to the operating system.
 */
#include "hw/DeviceIo.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace DeviceIo {

Backend::~Backend() = default;

namespace {

class PosixBackend final : public Backend
{
public:
    // O_CLOEXEC keeps device descriptors from leaking into programs started by exec.
    int open(const char *path, int flags) override { return ::open(path, flags | O_CLOEXEC); }

    int close(int fd) override { return ::close(fd); }

    int ioctl(int fd, unsigned long request, unsigned long argument) override
    {
        return ::ioctl(fd, request, argument);
    }

    ssize_t read(int fd, void *buffer, size_t length) override { return ::read(fd, buffer, length); }

    ssize_t write(int fd, const void *buffer, size_t length) override
    {
        return ::write(fd, buffer, length);
    }

    void sleepMicroseconds(unsigned long microseconds) override
    {
        // Nanoseconds must stay below one second, hence the split: 1500000 becomes 1 s and
        // 500000000 ns.
        timespec left { static_cast<time_t>(microseconds / 1000000),
                        static_cast<long>(microseconds % 1000000) * 1000 };
        // A signal must not cut a settling wait short.
        while (nanosleep(&left, &left) == -1 && errno == EINTR) {
        }
    }
};

PosixBackend l_Posix;
Backend *l_Backend = &l_Posix;

} // namespace

Backend &posix()
{
    return l_Posix;
}

void setBackend(Backend *replacement)
{
    l_Backend = replacement ? replacement : &l_Posix;
}

Backend &backend()
{
    return *l_Backend;
}

} // namespace DeviceIo
