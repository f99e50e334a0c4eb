#include "TestSupport.h"
#include "support_recordings.h"
#include "support_simchild.h"

#include "device/AttachedSegments.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <zlib.h>

#include <csignal>

// `receiver-sim capture` and `replay` as child processes in this test's private IPC namespace,
// against segments the test made and reads itself.
class tst_Capture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void refusalsCreateAndPublishNothing_data();
    void refusalsCreateAndPublishNothing();
    void captureNeverWritesAndCtrlCLeavesACompleteFile();
    void replayAtHoldsOneInstant();
    void replayPlaysInTimeAnswersRequestsAndLoops();
    void captureFollowsASegmentTheServiceMadeAnew();
    void craftedRecordingsStayWithinBoundedMemory_data();
    void craftedRecordingsStayWithinBoundedMemory();

private:
    static Recording::State liveState();
    static void publish(const Recording::State &state);
    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    QTemporaryDir m_dir;
    TestSim::Child m_sim;
};

using TestRecordings::index;

void tst_Capture::initTestCase()
{
    if (const QString why = TestSupport::whyOwnProgramsCannotStart(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY2(QFile::exists(TestSim::program()), "build receiver-sim first");
    QVERIFY(m_dir.isValid());
}

void tst_Capture::cleanup()
{
    m_sim.stop();
}

Recording::State tst_Capture::liveState()
{
    Recording::State state;
    for (const Layout::Segment &s : Layout::SegmentTable) {
        const FieldAccess::SegmentView v = AttachedSegments::view(s.id);
        state.append(QByteArray(reinterpret_cast<const char *>(v.base), v.size));
    }
    return state;
}

void tst_Capture::publish(const Recording::State &state)
{
    for (const Layout::Segment &s : Layout::SegmentTable)
        FieldAccess::storeBytes(AttachedSegments::view(s.id), 0, state.at(index(s.id)).constData(), s.size);
}

void tst_Capture::refusalsCreateAndPublishNothing_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("contents");   // of in.rec
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QByteArray good = TestRecordings::fileOf({ { 0, TestRecordings::patterned(1) } }, 1000);
    QByteArray corrupted = good;
    corrupted[Recording::HeaderSize + 20] = char(corrupted[Recording::HeaderSize + 20] ^ 0x40);

    QTest::newRow("capture without a receiver") << QStringList { "capture", "out.rec", "--for", "1" } << QByteArray()
                                                << 1 << "segment GnssInfo (key 2000) does not exist";
    QTest::newRow("replay of a truncated file") << QStringList { "replay", "in.rec" } << good.left(good.size() - 3)
                                                << 1 << QStringLiteral("in.rec is refused, nothing was published: offset %1: record of").arg(good.size() - 17);
    QTest::newRow("replay of a corrupted file") << QStringList { "replay", "in.rec" } << corrupted
                                                << 1 << "in.rec is refused, nothing was published: offset 92: record CRC mismatch";
    QTest::newRow("replay of another file") << QStringList { "replay", "in.rec" } << QByteArray("\x89PNG\r\n\x1a\n....")
                                            << 1 << "offset 0: not a segment recording";
    QTest::newRow("replay of no file") << QStringList { "replay", "missing.rec" } << QByteArray()
                                       << 1 << "cannot read missing.rec";
    QTest::newRow("replay beyond its end") << QStringList { "replay", "in.rec", "--at", "1.5" } << good
                                           << 2 << "--at 1.5 lies beyond the end of the recording (1.0 s)";
    QTest::newRow("at with loop") << QStringList { "replay", "in.rec", "--at", "0", "--loop" } << good
                                  << 2 << "--at holds one instant";
    QTest::newRow("interval of nothing") << QStringList { "capture", "out.rec", "--interval", "0" } << QByteArray()
                                         << 2 << "--interval takes a whole number";
}

// Without segments, a capture that finds no receiver and a replay of a file it refuses leave no
// segment behind and write no file; each says why.
void tst_Capture::refusalsCreateAndPublishNothing()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, contents);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    TestSupport::removeAllSegments();
    QFile::remove(path("out.rec"));
    if (!contents.isEmpty())
        QVERIFY(TestSim::writeFile(path("in.rec"), contents));

    QProcess p;
    p.setWorkingDirectory(m_dir.path());
    p.start(TestSim::program(), args);
    QVERIFY(p.waitForFinished(TestSupport::deadline(10000)));
    const QByteArray err = p.readAllStandardError();
    QCOMPARE(p.exitCode(), exitCode);
    QVERIFY2(err.contains(message.toUtf8()), err.constData());
    QVERIFY(!TestSim::anySegmentExists());
    QVERIFY(!QFile::exists(path("out.rec")));
}

