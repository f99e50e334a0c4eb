/*
 * Opens folders one path component at a time and writes files into them relative to the open
 * descriptor. A Folder comes from openFolder, which walks the path and then judges the folder it
 * reached by owner and mode; the file functions take that Folder and add only a name to it.
 * saveNew builds on createNew and writeAll: the bytes go to a hidden temporary, which gets its
 * final name after they are synced, and removeStaleTemporaries clears temporaries that an ended
 * process left. Failures are reported through a return value and, in most functions, a text in
 * *why.
 */
#include "platform/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>

namespace SafeFile {

namespace {

void say(std::string *why, const std::string &text)
{
    if (why)
        *why = text;
}

// An entry that is already gone counts as removed, so a caller can ask for removal without looking
// first.
bool removeEntry(const Folder &folder, const std::string &name)
{
    // A folder at the name stays (unlinkat answers EISDIR).
    return ::unlinkat(folder.fd(), name.c_str(), 0) == 0 || errno == ENOENT;
}

} // namespace

Folder::~Folder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Folder::Folder(Folder &&other) noexcept
    : m_fd(other.m_fd), m_path(std::move(other.m_path))
{
    // Each descriptor has one owner: with -1 left here, the moved-from object's destructor closes
    // nothing.
    other.m_fd = -1;
}

Folder &Folder::operator=(Folder &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        m_path = std::move(other.m_path);
        other.m_fd = -1;
    }
    return *this;
}

// Without a folder part the bare name is returned, and a slash is added only where none ends the
// path: "/" and "a" give "/a", "/tmp" and "a" give "/tmp/a".
std::string Folder::pathOf(const std::string &name) const
{
    if (m_path.empty() || m_path == ".")
        return name;
    return m_path.back() == '/' ? m_path + name : m_path + '/' + name;
}

