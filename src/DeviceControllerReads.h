#pragma once

// The small reads of one field that the device controller's queries and commands share: a byte as
// stored, a byte compared with a character, and whether the static parameter segment (where every
// setting lives) is attached.

#include "SharedSegments.h"

namespace FieldReads {

inline quint8 fieldByte(const Layout::Field &field)
{
    return Segments::readByte(field);
}

inline bool fieldIs(const Layout::Field &field, char value)
{
    return Segments::readByte(field) == static_cast<quint8>(value);
}

inline bool staticAttached()
{
    return Segments::isAttached(Layout::SegmentId::StaticDbPara);
}

} // namespace FieldReads
