#pragma once

// The one way the program reaches the board's character devices (the LCD panel control, the key
// device, the accelerometer presence device and the I2C bus): every open, close, ioctl, read,
// write and device wait goes through the functions below.
//
// The program runs on the POSIX calls. A test installs its own Backend to record every request
// and to answer or fail it as the test needs, and to count waits instead of sleeping.

#include <cstddef>
#include <sys/types.h>

namespace DeviceIo {

class Backend
{
public:
    virtual ~Backend();

    // Same contracts as the POSIX calls: a negative result is a failure (errno says why).
    virtual int open(const char *path, int flags) = 0;
    virtual int close(int fd) = 0;
    // The argument is passed by value, as the panel's drivers and the I2C bus take it.
    virtual int ioctl(int fd, unsigned long request, unsigned long argument) = 0;
    virtual ssize_t read(int fd, void *buffer, size_t length) = 0;
    virtual ssize_t write(int fd, const void *buffer, size_t length) = 0;
    // Blocks the calling thread for the given time (device settling waits).
    virtual void sleepMicroseconds(unsigned long microseconds) = 0;
};

// The POSIX calls.
Backend &posix();

// Installs a backend for every later call; nullptr goes back to the POSIX calls. The caller keeps
// ownership. Not thread-safe: install before the device controller is constructed.
void setBackend(Backend *backend);
Backend &backend();

inline int open(const char *path, int flags) { return backend().open(path, flags); }
inline int close(int fd) { return backend().close(fd); }
inline int ioctl(int fd, unsigned long request, unsigned long argument)
{
    return backend().ioctl(fd, request, argument);
}
inline ssize_t read(int fd, void *buffer, size_t length) { return backend().read(fd, buffer, length); }
inline ssize_t write(int fd, const void *buffer, size_t length)
{
    return backend().write(fd, buffer, length);
}
inline void sleepMicroseconds(unsigned long microseconds) { backend().sleepMicroseconds(microseconds); }

} // namespace DeviceIo
