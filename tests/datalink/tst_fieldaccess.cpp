/*
 * Checks the functions that read, fit and store text and numbers through a view made of a base
 * pointer, a size and a key. Bytes are laid in local buffers, the functions run through a view on
 * them, and the returned values or the raw bytes are compared with literals, so a matching mistake
 * in a read and its store cannot hide. Stores answer with a bool. The recorder is not passed to
 * them yet collects what they wrote, so it has to exist before the first store it is meant to see.
 * The text cases come from row tables, the number cases are written out in place.
 */
#include "TestSupport.h"

#include "core/FieldAccess.h"

#include <cmath>
#include <cstring>
#include <limits>

// Bounded reads and fenced, observed writes over a segment view. The views here sit on plain
// buffers that are larger than the view and filled with a sentinel past its end, so any read or
// write beyond the segment shows.
class tst_FieldAccess : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs these slots in the order they are declared. A slot ending in _data is not a test
    // itself: it fills the row table, and the slot of the same name without the suffix then runs
    // once per row.
    void textReadsStopAtNulWidthOrSegmentEnd_data();
    void textReadsStopAtNulWidthOrSegmentEnd();
    void numbersAreLittleEndianAtAnyOffset();
    void numbersReachingPastTheSegmentReadZero();
    void unattachedSegmentReadsZeroAndDropsWrites();
    void fitText_data();
    void fitText();
    void storeTextStaysInsideItsField();
    void storesOutsideTheSegmentAreDropped();
    void everyStoreIsObservedInOrder();
};

namespace {

// A 10-byte segment inside a 32-byte buffer whose last 22 bytes hold 'Z'.
struct Buffer
{
    static constexpr int SegmentSize = 10;
    std::uint8_t bytes[32];
    // The order matters: the sentinel goes over all 32 bytes first, then the segment's ten are
    // cleared. Swapped, the sentinel would overwrite the zeros and short contents would no longer
    // be followed by a NUL.
    Buffer() { std::memset(bytes, 'Z', sizeof bytes); std::memset(bytes, 0, SegmentSize); }
    // The view points into this object's own array, so it is valid only as long as the Buffer
    // lives.
    FieldAccess::SegmentView view() { return FieldAccess::SegmentView { bytes, SegmentSize, 77 }; }
    // 22 is what the 32-byte array leaves after SegmentSize, so the three numbers have to change
    // together.
    QByteArray tail() const { return QByteArray(reinterpret_cast<const char *>(bytes) + SegmentSize, 22); }
};

} // namespace

void tst_FieldAccess::textReadsStopAtNulWidthOrSegmentEnd_data()
{
    QTest::addColumn<QByteArray>("contents");   // the segment's 10 bytes (zero-padded)
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("expected");

    // The length is given because QByteArray would otherwise stop at the NUL inside the literal.
    // The bytes behind that NUL must not appear in the result.
    QTest::newRow("ended by NUL") << QByteArray("ab\0cdefgh", 9) << 0 << 8 << QByteArray("ab");
    QTest::newRow("no NUL before field end") << QByteArray("ABCDEFGHIJ") << 2 << 4 << QByteArray("CDEF");
    // The field claims bytes 6 to 21, but the segment ends after byte 9, so 10 - 6 = 4 bytes come
    // back. A fifth would be the sentinel 'Z'.
    QTest::newRow("no NUL before segment end") << QByteArray("ABCDEFGHIJ") << 6 << 16 << QByteArray("GHIJ");
    QTest::newRow("last byte of segment") << QByteArray("ABCDEFGHIJ") << 9 << 4 << QByteArray("J");
    QTest::newRow("at segment end") << QByteArray("ABCDEFGHIJ") << 10 << 4 << QByteArray();
    // Offset 40 lies beyond even the 32-byte buffer, so the offset has to be checked before any
    // byte is touched.
    QTest::newRow("past segment end") << QByteArray("ABCDEFGHIJ") << 40 << 4 << QByteArray();
    QTest::newRow("negative offset") << QByteArray("ABCDEFGHIJ") << -1 << 4 << QByteArray();
    QTest::newRow("zero width") << QByteArray("ABCDEFGHIJ") << 0 << 0 << QByteArray();
    QTest::newRow("starts with NUL") << QByteArray("\0BC", 3) << 0 << 3 << QByteArray();
    // Six bytes in a field of nine: the zero padding ends the text, and the bytes come back
    // without being decoded.
    QTest::newRow("UTF-8 kept as bytes") << QByteArray("\xe4\xb8\xad\xe6\x96\x87") << 0 << 9
                                         << QByteArray("\xe4\xb8\xad\xe6\x96\x87");
}

