/*
 * Checks reading and writing by layout field, where a Layout::Field names its segment, offset,
 * width and encoding, and a SegmentSet finds the view to use. Two row tables drive most of the
 * work: one lists accesses that must succeed with the exact bytes they leave, the other lists
 * accesses that must be refused. The helpers write() and read() turn an Access value into the
 * matching typed call, so one test body serves all encodings. After a write the tests compare
 * whole buffers, guard bytes included, with contents built separately by expected(), which shows
 * stray writes in any of the eight segments.
 */
#include "TestSupport.h"

#include "core/FieldAccess.h"
#include "core/SegmentLayout.h"

#include <array>
#include <cmath>
#include <cstring>

// Typed access to the layout's fields over the eight segments (FieldAccess::SegmentSet). The
// segments here are plain buffers of the table's sizes, each followed by guard bytes 'Z', so that a
// read or write past a field or a segment shows.
Q_DECLARE_METATYPE(Layout::Field)
Q_DECLARE_METATYPE(FieldAccess::Access)

class tst_SegmentSet : public QObject
{
    Q_OBJECT

private slots:
    void eachWidthWritesItsBytesAndReadsThemBack_data();
    void eachWidthWritesItsBytesAndReadsThemBack();
    void textWithoutNulStopsAtItsWidth();
    void refusedFieldsTouchNothing_data();
    void refusedFieldsTouchNothing();
    void wholeFieldWritesStayInsideTheField();
};

namespace {

// Both the buffers and expected() append this many guard bytes, so the two always have the same
// length and can be compared whole.
constexpr int GuardBytes = 16;

struct EightSegments
{
    // The buffers own the memory and the set holds raw pointers into them. Don't copy this object:
    // the views of the copy would still point at the buffers of the original.
    std::array<QByteArray, Layout::SegmentCount> buffers;
    FieldAccess::SegmentSet set;

    explicit EightSegments(char fill = '\0')
    {
        for (const Layout::Segment &s : Layout::SegmentTable) {
            const int i = static_cast<int>(s.id);
            // The buffer gets its final contents before its address is taken, since assigning to
            // it later would leave the view pointing at old storage. The view is given s.size
            // without the guard, so the guard counts as outside the segment.
            buffers[i] = QByteArray(s.size, fill) + QByteArray(GuardBytes, 'Z');
            set.views[i] = FieldAccess::SegmentView {
                reinterpret_cast<std::uint8_t *>(buffers[i].data()), s.size, s.key };
        }
    }

