/*
 * Gives tests known segment contents: attached segments are zeroed or overwritten with memcpy, and
 * fields are read back through the same AttachedSegments views, so freshSegments has to run before
 * putRaw can store anything.
 */
#include "support_segments.h"

#include "TestSupport.h"

namespace DeviceTest {

void freshSegments()
{
    // Removing first keeps attachAll from picking up segments with old contents.
    TestSupport::removeAllSegments();
    AttachedSegments::attachAll();
}

void zeroAllSegments()
{
    for (const Layout::Segment &s : Layout::SegmentTable) {
        const FieldAccess::SegmentView seg = AttachedSegments::view(s.id);
        if (seg.attached())
            std::memset(seg.base, 0, static_cast<std::size_t>(seg.size));
    }
}

void putRaw(const Layout::Field &field, const QByteArray &bytes)
{
    const FieldAccess::SegmentView seg = AttachedSegments::view(field.segment);
    QVERIFY2(seg.attached(), field.name);
    QVERIFY2(field.offset + bytes.size() <= seg.size, field.name);
    std::memcpy(seg.base + field.offset, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QByteArray fieldBytes(const Layout::Field &field)
{
    return AttachedSegments::views().readBytes(field);
}

} // namespace DeviceTest
