#pragma once

// The groups of the change-flag segment: each settings command announces its stored values by
// raising its group's flag and then the summary flag (offset 0), which carries the group's
// summary character. The panel's commands (WritePlan::change) and the receiver simulator's
// change-flag handling both name the groups through this table.

#include "core/SegmentLayout.h"

namespace ChangeGroups {

enum class Group : int {
    WorkMode,   // work mode, data link, base station format or stop
    Ethernet,
    SimCard,
    Wifi,
    Radio,
    Language,
};

struct Row
{
    Group group;
    const Layout::Field *flag;
    char summary;               // the character ChangeSummary gets after the group's flag
};

inline constexpr const Layout::Field &Summary = Layout::ChangeSummary;

inline constexpr Row Table[] = {
    { Group::WorkMode, &Layout::ChangeWorkMode, '1' },
    { Group::Ethernet, &Layout::ChangeEthernet, '2' },
    { Group::SimCard,  &Layout::ChangeSimCard,  '1' },
    { Group::Wifi,     &Layout::ChangeWifi,     '1' },
    { Group::Radio,    &Layout::ChangeRadio,    '1' },
    { Group::Language, &Layout::ChangeLanguage, '1' },
};

constexpr bool tableInGroupOrder()
{
    int i = 0;
    for (const Row &r : Table) {
        if (static_cast<int>(r.group) != i++)
            return false;
    }
    return true;
}
static_assert(tableInGroupOrder(), "one row per group, in the order of Group");

constexpr const Row &row(Group group)
{
    return Table[static_cast<int>(group)];
}

constexpr const Layout::Field &flag(Group group)
{
    return *row(group).flag;
}

} // namespace ChangeGroups
