/*
 * Tests the segment checker in two ways: in this process, on receiver states built in memory, and
 * as the `receiver-sim check` command, on capture files and on live System V shared memory. The
 * in-memory cases take a state from simulatorState(), write a fault into it as text or raw bytes,
 * show it to a Checker at chosen times and compare the findings as "kind subject" strings. The
 * command cases cut the same strings out of the printed lines, so both halves state what they
 * expect in one form. Time is part of the input: a wrong code is found at a single look, an
 * unanswered flag only after it has stayed up for some seconds.
 */
#include "TestSupport.h"
#include "support_recordings.h"
#include "support_simchild.h"

#include "../../tools/receiver-sim/Replay.h"
#include "../../tools/receiver-sim/SegmentCheck.h"
#include "../../tools/receiver-sim/SimFields.h"
#include "../../tools/receiver-sim/SimRules.h"

#include "device/AttachedSegments.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <iterator>

// `receiver-sim check`: the checker over states of the simulator's own receiver with one fault
// written into each, then the command against the living simulator and against capture files.
class tst_Check : public QObject
{
    Q_OBJECT

private slots:
    void nothingInTheSimulatorsReceivers();
    void eachFaultIsNamedOnce_data();
    void eachFaultIsNamedOnce();
    void captureFile();
    void liveSegmentsReadOnly();

};

namespace {

using TestRecordings::index;

// A receiver as the simulator publishes it, `seconds` into its life.
Recording::State simulatorState(std::uint32_t seed, double seconds)
{
    // The receiver is built on views into this state's own bytes, so whatever it publishes is
    // already in the state when it is returned. The initial publication comes before the living
    // one, which then brings the receiver to the wanted second.
    Recording::State state = Recording::emptyState();
    SimRules::Config config;
    config.seed = seed;
    SimRules::Receiver receiver(Replay::viewsOf(state), config);
    receiver.publishInitial(0);
    receiver.publishLiving(seconds);
    return state;
}

// Views to write through: the state's bytes are made its own first (a copied state shares them).
SimFields::SegmentSet writable(Recording::State *state)
{
    // Without the detach, a write into `raised` in captureFile() would also change `clean`,
    // because the views are plain pointers that bypass QByteArray's copy-on-write. The loop
    // variable has to be a reference for the same reason: detaching a copy would leave the state's
    // bytes shared.
    for (QByteArray &bytes : *state)
        bytes.detach();
    return Replay::viewsOf(*state);
}

// Writes one "Name=value" into the state by the simulator's own steps: resolve the name, encode
// the text, store the bytes. The text must contain a '=', and the first one splits it. A failed
// QVERIFY here marks the test as failed but returns only from this helper, so the calling test
// goes on.
void assign(Recording::State *state, const QString &assignment)
{
    const int eq = assignment.indexOf(QLatin1Char('='));
    Layout::Field field {};
    QString error;
    QVERIFY2(SimFields::resolve(assignment.left(eq), &field, &error), qPrintable(error));
    QByteArray bytes;
    QVERIFY2(SimFields::encode(field, assignment.mid(eq + 1), &bytes, &error), qPrintable(error));
    QVERIFY(SimFields::store(field, bytes, writable(state)));
}

// Keeps the order in which the checker returned its findings, so a comparison with an expected
// list also checks order and repeats.
QStringList names(const QVector<SegmentCheck::Finding> &findings)
{
    QStringList out;
    for (const SegmentCheck::Finding &f : findings)
        out << QLatin1String(SegmentCheck::kindName(f.kind)) + QLatin1Char(' ') + f.subject;
    return out;
}

// The lines that name each segment's owner, creator and mode, and the rest of the output.
QList<QByteArray> segmentLines(const QByteArray &out, QByteArray *rest = nullptr)
{
    // The order of the output is kept, which lets liveSegmentsReadOnly() match line i with entry i
    // of the segment table. Empty pieces, such as the one split() yields after the last newline,
    // are dropped from the rest.
    QList<QByteArray> lines;
    if (rest)
        rest->clear();
    for (const QByteArray &line : out.split('\n')) {
        if (line.startsWith("segment "))
            lines << line;
        else if (rest && !line.isEmpty())
            *rest += line + '\n';
    }
    return lines;
}

// The "kind subject" of every finding line of the command's output.
QStringList namesIn(const QByteArray &out)
{
    QStringList found;
    for (const QByteArray &line : out.split('\n')) {
        // The text before the first colon is the "kind subject" pair. The summary and the segment
        // lines contain colons too, so they are excluded by their prefixes; a line without a colon
        // gives -1 and is skipped.
        const int colon = line.indexOf(':');
        if (!line.isEmpty() && !line.startsWith("receiver-sim check:") && !line.startsWith("segment ") && colon > 0)
            found << QString::fromUtf8(line.left(colon));
    }
    return found;
}

using Result = TestSim::Result;

Result check(const QStringList &args)
{
    return TestSim::run(QStringList { "check" } + args, TestSupport::deadline(20000));
}

} // namespace

