#include "TestSupport.h"
#include "support_recordings.h"

#include "../../tools/receiver-sim/Recording.h"
#include "../../tools/receiver-sim/Replay.h"

#include <functional>

// The recording file over plain buffers: what goes in comes out at the same times, changes cost
// only their bytes, every damaged or cut-off file is refused with the offset of the fault, and a
// replay writes the recorded state but never the flags the panel and the simulator exchange.
class tst_Recording : public QObject
{
    Q_OBJECT

private slots:
    void statesComeBackAtTheirTimes();
    void changesCostOnlyTheirBytes_data();
    void changesCostOnlyTheirBytes();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void costlyFilesAreRefusedBeforeTheirWork_data();
    void costlyFilesAreRefusedBeforeTheirWork();
    void theCapsBoundMemoryAndWork();
    void replayWritesTheStateButNotTheFlags();
};

namespace {

using Recording::State;
using TestRecordings::fileOf;
using TestRecordings::index;
using TestRecordings::patterned;

void putLe(QByteArray *b, int offset, std::uint64_t v, int width)
{
    for (int i = 0; i < width; ++i)
        (*b)[offset + i] = char((v >> (8 * i)) & 0xff);
}

// A record with a correct CRC around any payload, to reach the checks behind the CRC.
QByteArray craftedRecord(char type, std::uint32_t time, const QByteArray &payload)
{
    QByteArray r(9, '\0');
    r[0] = type;
    putLe(&r, 1, time, 4);
    putLe(&r, 5, static_cast<std::uint32_t>(payload.size()), 4);
    r += payload;
    QByteArray crc(4, '\0');
    putLe(&crc, 0, Recording::crc32(r.constData(), r.size()), 4);
    return r + crc;
}

QByteArray run(int segment, std::uint32_t offset, const QByteArray &bytes)
{
    QByteArray r(7, '\0');
    r[0] = char(segment);
    putLe(&r, 1, offset, 4);
    putLe(&r, 5, static_cast<std::uint32_t>(bytes.size()), 2);
    return r + bytes;
}

} // namespace

// A capture of three moments, one of them unchanged, reads back as those states at their times;
// a whole segment rewritten (longer than one run) comes back too.
void tst_Recording::statesComeBackAtTheirTimes()
{
    const State first = patterned(1);
    State second = first;
    second[index(Layout::SegmentId::GnssInfo)][172] = char(11);
    second[index(Layout::SegmentId::AccessoryInfo)][112] = 'x';          // the last byte
    second[index(Layout::SegmentId::StaticDbPara)] = patterned(2).at(index(Layout::SegmentId::StaticDbPara));
    const State third = second;                                           // nothing changed
    State fourth = third;
    fourth[index(Layout::SegmentId::KeyAction)][0] = '1';

    const QByteArray bytes = fileOf({ { 0, first }, { 500, second }, { 1000, third }, { 1500, fourth } }, 1800);
    Recording::File file;
    QString error;
    QVERIFY2(Recording::parse(bytes, &file, &error), qPrintable(error));
    QCOMPARE(file.records.size(), 3);
    QCOMPARE(file.intervalMs, 500);
    QCOMPARE(file.startUtcMs, std::int64_t(1'700'000'000'000));
    QCOMPARE(file.durationMs, std::uint32_t(1800));
    QVERIFY(file.records.first().full);

    QCOMPARE(Recording::stateAt(file, 0), first);
    QCOMPARE(Recording::stateAt(file, 499), first);
    QCOMPARE(Recording::stateAt(file, 500), second);
    QCOMPARE(Recording::stateAt(file, 1499), third);
    QCOMPARE(Recording::stateAt(file, 1500), fourth);
    QCOMPARE(Recording::stateAt(file, 99999), fourth);

    // The player walks the same timeline and starts over.
    Replay::Player player(file);
    QCOMPARE(player.state(), first);
    QVERIFY(!player.advanceTo(499));
    QVERIFY(player.advanceTo(1200));
    QCOMPARE(player.state(), third);
    QVERIFY(!player.atEnd());
    QVERIFY(player.advanceTo(1500));
    QVERIFY(player.atEnd());
    player.restart();
    QCOMPARE(player.state(), first);
}

