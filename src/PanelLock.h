#pragma once

// One panel per set of segments. Two panels on the same segments would both feed the watchdog and
// both act on every flag, so a second one refuses to start.
//
// The lock is an exclusive flock() on a file named after the System V IPC namespace the process
// lives in (the namespace the segments are looked up in). A flock belongs to the open file, so it
// dies with the process however it ends (even on SIGKILL) and needs no clean-up; panels in
// different IPC namespaces (the tests, each in a private one, the screenshot command) never meet.

#include <string>

namespace PanelLock {

// The lock file for the calling process's IPC namespace, for example
// "/tmp/corvane-panel-ipc-4026531839.lock".
std::string path();

enum class Result {
    Taken,          // this process holds the lock until it ends
    HeldElsewhere,  // another process holds it: another panel runs on these segments
    Unavailable,    // no lock file could be opened or locked: the panel runs unguarded
};

// Takes the lock (without waiting). *message says what happened when the result is not Taken.
Result acquire(std::string *message);

} // namespace PanelLock