namespace {

// The path's components, in order; "" and "." (from "a//b", "./a") name nothing.
std::deque<std::string> componentsOf(const std::string &path)
{
    std::deque<std::string> parts;
    // A path such as "/var//run/" gives "var" and "run". A ".." is kept as a component, so the
    // walk opens it from the folder it has really reached instead of cancelling it in the text.
    for (std::size_t from = 0; from <= path.size();) {
        std::size_t to = path.find('/', from);
        if (to == std::string::npos)
            to = path.size();
        const std::string part = path.substr(from, to - from);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        from = to + 1;
    }
    return parts;
}

// Whether a link in the folder `holder` can only have been made by root or by this process's
// user: nobody else owns the folder or can write it.
bool linksAreTrusted(int holder)
{
    struct stat st {};
    return ::fstat(holder, &st) == 0 && (st.st_uid == 0 || st.st_uid == ::geteuid())
            && !(st.st_mode & (S_IWGRP | S_IWOTH));
}

int openStart(bool absolute)
{
    return ::open(absolute ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Opens the folder at `path` one component at a time, each relative to the one before and never
// through a link, so that nothing planted anywhere along the path can redirect it. A link is
// followed (its target walked the same way) only in a folder where nobody but root or this user
// can have made it, as the system's own /var/run -> /run. With `create` a missing component is
// made, mode 0700. Returns the descriptor, or -1 with *why (and errno).
int walk(const std::string &path, bool create, std::string *why)
{
    // Throughout the loop fd is the one folder held open, walked is the path that led to it, and
    // parts is what is still to be opened. The caller owns the descriptor that is returned.
    std::deque<std::string> parts = componentsOf(path);
    std::string walked = path[0] == '/' ? "/" : "";
    int fd = openStart(path[0] == '/');
    int links = 0;
    // errno is set last because closing the descriptor and building the message may both change
    // it.
    const auto fail = [&](int error, const std::string &text) {
        if (fd >= 0)
            ::close(fd);
        say(why, text);
        errno = error;
        return -1;
    };
    if (fd < 0)
        return fail(errno, "the folder " + path + " cannot be opened: " + std::strerror(errno));
    while (!parts.empty()) {
        const std::string part = parts.front();
        parts.pop_front();
        const std::string here = walked.empty() || walked.back() == '/' ? walked + part : walked + '/' + part;
        int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // EEXIST from mkdirat means another process made the folder in between; opening it again,
        // still without following links, decides whether it can be used.
        if (next < 0 && errno == ENOENT && create && (::mkdirat(fd, part.c_str(), 0700) == 0 || errno == EEXIST))
            next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next >= 0) {
            ::close(fd);
            fd = next;
            walked = here;
            continue;
        }
        // Kept before fstatat overwrites it: if the component turns out not to be a link, this
        // first error is the one to report.
        const int error = errno;
        struct stat st {};
        if (::fstatat(fd, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
            return fail(error, "the folder " + path + " cannot be opened: " + (here == path ? "" : here + ": ")
                                   + std::strerror(error));
        if (!linksAreTrusted(fd)) {
            return fail(ELOOP, "the folder " + path + " is refused: " + here
                                   + " is a symbolic link in a folder other users can write or own");
        }
        // Bounds the walk when links point at each other: the 41st link ends it with ELOOP.
        if (++links > 40)
            return fail(ELOOP, "the folder " + path + " cannot be opened: " + std::strerror(ELOOP));
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlinkat(fd, part.c_str(), &target[0], target.size());
        // readlinkat cuts a long target without an error, so a result that fills the whole buffer
        // may be incomplete and is refused.
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
            return fail(ENOENT, "the folder " + path + " cannot be opened: " + here + " cannot be read");
        target.resize(static_cast<std::size_t>(length));
        // The link's target takes its place: walked from the root when absolute, from the folder
        // holding the link otherwise (messages from here on name the path the link leads to).
        std::deque<std::string> targetParts = componentsOf(target);
        // With "/var/run/corvane" and run linking to "/run", parts holds "corvane" at this point
        // and becomes "run", "corvane", and the walk starts over at "/". After a relative target
        // fd stays on the folder that holds the link.
        parts.insert(parts.begin(), targetParts.begin(), targetParts.end());
        if (target[0] == '/') {
            ::close(fd);
            fd = openStart(true);
            walked = "/";
            if (fd < 0)
                return fail(errno, "the folder " + path + " cannot be opened: " + std::strerror(errno));
        }
    }
    return fd;
}

} // namespace

bool openFolder(const std::string &given, Trust trust, bool create, Folder *out, std::string *why)
{
    *out = Folder();
    // Trailing slashes are dropped for the stored path and the messages, but "/" itself must
    // survive as the root.
    std::string path = given;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty()) {
        say(why, "no folder is named");
        return false;
    }
    const int fd = walk(path, create, why);
    if (fd < 0)
        return false;
    // The checks look at the open descriptor, not the path, so they judge the very folder that
    // files will go into. Under Shared, a root-owned folder of mode 1777 passes because the sticky
    // bit keeps users from removing each other's files, while mode 0777 is refused. Private asks
    // for this user's ownership and no write access for group or others.
    struct stat st {};
    std::string problem;
    if (::fstat(fd, &st) != 0)
        problem = std::strerror(errno);
    else if (trust == Trust::Private && st.st_uid != ::geteuid())
        problem = "it belongs to another user";
    else if (trust == Trust::Private && (st.st_mode & (S_IWGRP | S_IWOTH)))
        problem = "other users can write it";
    else if ((st.st_mode & S_IWOTH) && !(st.st_mode & S_ISVTX))
        problem = "every user can write it and it is not sticky";
    else if (st.st_uid != 0 && st.st_uid != ::geteuid() && !(st.st_mode & S_ISVTX))
        problem = "it belongs to another user";
    if (!problem.empty()) {
        ::close(fd);
        say(why, "the folder " + path + " is refused: " + problem);
        errno = EPERM;
        return false;
    }
    out->m_fd = fd;
    out->m_path = path;
    return true;
}

// Only names the folder; it neither makes nor checks it. A relative XDG_RUNTIME_DIR is ignored.
// "/run/user/1000" gives "/run/user/1000/corvane"; without the variable, user 1000 gets
// "/tmp/corvane-1000" and root "/run/corvane".
std::string privateFolderPath()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        return std::string(runtime) + (runtime[std::strlen(runtime) - 1] == '/' ? "" : "/") + "corvane";
    const uid_t uid = ::geteuid();
    return uid == 0 ? std::string("/run/corvane") : "/tmp/corvane-" + std::to_string(uid);
}

// "a/b.png" gives "a" and "b.png", "/b.png" gives "/" and "b.png", and "b.png" alone gives "." as
// its folder. A path that ends in a slash, "." or ".." names no file: the result is false and both
// outputs stay untouched.
bool splitPath(const std::string &path, std::string *folder, std::string *name)
{
    const std::size_t slash = path.rfind('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (last.empty() || last == "." || last == "..")
        return false;
    *name = last;
    if (slash == std::string::npos)
        *folder = ".";
    else
        *folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    return true;
}

int createNew(const Folder &folder, const std::string &name, int mode, Existing existing, std::string *why)
{
    if (existing == Existing::Remove && !removeEntry(folder, name)) {
        const int error = errno;
        say(why, "cannot remove " + folder.pathOf(name) + ": " + std::strerror(error));
        errno = error;
        return -1;
    }
    // O_EXCL makes the call fail when anything is at the name, a link included, so the descriptor
    // is always that of a file made here. The process's umask still narrows the mode.
    const int fd = ::openat(folder.fd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            static_cast<mode_t>(mode));
    if (fd < 0) {
        const int error = errno;
        say(why, error == EEXIST ? folder.pathOf(name) + " already exists"
                                 : "cannot create " + folder.pathOf(name) + ": " + std::strerror(error));
        // Callers read errno after a failure: saveNew tells a taken name from other errors by it,
        // so it is restored after the message is built.
        errno = error;
    }
    return fd;
}

bool writeAll(int fd, const char *data, std::size_t size, std::string *why)
{
    while (size > 0) {
        // One write may take only part of the data: if 4 of 10 bytes go out, the loop goes on with
        // the other 6. A result of 0 is reported as EIO, since it sets no errno and would
        // otherwise loop forever.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            say(why, std::strerror(error));
            errno = error;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

Saved saveNew(const Folder &folder, const std::string &name, const char *data, std::size_t size, int mode,
              std::string *why)
{
    // "a.png" is written as ".a.png.part" in the same folder, because a rename cannot cross file
    // systems. A temporary already at that name also comes back as NameTaken, so the caller can
    // try another name.
    const std::string temporary = "." + name + ".part";
    const int fd = createNew(folder, temporary, mode, Existing::Refuse, why);
    if (fd < 0)
        return errno == EEXIST ? Saved::NameTaken : Saved::Failed;

    std::string problem;
    if (writeAll(fd, data, size, &problem) && ::fsync(fd) != 0)
        problem = std::strerror(errno);
    // close can report a late write error, so it counts as a failure too, but an earlier problem
    // keeps its message.
    if (::close(fd) != 0 && problem.empty())
        problem = std::strerror(errno);
    if (!problem.empty()) {
        ::unlinkat(folder.fd(), temporary.c_str(), 0);
        say(why, problem);
        return Saved::Failed;
    }

    int published = ::renameat2(folder.fd(), temporary.c_str(), folder.fd(), name.c_str(), RENAME_NOREPLACE);
    if (published != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
        // No RENAME_NOREPLACE on this file system: a hard link never replaces what is at its name.
        published = ::linkat(folder.fd(), temporary.c_str(), folder.fd(), name.c_str(), 0);
        const int error = errno;
        ::unlinkat(folder.fd(), temporary.c_str(), 0);
        // Removing the temporary may change errno, and the check below needs the link's own error
        // to recognise EEXIST.
        errno = error;
    }
    if (published != 0) {
        const int error = errno;
        ::unlinkat(folder.fd(), temporary.c_str(), 0);
        say(why, error == EEXIST ? folder.pathOf(name) + " already exists" : std::strerror(error));
        return error == EEXIST ? Saved::NameTaken : Saved::Failed;
    }
    // The new name is on disk only once the folder is.
    if (::fsync(folder.fd()) != 0 && errno != EINVAL) {
        // The message is built before unlinkat can change errno; the published name is then taken
        // back, as the result is Failed.
        say(why, std::strerror(errno));
        ::unlinkat(folder.fd(), name.c_str(), 0);
        return Saved::Failed;
    }
    return Saved::Yes;
}

int removeStaleTemporaries(const Folder &folder, const std::string &prefix, int olderThanSeconds)
{
    // Opening "." gives the listing its own descriptor and read position; closedir closes that one
    // and leaves the folder's open.
    const int fd = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return 0;
    }
    const std::string start = "." + prefix;
    const std::string end = ".part";
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // The length test comes first: it keeps the suffix position from going below zero and asks
        // for at least one character between prefix and suffix. With "corvane-" the two take 9 and
        // 5 characters, so names under 15 are skipped.
        if (name.size() <= start.size() + end.size() || name.compare(0, start.size(), start) != 0
                || name.compare(name.size() - end.size(), end.size(), end) != 0)
            continue;
        struct stat st {};
        // Only regular files of this user go, and only when older than the limit: with 60, an age
        // of 60 seconds stays and 61 goes. A modification time in the future gives a negative age
        // and stays.
        if (::fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
                || st.st_uid != ::geteuid() || now - st.st_mtime <= olderThanSeconds)
            continue;
        if (::unlinkat(folder.fd(), name.c_str(), 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

} // namespace SafeFile
