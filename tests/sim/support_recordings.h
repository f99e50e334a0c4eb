#pragma once

// Recordings made in the test: states of the eight segments and whole files built from them.

#include "../../tools/receiver-sim/Recording.h"

#include <QPair>
#include <QVector>

namespace TestRecordings {

// A state with every segment filled with a pattern of `seed`.
Recording::State patterned(int seed);

// A whole file: header, a full copy of the first state, then each later state's changes, and the
// end record at `endMs`.
QByteArray fileOf(const QVector<QPair<std::uint32_t, Recording::State>> &states, std::uint32_t endMs);

inline int index(Layout::SegmentId id) { return static_cast<int>(id); }

} // namespace TestRecordings