void tst_Check::nothingInTheSimulatorsReceivers()
{
    // Four seeds at three ages make twelve receivers. Each gets a checker of its own, so nothing
    // found or remembered for one can affect the next. There is a single look at time 0, whatever
    // the receiver's age, so faults that need time to show are not covered here.
    for (std::uint32_t seed : { 1u, 2u, 7u, 1234567u }) {
        for (double t : { 0.0, 95.0, 3600.0 }) {
            SegmentCheck::Checker checker;
            checker.look(0, simulatorState(seed, t));
            const QStringList found = names(checker.takeNew());
            QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("seed %1 at %2 s: %3").arg(seed).arg(t)
                                                     .arg(found.join(", "))));
        }
    }
}

void tst_Check::eachFaultIsNamedOnce_data()
{
    // A row uses either the assignments or the raw bytes. Raw bytes are for values that the text
    // encoding would refuse.
    QTest::addColumn<QStringList>("assignments");   // Name=value as `receiver-sim set` takes them
    QTest::addColumn<QString>("rawField");          // or raw bytes written over a field
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<double>("held");               // seconds the fault lasts, looked at every 0.5 s
    QTest::addColumn<QString>("expected");          // "kind subject", or empty: nothing to find

    const QStringList none;
    QTest::newRow("solution code") << QStringList { "SolutionStatus=99" } << "" << QByteArray() << 0.0 << "code SolutionStatus";
    QTest::newRow("negative solution code") << QStringList { "SolutionStatus=-40" } << "" << QByteArray() << 0.0 << "code SolutionStatus";
    QTest::newRow("work mode") << QStringList { "WorkMode=7" } << "" << QByteArray() << 0.0 << "code WorkMode";
    QTest::newRow("work mode zero byte") << QStringList { "WorkMode=\\x00" } << "" << QByteArray() << 0.0 << "code WorkMode";
    QTest::newRow("data link") << QStringList { "DataLink=Z" } << "" << QByteArray() << 0.0 << "code DataLink";
    QTest::newRow("data link C is documented") << QStringList { "DataLink=C" } << "" << QByteArray() << 0.0 << "";
    QTest::newRow("language") << QStringList { "Language=9" } << "" << QByteArray() << 0.0 << "code Language";
    // `set` takes at most 15 bytes for EthIP, so sixteen nines with no zero byte to end them can
    // only be put there raw.
    QTest::newRow("fixed text") << none << "EthIP" << QByteArray(16, '9') << 0.0 << "text EthIP";
    QTest::newRow("text of no fixed width") << none << "DeviceSN" << QByteArray(462, 'S') << 0.0 << "text DeviceSN";
    QTest::newRow("satellite system") << none << "SatSystem[0]" << QByteArray(36, 'G') << 0.0 << "text SatSystem";
    // Four bytes without an ending zero are valid here, in contrast to EthIP: this field may use
    // its whole width for text.
    QTest::newRow("radio channel may fill its width") << none << "RadioChannel" << QByteArray("1234") << 0.0 << "";
    QTest::newRow("NaN") << QStringList { "Latitude=nan" } << "" << QByteArray() << 0.0 << "number Latitude";
    // The field is in radians, where a pole is at about 1.571. A latitude of 39.9 degrees would be
    // stored as about 0.696, so a plain 39.9 is out of range.
    QTest::newRow("degrees for radians") << QStringList { "Latitude=39.9" } << "" << QByteArray() << 0.0 << "number Latitude";
    QTest::newRow("infinite height") << QStringList { "Height=-inf" } << "" << QByteArray() << 0.0 << "number Height";
    QTest::newRow("charge") << QStringList { "ElectricQuantity=250" } << "" << QByteArray() << 0.0 << "number ElectricQuantity";
    QTest::newRow("hour") << QStringList { "TimeHour=24" } << "" << QByteArray() << 0.0 << "number TimeHour";
    // Both numbers are set, so that the contradiction does not depend on what the simulator
    // published.
    QTest::newRow("free above total") << QStringList { "TotalCapacity=100", "FreeCapacity=200" } << "" << QByteArray() << 0.0 << "number FreeCapacity";
    QStringList allValid;
    // Marks each entry valid, from the first to the last, so no invalid entry is left to end the
    // table. Each one also gets a system name, so the missing end stays the one thing to report.
    for (int i = 0; i < Layout::SatelliteEntryCount; ++i)
        allValid << QStringLiteral("SatEntryValid[%1]=1").arg(i) << QStringLiteral("SatSystem[%1]=GPS").arg(i);
    QTest::newRow("satellite table without its end") << allValid << "" << QByteArray() << 0.0 << "satellite-table SatelliteTable";
    // The rows held for 4.0 s expect a finding and the one held for 2.5 s expects none, so the
    // checker's patience with a raised flag must lie between the two.
    QTest::newRow("flag unanswered") << QStringList { "ChangeSummary=1" } << "" << QByteArray() << 4.0 << "flag ChangeSummary";
    QTest::newRow("action flag unanswered") << QStringList { "ActionSelfCheck=1" } << "" << QByteArray() << 4.0 << "flag ActionSelfCheck";
    QTest::newRow("flag answered in time") << QStringList { "ChangeSummary=2" } << "" << QByteArray() << 2.5 << "";
    QTest::newRow("watchdog unread") << QStringList { "WatchdogFeed=1", "WatchdogEvent=1" } << "" << QByteArray() << 4.0 << "watchdog WatchdogFeed";
    // This flag may stay up: even after 10 s, which is 21 looks, nothing is expected.
    QTest::newRow("main service's own request") << QStringList { "ShutdownFlag1=1" } << "" << QByteArray() << 10.0 << "";
}