void tst_Recording::changesCostOnlyTheirBytes_data()
{
    QTest::addColumn<QVector<int>>("changed");     // offsets in the GNSS information segment
    QTest::addColumn<int>("payload");

    QTest::newRow("one byte") << QVector<int> { 304 } << Recording::RunOverhead + 1;
    QTest::newRow("a double") << QVector<int> { 304, 305, 306, 307, 308, 309, 310, 311 } << Recording::RunOverhead + 8;
    QTest::newRow("a short gap is sent along") << QVector<int> { 100, 100 + Recording::MergeGap } << Recording::RunOverhead + Recording::MergeGap + 1;
    QTest::newRow("a longer gap starts a new run") << QVector<int> { 100, 101 + Recording::MergeGap } << 2 * (Recording::RunOverhead + 1);
    QTest::newRow("first and last byte") << QVector<int> { 0, 5295 } << 2 * (Recording::RunOverhead + 1);
}

void tst_Recording::changesCostOnlyTheirBytes()
{
    QFETCH(QVector<int>, changed);
    QFETCH(int, payload);
    const State before = Recording::emptyState();
    State after = before;
    for (int offset : changed)
        after[index(Layout::SegmentId::GnssInfo)][offset] = 'z';
    const QByteArray record = Recording::changeRecord(40, before, after);
    QCOMPARE(record.size(), Recording::RecordOverhead + payload);
    QVERIFY(Recording::changeRecord(40, after, after).isEmpty());
}

