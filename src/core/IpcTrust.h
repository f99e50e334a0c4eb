#pragma once

// Whose System V objects (the shared segments, the panel lock) the panel obeys. Any local user may
// create an object at a key before the main service starts; the panel and the simulator use one
// only when both its owner and its creator are root, the panel's own user or the main service's
// user, and nobody outside its owner and group may write it. The creator counts as well as the
// owner because the owner of an object may hand it to any user (IPC_SET), but its creator stays.

#include <string>

namespace IpcTrust {

// The users the panel trusts besides root: its own (effective) user and, when the setting names
// one, the main service's.
struct Users
{
    unsigned self = 0;
    bool hasService = false;
    unsigned service = 0;
};

// What IPC_STAT says of an object: shm_perm.uid, shm_perm.cuid and the access bits of shm_perm.mode.
struct Permissions
{
    unsigned owner = 0;
    unsigned creator = 0;
    unsigned mode = 0;
};

enum class Verdict {
    Trusted,
    ForeignOwner,       // owned by a user outside root, the panel's and the main service's
    ForeignCreator,     // made by such a user (and perhaps given to a trusted one since)
    OthersMayWrite,     // the others' write bit: any local user may change it
};

Verdict judge(const Permissions &permissions, const Users &users);

// Why an object is not trusted, as a clause: "its owner is not root, the panel's user or the main
// service's user". Empty for Trusted.
const char *reason(Verdict verdict);

// The setting CORVANE_SEGMENT_OWNER: a user id (decimal digits only) or a user name (letters,
// digits, '_', '.', '-', not starting with '-'), nothing else; blanks around it are ignored.
enum class OwnerSetting {
    Unset,      // empty or blanks only
    Id,         // *id holds it
    Name,       // *name holds it; the caller looks it up
    Invalid,
};
OwnerSetting parseOwner(const std::string &text, unsigned *id, std::string *name);

// The value of `variable` in the text of a settings file of VARIABLE=value lines (the last line
// that sets it; '#' lines are comments), and whether any line sets it.
bool settingIn(const std::string &text, const std::string &variable, std::string *value);

} // namespace IpcTrust
