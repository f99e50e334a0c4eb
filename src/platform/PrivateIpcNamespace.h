#pragma once

// Moves the calling process into private System V IPC, PID and mount namespaces, so that the
// segments it creates and attaches are never those of a main service running on the same machine,
// and so that no signal it sends can reach a process outside (a kill(-1, ...) reaches only the
// processes it started itself). Used by the test programs and the screenshot command, never by the
// panel itself.
//
// As root, unshare(CLONE_NEWIPC | CLONE_NEWPID | CLONE_NEWNS) is all it takes. Otherwise (or when
// root may not do that, as in some containers) the process first enters a user namespace of its
// own as well, mapping its own user and group, which needs unprivileged user namespaces.
//
// A new PID namespace takes in only the children of the process that made it, so enter() forks:
// the first process of the new namespace (PID 1, with a /proc of its own mounted where the kernel
// allows it) adopts and reaps the namespace's orphans, and the process that goes on is its child,
// an ordinary process; the original process stays outside, waits, and exits with the
// exit status of the one that goes on (or dies of the same signal). When that one ends, or when
// the original process dies, the kernel ends every process left in the namespace.
//
// Call it first thing in main, before any thread is started.

#include <string>

namespace PrivateIpcNamespace {

// Returns true in the process that goes on inside the namespaces. Returns false, with the reasons
// in *why when given, when no private namespaces could be had; the process is then still the
// original one, outside.
bool enter(std::string *why = nullptr);

} // namespace PrivateIpcNamespace