// Shows one unchanging faulty state to one checker again and again and gathers what is new after
// each look. A fault reported at every look would appear several times in `found` and fail the
// comparison with the single expected name.
void tst_Check::eachFaultIsNamedOnce()
{
    QFETCH(QStringList, assignments);
    QFETCH(QString, rawField);
    QFETCH(QByteArray, raw);
    QFETCH(double, held);
    QFETCH(QString, expected);

    Recording::State state = simulatorState(1, 30);
    for (const QString &a : assignments)
        assign(&state, a);
    if (!rawField.isEmpty()) {
        Layout::Field field {};
        QString error;
        QVERIFY2(SimFields::resolve(rawField, &field, &error), qPrintable(error));
        // Storing the bytes directly skips SimFields::encode() and its length check, which is how
        // text without an ending zero gets into the state.
        QVERIFY(FieldAccess::storeBytes(writable(&state)[field.segment], field.offset, raw.constData(), raw.size()));
    }
    SegmentCheck::Checker checker;
    QStringList found;
    // The bound is inclusive, so a fault held for 0 s still gets one look and one held for 4.0 s
    // gets nine. Steps of 0.5 are exact in binary, so the last look falls exactly on `held`.
    for (double t = 0; t <= held; t += 0.5) {
        checker.look(t, state);
        found << names(checker.takeNew());
    }
    QCOMPARE(found, expected.isEmpty() ? QStringList() : QStringList { expected });
    QCOMPARE(checker.count(), found.size());
}