    // The segment's bytes and its guard bytes.
    const QByteArray &all(Layout::SegmentId id) const { return buffers[static_cast<int>(id)]; }
};

// A segment's contents as the fill bytes with `bytes` at `offset`, then the guard.
QByteArray expected(Layout::SegmentId id, char fill, int offset, const QByteArray &bytes)
{
    // The replaced range is as long as the new bytes, so the guard keeps its place. With empty
    // bytes the result is simply the untouched segment.
    QByteArray out = QByteArray(Layout::segment(id).size, fill) + QByteArray(GuardBytes, 'Z');
    out.replace(offset, bytes.size(), bytes);
    return out;
}

// Fields the table does not have, to reach the edges of a segment.
constexpr Layout::Field TextAtRadioStatusEnd { "TextAtRadioStatusEnd", Layout::SegmentId::RadioStatus, 25, 4,
                                               Layout::Encoding::Text, true };
// The field covers bytes 5293 to 5296, so the case holds only while GnssInfo is shorter than 5297
// bytes. If the segment grows, the offset has to move with it.
constexpr Layout::Field Int32PastGnssInfoEnd { "Int32PastGnssInfoEnd", Layout::SegmentId::GnssInfo, 5293, 4,
                                               Layout::Encoding::Int32, true };
// The field ends at byte 229, so MixVariable has to stay shorter than 230 bytes for this to reach
// past its end.
constexpr Layout::Field TextPastMixVariableEnd { "TextPastMixVariableEnd", Layout::SegmentId::MixVariable, 200, 30,
                                                 Layout::Encoding::Text, true };
// Width and encoding are fit for a one-byte access, which leaves the offset as the sole reason to
// refuse.
constexpr Layout::Field NegativeOffset { "NegativeOffset", Layout::SegmentId::IpcArea, -1, 1,
                                         Layout::Encoding::Flag, true };
constexpr Layout::Field NoWidth { "NoWidth", Layout::SegmentId::StaticDbPara, 100, 0,
                                  Layout::Encoding::Char, true };
// Encoding and access agree here, but the field declares four bytes where a double takes eight.
// Accepting it would let the access run into whatever follows the field.
constexpr Layout::Field NarrowFloat64 { "NarrowFloat64", Layout::SegmentId::GnssInfo, 304, 4,
                                        Layout::Encoding::Float64, true };
// SegmentCount is one past the last valid index. The field must be refused before its segment is
// used to pick a view, or the lookup would run off the end of the array.
constexpr Layout::Field NoSuchSegment { "NoSuchSegment", static_cast<Layout::SegmentId>(Layout::SegmentCount),
                                        0, 1, Layout::Encoding::Char, true };

// Gives the eight bytes of v, lowest first, whatever the byte order of the host. For
// 0xc000000000000000 that is seven zero bytes and then 0xc0.
QByteArray bits64(quint64 v)
{
    QByteArray b;
    for (int i = 0; i < 8; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
    return b;
}

// Writes `value` into `field` as `access` says; false when refused.
bool write(const FieldAccess::SegmentSet &set, const Layout::Field &field, FieldAccess::Access access,
           const QVariant &value)
{
    using A = FieldAccess::Access;
    // There is no default label, so a compiler can warn when an Access value is added without a
    // case. A value outside the enum falls through to the false below.
    switch (access) {
    case A::Byte:    return set.writeByte(field, static_cast<std::uint8_t>(value.toUInt()));
    case A::Int32:   return set.writeInt32(field, value.toInt());
    case A::Float32: return set.writeFloat32(field, value.toFloat());
    case A::Float64: return set.writeFloat64(field, value.toDouble());
    case A::Text:    return set.writeText(field, value.toByteArray());
    case A::Raw:     return set.writeBytes(field, value.toByteArray());
    }
    return false;
}

// The field read back as `access` says.
QVariant read(const FieldAccess::SegmentSet &set, const Layout::Field &field, FieldAccess::Access access)
{
    using A = FieldAccess::Access;
    switch (access) {
    // The cast makes the variant hold an unsigned int, the same type as the expected values in the
    // tables, such as QVariant(255u).
    case A::Byte:    return unsigned(set.readByte(field));
    case A::Int32:   return set.readInt32(field);
    case A::Float32: return set.readFloat32(field);
    case A::Float64: return set.readFloat64(field);
    case A::Text:    return set.readText(field);
    case A::Raw:     return set.readBytes(field);
    }
    return QVariant();
}

} // namespace

void tst_SegmentSet::eachWidthWritesItsBytesAndReadsThemBack_data()
{
    using A = FieldAccess::Access;
    QTest::addColumn<Layout::Field>("field");
    QTest::addColumn<FieldAccess::Access>("access");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("bytes");      // what lands at the field's offset
    QTest::addColumn<QVariant>("readBack");     // what the typed read gives afterwards

    QTest::newRow("char") << Layout::WorkMode << A::Byte << QVariant(unsigned('2')) << QByteArray("2") << QVariant(unsigned('2'));
    // 255 has the top bit set, so it would come back as -1 if the byte were treated as signed
    // anywhere on the way.
    QTest::newRow("raw byte 255") << Layout::BtMode << A::Byte << QVariant(255u) << QByteArray("\xff") << QVariant(255u);
    QTest::newRow("digit") << Layout::UsbMode << A::Byte << QVariant(unsigned('3')) << QByteArray("3") << QVariant(unsigned('3'));
    QTest::newRow("flag") << Layout::ActionOemReset2 << A::Byte << QVariant(unsigned('1')) << QByteArray("1") << QVariant(unsigned('1'));
    // -5 is 0xfffffffb, stored lowest byte first. Since the field ends its segment, a write one
    // byte too long would land in the guard.
    QTest::newRow("int32, the last bytes of its segment") << Layout::SvCount << A::Int32 << QVariant(-5)
                                                         << QByteArray("\xfb\xff\xff\xff") << QVariant(-5);
    QTest::newRow("int32 at an odd offset") << Layout::ElectricQuantity << A::Int32 << QVariant(0x01020304)
                                            << QByteArray("\x04\x03\x02\x01") << QVariant(0x01020304);
    QTest::newRow("satellite entry int32") << Layout::satelliteField(Layout::SatEntryValid, 99) << A::Int32
                                           << QVariant(1) << QByteArray("\x01\0\0\0", 4) << QVariant(1);
    // 7.5f is 0x40f00000. The length 4 is given because the literal begins with NUL bytes and
    // would otherwise come out empty.
    QTest::newRow("float32 at an odd offset") << Layout::BatteryVoltage << A::Float32 << QVariant(7.5f)
                                              << QByteArray("\0\0\xf0\x40", 4) << QVariant(7.5f);
    QTest::newRow("float64") << Layout::Latitude << A::Float64 << QVariant(-2.0)
                             << bits64(0xc000000000000000ull) << QVariant(-2.0);
    QTest::newRow("text and its NUL") << Layout::EthIP << A::Text << QVariant(QByteArray("10.0.0.1"))
                                      << QByteArray("10.0.0.1\0", 9) << QVariant(QByteArray("10.0.0.1"));
    // The field is six bytes wide, so five digits and the NUL remain of the seven given.
    QTest::newRow("text cut to its width") << Layout::EthHttpPort << A::Text << QVariant(QByteArray("1234567"))
                                           << QByteArray("12345\0", 6) << QVariant(QByteArray("12345"));
    // The field takes bytes 25 to 28 and the guard follows directly, so a NUL written behind the
    // fourth byte would replace a 'Z'.
    QTest::newRow("text at its segment's end") << TextAtRadioStatusEnd << A::Text << QVariant(QByteArray("abcdef"))
                                               << QByteArray("abc\0", 4) << QVariant(QByteArray("abc"));
    // Raw writes may be shorter than the field and add no NUL. The raw read returns the full width
    // of four, and its last two bytes are zeros from the initial fill.
    QTest::newRow("raw bytes, fewer than the width") << Layout::RadioChannel << A::Raw << QVariant(QByteArray("12"))
                                                     << QByteArray("12") << QVariant(QByteArray("12\0\0", 4));
}

void tst_SegmentSet::eachWidthWritesItsBytesAndReadsThemBack()
{
    QFETCH(Layout::Field, field);
    QFETCH(FieldAccess::Access, access);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, bytes);
    QFETCH(QVariant, readBack);

