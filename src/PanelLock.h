#pragma once

// One panel per set of segments. Two panels on the same segments would both feed the watchdog and
// both act on every flag, so a second one refuses to start.
//
// The lock is an exclusive flock() on a file named after the System V IPC namespace the process
// lives in (the namespace the segments are looked up in), in the folder private to the panel's
// user (SafeFile::privateFolderPath(), made 0700), so that no other user can take, plant or
// redirect it. A flock belongs to the open file, so it dies with the process however it ends (even
// on SIGKILL); the files of namespaces where no panel runs any more are removed by the next panel
// that starts, so they do not pile up. Panels in different IPC namespaces (the tests, each in a
// private one) never meet.

#include <string>

namespace PanelLock {

// The lock file's name in the private folder, for example "panel-ipc-4026531839.lock", and its path.
std::string fileName();
std::string path();

enum class Result {
    Taken,          // this process holds the lock until it ends (or release())
    HeldElsewhere,  // another process holds it: another panel runs on these segments
    Unavailable,    // the lock could not be made or cannot be trusted: the panel runs unguarded
};

// Takes the lock (waiting only out another panel's brief clean-up of an unused lock file).
// *message says what happened when the result is not Taken.
Result acquire(std::string *message);

// Removes this process's lock file and lets go of the lock (a panel that ends normally).
void release();

} // namespace PanelLock
