/*
 * Reads and writes typed values at byte offsets of shared segments, with bounds checks before
 * memory is touched. The free functions take a SegmentView and an offset; the SegmentSet methods
 * take a layout field, ask permits whether the access suits it, find the view through operator[]
 * and mostly pass on to the free functions. Writes come together in storeBytes, which copies the
 * bytes and tells the observer. A refused read gives zero or an empty result, just as a stored
 * zero or empty text does, while a refused write answers false.
 */
#include "core/FieldAccess.h"

#include <atomic>
#include <cstddef>
#include <cstring>

namespace FieldAccess {

namespace {

WriteObserver g_observer = nullptr;
void *g_observerContext = nullptr;

// The length is compared with what is left after the offset, not added to it, so large values
// cannot overflow: with size 100 and offset 98, a length of 2 fits and 3 does not. Length 0 is
// inside even at offset 100.
bool inside(const SegmentView &seg, int offset, int length)
{
    return seg.attached() && offset >= 0 && length >= 0 && offset <= seg.size
            && length <= seg.size - offset;
}

std::uint64_t readLittleEndian(const SegmentView &seg, int offset, int length)
{
    if (!inside(seg, offset, length))
        return 0;
    const volatile std::uint8_t *p = seg.base + offset;
    std::uint64_t value = 0;
    // Starting with the highest byte puts the lowest at the bottom whatever the processor's byte
    // order: 34 12 reads as 0x1234. Going byte by byte also allows any alignment of the offset.
    for (int i = length - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

} // namespace

std::uint8_t readByte(const SegmentView &seg, int offset)
{
    return static_cast<std::uint8_t>(readLittleEndian(seg, offset, 1));
}

std::int32_t readInt32(const SegmentView &seg, int offset)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(readLittleEndian(seg, offset, 4)));
}

float readFloat32(const SegmentView &seg, int offset)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(readLittleEndian(seg, offset, 4));
    float value;
    // A cast would convert the number instead of keeping its bits: 0x3F800000 has to become 1.0,
    // not 1065353216.0.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double readFloat64(const SegmentView &seg, int offset)
{
    const std::uint64_t bits = readLittleEndian(seg, offset, 8);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Copies up to the first NUL and returns the count; no NUL is added to out, so the caller has to
// use the count or terminate the text itself.
int copyText(const SegmentView &seg, int offset, int width, char *out, int capacity)
{
    if (!seg.attached() || offset < 0 || offset >= seg.size || width <= 0 || !out || capacity <= 0)
        return 0;
    const int room = qMin(qMin(width, capacity), seg.size - offset);
    const volatile std::uint8_t *p = seg.base + offset;
    int n = 0;
    for (; n < room; ++n) {
        // Read once into c, so that the byte tested for NUL is the one copied even when the
        // segment changes meanwhile.
        const std::uint8_t c = p[n];
        if (c == 0)
            break;
        out[n] = static_cast<char>(c);
    }
    return n;
}

QByteArray readText(const SegmentView &seg, int offset, int width)
{
    if (!seg.attached() || offset < 0 || offset >= seg.size || width <= 0)
        return QByteArray();
    QByteArray text(qMin(width, seg.size - offset), Qt::Uninitialized);
    text.truncate(copyText(seg, offset, width, text.data(), text.size()));
    return text;
}

bool storeBytes(const SegmentView &seg, int offset, const void *bytes, int length)
{
    // A null pointer is accepted with length 0: nothing is copied, but an observer still gets an
    // empty record and the answer is true.
    if (!inside(seg, offset, length) || (length > 0 && !bytes))
        return false;
    // Everything written before this call becomes visible before these bytes.
    std::atomic_thread_fence(std::memory_order_release);
    volatile std::uint8_t *p = seg.base + offset;
    const std::uint8_t *src = static_cast<const std::uint8_t *>(bytes);
    for (int i = 0; i < length; ++i)
        p[i] = src[i];
    // Runs after the copy, in the calling thread, and gets the caller's bytes rather than a fresh
    // read of the segment. Refused writes return earlier and are not reported.
    if (g_observer) {
        g_observer(WriteRecord { seg.key, offset,
                                 QByteArray(reinterpret_cast<const char *>(src), length) },
                   g_observerContext);
    }
    return true;
}

bool storeByte(const SegmentView &seg, int offset, std::uint8_t value)
{
    return storeBytes(seg, offset, &value, 1);
}

namespace {

// Mirrors readLittleEndian: the lowest byte goes first, so the 32-bit 0x1234 is stored as 34 12 00
// 00 and reaches the observer as one record of 4 bytes.
template <typename Bits>
bool storeLittleEndian(const SegmentView &seg, int offset, Bits bits)
{
    std::uint8_t bytes[sizeof(Bits)];
    for (std::size_t i = 0; i < sizeof(Bits); ++i)
        bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    return storeBytes(seg, offset, bytes, static_cast<int>(sizeof(Bits)));
}

} // namespace

bool storeInt32(const SegmentView &seg, int offset, std::int32_t value)
{
    return storeLittleEndian(seg, offset, static_cast<std::uint32_t>(value));
}

bool storeFloat32(const SegmentView &seg, int offset, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return storeLittleEndian(seg, offset, bits);
}

bool storeFloat64(const SegmentView &seg, int offset, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return storeLittleEndian(seg, offset, bits);
}

QByteArray fitText(const QByteArray &text, int width, TextFit fit)
{
    if (width <= 0)
        return QByteArray();
    // Stop at an embedded NUL: the field cannot hold more than a C string anyway.
    const int nul = text.indexOf('\0');
    QByteArray body = nul >= 0 ? text.left(nul) : text;
    // Terminated keeps one byte free for the NUL; otherwise a text as long as the field fills it
    // and carries no NUL.
    const int limit = fit == TextFit::Terminated ? width - 1 : width;
    if (body.size() > limit) {
        // cut is the first byte dropped. With a limit of 4, "abcé" is 61 62 63 C3 A9: byte 4 is
        // the continuation A9, so cut moves to 3, where C3 ends the loop, leaving "abc".
        int cut = limit;
        // Do not leave half a UTF-8 character behind: back up over continuation bytes.
        while (cut > 0 && (static_cast<std::uint8_t>(body.at(cut)) & 0xC0) == 0x80)
            --cut;
        body.truncate(cut);
    }
    if (body.size() < width)
        body.append('\0');
    return body;
}

QByteArray fillField(const QByteArray &text, int width, TextFit fit)
{
    QByteArray bytes = fitText(text, width, fit);
    bytes.append(QByteArray(qMax(0, width - bytes.size()), '\0'));
    return bytes;
}

// Stores the text and at most one NUL, so older bytes behind it stay in the field; fillText
// overwrites them with zeros. The whole width has to lie in the segment even for a short text.
bool storeText(const SegmentView &seg, int offset, int width, const QByteArray &text, TextFit fit)
{
    if (!inside(seg, offset, width))
        return false;
    const QByteArray bytes = fitText(text, width, fit);
    return storeBytes(seg, offset, bytes.constData(), bytes.size());
}

// ---- fields of the layout table

bool permits(const Layout::Field &field, Access access)
{
    // The id is checked before it indexes SegmentTable. The bounds here are those of the table;
    // whether the segment is attached and large enough is checked later, against its view.
    const int id = static_cast<int>(field.segment);
    if (id < 0 || id >= Layout::SegmentCount)
        return false;
    const int size = Layout::SegmentTable[id].size;
    if (field.offset < 0 || field.width <= 0 || field.offset > size || field.width > size - field.offset)
        return false;
    using Layout::Encoding;
    const Encoding e = field.encoding;
    switch (access) {
    case Access::Byte:
        return e == Encoding::Char || e == Encoding::Byte || e == Encoding::Digit || e == Encoding::Flag;
    case Access::Int32:   return e == Encoding::Int32 && field.width >= 4;
    case Access::Float32: return e == Encoding::Float32 && field.width >= 4;
    case Access::Float64: return e == Encoding::Float64 && field.width >= 8;
    case Access::Text:    return e == Encoding::Text;
    case Access::Raw:     return true;
    }
    return false;
}

const SegmentView &SegmentSet::operator[](Layout::SegmentId id) const
{
    // Static because a reference to it is returned; an id out of range gets this default view
    // instead of an index past views.
    static const SegmentView detached;
    const int i = static_cast<int>(id);
    return i >= 0 && i < Layout::SegmentCount ? views[i] : detached;
}

std::uint8_t SegmentSet::readByte(const Layout::Field &field) const
{
    return permits(field, Access::Byte) ? FieldAccess::readByte((*this)[field.segment], field.offset) : 0;
}

std::int32_t SegmentSet::readInt32(const Layout::Field &field) const
{
    return permits(field, Access::Int32) ? FieldAccess::readInt32((*this)[field.segment], field.offset) : 0;
}

float SegmentSet::readFloat32(const Layout::Field &field) const
{
    return permits(field, Access::Float32) ? FieldAccess::readFloat32((*this)[field.segment], field.offset)
                                           : 0.0f;
}

double SegmentSet::readFloat64(const Layout::Field &field) const
{
    return permits(field, Access::Float64) ? FieldAccess::readFloat64((*this)[field.segment], field.offset)
                                           : 0.0;
}

QByteArray SegmentSet::readText(const Layout::Field &field) const
{
    if (!permits(field, Access::Text))
        return QByteArray();
    return FieldAccess::readText((*this)[field.segment], field.offset, field.width);
}

QString SegmentSet::readString(const Layout::Field &field) const
{
    return QString::fromUtf8(readText(field));
}

int SegmentSet::copyText(const Layout::Field &field, char *out, int capacity) const
{
    if (!permits(field, Access::Text))
        return 0;
    return FieldAccess::copyText((*this)[field.segment], field.offset, field.width, out, capacity);
}

QByteArray SegmentSet::readBytes(const Layout::Field &field) const
{
    const SegmentView &seg = (*this)[field.segment];
    // No free function checks the bounds for this read, so inside is asked directly; the whole
    // width is copied, NULs included.
    if (!permits(field, Access::Raw) || !inside(seg, field.offset, field.width))
        return QByteArray();
    QByteArray bytes(field.width, Qt::Uninitialized);
    char *out = bytes.data();
    const volatile std::uint8_t *p = seg.base + field.offset;
    for (int i = 0; i < field.width; ++i)
        out[i] = static_cast<char>(p[i]);
    return bytes;
}

bool SegmentSet::writeByte(const Layout::Field &field, std::uint8_t value) const
{
    return permits(field, Access::Byte) && storeByte((*this)[field.segment], field.offset, value);
}

bool SegmentSet::writeInt32(const Layout::Field &field, std::int32_t value) const
{
    return permits(field, Access::Int32) && storeInt32((*this)[field.segment], field.offset, value);
}

bool SegmentSet::writeFloat32(const Layout::Field &field, float value) const
{
    return permits(field, Access::Float32) && storeFloat32((*this)[field.segment], field.offset, value);
}

bool SegmentSet::writeFloat64(const Layout::Field &field, double value) const
{
    return permits(field, Access::Float64) && storeFloat64((*this)[field.segment], field.offset, value);
}

bool SegmentSet::writeText(const Layout::Field &field, const QByteArray &text, TextFit fit) const
{
    return permits(field, Access::Text)
            && storeText((*this)[field.segment], field.offset, field.width, text, fit);
}

bool SegmentSet::fillText(const Layout::Field &field, const QByteArray &text, TextFit fit) const
{
    if (!permits(field, Access::Text))
        return false;
    const QByteArray bytes = fillField(text, field.width, fit);
    return storeBytes((*this)[field.segment], field.offset, bytes.constData(), bytes.size());
}

bool SegmentSet::writeBytes(const Layout::Field &field, const QByteArray &bytes) const
{
    // Too many bytes are refused, not cut; fewer leave the rest of the field as it was.
    return permits(field, Access::Raw) && bytes.size() <= field.width
            && storeBytes((*this)[field.segment], field.offset, bytes.constData(), bytes.size());
}

void setWriteObserver(WriteObserver observer, void *context)
{
    g_observer = observer;
    g_observerContext = context;
}

} // namespace FieldAccess
