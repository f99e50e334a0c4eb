#pragma once

// Every file the panel and the simulator create (screenshots, recordings) is made
// here, so that nothing another local user plants in a folder can redirect it: the folder is opened
// once, one component of its path at a time, never through a link another user can have planted,
// and every file is created or opened relative to that descriptor, never through a link and, for a
// new file, never over an existing one. Callers never build a path and open it.

#include <cstddef>
#include <string>

namespace SafeFile {

enum class Trust {
    // A folder of root or this process's effective user, or one with the sticky bit (as /tmp),
    // where nobody can rename or remove another user's files; one that every user can write
    // only with the sticky bit. The owner of any other folder could swap a file in it between
    // its writing and its publishing.
    Shared,
    // Owned by this process's effective user and writable by nobody else.
    Private,
};

// An open folder (a descriptor from openFolder). Closes it when destroyed.
class Folder
{
public:
    Folder() = default;
    ~Folder();
    Folder(Folder &&other) noexcept;
    Folder &operator=(Folder &&other) noexcept;
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    const std::string &path() const { return m_path; }
    // The path of an entry, for messages.
    std::string pathOf(const std::string &name) const;

private:
    friend bool openFolder(const std::string &, Trust, bool, Folder *, std::string *);
    int m_fd = -1;
    std::string m_path;
};

// Opens the folder at `path`, walking it one component at a time (openat with O_NOFOLLOW, each
// relative to the one before). A symbolic link anywhere on the path is followed only where it
// cannot have been planted: in a folder owned by root or this process's effective user and
// writable by nobody else (as /var/run -> /run); anywhere else it is refused (errno ELOOP). With
// `create`, a missing component is made on the way, mode 0700. The folder reached is then checked
// against `trust`. *why says what was wrong when it returns false.
bool openFolder(const std::string &path, Trust trust, bool create, Folder *out, std::string *why);

// The folder private to this process's user for its runtime files (the default
// screenshot folder): "$XDG_RUNTIME_DIR/corvane" where XDG_RUNTIME_DIR is an absolute path,
// otherwise "/run/corvane" for root and "/tmp/corvane-<uid>" for anyone else.
std::string privateFolderPath();

// "dir/name" split into its folder ("." for a bare name, "/" at the root) and its last component.
// Returns false for a path without a usable name ("", "dir/", ".", "..").
bool splitPath(const std::string &path, std::string *folder, std::string *name);

enum class Existing {
    Refuse,     // an entry at the name (file, link, folder, anything) makes the creation fail (EEXIST)
    Remove,     // an entry at the name is removed first (a link itself, never what it points to)
};

// Creates `name` in the folder as a new regular file open for writing (O_CREAT | O_EXCL |
// O_NOFOLLOW), with `mode` (before the umask). Returns the descriptor, or -1 with errno set (EEXIST
// when something is at the name) and *why saying what went wrong.
int createNew(const Folder &folder, const std::string &name, int mode, Existing existing, std::string *why);


// Writes every byte to `fd` (going on after short writes and interruptions). False with *why (and
// errno) on the first failure.
bool writeAll(int fd, const char *data, std::size_t size, std::string *why);

enum class Saved {
    Yes,        // the file holds every byte, on disk
    NameTaken,  // something already is at the name (or at its temporary name); nothing was changed
    Failed,     // nothing of the file is left behind; *why says why
};

// Makes `name` in the folder with exactly `size` bytes, all at once for any reader: they are
// written to a new temporary file "." + name + ".part" beside it, synced to disk, and then the
// temporary file is given the name without replacing anything there (renameat2 RENAME_NOREPLACE,
// or link and unlink where the file system lacks it). On any failure the temporary file is
// removed again.
Saved saveNew(const Folder &folder, const std::string &name, const char *data, std::size_t size, int mode,
              std::string *why);

// Removes the temporary files saveNew leaves behind when the process stops before publishing
// ("." + name + ".part" with a name that starts with `prefix`): regular files of this process's
// effective user that were last written more than `olderThanSeconds` ago (a younger one may be
// another process's at work). Returns how many were removed.
int removeStaleTemporaries(const Folder &folder, const std::string &prefix, int olderThanSeconds);

} // namespace SafeFile