void tst_FieldAccess::textReadsStopAtNulWidthOrSegmentEnd()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(QByteArray, expected);
    Buffer b;
    // At most ten bytes are copied, so a longer row could not overwrite the sentinel. Shorter
    // contents keep the zeros behind them.
    std::memcpy(b.bytes, contents.constData(), static_cast<size_t>(qMin(contents.size(), Buffer::SegmentSize)));
    QCOMPARE(FieldAccess::readText(b.view(), offset, width), expected);

    // The copy into a caller's buffer gives the same bytes, and never more than the buffer holds.
    char out[16];
    std::memset(out, '#', sizeof out);
    int n = FieldAccess::copyText(b.view(), offset, width, out, sizeof out);
    QCOMPARE(QByteArray(out, n), expected);
    std::memset(out, '#', sizeof out);
    // With room for two bytes the count is at most 2. out[2] must still be '#', even for the text
    // "ab", which fills the room exactly: no NUL is added past the capacity.
    n = FieldAccess::copyText(b.view(), offset, width, out, 2);
    QCOMPARE(QByteArray(out, n), expected.left(2));
    QCOMPARE(out[2], '#');
}

void tst_FieldAccess::numbersAreLittleEndianAtAnyOffset()
{
    // The values sit back to back at 1, 5, 9 and 13 and end before byte 21. Byte 0 and bytes 21 to
    // 23 stay zero.
    std::uint8_t bytes[24] = {};
    const FieldAccess::SegmentView seg { bytes, sizeof bytes, 1 };
    // Hand-laid little-endian bytes at odd offsets, as in the packed accessory segment.
    const std::uint8_t int32[] = { 0x78, 0x56, 0x34, 0x12 };
    std::memcpy(bytes + 1, int32, 4);
    QCOMPARE(FieldAccess::readInt32(seg, 1), 0x12345678);
    const std::uint8_t minusTwo[] = { 0xfe, 0xff, 0xff, 0xff };
    std::memcpy(bytes + 5, minusTwo, 4);
    QCOMPARE(FieldAccess::readInt32(seg, 5), -2);
    // 3.5f has the bit pattern 0x40600000, laid lowest byte first.
    const std::uint8_t threeAndAHalf[] = { 0x00, 0x00, 0x60, 0x40 };   // 3.5f
    std::memcpy(bytes + 9, threeAndAHalf, 4);
    QCOMPARE(FieldAccess::readFloat32(seg, 9), 3.5f);
    const std::uint8_t minusQuarter[] = { 0, 0, 0, 0, 0, 0, 0xd0, 0xbf };   // -0.25
    std::memcpy(bytes + 13, minusQuarter, 8);
    QCOMPARE(FieldAccess::readFloat64(seg, 13), -0.25);

    // The stores lay the same bytes.
    std::uint8_t out[24] = {};
    const FieldAccess::SegmentView dst { out, sizeof out, 1 };
    QVERIFY(FieldAccess::storeInt32(dst, 1, 0x12345678));
    QVERIFY(FieldAccess::storeInt32(dst, 5, -2));
    QVERIFY(FieldAccess::storeFloat32(dst, 9, 3.5f));
    QVERIFY(FieldAccess::storeFloat64(dst, 13, -0.25));
    // Comparing all 24 bytes also proves that the stores left the unused bytes at both ends zero.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 24), QByteArray(reinterpret_cast<char *>(bytes), 24));

    // NaN and infinity pass through unchanged.
    QVERIFY(FieldAccess::storeFloat32(dst, 9, std::numeric_limits<float>::quiet_NaN()));
    // A NaN compares unequal even to itself, so the value is tested with isnan instead of being
    // compared.
    QVERIFY(std::isnan(FieldAccess::readFloat32(dst, 9)));
    QVERIFY(FieldAccess::storeFloat64(dst, 13, -std::numeric_limits<double>::infinity()));
    QVERIFY(std::isinf(FieldAccess::readFloat64(dst, 13)));
}