    // permits() is asked separately from the write, so the two have to agree on each row.
    QVERIFY(FieldAccess::permits(field, access));
    EightSegments segs;
    QVERIFY(write(segs.set, field, access, value));
    // All eight segments are compared, not just the one written: the other seven must be
    // untouched, which also catches a field sent to the wrong segment.
    for (const Layout::Segment &s : Layout::SegmentTable) {
        const QByteArray want = s.id == field.segment ? expected(s.id, '\0', field.offset, bytes)
                                                      : expected(s.id, '\0', 0, QByteArray());
        QCOMPARE(segs.all(s.id), want);
    }
    QCOMPARE(read(segs.set, field, access), readBack);
}

void tst_SegmentSet::textWithoutNulStopsAtItsWidth()
{
    // Every byte of every segment is 'x': no text has its NUL.
    EightSegments segs('x');
    QCOMPARE(segs.set.readText(Layout::EthIP), QByteArray(Layout::EthIP.width, 'x'));
    QCOMPARE(segs.set.readString(Layout::RadioChannel), QString(Layout::RadioChannel.width, QLatin1Char('x')));
    // The guard starts right behind this field, so a read that went on looking for a NUL would
    // pick up a 'Z'.
    QCOMPARE(segs.set.readText(TextAtRadioStatusEnd), QByteArray(4, 'x'));
    char out[8];
    std::memset(out, '-', sizeof out);
    // The return value is the number of bytes copied. The two dashes left in the buffer show that
    // no NUL is added after the six.
    QCOMPARE(segs.set.copyText(Layout::EthHttpPort, out, sizeof out), Layout::EthHttpPort.width);
    QCOMPARE(QByteArray(out, sizeof out), QByteArray("xxxxxx--"));
    // Here the caller's buffer is the limit: the result is the 3 bytes copied, not the width of
    // the field.
    QCOMPARE(segs.set.copyText(Layout::EthIP, out, 3), 3);

    // A NaN the main service left is read as the NaN it is, bit for bit.
    const quint64 nanBits = 0x7ff8000000000123ull;
    // The bits go in as raw bytes so that the double read is the only floating-point step under
    // test. The low digits 0x123 set this NaN apart from a default one, so a read that replaced it
    // would show.
    QVERIFY(segs.set.writeBytes(Layout::Height, bits64(nanBits)));
    const double height = segs.set.readFloat64(Layout::Height);
    QVERIFY(std::isnan(height));
    quint64 readBits;
    // Comparing the doubles would fail for any NaN, so the bits are copied into an integer and
    // compared there.
    std::memcpy(&readBits, &height, sizeof readBits);
    QCOMPARE(readBits, nanBits);
}

