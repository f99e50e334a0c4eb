/*
 * Decides from an object's owner, creator and mode bits whether the panel may use it, and parses
 * the setting that names one more accepted user. The text found by settingIn() can go to
 * parseOwner(), the resulting uid into Users, and that into judge(), whose verdict reason() puts
 * into words. Everything works on the arguments alone, with no state kept.
 */
#include "IpcTrust.h"

#include <limits>

namespace IpcTrust {

namespace {

constexpr unsigned Root = 0;
constexpr unsigned OthersWrite = 0002;

bool trustedUser(unsigned uid, const Users &users)
{
    // service counts only while hasService is set, so its default of 0 is never taken for a
    // configured user.
    return uid == Root || uid == users.self || (users.hasService && uid == users.service);
}

std::string trimmed(const std::string &text)
{
    const char *blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool nameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.'
            || c == '-';
}

} // namespace

Verdict judge(const Permissions &permissions, const Users &users)
{
    // The first failing test decides the verdict: a foreign owner with mode 0666 gives
    // ForeignOwner, not OthersMayWrite.
    if (!trustedUser(permissions.owner, users))
        return Verdict::ForeignOwner;
    if (!trustedUser(permissions.creator, users))
        return Verdict::ForeignCreator;
    if (permissions.mode & OthersWrite)
        return Verdict::OthersMayWrite;
    return Verdict::Trusted;
}

const char *reason(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Trusted:        return "";
    case Verdict::ForeignOwner:   return "its owner is not root, the panel's user or the main service's user";
    case Verdict::ForeignCreator: return "its creator is not root, the panel's user or the main service's user";
    case Verdict::OthersMayWrite: return "every user may write it";
    }
    return "";
}

OwnerSetting parseOwner(const std::string &text, unsigned *id, std::string *name)
{
    const std::string value = trimmed(text);
    if (value.empty())
        return OwnerSetting::Unset;
    if (value.find_first_not_of("0123456789") == std::string::npos) {
        // (uid_t)-1 means "no user" to the kernel: never an owner.
        unsigned long long number = 0;
        for (const char c : value) {
            number = number * 10 + static_cast<unsigned>(c - '0');
            // Checking after every digit keeps number small enough that the next multiplication
            // cannot overflow, however long the text. With a 32-bit unsigned, 4294967294 passes
            // and 4294967295 is refused.
            if (number >= std::numeric_limits<unsigned>::max())
                return OwnerSetting::Invalid;
        }
        if (id)
            *id = static_cast<unsigned>(number);
        return OwnerSetting::Id;
    }
    if (value.front() == '-' || value.size() > 64)
        return OwnerSetting::Invalid;
    for (const char c : value) {
        if (!nameCharacter(c))
            return OwnerSetting::Invalid;
    }
    if (name)
        *name = value;
    return OwnerSetting::Name;
}

bool settingIn(const std::string &text, const std::string &variable, std::string *value)
{
    bool found = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = trimmed(text.substr(start, end - start));
        start = end + 1;
        // The longer size makes the index of '=' valid. "NAME=" matches with an empty value; "NAME
        // =1" does not match.
        if (line.size() > variable.size() && line.compare(0, variable.size(), variable) == 0
                && line[variable.size()] == '=') {
            // No break here: a later line overwrites the value of an earlier one.
            found = true;
            if (value)
                *value = line.substr(variable.size() + 1);
        }
    }
    return found;
}

} // namespace IpcTrust