void tst_FieldAccess::numbersReachingPastTheSegmentReadZero()
{
    Buffer b;
    std::memset(b.bytes, 0x11, Buffer::SegmentSize);
    // Offset 6 is the last one where four bytes fit, covering 6 to 9. At 7 the number would need
    // byte 10, and the whole value reads as zero, not as the three bytes that are still inside.
    QCOMPARE(FieldAccess::readInt32(b.view(), 6), 0x11111111);
    QCOMPARE(FieldAccess::readInt32(b.view(), 7), 0);
    // Eight bytes from offset 3 reach byte 10, one past the end; offset 2 would be the last to
    // fit.
    QCOMPARE(FieldAccess::readFloat64(b.view(), 3), 0.0);
    QCOMPARE(FieldAccess::readByte(b.view(), 9), std::uint8_t(0x11));
    QCOMPARE(FieldAccess::readByte(b.view(), 10), std::uint8_t(0));
    QCOMPARE(FieldAccess::readByte(b.view(), -1), std::uint8_t(0));
}

void tst_FieldAccess::unattachedSegmentReadsZeroAndDropsWrites()
{
    // The size of 128 is deliberate: every offset used below would be in range, so it is the null
    // base pointer that causes the refusal.
    const FieldAccess::SegmentView none { nullptr, 128, 8004 };
    TestSupport::WriteRecorder recorder;
    QCOMPARE(FieldAccess::readByte(none, 0), std::uint8_t(0));
    QCOMPARE(FieldAccess::readInt32(none, 4), 0);
    QCOMPARE(FieldAccess::readFloat32(none, 4), 0.0f);
    QCOMPARE(FieldAccess::readFloat64(none, 8), 0.0);
    QCOMPARE(FieldAccess::readText(none, 0, 16), QByteArray());
    QVERIFY(!FieldAccess::storeByte(none, 0, '1'));
    QVERIFY(!FieldAccess::storeInt32(none, 0, 1));
    QVERIFY(!FieldAccess::storeText(none, 0, 16, "abc"));
    QVERIFY(recorder.records().isEmpty());
}

void tst_FieldAccess::fitText_data()
{
    using Fit = FieldAccess::TextFit;
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("width");
    // The enum travels through the table as an int, and the test casts it back before the call.
    QTest::addColumn<int>("fit");
    QTest::addColumn<QByteArray>("expected");

    const int T = static_cast<int>(Fit::Terminated);
    const int F = static_cast<int>(Fit::FillWidth);
    // The result is what would be written, so it includes the NUL: two letters and the NUL make
    // three bytes, with no padding up to the width of six.
    QTest::newRow("short, terminated") << QByteArray("ab") << 6 << T << QByteArray("ab\0", 3);
    QTest::newRow("exact room for the NUL") << QByteArray("12345") << 6 << T << QByteArray("12345\0", 6);
    QTest::newRow("too long: cut, NUL kept") << QByteArray("12345678") << 6 << T << QByteArray("12345\0", 6);
    QTest::newRow("width 1 holds only the NUL") << QByteArray("x") << 1 << T << QByteArray("\0", 1);
    // Width 5 leaves four bytes for text once the NUL is counted. "ab" and the three-byte
    // character need five, so the whole character is dropped. At width 6, in the next row, it
    // fits.
    QTest::newRow("cut never splits a UTF-8 character")
            << QByteArray("ab\xe4\xb8\xad") << 5 << T << QByteArray("ab\0", 3);
    QTest::newRow("whole UTF-8 character fits")
            << QByteArray("ab\xe4\xb8\xad") << 6 << T << QByteArray("ab\xe4\xb8\xad\0", 6);
    QTest::newRow("embedded NUL ends the text") << QByteArray("ab\0cd", 5) << 6 << T << QByteArray("ab\0", 3);
    QTest::newRow("fill: all bytes, no NUL") << QByteArray("12345") << 4 << F << QByteArray("1234");
    QTest::newRow("fill: exact width, no NUL") << QByteArray("1234") << 4 << F << QByteArray("1234");
    // Filling leaves out the NUL only when the text takes the whole width. Here two bytes are
    // free, so one NUL follows and the fourth byte is not part of the result.
    QTest::newRow("fill: short, NUL fits") << QByteArray("25") << 4 << F << QByteArray("25\0", 3);
    QTest::newRow("zero width") << QByteArray("ab") << 0 << T << QByteArray();
}