void tst_SegmentSet::refusedFieldsTouchNothing_data()
{
    using A = FieldAccess::Access;
    QTest::addColumn<Layout::Field>("field");
    QTest::addColumn<FieldAccess::Access>("access");

    QTest::newRow("char read as int32") << Layout::WorkMode << A::Int32;
    // Both types take four bytes, so a check of width alone would let this through; the encoding
    // has to match too.
    QTest::newRow("int32 read as float32") << Layout::ElectricQuantity << A::Float32;
    QTest::newRow("float32 read as float64") << Layout::PDOP << A::Float64;
    QTest::newRow("float64 read as int32") << Layout::Latitude << A::Int32;
    QTest::newRow("text read as a byte") << Layout::EthIP << A::Byte;
    QTest::newRow("char read as text") << Layout::Language << A::Text;
    QTest::newRow("satellite table read as int32") << Layout::SatelliteTable << A::Int32;
    QTest::newRow("int32 past its segment's end") << Int32PastGnssInfoEnd << A::Int32;
    QTest::newRow("text past its segment's end") << TextPastMixVariableEnd << A::Text;
    // Raw access does not depend on a matching encoding, as the raw write to Height shows, but the
    // range check still applies to it.
    QTest::newRow("raw bytes past its segment's end") << TextPastMixVariableEnd << A::Raw;
    QTest::newRow("negative offset") << NegativeOffset << A::Byte;
    QTest::newRow("no width") << NoWidth << A::Byte;
    QTest::newRow("float64 narrower than eight bytes") << NarrowFloat64 << A::Float64;
    QTest::newRow("no such segment") << NoSuchSegment << A::Byte;
    QTest::newRow("no such segment, raw") << NoSuchSegment << A::Raw;
}

void tst_SegmentSet::refusedFieldsTouchNothing()
{
    QFETCH(Layout::Field, field);
    QFETCH(FieldAccess::Access, access);

    QVERIFY(!FieldAccess::permits(field, access));
    // Every byte holds 0x41, so a read that was not refused would give something other than the
    // refusal's 0 or nothing.
    EightSegments segs('\x41');
    using A = FieldAccess::Access;
    const bool bytes = access == A::Text || access == A::Raw;
    // The expected value has the type that read() returns for the access: zero for numbers, and an
    // empty byte array for text and raw bytes.
    const QVariant nothing = access == A::Byte ? QVariant(0u) : access == A::Int32 ? QVariant(0)
            : access == A::Float32 ? QVariant(0.0f) : access == A::Float64 ? QVariant(0.0) : QVariant(QByteArray());
    QCOMPARE(read(segs.set, field, access), nothing);
    // The integer 9 converts to each numeric type, and neither it nor the text "9" matches the
    // 0x41 fill, so a write that slipped through would change the buffer.
    const QVariant value = bytes ? QVariant(QByteArray("9")) : QVariant(9);
    QVERIFY(!write(segs.set, field, access, value));
    for (const Layout::Segment &s : Layout::SegmentTable)
        QCOMPARE(segs.all(s.id), expected(s.id, '\x41', 0, QByteArray()));
}

void tst_SegmentSet::wholeFieldWritesStayInsideTheField()
{
    EightSegments segs;
    const Layout::Field &f = Layout::EthGateway;
    // Fifteen characters and the NUL take up all 16 bytes, which leaves old text behind for the
    // shorter write that follows.
    QVERIFY(segs.set.fillText(f, "192.168.100.200"));
    // writeText() puts the text and its NUL only; the rest of the longer old text stays.
    QVERIFY(segs.set.writeText(f, "10.1.1.1"));
    // The new text and its NUL cover bytes 0 to 8, and bytes 9 to 14 still hold "00.200". The
    // literal is split because "\000" in one piece would be read as a single octal escape, losing
    // two characters.
    QCOMPARE(segs.set.readBytes(f), QByteArray("10.1.1.1\0" "00.200\0", 16));
    // fillText() clears the whole field behind the text, and not a byte more.
    QVERIFY(segs.set.fillText(f, "10.1.1.1"));
    QCOMPARE(segs.set.readBytes(f), QByteArray("10.1.1.1\0\0\0\0\0\0\0\0", 16));
    // Raw bytes: at most the field's width.
    QVERIFY(!segs.set.writeBytes(f, QByteArray(f.width + 1, 'y')));
    // One byte too many was refused outright, where text would have been cut; exactly the width is
    // accepted.
    QVERIFY(segs.set.writeBytes(f, QByteArray(f.width, 'y')));
    QCOMPARE(segs.all(f.segment), expected(f.segment, '\0', f.offset, QByteArray(f.width, 'y')));
    // A detached segment reads as nothing and takes no write.
    FieldAccess::SegmentSet detached;
    // With no segment behind the field the result is empty, not 16 zero bytes, so a caller can
    // tell a detached segment from a cleared field.
    QCOMPARE(detached.readBytes(f), QByteArray());
    QVERIFY(!detached.fillText(f, "1.2.3.4"));
    QCOMPARE(detached.readInt32(Layout::SvCount), 0);
}

CORVANE_TEST_MAIN_APPLESS(tst_SegmentSet)
#include "tst_segmentset.moc"
