/*
 * Moves a recorded state along its time line and copies the parts meant for the panel into live
 * segments. The two halves meet only in the state: Player rebuilds it from the records, and
 * publish() compares it with the live bytes and stores the differences. Player keeps a reference
 * to the parsed file and an index that only grows until restart(), so the file must outlive it and
 * stay unchanged.
 */
#include "Replay.h"

namespace Replay {

namespace {

bool publishedWhole(Layout::SegmentId id)
{
    switch (id) {
    case Layout::SegmentId::GnssInfo:
    case Layout::SegmentId::StaticDbPara:
    case Layout::SegmentId::AccessoryInfo:
    case Layout::SegmentId::RadioStatus:
    case Layout::SegmentId::MixVariable:
        return true;
    default:
        return false;
    }
}

// Writes recorded[from, to) where it differs from the live bytes, one store per differing stretch.
int publishRange(const QByteArray &recorded, const FieldAccess::SegmentView &live, int from, int to)
{
    if (!live.attached())
        return 0;
    // A range past the end of the shorter buffer is cut, so neither side is accessed beyond its
    // size.
    to = qMin(to, qMin(live.size, recorded.size()));
    int written = 0;
    int pos = from;
    while (pos < to) {
        if (live.base[pos] == static_cast<std::uint8_t>(recorded.at(pos))) {
            ++pos;
            continue;
        }
        // Recorded 1 2 3 4 over live 1 9 9 4 gives one store of two bytes at position 1.
        int end = pos + 1;
        while (end < to && live.base[end] != static_cast<std::uint8_t>(recorded.at(end)))
            ++end;
        FieldAccess::storeBytes(live, pos, recorded.constData() + pos, end - pos);
        written += end - pos;
        pos = end;
    }
    return written;
}

} // namespace

int publish(const Recording::State &recorded, const SimFields::SegmentSet &live)
{
    int written = 0;
    for (const Layout::Segment &s : Layout::SegmentTable) {
        if (publishedWhole(s.id))
            written += publishRange(recorded.at(static_cast<int>(s.id)), live[s.id], 0, s.size);
    }
    const QByteArray &ipc = recorded.at(static_cast<int>(Layout::SegmentId::IpcArea));
    for (const Layout::Field *f : { &Layout::ShutdownFlag1, &Layout::ShutdownFlag2 })
        written += publishRange(ipc, live[f->segment], f->offset, f->offset + f->width);
    return written;
}

// The views borrow the state's buffers, so they hold only while the state lives and is not
// modified.
SimFields::SegmentSet viewsOf(const Recording::State &state)
{
    SimFields::SegmentSet set;
    for (const Layout::Segment &s : Layout::SegmentTable) {
        const QByteArray &bytes = state.at(static_cast<int>(s.id));
        // Read only: the accessors take non-const views, nothing is stored through these.
        set.views[static_cast<int>(s.id)] = FieldAccess::SegmentView {
            reinterpret_cast<std::uint8_t *>(const_cast<char *>(bytes.constData())), qMin(bytes.size(), s.size), s.key };
    }
    return set;
}

Player::Player(const Recording::File &file)
    : m_file(file)
{
    restart();
}

void Player::restart()
{
    m_state = Recording::emptyState();
    m_next = 0;
    advanceTo(0);
}

bool Player::advanceTo(std::uint32_t timeMs)
{
    const QVector<Recording::Record> &records = m_file.records;
    int end = m_next;
    // With full copies at 0 and 2000 ms and changes at 1000 and 3000 ms, advanceTo(3000) from the
    // start applies just the last two records.
    int from = m_next;
    while (end < records.size() && records.at(end).timeMs <= timeMs) {
        // A full copy replaces the whole state: what came before it need not be applied.
        if (records.at(end).full)
            from = end;
        ++end;
    }
    for (int i = from; i < end; ++i)
        Recording::apply(m_file, records.at(i), &m_state);
    m_next = end;
    return end > from;
}

} // namespace Replay
