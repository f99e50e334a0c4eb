/*
 * Searches the layout tables by name or key; the first match wins, and nullptr means none, so
 * callers must test the result.
 */
#include "core/SegmentLayout.h"

#include <cstring>

namespace Layout {

const Field *fieldByName(const char *name)
{
    if (!name)
        return nullptr;
    for (const Field *f : Fields) {
        if (std::strcmp(f->name, name) == 0)
            return f;
    }
    return nullptr;
}

const Segment *segmentByKey(int key)
{
    // Taken by reference because the address of the table entry itself is returned.
    for (const Segment &s : SegmentTable) {
        if (s.key == key)
            return &s;
    }
    return nullptr;
}

const Segment *segmentByName(const char *name)
{
    if (!name)
        return nullptr;
    for (const Segment &s : SegmentTable) {
        if (std::strcmp(s.name, name) == 0)
            return &s;
    }
    return nullptr;
}

} // namespace Layout