void tst_Recording::damagedFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");      // the start of the error

    State second = Recording::emptyState();
    second[index(Layout::SegmentId::MixVariable)][10] = '2';
    const QByteArray good = fileOf({ { 0, Recording::emptyState() }, { 500, second } }, 900);
    const QByteArray full = Recording::fullRecord(0, Recording::emptyState());
    const int changeAt = Recording::HeaderSize + full.size();
    const int endAt = good.size() - (Recording::RecordOverhead + 4);
    const auto with = [&good](int offset, char c) { QByteArray b = good; b[offset] = c; return b; };
    // A good header followed by crafted records.
    const QByteArray head = good.left(Recording::HeaderSize);
    const auto crafted = [&head, &full](const QByteArray &records) { return head + full + records; };

    QTest::newRow("not a recording") << QByteArray("PNG\x0d\x0a and so on") << "offset 0: not a segment recording";
    QTest::newRow("empty") << QByteArray() << "offset 0: not a segment recording";
    QTest::newRow("header cut") << good.left(50) << "offset 50: the file ends inside its 92-byte header";
    QTest::newRow("header byte changed") << with(12, 'x') << "offset 88: header CRC mismatch";
    QByteArray foreign = head;
    putLe(&foreign, 24 + 8 * 2, 4711, 4);           // the accessory segment's key
    putLe(&foreign, 88, Recording::crc32(foreign.constData(), 88), 4);
    QTest::newRow("other segments") << foreign + good.mid(Recording::HeaderSize) << "offset 40: segment 3 is key 4711";
    QByteArray later = head;
    putLe(&later, 8, 2, 2);
    putLe(&later, 88, Recording::crc32(later.constData(), 88), 4);
    QTest::newRow("newer version") << later + good.mid(Recording::HeaderSize) << "offset 8: format version 2";
    QTest::newRow("full copy byte changed") << with(Recording::HeaderSize + 40, 'x')
                                            << QStringLiteral("offset %1: record CRC mismatch").arg(Recording::HeaderSize);
    QTest::newRow("change byte changed") << with(changeAt + 12, 'x')
                                         << QStringLiteral("offset %1: record CRC mismatch").arg(changeAt);
    QTest::newRow("record length changed") << with(changeAt + 8, char(0x7f))
                                           << QStringLiteral("offset %1: record of").arg(changeAt);
    QTest::newRow("end record changed") << with(endAt + 9, char(5))
                                        << QStringLiteral("offset %1: record CRC mismatch").arg(endAt);
    QTest::newRow("cut inside the full copy") << good.left(Recording::HeaderSize + 30)
                                              << QStringLiteral("offset %1: record of").arg(Recording::HeaderSize);
    QTest::newRow("cut inside a record head") << good.left(changeAt + 5)
                                              << QStringLiteral("offset %1: the file ends inside a record").arg(changeAt);
    QTest::newRow("cut before the end record") << good.left(endAt)
                                               << QStringLiteral("offset %1: the file ends without its end record").arg(endAt);
    QTest::newRow("bytes after the end") << good + QByteArray("x")
                                         << QStringLiteral("offset %1: bytes after the end record").arg(good.size());
    // Checks behind a correct CRC: what a writer with a fault could produce.
    QTest::newRow("first record not a full copy") << head + craftedRecord('D', 0, run(0, 0, "a")) + Recording::endRecord(0, 1)
                                                  << QStringLiteral("offset 92: the first record is not a full copy");
    QTest::newRow("unknown record type") << crafted(craftedRecord('Q', 10, "abc"))
                                         << QStringLiteral("offset %1: unknown record type 0x51").arg(changeAt);
    QTest::newRow("run past its segment") << crafted(craftedRecord('D', 10, run(3, 28, "ab")))
                                          << QStringLiteral("offset %1: change run of 2 bytes at 28 does not lie inside segment RadioStatus").arg(changeAt + 9);
    QTest::newRow("run offset far out") << crafted(craftedRecord('D', 10, run(1, 0xfffffff0u, "ab")))
                                        << QStringLiteral("offset %1: change run of 2 bytes at 4294967280").arg(changeAt + 9);
    QTest::newRow("run of a ninth segment") << crafted(craftedRecord('D', 10, run(8, 0, "a")))
                                            << QStringLiteral("offset %1: change run names segment 8").arg(changeAt + 9);
    QTest::newRow("run longer than its record") << crafted(craftedRecord('D', 10, run(1, 0, "abcd").left(9)))
                                                << QStringLiteral("offset %1: change run of 4 bytes passes the end").arg(changeAt + 9);
    QTest::newRow("run cut short") << crafted(craftedRecord('D', 10, run(1, 0, "a").left(4)))
                                   << QStringLiteral("offset %1: change run cut short").arg(changeAt + 9);
    QTest::newRow("time goes back") << crafted(craftedRecord('D', 700, run(1, 0, "a")) + craftedRecord('D', 600, run(1, 0, "b")))
                                    << QStringLiteral("offset %1: time 600 ms goes back").arg(changeAt + 1 + 7 + 1 + Recording::RecordOverhead);
    QTest::newRow("end count wrong") << crafted(Recording::endRecord(10, 7))
                                     << QStringLiteral("offset %1: end record does not match").arg(changeAt);
    QByteArray badFull = craftedRecord('F', 0, QByteArray(4, '\xff') + "zz");
    QTest::newRow("full copy of a wrong size") << head + badFull + Recording::endRecord(0, 1)
                                               << QStringLiteral("offset 101: full copy of 4294967295 bytes");
    // Full copies whose stream holds one byte more than the segments, and whose stream lacks its
    // closing checksum.
    int segmentBytes = 0;
    for (const Layout::Segment &s : Layout::SegmentTable)
        segmentBytes += s.size;
    QByteArray overlong = qCompress(QByteArray(segmentBytes + 1, '\0'), 9);
    overlong.replace(0, 4, qCompress(QByteArray(segmentBytes, '\0'), 9).left(4));
    QTest::newRow("full copy one byte too long") << head + craftedRecord('F', 0, overlong) + Recording::endRecord(0, 1)
                                                 << QStringLiteral("offset 101: full copy inflates past the %1 bytes").arg(segmentBytes);
    const QByteArray unchecked = qCompress(QByteArray(segmentBytes, '\0'), 9).chopped(4);
    QTest::newRow("full copy without its checksum") << head + craftedRecord('F', 0, unchecked) + Recording::endRecord(0, 1)
                                                    << QStringLiteral("offset 101: full copy does not decompress");
}

