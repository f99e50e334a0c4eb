#pragma once

// Bounded access to the bytes of the shared segments, in two levels:
//  - SegmentSet: typed reads and writes of the layout table's fields over the eight segments. The
//    panel's accessors (AttachedSegments), the receiver simulator and the test harnesses read and
//    write fields through it (flag bytes go through the segment object, after the same check).
//  - The functions over one SegmentView: bytes at an offset of one segment, which SegmentSet and
//    the segment object itself build on. They never touch a byte outside the segment and never
//    follow a null pointer.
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

#include "core/SegmentLayout.h"

#include <QByteArray>
#include <QString>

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

// ---- fields of the layout table

// How a field is read or written, and the encodings each way accepts.
enum class Access {
    Byte,       // Char, Byte, Digit, Flag: one byte
    Int32,      // Int32
    Float32,    // Float32
    Float64,    // Float64
    Text,       // Text
    Raw,        // any encoding: the field's bytes as they are
};

// Whether `field` may be accessed that way: its segment is one of the table's, it lies whole
// inside that segment as the table sizes it, its width holds the access and its encoding is one
// the access accepts. Every SegmentSet access asks this first; a field that fails is refused (a
// read gives 0 or nothing, a write writes nothing and returns false), so a field made up wrong, or
// read as the wrong type, never reaches a byte outside itself.
bool permits(const Layout::Field &field, Access access);

// The eight segments, indexed by Layout::SegmentId, and typed access to the fields in them. Only
// the views are held: the set is cheap to copy and to rebuild for each access. The accessors are
// const because they change the segments' bytes, not the set.
//
// Each access reads or writes only inside the field's width, through the functions above: reads
// of a segment that is not attached give 0 or nothing, a text reads up to its first NUL or its
// width (the main service may leave it without a NUL), and a number reads as the bytes say (NaN
// and infinities included: what to show for them is the reader's business).
struct SegmentSet
{
    SegmentView views[Layout::SegmentCount];

    // The view of a segment; a detached view for an id outside the table.
    const SegmentView &operator[](Layout::SegmentId id) const;

    std::uint8_t readByte(const Layout::Field &field) const;
    char readChar(const Layout::Field &field) const { return static_cast<char>(readByte(field)); }
    std::int32_t readInt32(const Layout::Field &field) const;
    float readFloat32(const Layout::Field &field) const;
    double readFloat64(const Layout::Field &field) const;
    QByteArray readText(const Layout::Field &field) const;
    QString readString(const Layout::Field &field) const;      // readText() decoded as UTF-8
    // readText() into a buffer of the caller's, without allocating; returns the bytes copied.
    int copyText(const Layout::Field &field, char *out, int capacity) const;
    // The field's whole width as it is (an empty array when the segment is not attached).
    QByteArray readBytes(const Layout::Field &field) const;

    bool writeByte(const Layout::Field &field, std::uint8_t value) const;
    bool writeChar(const Layout::Field &field, char value) const
    {
        return writeByte(field, static_cast<std::uint8_t>(value));
    }
    bool writeInt32(const Layout::Field &field, std::int32_t value) const;
    bool writeFloat32(const Layout::Field &field, float value) const;
    bool writeFloat64(const Layout::Field &field, double value) const;
    // The text as TextFit says and its NUL; the bytes after them keep what they held.
    bool writeText(const Layout::Field &field, const QByteArray &text,
                   TextFit fit = TextFit::Terminated) const;
    // The whole field: the text as TextFit says, then zero bytes to the field's width, so that
    // nothing of a longer old text stays behind it.
    bool fillText(const Layout::Field &field, const QByteArray &text,
                  TextFit fit = TextFit::Terminated) const;
    // Bytes as they are from the field's start: refused when there are more than its width.
    bool writeBytes(const Layout::Field &field, const QByteArray &bytes) const;
};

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