void tst_Check::captureFile()
{
    if (const QString why = TestSupport::whyOwnProgramsCannotStart(); !why.isEmpty())
        QSKIP(qPrintable(why));
    // The three states build on each other: the flags raised in the second are still up in the
    // third. In the file the flags go up at 1 s and the language goes wrong at 2 s, and the
    // recording ends at 6 s, so the flags stand unanswered for 5 s.
    const Recording::State clean = simulatorState(3, 10);
    Recording::State raised = clean;
    assign(&raised, QStringLiteral("ChangeSummary=1"));
    assign(&raised, QStringLiteral("WatchdogFeed=1"));
    Recording::State wrongLanguage = raised;
    assign(&wrongLanguage, QStringLiteral("Language=9"));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("field.rec"));
    const QByteArray bytes = TestRecordings::fileOf({ { 0, clean }, { 1000, raised }, { 2000, wrongLanguage } }, 6000);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    Result whole = check({ path });
    QCOMPARE(whole.exitCode, 1);
    QStringList found = namesIn(whole.out);
    // Sorted because the order in which the command reports different faults is not what this test
    // checks.
    found.sort();
    QCOMPARE(found, QStringList({ "code Language", "flag ChangeSummary", "watchdog WatchdogFeed" }));
    QVERIFY2(whole.out.endsWith("receiver-sim check: 3 found in 6.0 s of " + path.toUtf8() + "\n"), whole.out.constData());

    // The first 3 s hold the flags raised for 2 s only.
    Result first = check({ "--for", "3", path });
    QCOMPARE(first.exitCode, 1);
    QCOMPARE(namesIn(first.out), QStringList({ "code Language" }));

    // Half a second ends before the first change at 1000 ms, so only the clean state is seen and
    // the exit code is 0.
    Result cleanOnly = check({ "--for", "0.5", path });
    QCOMPARE(cleanOnly.exitCode, 0);
    QVERIFY2(cleanOnly.out.startsWith("receiver-sim check: nothing found"), cleanOnly.out.constData());

    // A damaged file is refused with the offset of the fault, and nothing is checked.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Opening for writing empties the file first, so it now holds the recording cut short by three
    // bytes, in the middle of its end.
    file.write(bytes.left(bytes.size() - 3));
    file.close();
    Result damaged = check({ path });
    QCOMPARE(damaged.exitCode, 1);
    QVERIFY2(damaged.err.contains("offset"), damaged.err.constData());
    QVERIFY(damaged.out.isEmpty());
    // The file is still the damaged one, which alone would give 1; the 2 shows that a duration of
    // zero is refused as a wrong argument.
    QCOMPARE(check({ "--for", "0", path }).exitCode, 2);

    // A sound file of more full copies than a recording may hold (each would be inflated and
    // looked at) is refused before any of them is.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One copy over the limit, and the end record is given the same number, so the count of copies
    // is the only reason to refuse the file.
    file.write(Recording::header(500, 0) + Recording::fullRecord(0, clean).repeated(Recording::MaxFullCopies + 1)
               + Recording::endRecord(0, Recording::MaxFullCopies + 1));
    file.close();
    Result costly = check({ path });
    QCOMPARE(costly.exitCode, 1);
    QVERIFY2(costly.err.contains(QStringLiteral("more than %1 full copies, the most a recording may hold")
                                         .arg(Recording::MaxFullCopies).toUtf8()),
             costly.err.constData());
    QVERIFY(costly.out.isEmpty());
}

