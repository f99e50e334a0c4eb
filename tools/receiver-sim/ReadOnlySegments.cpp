/*
 * Keeps one read-only shared memory mapping and one segment id per layout slot. Attaching looks up
 * the key, checks owner, mode and size, and only then maps; detachRemoved() later frees a slot for
 * a successor. snapshot() copies whatever is mapped at that moment.
 */
#include "ReadOnlySegments.h"

#include "platform/ShareMemory.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

ReadOnlySegments::ReadOnlySegments()
{
    // Zero is a valid segment id, so only -1 can mean that nothing was tried yet.
    std::fill(std::begin(m_id), std::end(m_id), -1);
}

ReadOnlySegments::~ReadOnlySegments()
{
    for (const std::uint8_t *b : m_base) {
        if (b)
            shmdt(b);
    }
}

ReadOnlySegments::Attempt ReadOnlySegments::attach(const Layout::Segment &s)
{
    const int segmentId = shmget(s.key, 0, 0);
    if (segmentId < 0) {
        Attempt a;
        a.error = errno;
        return a;
    }
    return attach(s, segmentId);
}

ReadOnlySegments::Attempt ReadOnlySegments::attach(const Layout::Segment &s, int segmentId)
{
    const int i = static_cast<int>(s.id);
    Attempt a;
    // While an older segment is mapped, its id must stay, because detachRemoved() queries by it.
    if (!m_base[i])
        m_id[i] = segmentId;
    if (shmctl(segmentId, IPC_STAT, &a.ds) != 0) {
        a.step = Step::NotExamined;
        a.error = errno;
        return a;
    }
    a.verdict = CShareMemory::judge(a.ds.shm_perm);
    if (a.verdict != IpcTrust::Verdict::Trusted) {
        a.step = Step::Untrusted;
        return a;
    }
    if (a.ds.shm_segsz < static_cast<size_t>(s.size)) {
        a.step = Step::TooSmall;
        return a;
    }
    void *address = shmat(segmentId, nullptr, SHM_RDONLY);
    if (address == reinterpret_cast<void *>(-1)) {
        a.step = Step::NotAttached;
        a.error = errno;
        return a;
    }
    // Unmapping last means a failed attempt leaves the earlier mapping usable.
    if (m_base[i])
        shmdt(m_base[i]);
    m_base[i] = static_cast<const std::uint8_t *>(address);
    m_id[i] = segmentId;
    a.step = Step::Attached;
    return a;
}

bool ReadOnlySegments::detachRemoved(const Layout::Segment &s)
{
    const int i = static_cast<int>(s.id);
    if (!m_base[i])
        return false;
    shmid_ds ds;
    // A removed segment lives on, marked SHM_DEST, until its last detach; other errors, such as
    // EACCES, don't count as removal.
    const bool removed = shmctl(m_id[i], IPC_STAT, &ds) != 0 ? errno == EIDRM || errno == EINVAL
                                                             : (ds.shm_perm.mode & SHM_DEST) != 0;
    if (!removed)
        return false;
    // m_id keeps the old id, so followRemoved() doesn't try that segment again.
    shmdt(m_base[i]);
    m_base[i] = nullptr;
    return true;
}

bool ReadOnlySegments::allAttached() const
{
    return std::all_of(std::begin(m_base), std::end(m_base), [](const std::uint8_t *b) { return b != nullptr; });
}

Recording::State ReadOnlySegments::snapshot() const
{
    Recording::State state;
    for (const Layout::Segment &s : Layout::SegmentTable) {
        const std::uint8_t *b = base(s);
        state.append(b ? QByteArray(reinterpret_cast<const char *>(b), s.size) : QByteArray());
    }
    return state;
}
