#pragma once

// Playing a recording back into live segments: the recorded timeline, and what of a recorded state
// is written into the segments the panel reads.
//
// The five state segments (GNSS information, static parameters, accessory, radio status, mixed
// variables) are published whole, and of the IPC segment the two bytes the main service writes for
// the panel (ShutdownFlag1, ShutdownFlag2). The rest of the IPC segment and the change- and
// action-flag segments carry the requests between a panel and its main service: during a replay
// they belong to the desktop panel and the simulator answering it, so they are never overwritten.

#include "Recording.h"
#include "SimFields.h"

namespace Replay {

// Writes into `live` every byte of the published parts of `recorded` that differs from what the
// segments hold now, as fenced, observed stores; returns the number of bytes written. A byte the
// panel or the flag answers changed since the last publication thus goes back to the recorded value.
int publish(const Recording::State &recorded, const SimFields::SegmentSet &live);

// Views over a state's buffers, for reading it with the field accessors.
SimFields::SegmentSet viewsOf(const Recording::State &state);

// The recorded state moving along the recording's timeline.
class Player
{
public:
    explicit Player(const Recording::File &file);

    // Back to the first record (the state at time 0).
    void restart();
    // Applies every record up to and including `timeMs`; true when any was applied.
    bool advanceTo(std::uint32_t timeMs);
    // True once the last record has been applied.
    bool atEnd() const { return m_next >= m_file.records.size(); }

    const Recording::State &state() const { return m_state; }

private:
    const Recording::File &m_file;
    Recording::State m_state;
    int m_next = 0;
};

} // namespace Replay