// A capture of a receiver whose flags are raised: the segments are mapped read-only in the capture
// process, they hold the same bytes afterwards (flags still raised), and Ctrl-C ends it with a file
// that replays the receiver's states, including a change made while it ran.
void tst_Capture::captureNeverWritesAndCtrlCLeavesACompleteFile()
{
    TestSupport::removeAllSegments();
    AttachedSegments::attachAll();
    Recording::State first = TestRecordings::patterned(5);
    first[index(Layout::SegmentId::KeyChange)][Layout::ChangeSummary.offset] = '1';
    first[index(Layout::SegmentId::KeyChange)][Layout::ChangeWorkMode.offset] = '1';
    first[index(Layout::SegmentId::KeyAction)][Layout::ActionSummary.offset] = '1';
    first[index(Layout::SegmentId::IpcArea)][Layout::WatchdogFeed.offset] = '1';
    publish(first);

    QVERIFY(m_sim.start({ "capture", path("field.rec"), "--interval", "50" }, "receiver-sim: capturing"));
    // Every System V mapping of the capture is read-only.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(m_sim.process().processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    int mappings = 0;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        if (!line.contains("SYSV"))
            continue;
        ++mappings;
        QVERIFY2(line.split(' ').value(1).startsWith("r-"), line.constData());
    }
    QCOMPARE(mappings, Layout::SegmentCount);

    QTest::qWait(TestSupport::deadline(300));
    Recording::State second = first;
    second[index(Layout::SegmentId::GnssInfo)][Layout::SvCount.offset] = char(33);
    second[index(Layout::SegmentId::StaticDbPara)][Layout::WorkMode.offset] = '2';
    publish(second);
    QTest::qWait(TestSupport::deadline(300));
    ::kill(static_cast<pid_t>(m_sim.process().processId()), SIGINT);
    QVERIFY(m_sim.process().waitForFinished(TestSupport::deadline(5000)));
    QCOMPARE(m_sim.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_sim.process().exitCode(), 0);
    QVERIFY2(m_sim.output().contains("receiver-sim: captured "), m_sim.output().constData());
    QVERIFY(m_sim.output().contains("bytes a minute"));

    QCOMPARE(liveState(), second);

    QFile f(path("field.rec"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    Recording::File file;
    QString error;
    QVERIFY2(Recording::parse(f.readAll(), &file, &error), qPrintable(error));
    QCOMPARE(file.intervalMs, 50);
    QCOMPARE(Recording::stateAt(file, 0), first);
    QCOMPARE(Recording::stateAt(file, file.durationMs), second);
    // The change is written segment by segment, so a sample may fall between its two segments and
    // add one record of the half-written state. Every record after the first lies at or after the
    // change began and holds, byte for byte, either the old or the new value: a capture that kept
    // a stale state, made up bytes or recorded without a change would fail here.
    QVERIFY2(file.records.size() == 2 || file.records.size() == 3,
             qPrintable(QString::number(file.records.size())));
    Recording::State replayed = Recording::stateAt(file, 0);
    for (int r = 1; r < file.records.size(); ++r) {
        const Recording::Record &record = file.records.at(r);
        QVERIFY(record.timeMs >= 250 && record.timeMs <= file.durationMs);
        const Recording::State before = replayed;
        Recording::apply(file, record, &replayed);
        QVERIFY2(replayed != before, "a record that changes nothing");
        for (int seg = 0; seg < Layout::SegmentCount; ++seg)
            for (int b = 0; b < replayed.at(seg).size(); ++b)
                QVERIFY(replayed.at(seg).at(b) == first.at(seg).at(b) || replayed.at(seg).at(b) == second.at(seg).at(b));
    }
}

// --at publishes the recorded state of that instant, not the one before or after it, and holds it
// against what the panel writes.
void tst_Capture::replayAtHoldsOneInstant()
{
    TestSupport::removeAllSegments();
    const Recording::State a = TestRecordings::patterned(1);
    const Recording::State b = TestRecordings::patterned(2);
    const Recording::State c = TestRecordings::patterned(3);
    QVERIFY(TestSim::writeFile(path("three.rec"), TestRecordings::fileOf({ { 0, a }, { 1000, b }, { 2000, c } }, 2500)));

    QVERIFY(m_sim.start({ "replay", path("three.rec"), "--at", "1.5" }, "receiver-sim: replaying"));
    QVERIFY(m_sim.output().contains("held at 1.5 s"));
    AttachedSegments::attachAll();
    const auto stateSegmentsEqual = [](const Recording::State &expected) {
        const Recording::State live = liveState();
        for (int i = 0; i <= index(Layout::SegmentId::MixVariable); ++i) {
            if (live.at(i) != expected.at(i))
                return false;
        }
        return true;
    };
    QVERIFY(stateSegmentsEqual(b));
    // What the panel writes (it lowers the data arrow's byte) goes back to the held state.
    // (the byte differs from the held one, so the write changes the state; whether the replay has
    // put it back already when this test looks again depends on the scheduler)
    QVERIFY(b.at(index(Layout::DifferDataStatus.segment)).at(Layout::DifferDataStatus.offset) != '0');
    QVERIFY(AttachedSegments::writeByte(Layout::DifferDataStatus, '0'));
    QTRY_VERIFY_WITH_TIMEOUT(stateSegmentsEqual(b), TestSupport::deadline(1500));
}

// Played back at double speed the recorded values follow in their order; a request the panel
// raises is answered and printed, and the recorded state wins at the next recorded change. With
// --loop the recording starts again.
void tst_Capture::replayPlaysInTimeAnswersRequestsAndLoops()
{
    TestSupport::removeAllSegments();
    Recording::State state = Recording::emptyState();
    QVector<QPair<std::uint32_t, Recording::State>> timeline;
    // The first state lasts long enough (1 s at double speed) for the request below to be
    // answered before the first recorded change; each later one lasts 0.4 s, so that a busy
    // machine's pause in this test does not miss one.
    for (int step = 0; step < 4; ++step) {
        state[index(Layout::SegmentId::GnssInfo)][Layout::SvCount.offset] = char(10 + step);
        state[index(Layout::SegmentId::StaticDbPara)][Layout::WorkMode.offset] = '1';
        timeline.append({ std::uint32_t(step == 0 ? 0 : 1200 + step * 800), state });
    }
    QVERIFY(TestSim::writeFile(path("steps.rec"), TestRecordings::fileOf(timeline, 4200)));

    QVERIFY(m_sim.start({ "replay", path("steps.rec"), "--speed", "2", "--loop" }, "receiver-sim: replaying"));
    AttachedSegments::attachAll();
    QCOMPARE(AttachedSegments::readInt32(Layout::SvCount), 10);
    // The panel's side of a work-mode request.
    AttachedSegments::writeByte(Layout::WorkMode, '0');
    AttachedSegments::writeFlag(Layout::ChangeWorkMode, '1');
    AttachedSegments::writeFlag(Layout::ChangeSummary, '1');
    QVERIFY2(m_sim.waitForLine("work mode -> 0", TestSupport::deadline(2000)), m_sim.output().constData());
    QCOMPARE(AttachedSegments::readFlag(Layout::ChangeSummary), '0');

    QVector<int> seen;
    QElapsedTimer timer;
    timer.start();
    bool workModeBack = false;
    while (timer.elapsed() < TestSupport::deadline(3500) && !m_sim.output().contains("receiver-sim: the recording starts again")) {
        const int count = AttachedSegments::readInt32(Layout::SvCount);
        if (seen.isEmpty() || seen.last() != count)
            seen << count;
        if (count > 10 && AttachedSegments::readByte(Layout::WorkMode) == '1')
            workModeBack = true;
        QTest::qWait(10);
        m_sim.process().waitForReadyRead(0);
    }
    QVERIFY2(m_sim.output().contains("receiver-sim: the recording starts again"), m_sim.output().constData());
    // (the first state may be read once more before the line that says so arrives)
    QVERIFY2(seen.mid(0, 4) == (QVector<int> { 10, 11, 12, 13 }) && seen.size() <= 5, qPrintable(QString::number(seen.size())));
    QVERIFY(workModeBack);
    QTRY_COMPARE_WITH_TIMEOUT(AttachedSegments::readInt32(Layout::SvCount), 10, TestSupport::deadline(1000));
}

// A main service that restarts removes its segments and makes new ones. The capture lets the
// removed segment go (what is written into it afterwards is never recorded) and records the new
// one from the moment it exists.
void tst_Capture::captureFollowsASegmentTheServiceMadeAnew()
{
    TestSupport::removeAllSegments();
    AttachedSegments::attachAll();
    const Recording::State first = TestRecordings::patterned(5);
    publish(first);
    QVERIFY(m_sim.start({ "capture", path("restart.rec"), "--interval", "50" }, "receiver-sim: capturing"));

    const Layout::Segment &gnss = Layout::SegmentTable[index(Layout::SegmentId::GnssInfo)];
    QVERIFY(shmctl(shmget(gnss.key, 0, 0), IPC_RMID, nullptr) == 0);
    QVERIFY2(m_sim.waitForLine("segment GnssInfo (key 2000) was removed", TestSupport::deadline(3000)), m_sim.output().constData());
    // The removed segment lives on in this test's mapping; nobody may see what it says now.
    const std::int32_t stale = 77;
    QVERIFY(FieldAccess::storeBytes(AttachedSegments::view(Layout::SegmentId::GnssInfo), Layout::SvCount.offset, &stale, 4));

    QVERIFY(shmget(gnss.key, static_cast<size_t>(gnss.size), IPC_CREAT | 0600) >= 0);
    AttachedSegments::followRemovedSegments();
    Recording::State second = first;
    second[index(Layout::SegmentId::GnssInfo)] = TestRecordings::patterned(6).at(index(Layout::SegmentId::GnssInfo));
    publish(second);
    QVERIFY2(m_sim.waitForLine("segment GnssInfo (key 2000) exists again", TestSupport::deadline(3000)), m_sim.output().constData());
    QTest::qWait(TestSupport::deadline(200));
    ::kill(static_cast<pid_t>(m_sim.process().processId()), SIGINT);
    QVERIFY(m_sim.process().waitForFinished(TestSupport::deadline(5000)));
    QCOMPARE(m_sim.process().exitCode(), 0);

    QFile f(path("restart.rec"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    Recording::File file;
    QString error;
    QVERIFY2(Recording::parse(f.readAll(), &file, &error), qPrintable(error));
    // Every record holds the other segments as published and the GNSS segment either as it was
    // before the removal or as the new one stood when sampled: made empty, then written byte by
    // byte with the new contents. The stale value written into the removed segment fits neither.
    const int g = index(Layout::SegmentId::GnssInfo);
    QVERIFY(second.at(g).at(Layout::SvCount.offset) != char(stale));
    for (const Recording::Record &r : file.records) {
        const Recording::State recorded = Recording::stateAt(file, r.timeMs);
        for (int seg = 0; seg < Layout::SegmentCount; ++seg) {
            if (seg != g)
                QCOMPARE(recorded.at(seg), first.at(seg));
        }
        if (recorded.at(g) == first.at(g))
            continue;
        for (int b = 0; b < gnss.size; ++b)
            QVERIFY2(recorded.at(g).at(b) == 0 || recorded.at(g).at(b) == second.at(g).at(b), qPrintable(QString::number(b)));
    }
    QCOMPARE(Recording::stateAt(file, file.durationMs), second);
}

namespace {

// A zlib stream of `zeros` zero bytes, made a megabyte at a time.
QByteArray deflatedZeros(qint64 zeros)
{
    z_stream z {};
    if (deflateInit(&z, 1) != Z_OK)
        return {};
    const QByteArray chunk(1 << 20, '\0');
    QByteArray out;
    char buffer[1 << 16];
    qint64 left = zeros;
    int status = Z_OK;
    do {
        const int n = int(qMin<qint64>(left, chunk.size()));
        left -= n;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(chunk.constData()));
        z.avail_in = uInt(n);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef *>(buffer);
            z.avail_out = sizeof buffer;
            status = deflate(&z, flush);
            out.append(buffer, int(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    } while (left > 0);
    deflateEnd(&z);
    return status == Z_STREAM_END ? out : QByteArray();
}

// A record of `type` around `payload`, with its CRC.
QByteArray recordOf(char type, const QByteArray &payload)
{
    QByteArray r(1, type);
    r.append(QByteArray(4, '\0'));
    const quint32 n = quint32(payload.size());
    for (int i = 0; i < 4; ++i)
        r.append(char((n >> (8 * i)) & 0xff));
    r.append(payload);
    const quint32 crc = Recording::crc32(r.constData(), r.size());
    for (int i = 0; i < 4; ++i)
        r.append(char((crc >> (8 * i)) & 0xff));
    return r;
}

} // namespace

void tst_Capture::craftedRecordingsStayWithinBoundedMemory_data()
{
    QTest::addColumn<QString>("source");    // a file made here, or a device
    QTest::addColumn<QByteArray>("line");   // on standard output, or the refusal on standard error

    QTest::newRow("as many full copies as a recording may hold") << "most-full-copies.rec" << QByteArray("receiver-sim: replaying");
    // 32 000 of them would cost 3 GB of inflating at every pass over the file.
    QTest::newRow("4 MB of full copies")
            << "full-copies.rec"
            << QStringLiteral("more than %1 full copies, the most a recording may hold").arg(Recording::MaxFullCopies).toUtf8();
    QTest::newRow("one record more than a recording may hold")
            << "records.rec" << QStringLiteral("more than %1 records, the most a recording may hold").arg(Recording::MaxRecords).toUtf8();
    int segmentBytes = 0;
    for (const Layout::Segment &s : Layout::SegmentTable)
        segmentBytes += s.size;
    QTest::newRow("a full copy that inflates to 1 GB")
            << "bomb.rec" << QStringLiteral("full copy inflates past the %1 bytes it claims").arg(segmentBytes).toUtf8();
    QTest::newRow("a file past the limit") << "huge.rec"
                                           << QByteArray("the recording is longer than the 256 MiB a recording may have");
    QTest::newRow("an endless device") << "/dev/zero" << QByteArray("offset 0: not a segment recording");
}

// Replay runs under an address-space limit of 384 MB, about four times what it needs to hold a
// recording (88 MB of address space for the program itself): files crafted to make it allocate
// gigabytes are played or refused within it.
void tst_Capture::craftedRecordingsStayWithinBoundedMemory()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("a sanitizer's shadow memory does not fit under an address-space limit");
#endif
#if defined(__arm__)
    QSKIP("under qemu-user the emulator reserves the guest's whole address space up front");
#endif
    QFETCH(QString, source);
    QFETCH(QByteArray, line);
    TestSupport::removeAllSegments();

    const QByteArray head = Recording::header(500, 0);
    const QByteArray full = Recording::fullRecord(0, Recording::emptyState());
    const auto count = [](int records) {
        QByteArray b;
        for (int i = 0; i < 4; ++i)
            b.append(char((quint32(records) >> (8 * i)) & 0xff));
        return b;
    };
    if (source.endsWith(QLatin1String("full-copies.rec"))) {
        // Each copy of the all-zero segments is about 130 bytes in the file and 95 KB in memory.
        const int copies = source.startsWith(QLatin1String("most")) ? Recording::MaxFullCopies : (4 << 20) / full.size();
        QVERIFY(TestSim::writeFile(path(source), head + full.repeated(copies) + recordOf('E', count(copies))));
    } else if (source == QLatin1String("records.rec")) {
        // 13 bytes each, the smallest record: a change record that changes nothing.
        const int records = Recording::MaxRecords + 1;
        QVERIFY(TestSim::writeFile(path(source), head + full + recordOf('D', QByteArray()).repeated(records - 1)
                                                         + recordOf('E', count(records))));
    } else if (source == QLatin1String("bomb.rec")) {
        QByteArray payload = full.mid(9, 4);     // the length of the eight segments, as it should claim
        payload += deflatedZeros(qint64(1) << 30);
        QVERIFY(payload.size() > 100000);
        QVERIFY(TestSim::writeFile(path(source), head + recordOf('F', payload) + recordOf('E', QByteArray(4, '\0'))));
    } else if (source == QLatin1String("huge.rec")) {
        QVERIFY(TestSim::writeFile(path(source), head + full));
        QVERIFY(QFile::resize(path(source), Recording::MaxFileSize + 1));     // sparse: no disk is used
    }
    const QString file = source.startsWith(QLatin1Char('/')) ? source : path(source);

    m_sim.stop();
    m_sim.process().setProcessChannelMode(QProcess::MergedChannels);
    m_sim.process().start(QStringLiteral("prlimit"), { QStringLiteral("--as=%1").arg(384 << 20), QStringLiteral("--"),
                                                       TestSim::program(), QStringLiteral("replay"), file });
    QVERIFY(m_sim.process().waitForStarted(5000));
    QVERIFY2(m_sim.waitForLine(line, TestSupport::deadline(20000)), m_sim.output().constData());
    QVERIFY2(!m_sim.output().contains("bad_alloc") && !m_sim.output().contains("could not allocate"), m_sim.output().constData());
}

CORVANE_TEST_MAIN_APPLESS(tst_Capture)
#include "tst_capture.moc"
