#pragma once

// The eight segments of a running main service, attached read-only: the pages are mapped without
// write permission, so not even a stray store of this process can change them. A segment the
// panel would not trust is not attached at all. What a command
// says about a segment it cannot attach is its own; this says how far the attachment got.

#include "Recording.h"

#include "core/IpcTrust.h"
#include "core/SegmentLayout.h"

#include <sys/ipc.h>
#include <sys/shm.h>

class ReadOnlySegments
{
public:
    enum class Step {
        Attached,
        NotFound,       // no segment with the key, or not one this user may see (error)
        NotExamined,    // IPC_STAT failed (error)
        Untrusted,      // owned or made by a user the panel does not obey, or every user may write
                        // it (ds, verdict; CShareMemory::judge)
        TooSmall,       // smaller than the layout's size (ds)
        NotAttached,    // shmat failed (error, ds)
    };
    struct Attempt
    {
        Step step = Step::NotFound;
        int error = 0;      // errno of the call that failed
        shmid_ds ds {};     // the segment's state, from Untrusted on
        IpcTrust::Verdict verdict = IpcTrust::Verdict::Trusted;
    };

    ReadOnlySegments();
    ~ReadOnlySegments();
    ReadOnlySegments(const ReadOnlySegments &) = delete;
    ReadOnlySegments &operator=(const ReadOnlySegments &) = delete;

    // Attaches the segment of `s`'s key, or the segment `segmentId`, in the place of `s`. A
    // segment attached there before is let go once the new one is attached; without one, a
    // segment that cannot be attached is remembered as the one last tried (segmentId()).
    Attempt attach(const Layout::Segment &s);
    Attempt attach(const Layout::Segment &s, int segmentId);

    // Lets go of `s`'s segment when the main service has removed it (it lived on only through
    // this attachment); true when it did.
    bool detachRemoved(const Layout::Segment &s);

    bool isAttached(const Layout::Segment &s) const { return base(s) != nullptr; }
    bool allAttached() const;
    // The segment attached in the place of `s`, or the one last tried there; -1 before any.
    int segmentId(const Layout::Segment &s) const { return m_id[static_cast<int>(s.id)]; }

    // A copy of the layout's bytes of every attached segment, empty for the others (the main
    // service may be writing meanwhile; a value caught half-written is corrected at the next look,
    // as on the panel).
    Recording::State snapshot() const;

private:
    const std::uint8_t *base(const Layout::Segment &s) const { return m_base[static_cast<int>(s.id)]; }

    const std::uint8_t *m_base[Layout::SegmentCount] = {};
    int m_id[Layout::SegmentCount] = {};
};