// Every damaged file is refused as a whole, the message names where the fault lies, and the
// result is left untouched.
void tst_Recording::damagedFilesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    Recording::File file;
    file.intervalMs = 1234;
    QString error;
    QVERIFY(!Recording::parse(bytes, &file, &error));
    QVERIFY2(error.startsWith(message), qPrintable(error));
    QCOMPARE(file.intervalMs, 1234);
    QVERIFY(file.records.isEmpty());
}

namespace {

// A file of `fullCopies` full copies and then `changes` changes (each of one byte, the smallest
// records but for empty ones), `empty` empty change records after them, and its end record.
QByteArray costly(int fullCopies, int changes, int empty = 0)
{
    const QByteArray full = Recording::fullRecord(0, Recording::emptyState());
    QByteArray b = Recording::header(500, 0) + full.repeated(fullCopies);
    for (int i = 0; i < changes; ++i)
        b += craftedRecord('D', std::uint32_t(i), run(1, 0, QByteArray(1, char(i))));
    b += craftedRecord('D', std::uint32_t(changes), QByteArray()).repeated(empty);
    return b + Recording::endRecord(std::uint32_t(changes), std::uint32_t(fullCopies + changes + empty));
}

} // namespace

void tst_Recording::costlyFilesAreRefusedBeforeTheirWork_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");      // the start of the error; empty: read
    const int fullSize = Recording::fullRecord(0, Recording::emptyState()).size();
    const int changeSize = Recording::RecordOverhead + Recording::RunOverhead + 1;
    // Caps of 6 records and 3 full copies, as parse(..., { 6, 3 }) reads them.
    QTest::newRow("six records") << costly(1, 5) << QString();
    QTest::newRow("seven records")
            << costly(1, 6) << QStringLiteral("offset %1: more than 6 records").arg(Recording::HeaderSize + fullSize + 5 * changeSize);
    QTest::newRow("seven records, of them empty ones")
            << costly(1, 1, 5) << QStringLiteral("offset %1: more than 6 records")
                                          .arg(Recording::HeaderSize + fullSize + changeSize + 4 * Recording::RecordOverhead);
    QTest::newRow("three full copies") << costly(3, 0) << QString();
    QTest::newRow("four full copies")
            << costly(4, 0) << QStringLiteral("offset %1: more than 3 full copies").arg(Recording::HeaderSize + 3 * fullSize);
    // Refused for the count before the damage is even looked at: a file over the caps costs a
    // walk over its record heads, nothing more.
    QByteArray damaged = costly(4, 0);
    damaged[Recording::HeaderSize + 20] = 'x';
    QTest::newRow("four full copies, the first one damaged")
            << damaged << QStringLiteral("offset %1: more than 3 full copies").arg(Recording::HeaderSize + 3 * fullSize);
    // A cut-off file is refused as before, for where it ends, when it is within the caps.
    QTest::newRow("six records, cut") << costly(1, 5).chopped(3) << QStringLiteral("offset %1: record of").arg(costly(1, 5).size() - 17);
}

// A file that is sound but holds more records or full copies than the caps is refused, naming
// the first record past the cap, before any record is checked or inflated.
void tst_Recording::costlyFilesAreRefusedBeforeTheirWork()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    Recording::File file;
    QString error;
    const bool read = Recording::parse(bytes, &file, &error, Recording::Limits { 6, 3 });
    QVERIFY2(read == message.isEmpty(), qPrintable(error));
    QVERIFY2(error.startsWith(message), qPrintable(error));
    if (read)
        QVERIFY(Recording::parse(bytes, &file, &error));
}

// The real caps: a file of as many of the smallest records as it may hold is read, into an index
// smaller than the file (so the parsed file takes less than twice the file) that never grew past
// its records; one record or one full copy more is refused. The caps bound the work, in full
// copies inflated and records applied.
void tst_Recording::theCapsBoundMemoryAndWork()
{
    const QByteArray most = costly(1, 0, Recording::MaxRecords - 1);
    Recording::File file;
    QString error;
    QVERIFY2(Recording::parse(most, &file, &error), qPrintable(error));
    QCOMPARE(file.records.size(), Recording::MaxRecords);
    QCOMPARE(file.records.capacity(), file.records.size());
    QVERIFY(qint64(sizeof(Recording::Record)) * file.records.size() < most.size());
    QCOMPARE(Recording::stateAt(file, 0xffffffffu), Recording::emptyState());

    QVERIFY(!Recording::parse(costly(1, 0, Recording::MaxRecords), &file, &error));
    QVERIFY2(error.endsWith(QStringLiteral("more than %1 records, the most a recording may hold").arg(Recording::MaxRecords)),
             qPrintable(error));
    QVERIFY2(Recording::parse(costly(Recording::MaxFullCopies, 0), &file, &error), qPrintable(error));
    QVERIFY(!Recording::parse(costly(Recording::MaxFullCopies + 1, 0), &file, &error));
    QVERIFY2(error.endsWith(QStringLiteral("more than %1 full copies, the most a recording may hold").arg(Recording::MaxFullCopies)),
             qPrintable(error));
}

