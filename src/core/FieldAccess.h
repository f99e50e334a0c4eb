#pragma once

// Bounded access to the bytes of one shared segment. Every read and write of a segment field in the
// program goes through these functions; they never touch a byte outside the segment and never
// follow a null pointer.
//
// Reads
//  - A segment that is not attached (null base) reads as if it were filled with zero bytes.
//  - Numbers are little-endian and may sit at any offset (the accessory segment is packed), so
//    they are assembled byte by byte; a number that would reach past the segment reads as 0.
//  - A text is read up to its first NUL, its width, or the end of the segment, whichever comes
//    first: a field the main service left without a NUL never reads into the next field.
//
// Writes
//  - Every store goes through storeBytes(): a release fence first, then volatile byte stores, so
//    that neither the compiler nor an ARMv7 core makes a later flag byte visible to the main
//    service before the value it announces. The bytes themselves are exactly those given.
//  - A store into a segment that is not attached, or that would pass the segment's end, is dropped
//    (nothing is written) and reported as false.
//  - Texts never pass their field's width. With TextFit::Terminated (the usual case) at most
//    width - 1 bytes are copied, cut back to a whole UTF-8 character, and a NUL always follows.
//    With TextFit::FillWidth (a field whose documented form uses all its bytes without a
//    terminator, such as the radio channel) at most width bytes are copied and a NUL follows only
//    when there is room for it.
//  - A registered observer sees every store, in order, with the segment key and offset: the tests
//    use it to check the order in which values and flags reach the main service.

#include <QByteArray>

#include <cstdint>

namespace FieldAccess {

struct SegmentView
{
    std::uint8_t *base = nullptr;   // null: segment not attached
    int size = 0;                   // bytes in the segment
    int key = 0;                    // System V key, for the write observer

    bool attached() const { return base != nullptr && size > 0; }
};

// ---- reads
std::uint8_t readByte(const SegmentView &seg, int offset);
std::int32_t readInt32(const SegmentView &seg, int offset);
float readFloat32(const SegmentView &seg, int offset);
double readFloat64(const SegmentView &seg, int offset);
// Bytes from offset up to the first NUL, at most `width` bytes and never past the segment end.
QByteArray readText(const SegmentView &seg, int offset, int width);
// The bytes readText() would return, copied into `out` (at most `capacity` of them) without
// allocating; returns how many were copied.
int copyText(const SegmentView &seg, int offset, int width, char *out, int capacity);

// ---- writes
enum class TextFit {
    Terminated,     // at most width - 1 bytes (whole UTF-8 characters), then a NUL
    FillWidth,      // at most width bytes; a NUL follows only when it fits
};

bool storeBytes(const SegmentView &seg, int offset, const void *bytes, int length);
bool storeByte(const SegmentView &seg, int offset, std::uint8_t value);
// Little-endian numbers at any offset, written as one fenced store of their bytes.
bool storeInt32(const SegmentView &seg, int offset, std::int32_t value);
bool storeFloat32(const SegmentView &seg, int offset, float value);
bool storeFloat64(const SegmentView &seg, int offset, double value);
// Writes `text` into a field of `width` bytes at `offset` as TextFit says; returns false when the
// segment is not attached or the field does not lie inside it.
bool storeText(const SegmentView &seg, int offset, int width, const QByteArray &text,
               TextFit fit = TextFit::Terminated);
// The bytes storeText() would write, without the segment (for tests and for comparisons).
QByteArray fitText(const QByteArray &text, int width, TextFit fit);
// fitText() zero-filled to exactly `width` bytes: the whole field, so that nothing of a longer
// old text stays behind it.
QByteArray fillField(const QByteArray &text, int width, TextFit fit);

// ---- write observation
struct WriteRecord
{
    int key;        // segment key
    int offset;
    QByteArray bytes;
};
using WriteObserver = void (*)(const WriteRecord &record, void *context);
// One observer at a time; pass nullptr to stop observing.
void setWriteObserver(WriteObserver observer, void *context);

} // namespace FieldAccess
