/*
 * Builds recordings in memory: patterned() fills the segments, and fileOf() chains states into one
 * file, storing each after the first as its difference from the one before.
 */
#include "support_recordings.h"

namespace TestRecordings {

Recording::State patterned(int seed)
{
    Recording::State s = Recording::emptyState();
    for (QByteArray &seg : s) {
        // With seed 5, byte 0 is 5, byte 35 is 250 and byte 36 wraps to 6.
        for (int i = 0; i < seg.size(); ++i)
            seg[i] = char((i * 7 + seed) % 251);
    }
    return s;
}

QByteArray fileOf(const QVector<QPair<std::uint32_t, Recording::State>> &states, std::uint32_t endMs)
{
    QByteArray out = Recording::header(500, 1'700'000'000'000);
    out += Recording::fullRecord(states.first().first, states.first().second);
    std::uint32_t records = 1;
    for (int i = 1; i < states.size(); ++i) {
        const QByteArray changes = Recording::changeRecord(states.at(i).first, states.at(i - 1).second, states.at(i).second);
        // An empty change record adds no bytes, so the end record's total leaves it out.
        if (!changes.isEmpty())
            ++records;
        out += changes;
    }
    out += Recording::endRecord(endMs, records);
    return out;
}

} // namespace TestRecordings