// The five state segments and the two shutdown bytes follow the recording; the requests in the IPC,
// change-flag and action-flag segments stay as the panel and the simulator left them. Only bytes
// that differ are written.
void tst_Recording::replayWritesTheStateButNotTheFlags()
{
    // The live segments: buffers that the views point into, never copied (a copy would share and
    // then detach them).
    State live = Recording::emptyState();
    SimFields::SegmentSet views;
    for (const Layout::Segment &s : Layout::SegmentTable) {
        QByteArray &b = live[index(s.id)];
        views.views[index(s.id)] = FieldAccess::SegmentView { reinterpret_cast<std::uint8_t *>(b.data()), s.size, s.key };
    }
    const auto liveBytes = [&views](Layout::SegmentId id) {
        const FieldAccess::SegmentView &v = views[id];
        return QByteArray(reinterpret_cast<const char *>(v.base), v.size);
    };
    views[Layout::SegmentId::KeyChange].base[0] = '1';
    views[Layout::SegmentId::IpcArea].base[Layout::WatchdogFeed.offset] = '1';
    State before;
    for (const Layout::Segment &s : Layout::SegmentTable)
        before.append(liveBytes(s.id));

    State recorded = patterned(3);
    recorded[index(Layout::SegmentId::IpcArea)][Layout::ShutdownFlag1.offset] = '1';
    recorded[index(Layout::SegmentId::IpcArea)][Layout::ShutdownFlag2.offset] = '0';

    TestSupport::WriteRecorder writes;
    Replay::publish(recorded, views);
    for (Layout::SegmentId id : { Layout::SegmentId::GnssInfo, Layout::SegmentId::StaticDbPara,
                                  Layout::SegmentId::AccessoryInfo, Layout::SegmentId::RadioStatus,
                                  Layout::SegmentId::MixVariable })
        QCOMPARE(liveBytes(id), recorded.at(index(id)));
    QCOMPARE(liveBytes(Layout::SegmentId::KeyChange), before.at(index(Layout::SegmentId::KeyChange)));
    QCOMPARE(liveBytes(Layout::SegmentId::KeyAction), before.at(index(Layout::SegmentId::KeyAction)));
    QByteArray ipc = before.at(index(Layout::SegmentId::IpcArea));
    ipc[Layout::ShutdownFlag1.offset] = '1';
    ipc[Layout::ShutdownFlag2.offset] = '0';
    QCOMPARE(liveBytes(Layout::SegmentId::IpcArea), ipc);
    QVERIFY(!writes.records().isEmpty());

    // Published again: nothing differs, nothing is written. A byte the panel changed goes back.
    writes.clear();
    QCOMPARE(Replay::publish(recorded, views), 0);
    QVERIFY(writes.records().isEmpty());
    views[Layout::SegmentId::StaticDbPara].base[Layout::WorkMode.offset] = '7';
    QCOMPARE(Replay::publish(recorded, views), 1);
    QCOMPARE(writes.records().size(), 1);
    QCOMPARE(writes.records().first().key, 2001);
    QCOMPARE(writes.records().first().offset, Layout::WorkMode.offset);
    QCOMPARE(writes.records().first().bytes,
             recorded.at(index(Layout::SegmentId::StaticDbPara)).mid(Layout::WorkMode.offset, 1));
}

CORVANE_TEST_MAIN_APPLESS(tst_Recording)
#include "tst_recording.moc"
