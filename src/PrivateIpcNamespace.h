#pragma once

// Moves the calling process into a System V IPC namespace of its own, so that the segments it
// creates and attaches are never those of a main service running on the same machine. Used by
// the test programs and the screenshot command, never by the panel itself.
//
// As root, unshare(CLONE_NEWIPC) is all it takes. Otherwise the process first enters a user
// namespace of its own (CLONE_NEWUSER | CLONE_NEWIPC, mapping its own user and group), which needs
// unprivileged user namespaces. Call it before any thread is started.

#include <string>

namespace PrivateIpcNamespace {

// Returns false, with the reasons in *why when given, when no private namespace could be had.
bool enter(std::string *why = nullptr);

} // namespace PrivateIpcNamespace