void tst_Check::liveSegmentsReadOnly()
{
    if (const QString why = TestSupport::whyOwnProgramsCannotStart(); !why.isEmpty())
        QSKIP(qPrintable(why));
    TestSupport::removeAllSegments();
    Result nothing = check({ "--for", "0.2" });
    QCOMPARE(nothing.exitCode, 1);
    QVERIFY2(nothing.err.contains("no segment exists"), nothing.err.constData());

    QProcess sim;
    // The receiver is held still because the end of this test compares the segments byte for byte,
    // and a moving one could change them in between.
    sim.start(TestSim::program(), { "run", "--still" });
    QVERIFY(sim.waitForStarted(5000));
    // A started process may not have made its segments yet; its first output is the sign to go on.
    QVERIFY(sim.waitForReadyRead(TestSupport::deadline(5000)));

    Result clean = check({ "--for", "0.5" });
    QVERIFY2(clean.exitCode == 0, clean.out.constData());
    // Each segment named with its owner, creator and mode (the simulator made them as this user),
    // and nothing found.
    QByteArray rest;
    const QList<QByteArray> named = segmentLines(clean.out, &rest);
    QCOMPARE(named.size(), int(std::size(Layout::SegmentTable)));
    for (int i = 0; i < named.size(); ++i) {
        const Layout::Segment &s = Layout::SegmentTable[i];
        const QByteArray uid = QByteArray::number(::geteuid());
        QVERIFY2(named.at(i).startsWith(QStringLiteral("segment %1 (key %2): owner uid %3").arg(QLatin1String(s.name))
                                                .arg(s.key).arg(::geteuid()).toUtf8()), named.at(i).constData());
        QVERIFY2(named.at(i).contains(", creator uid " + uid), named.at(i).constData());
        QVERIFY2(named.at(i).contains(", mode 0660, " + QByteArray::number(s.size) + " bytes"), named.at(i).constData());
    }
    QVERIFY2(rest.startsWith("receiver-sim check: nothing found in"), clean.out.constData());

    // A wrong code, a segment made again too small and without group access, a missing one.
    AttachedSegments::attachAll();
    AttachedSegments::writeByte(Layout::WorkMode, '7');
    const Layout::Segment &radio = Layout::segment(Layout::SegmentId::RadioStatus);
    const Layout::Segment &mix = Layout::segment(Layout::SegmentId::MixVariable);
    // Removing a segment frees its key at once, but the memory stays for those still attached,
    // here the simulator and this test. The key can therefore be used for the tiny replacement
    // below while the old views stay readable.
    QCOMPARE(shmctl(shmget(radio.key, 0, 0), IPC_RMID, nullptr), 0);
    QVERIFY(shmget(radio.key, 10, IPC_CREAT | 0600) >= 0);
    QCOMPARE(shmctl(shmget(mix.key, 0, 0), IPC_RMID, nullptr), 0);
    QList<QByteArray> before;
    // These are deep copies, taken after the faults were written, so a later difference can only
    // come from the run of the command. For the two removed segments the views still show the old
    // memory.
    for (const Layout::Segment &s : Layout::SegmentTable) {
        const FieldAccess::SegmentView v = AttachedSegments::view(s.id);
        before << QByteArray(reinterpret_cast<const char *>(v.base), v.size);
    }

    Result faults = check({ "--for", "0.5" });
    QCOMPARE(faults.exitCode, 1);
    QStringList found = namesIn(faults.out);
    found.sort();
    // Four findings from three changes: the remade segment is wrong in both size and mode.
    QCOMPARE(found, QStringList({ "code WorkMode", "missing MixVariable", "mode RadioStatus", "size RadioStatus" }));
    QVERIFY2(faults.out.contains("receiver-sim check: 4 found in"), faults.out.constData());
    for (const Layout::Segment &s : Layout::SegmentTable) {
        const FieldAccess::SegmentView v = AttachedSegments::view(s.id);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(v.base), v.size), before.at(index(s.id)));
    }

    sim.terminate();
    QVERIFY(sim.waitForFinished(TestSupport::deadline(5000)));
    // The simulator leaves its segments in place when it ends, so they have to be removed here.
    TestSupport::removeAllSegments();
}

CORVANE_TEST_MAIN_APPLESS(tst_Check)
#include "tst_check.moc"