void tst_FieldAccess::fitText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, width);
    QFETCH(int, fit);
    QFETCH(QByteArray, expected);
    QCOMPARE(FieldAccess::fitText(text, width, static_cast<FieldAccess::TextFit>(fit)), expected);
}

void tst_FieldAccess::storeTextStaysInsideItsField()
{
    // A 4-byte field at offset 2 between bytes that must survive.
    Buffer b;
    std::memset(b.bytes, '.', Buffer::SegmentSize);
    // Four bytes hold three letters and the NUL, at offsets 2 to 5. The dots on either side show
    // that neither neighbour was touched.
    QVERIFY(FieldAccess::storeText(b.view(), 2, 4, "abcdefgh"));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(b.bytes), Buffer::SegmentSize), QByteArray("..abc\0....", 10));
    QVERIFY(FieldAccess::storeText(b.view(), 2, 4, "abcdefgh", FieldAccess::TextFit::FillWidth));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(b.bytes), Buffer::SegmentSize), QByteArray("..abcd...."));
    // There is no NUL in the field now, so the read has to stop at the width; running on would add
    // the dots behind it.
    QCOMPARE(FieldAccess::readText(b.view(), 2, 4), QByteArray("abcd"));
}

void tst_FieldAccess::storesOutsideTheSegmentAreDropped()
{
    Buffer b;
    TestSupport::WriteRecorder recorder;
    // The store is refused as a whole, not cut to the two bytes that would fit: the comparison
    // below finds byte 8 still zero.
    QVERIFY(!FieldAccess::storeText(b.view(), 8, 4, "ab"));     // field reaches past the end
    QVERIFY(!FieldAccess::storeInt32(b.view(), 7, 1));
    QVERIFY(!FieldAccess::storeByte(b.view(), 10, 1));
    QVERIFY(!FieldAccess::storeByte(b.view(), -1, 1));
    QVERIFY(FieldAccess::storeByte(b.view(), 9, '!'));
    QCOMPARE(b.tail(), QByteArray(22, 'Z'));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(b.bytes), Buffer::SegmentSize), QByteArray("\0\0\0\0\0\0\0\0\0!", 10));
    // Of the five attempts, just the accepted one at offset 9 leaves a record.
    QCOMPARE(recorder.records().size(), 1);
}

void tst_FieldAccess::everyStoreIsObservedInOrder()
{
    std::uint8_t staticPara[64] = {};
    std::uint8_t change[8] = {};
    const FieldAccess::SegmentView para { staticPara, sizeof staticPara, 2001 };
    const FieldAccess::SegmentView flags { change, sizeof change, 8004 };
    TestSupport::WriteRecorder recorder;
    FieldAccess::storeText(para, 10, 8, "RTCM32");
    // The offsets run backwards on purpose, here and for the flags: the records must follow the
    // order of the calls, not the order of the addresses.
    FieldAccess::storeByte(para, 3, '2');
    FieldAccess::storeByte(flags, 1, '1');
    FieldAccess::storeByte(flags, 0, '1');
    QCOMPARE(recorder.describe(), QStringList({ "2001:10=RTCM32\\x00", "2001:3=2", "8004:1=1", "8004:0=1" }));
    // Each record carries exactly the bytes that reached the segment.
    QCOMPARE(recorder.records().at(0).bytes, QByteArray("RTCM32\0", 7));
}

// The moc output is included after the class because Q_OBJECT is used in this source file, and the
// generated code needs the class definition in sight.
CORVANE_TEST_MAIN_APPLESS(tst_FieldAccess)
#include "tst_fieldaccess.moc"
