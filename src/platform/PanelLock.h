#pragma once

// One panel per set of segments. Two panels on the same segments would both feed the watchdog and
// both act on every flag, so a second one refuses to start.
//
// The lock follows the segments, not the environment: it is a System V semaphore with a fixed key
// in the IPC namespace the segments are looked up in, so every panel on these segments meets it,
// whatever its user, runtime folder or environment. A panel takes it with an undo on exit
// (SEM_UNDO): the kernel lets go of it when the panel ends, however it ends (even on SIGKILL).
// The semaphore is made readable by every user, so that a panel of any user sees that it is held,
// and writable by its owner and group only; a semaphore at the key that the panel would not trust
// (core/IpcTrust.h: owned or made by another user, or writable by every user) is never obeyed:
// the panel says so and starts unguarded. Panels in different IPC namespaces (the tests, each in a
// private one) never meet.

#include <string>

namespace PanelLock {

// The semaphore's System V key ("Corv").
constexpr int Key = 0x436f7276;

enum class Result {
    Taken,          // this process holds the lock until it ends (or release())
    HeldElsewhere,  // another process holds it: another panel runs on these segments
    Unavailable,    // the lock could not be made, taken or trusted: the panel runs unguarded
};

// Takes the lock, never waiting. *message says what happened when the result is not Taken.
Result acquire(std::string *message);

// Lets go of the lock (a panel that ends normally; the kernel does it for one that does not).
void release();

} // namespace PanelLock
