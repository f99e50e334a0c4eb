#include "PanelLock.h"

#include "SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace PanelLock {

namespace {

// The held lock: the private folder and the locked file, open for the life of the process.
SafeFile::Folder g_folder;
int g_fd = -1;

constexpr char Prefix[] = "panel-ipc-";
constexpr char Suffix[] = ".lock";

// Whether `name` in the folder is still the file open at `fd`: a file removed (or replaced)
// between its open and its lock is no lock at all.
bool stillNamed(const SafeFile::Folder &folder, const std::string &name, int fd)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::fstatat(folder.fd(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool isLockName(const char *name)
{
    const std::size_t length = std::strlen(name);
    const std::size_t fixed = sizeof Prefix - 1 + sizeof Suffix - 1;
    if (length <= fixed || std::strncmp(name, Prefix, sizeof Prefix - 1) != 0
            || std::strcmp(name + length - (sizeof Suffix - 1), Suffix) != 0)
        return false;
    for (std::size_t i = sizeof Prefix - 1; i < length - (sizeof Suffix - 1); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
    }
    return true;
}

// Removes the lock files no panel holds (their namespaces' panels have ended). Each is locked
// while it is removed, so a panel that opens one meanwhile sees the name gone and starts over.
void removeUnused(const SafeFile::Folder &folder, const std::string &own)
{
    DIR *dir = ::fdopendir(::dup(folder.fd()));
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        if (!isLockName(entry->d_name) || own == entry->d_name)
            continue;
        const int fd = SafeFile::openOwnFile(folder, entry->d_name, false, 0600, nullptr);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(folder, entry->d_name, fd))
            ::unlinkat(folder.fd(), entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

std::string fileName()
{
    struct stat ns {};
    const unsigned long long id =
            stat("/proc/self/ns/ipc", &ns) == 0 ? static_cast<unsigned long long>(ns.st_ino) : 0;
    return Prefix + std::to_string(id) + Suffix;
}

std::string path()
{
    return SafeFile::privateFolderPath() + "/" + fileName();
}

Result acquire(std::string *message)
{
    if (g_fd >= 0)
        return Result::Taken;
    const std::string name = fileName();
    const std::string file = path();
    const auto unguarded = [&](const std::string &why) {
        if (message)
            *message = "Cannot use the panel lock " + file + " (" + why + "); starting without it";
        return Result::Unavailable;
    };
    SafeFile::Folder folder;
    std::string why;
    if (!SafeFile::openPrivateFolder(&folder, &why))
        return unguarded(why);

    // Another panel cleaning up holds a file for a moment only; a running panel holds it for good.
    constexpr int Attempts = 20;
    constexpr useconds_t Pause = 10000;
    bool held = false;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const int fd = SafeFile::openOwnFile(folder, name, true, 0600, &why);
        if (fd < 0)
            return unguarded(why);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error != EWOULDBLOCK)
                return unguarded(std::strerror(error));
            held = true;
            ::usleep(Pause);
            continue;
        }
        held = false;
        if (!stillNamed(folder, name, fd)) {
            ::close(fd);        // removed as unused between the open and the lock: make it anew
            continue;
        }
        g_fd = fd;
        removeUnused(folder, name);
        g_folder = std::move(folder);
        return Result::Taken;
    }
    if (!held)
        return unguarded("its file keeps being removed");
    if (message)
        *message = "Another panel already runs on these segments (it holds " + file + "); this one does not start";
    return Result::HeldElsewhere;
}

void release()
{
    if (g_fd < 0)
        return;
    ::unlinkat(g_folder.fd(), fileName().c_str(), 0);
    ::close(g_fd);
    g_fd = -1;
    g_folder = SafeFile::Folder();
}

} // namespace PanelLock
