#pragma once

// The small reads of one field that the device controller's queries and commands share: a byte as
// stored, a byte compared with a character, and whether the static parameter segment (where every
// setting lives) is attached.

#include "device/AttachedSegments.h"

namespace FieldReads {

inline quint8 fieldByte(const Layout::Field &field)
{
    return AttachedSegments::readByte(field);
}

inline bool fieldIs(const Layout::Field &field, char value)
{
    return AttachedSegments::readByte(field) == static_cast<quint8>(value);
}

inline bool staticAttached()
{
    return AttachedSegments::isAttached(Layout::SegmentId::StaticDbPara);
}

} // namespace FieldReads
