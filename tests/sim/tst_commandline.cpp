/*
 * Runs the simulator's commands as separate processes against one long-lived simulator and
 * compares what they print with what lies in shared memory. initTestCase() starts that simulator,
 * waits until it says it runs, and only then attaches to the segments. The slots share the
 * process, its gathered output and the contents of the segments, and Qt Test runs them in the
 * order of declaration, so a value set by one is still there for the next. A failed command is
 * told apart by its exit code: 2 for a command line that is refused, 1 for segments that do not
 * exist.
 */
#include "TestSupport.h"

#include "device/AttachedSegments.h"

#include <QProcess>
#include <QTemporaryDir>

#include <cstring>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>

// The simulator's command line, run as child processes that share this test's private IPC
// namespace: `run --still --seed 1` in the background for the whole test, and get / set / dump /
// flags against it. The test reads the segments itself through the panel's own accessors, so a
// value is checked where the layout says it lies, not only through the simulator.
class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void helpDocumentsEveryCommand();
    // Has to stay ahead of the slots that write: it checks the work mode as first published, and
    // setThenGetRoundTrips() changes it.
    void runCreatesTheEightSegments();
    void setThenGetRoundTrips_data();
    void setThenGetRoundTrips();
    void setLandsWhereTheLayoutSays();
    void rejectedSetsWriteNothing_data();
    void rejectedSetsWriteNothing();
    void dumpListsEveryField();
    void flagsListsTheRaisedOnes();
    void raisedChangeFlagIsConsumedWithinASecond();
    void actionRequestsAreApplied_data();
    void actionRequestsAreApplied();
    // Ends the shared simulator, so a slot that needs it must be declared above this one. The two
    // below do without it: one starts its own, the other removes the segments.
    void sigtermEndsCleanlyAndLeavesTheSegments();
    void endsWithTheProcessThatStartedIt();
    void singleFieldCommandsNeedTheSegments();

private:
    struct Result
    {
        // Stays -1 when the command could not finish in time or crashed, which matches none of the
        // codes the tests expect.
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    static QString program();
    static Result sim(const QStringList &args);
    static QList<QByteArray> snapshot();
    QByteArray simOutput();

    QProcess m_run;
    // Everything the simulator has printed so far; reading from the process empties its buffer, so
    // the text has to be kept here.
    QByteArray m_runOutput;
};

QString tst_CommandLine::program()
{
    return QStringLiteral(CORVANE_BINARY_DIR "/bin/receiver-sim");
}

tst_CommandLine::Result tst_CommandLine::sim(const QStringList &args)
{
    QProcess p;
    p.start(program(), args);
    Result r;
    // On a timeout the result keeps its -1, and the destructor of QProcess kills the child that is
    // still running.
    if (!p.waitForFinished(TestSupport::deadline(10000)))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QList<QByteArray> tst_CommandLine::snapshot()
{
    QList<QByteArray> all;
    for (const Layout::Segment &s : Layout::SegmentTable) {
        const FieldAccess::SegmentView v = AttachedSegments::view(s.id);
        // Copies the bytes out of the mapping, so that a snapshot does not change when the segment
        // does.
        all << QByteArray(reinterpret_cast<const char *>(v.base), v.size);
    }
    return all;
}

QByteArray tst_CommandLine::simOutput()
{
    // Appends what is new and returns the whole text, so a line that arrived during an earlier
    // call is still found by a later one.
    m_runOutput += m_run.readAllStandardOutput();
    return m_runOutput;
}

void tst_CommandLine::initTestCase()
{
    // A skip in initTestCase() skips the whole test, not just this function.
    if (const QString why = TestSupport::whyOwnProgramsCannotStart(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY2(QFile::exists(program()), "build receiver-sim first");
    // Segments left by an earlier run go first, so that the ones attached below are those of the
    // simulator started here.
    TestSupport::removeAllSegments();
    m_run.start(program(), { "run", "--still", "--seed", "1" });
    QVERIFY(m_run.waitForStarted(5000));
    // The process may be up before its segments are. Attaching before this line appears could miss
    // some of them.
    QTRY_VERIFY2_WITH_TIMEOUT(simOutput().contains("receiver-sim: running"), m_run.readAllStandardError().constData(),
                              TestSupport::deadline(5000));
    AttachedSegments::attachAll();
    for (const Layout::Segment &s : Layout::SegmentTable)
        QVERIFY2(AttachedSegments::isAttached(s.id), s.name);
}

void tst_CommandLine::cleanupTestCase()
{
    // In a full run sigtermEndsCleanlyAndLeavesTheSegments() has already ended the simulator. The
    // kill is for runs in which that slot failed or was not selected.
    if (m_run.state() != QProcess::NotRunning) {
        m_run.kill();
        m_run.waitForFinished(2000);
    }
}

void tst_CommandLine::helpDocumentsEveryCommand()
{
    const Result r = sim({ "--help" });
    QCOMPARE(r.exitCode, 0);
    for (const char *word : { "run", "--seed", "--still", "--self-check", "get NAME", "set NAME VALUE", "dump",
                              "flags", "SatSystem[3]", "CORVANE_SHM_MODE", "capture FILE", "--interval MS",
                              "--for SECONDS", "replay FILE", "--speed X", "--loop", "--at SECONDS", "read-only" })
        QVERIFY2(r.out.contains(word), word);
    // No command at all is a usage error like an unknown one, not a request for help: 2, where
    // --help gives 0.
    const Result none = sim({});
    QCOMPARE(none.exitCode, 2);
    QCOMPARE(sim({ "frobnicate" }).exitCode, 2);
    // Seven module codes or nothing.
    for (const char *codes : { "382338", "38233821", "3823392", "38a3382" })
        QVERIFY2(sim({ "run", "--self-check", codes }).exitCode == 2, codes);
}

void tst_CommandLine::runCreatesTheEightSegments()
{
    for (const Layout::Segment &s : Layout::SegmentTable) {
        // With size 0 and no IPC_CREAT this only looks the key up, so the check cannot make the
        // segment it is looking for.
        const int id = shmget(s.key, 0, 0);
        QVERIFY2(id >= 0, s.name);
        shmid_ds ds;
        QCOMPARE(shmctl(id, IPC_STAT, &ds), 0);
        QCOMPARE(static_cast<int>(ds.shm_segsz), s.size);
        // The mask keeps the permission bits alone, since Linux also reports status flags of the
        // segment in this field. 0660 gives owner and group read and write access, and others
        // none.
        QCOMPARE(static_cast<int>(ds.shm_perm.mode & 0777), 0660);
    }
    // A receiver is published at once, held still: rover on the radio link, a fixed solution.
    QCOMPARE(AttachedSegments::readByte(Layout::WorkMode), std::uint8_t('1'));
    QCOMPARE(AttachedSegments::readInt32(Layout::SolutionStatus), 40);
    QVERIFY(AttachedSegments::readInt32(Layout::SvCount) > 0);
    QVERIFY(!AttachedSegments::readString(Layout::DeviceSN).isEmpty());
}

void tst_CommandLine::setThenGetRoundTrips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("printed");   // what get prints back

    QTest::newRow("text") << "DeviceSN" << "CV-TEST-0001" << "CV-TEST-0001";
    QTest::newRow("text, UTF-8") << "WifiSSID" << "测量站" << "测量站";
    QTest::newRow("text, empty") << "WifiIP" << "" << "";
    // These 15 characters are the most EthIP takes, because a zero byte has to follow them.
    // RadioChannel in the next row needs none and is filled to its last byte.
    QTest::newRow("text, full width") << "EthIP" << "255.255.255.255" << "255.255.255.255";
    QTest::newRow("radio channel fills its width") << "RadioChannel" << "1234" << "1234";
    QTest::newRow("char") << "WorkMode" << "2" << "2";
    // The argument is the four characters \x00, since a real zero byte cannot be passed on a
    // command line. `set` turns them into one byte and `get` prints that byte in the same form.
    QTest::newRow("char as a byte") << "DifferDataStatus" << "\\x00" << "\\x00";
    QTest::newRow("digit") << "RecordFileType" << "3" << "3";
    QTest::newRow("byte") << "BtMode" << "200" << "200";
    QTest::newRow("int32") << "ElectricQuantity" << "-17" << "-17";
    QTest::newRow("int32 max") << "SolutionSvCount" << "2147483647" << "2147483647";
    QTest::newRow("float32") << "PDOP" << "2.25" << "2.25";
    // The nearest float is about 41.29999924, yet `get` has to print 41.3 and not the digits of
    // the stored value.
    QTest::newRow("float32, not exact in binary") << "MainTemperature" << "41.3" << "41.3";
    QTest::newRow("float32 NaN") << "BatteryVoltage" << "nan" << "nan";
    // Sixteen significant digits have to survive; going through a float on the way would keep only
    // about seven.
    QTest::newRow("float64") << "Latitude" << "-0.5934119456780721" << "-0.5934119456780721";
    QTest::newRow("satellite system") << "SatSystem[7]" << "GALILEO" << "GALILEO";
    // The last entry of the table: index 100 is refused in rejectedSetsWriteNothing().
    QTest::newRow("satellite valid") << "SatEntryValid[99]" << "1" << "1";
    QTest::newRow("satellite used") << "SatUsed[3]" << "0" << "0";
    QTest::newRow("flag") << "ShutdownFlag2" << "1" << "1";
}

// The two commands are separate processes, so the value can pass from one to the other only
// through the segment. A successful `set` prints nothing.
void tst_CommandLine::setThenGetRoundTrips()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, printed);
    const Result set = sim({ "set", name, value });
    QVERIFY2(set.exitCode == 0, set.err.constData());
    QVERIFY(set.out.isEmpty());
    const Result get = sim({ "get", name });
    QCOMPARE(get.exitCode, 0);
    QCOMPARE(QString::fromUtf8(get.out), printed + QLatin1Char('\n'));
}

void tst_CommandLine::setLandsWhereTheLayoutSays()
{
    QCOMPARE(sim({ "set", "ElectricQuantity", "42" }).exitCode, 0);
    QCOMPARE(AttachedSegments::readInt32(Layout::ElectricQuantity), 42);
    QCOMPARE(sim({ "set", "BatteryVoltage", "7.25" }).exitCode, 0);
    QCOMPARE(AttachedSegments::readFloat32(Layout::BatteryVoltage), 7.25f);
    QCOMPARE(sim({ "set", "Longitude", "-2.5" }).exitCode, 0);
    QCOMPARE(AttachedSegments::readFloat64(Layout::Longitude), -2.5);
    QCOMPARE(sim({ "set", "SatSystem[5]", "QZSS" }).exitCode, 0);
    QCOMPARE(AttachedSegments::readText(Layout::satelliteField(Layout::SatSystem, 5)), QByteArray("QZSS"));
    QCOMPARE(sim({ "set", "WorkMode", "2" }).exitCode, 0);
    // Reads the raw byte at the field's offset, without the accessors used above.
    QCOMPARE(g_sStaticDbPara[Layout::WorkMode.offset], '2');
    // A shorter text leaves nothing of the longer one behind.
    QCOMPARE(sim({ "set", "EthGateway", "192.168.100.200" }).exitCode, 0);
    QCOMPARE(sim({ "set", "EthGateway", "10.0.0.1" }).exitCode, 0);
    // Eight characters and eight zero bytes make up the 16 of the field. If only the text and one
    // ending zero were written, "00.200" of the longer address would remain after them.
    QCOMPARE(QByteArray(g_sStaticDbPara + Layout::EthGateway.offset, Layout::EthGateway.width),
             QByteArray("10.0.0.1").append(QByteArray(8, '\0')));
}

void tst_CommandLine::rejectedSetsWriteNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");   // part of the error

    QTest::newRow("unknown field") << "WorkMod" << "2" << "unknown field 'WorkMod'";
    // The refusal suggests the right spelling, so names are case-sensitive but a near miss is
    // recognised.
    QTest::newRow("wrong case") << "workmode" << "2" << "did you mean WorkMode";
    QTest::newRow("entry field without index") << "SatSystem" << "GPS" << "SatSystem[0]";
    QTest::newRow("entry index too large") << "SatSystem[100]" << "GPS" << "out of range";
    QTest::newRow("table") << "SatelliteTable" << "3" << "is a table";
    QTest::newRow("text too long") << "EthIP" << "1234567890123456" << "at most 15 bytes";
    // The limit counts bytes, not characters: each of these two characters takes three bytes in
    // UTF-8, so together they need 6 where 4 fit.
    QTest::newRow("UTF-8 text too long") << "RadioPower" << "高高" << "at most 4 bytes";
    QTest::newRow("radio channel too long") << "RadioChannel" << "12345" << "at most 4 bytes";
    QTest::newRow("two characters") << "WorkMode" << "12" << "one character";
    QTest::newRow("empty character") << "ChangeSummary" << "" << "one character";
    QTest::newRow("digit") << "UsbMode" << "x" << "one digit";
    QTest::newRow("byte too large") << "WifiSignalLevel" << "256" << "0 to 255";
    // One more than the largest 32-bit value, 2147483647, which setThenGetRoundTrips() shows to be
    // accepted.
    QTest::newRow("int32 too large") << "ElectricQuantity" << "2147483648" << "32-bit integer";
    QTest::newRow("int32 not a number") << "SvCount" << "ten" << "32-bit integer";
    // A valid number, but above the largest float, about 3.4e38; it must be refused rather than
    // stored as infinity.
    QTest::newRow("float32 overflow") << "PDOP" << "1e39" << "out of its range";
    // A number followed by other text is refused as a whole and not read as 12.
    QTest::newRow("float64 not a number") << "Height" << "12m" << "holds a number";
}

void tst_CommandLine::rejectedSetsWriteNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, message);
    // All segments are compared, not just the field named, so a write that landed elsewhere would
    // show as well. This relies on the simulator running with --still.
    const QList<QByteArray> before = snapshot();
    const Result r = sim({ "set", name, value });
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
    QVERIFY(r.out.isEmpty());
    QVERIFY(snapshot() == before);
}

void tst_CommandLine::dumpListsEveryField()
{
    const Result r = sim({ "dump" });
    QCOMPARE(r.exitCode, 0);
    QMap<QString, QString> values;
    QStringList order;
    for (const QByteArray &line : r.out.split('\n')) {
        if (line.isEmpty())
            continue;
        // The first " = " separates name and value, so a value may contain the same characters;
        // the +3 below skips the separator.
        const int eq = line.indexOf(" = ");
        QVERIFY2(eq > 0, line.constData());
        const QString name = QString::fromUtf8(line.left(eq));
        // A name printed twice fails here; in the map alone the second would silently replace the
        // first.
        QVERIFY2(!values.contains(name), line.constData());
        values.insert(name, QString::fromUtf8(line.mid(eq + 3)));
        order << name;
    }
    for (const Layout::Field *f : Layout::Fields)
        QVERIFY2(values.contains(QLatin1String(f->name)), f->name);
    // The satellite entries follow the table, each valid entry with its three fields.
    const int count = values.value(QStringLiteral("SatelliteTable")).toInt();
    QCOMPARE(count, AttachedSegments::readInt32(Layout::SvCount));
    // One line for each field of the layout and three more for each valid satellite: 10 satellites
    // would add 30 lines.
    QCOMPARE(order.count(), int(std::size(Layout::Fields)) + 3 * count);
    QCOMPARE(order.at(order.indexOf(QStringLiteral("SatelliteTable")) + 1), QStringLiteral("SatEntryValid[0]"));
    // `dump` puts text in quotes, whereas `get` prints it bare.
    QCOMPARE(values.value(QStringLiteral("SatSystem[0]")), QStringLiteral("\"GPS\""));
    QCOMPARE(values.value(QStringLiteral("DataLinkList")).front(), QLatin1Char('"'));
}

void tst_CommandLine::flagsListsTheRaisedOnes()
{
    // setThenGetRoundTrips() leaves this flag at 1, so it is cleared to start with no flag raised.
    QCOMPARE(sim({ "set", "ShutdownFlag2", "0" }).exitCode, 0);
    QCOMPARE(sim({ "flags" }).out, QByteArray());
    // Flags the simulator leaves alone: one for the panel to read, and a group flag without its
    // summary flag.
    AttachedSegments::writeFlag(Layout::ShutdownFlag1, '1');
    AttachedSegments::writeFlag(Layout::ChangeRadio, '1');
    // Neither '0' nor '1': an unexpected value still counts as raised and is listed as an escaped
    // byte.
    AttachedSegments::writeFlag(Layout::ShutdownFlag2, '\x07');
    // Gives the simulator time to take the flags, which it must not do; without the wait the list
    // could be read before it had looked at them.
    QTest::qWait(200);
    const Result r = sim({ "flags" });
    QCOMPARE(r.exitCode, 0);
    // The lines do not follow the order of the writes above, where ChangeRadio came before
    // ShutdownFlag2.
    QCOMPARE(r.out, QByteArray("ShutdownFlag1 = 1\nShutdownFlag2 = \\x07\nChangeRadio = 1\n"));
    AttachedSegments::writeFlag(Layout::ShutdownFlag1, '0');
    // A zero byte counts as not raised, just like the character '0', as the empty list below
    // shows.
    AttachedSegments::writeFlag(Layout::ShutdownFlag2, '\0');
    AttachedSegments::writeFlag(Layout::ChangeRadio, '0');
    QCOMPARE(sim({ "flags" }).out, QByteArray());
}

void tst_CommandLine::raisedChangeFlagIsConsumedWithinASecond()
{
    QCOMPARE(sim({ "set", "WorkMode", "0" }).exitCode, 0);
    // The value comes first, then the flag of its group, and the summary flag last. The simulator
    // leaves a group flag alone until the summary is up, so by the time it acts the request is
    // complete.
    QCOMPARE(sim({ "set", "ChangeWorkMode", "1" }).exitCode, 0);
    QCOMPARE(sim({ "set", "ChangeSummary", "1" }).exitCode, 0);
    QTRY_VERIFY_WITH_TIMEOUT(AttachedSegments::readFlag(Layout::ChangeSummary) == '0'
                                     && AttachedSegments::readFlag(Layout::ChangeWorkMode) == '0', TestSupport::deadline(1000));
    QTRY_VERIFY_WITH_TIMEOUT(simOutput().contains("work mode -> 0\n"), TestSupport::deadline(1000));
    QCOMPARE(sim({ "get", "WorkMode" }).out, QByteArray("0\n"));
}

void tst_CommandLine::actionRequestsAreApplied_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("line");

    // The number requested is not the status that results: 2 starts the base and gives status 2,
    // while 1 stops it and gives 0. The stop row follows the start row, so the status is 2 until
    // the stop has been applied.
    QTest::newRow("base start") << "ActionBase" << "2" << "BaseStatus" << "2" << "base station -> start";
    QTest::newRow("base stop") << "ActionBase" << "1" << "BaseStatus" << "0" << "base station -> stop";
    QTest::newRow("record start") << "ActionRecord" << "2" << "RecordStatus" << "1" << "recording -> start";
    QTest::newRow("record stop") << "ActionRecord" << "1" << "DataRecordStatus" << "0" << "recording -> stop";
    QTest::newRow("power save") << "ActionPowerSave" << "2" << "PowerSaveEnable" << "1" << "power saving -> on";
}

void tst_CommandLine::actionRequestsAreApplied()
{
    QFETCH(QString, action);
    QFETCH(QString, request);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QFETCH(QString, line);
    QCOMPARE(sim({ "set", action, request }).exitCode, 0);
    QCOMPARE(sim({ "set", "ActionSummary", "1" }).exitCode, 0);
    // Each try runs `get` again as a new process, until the field shows the expected value or the
    // time is up.
    QTRY_COMPARE_WITH_TIMEOUT(sim({ "get", field }).out, (expected + QLatin1Char('\n')).toUtf8(),
                              TestSupport::deadline(1000));
    // Both the request and its summary flag must be back at 0 once the result is visible, or the
    // same action could be taken a second time.
    QCOMPARE(sim({ "get", action }).out, QByteArray("0\n"));
    QCOMPARE(sim({ "get", "ActionSummary" }).out, QByteArray("0\n"));
    QTRY_VERIFY_WITH_TIMEOUT(simOutput().contains(line.toUtf8()), TestSupport::deadline(1000));
}

void tst_CommandLine::sigtermEndsCleanlyAndLeavesTheSegments()
{
    QCOMPARE(sim({ "set", "DeviceSN", "STAYS" }).exitCode, 0);
    m_run.terminate();
    QVERIFY(m_run.waitForFinished(TestSupport::deadline(3000)));
    QCOMPARE(m_run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_run.exitCode(), 0);
    // Checked as the end of the output: nothing may be printed after this line.
    QVERIFY(simOutput().endsWith("receiver-sim: stopped; the segments stay in place\n"));
    for (const Layout::Segment &s : Layout::SegmentTable)
        QVERIFY2(shmget(s.key, 0, 0) >= 0, s.name);
    // `get` still works with no simulator running, because it reads the segment itself.
    QCOMPARE(sim({ "get", "DeviceSN" }).out, QByteArray("STAYS\n"));
}

void tst_CommandLine::endsWithTheProcessThatStartedIt()
{
    // A shell starts the simulator in the background and ends once the simulator says it runs
    // (from then on it watches the shell; a shell that ended before that would have left it
    // nobody to watch): the simulator must not linger.
    // The orphan is adopted and reaped by the first process of this test's PID namespace, so it
    // leaves no zombie behind.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess shell;
    // "sh" becomes $0, so the program and the log arrive as $1 and $2 and need no quoting inside
    // the script. `echo $!` prints the process id of the background simulator, the one thing the
    // shell writes to its own output.
    shell.start(QStringLiteral("/bin/sh"),
                { "-c", "\"$1\" run --still >\"$2\" & echo $!; until grep -q 'receiver-sim: running' \"$2\"; do sleep 0.05; done",
                  "sh", program(), dir.filePath(QStringLiteral("sim.log")) });
    QVERIFY(shell.waitForFinished(TestSupport::deadline(10000)));
    bool ok = false;
    const pid_t pid = shell.readAllStandardOutput().trimmed().toInt(&ok);
    QVERIFY(ok && pid > 0);
    auto running = [pid] {
        // If this test is itself the process that adopted the orphan, this call reaps it.
        // Otherwise it returns -1 and /proc decides.
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return false;
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = status.readAll();
        // The name is checked because the process id may have been given to another process
        // meanwhile. A zombie counts as ended.
        return text.contains("receiver-sim") && !text.contains("State:\tZ");
    };
    QTRY_VERIFY_WITH_TIMEOUT(!running(), TestSupport::deadline(3000));
}

void tst_CommandLine::singleFieldCommandsNeedTheSegments()
{
    // Takes the segments away for good, which is why this slot comes last.
    TestSupport::removeAllSegments();
    for (const QStringList &args : { QStringList { "get", "WorkMode" }, QStringList { "set", "WorkMode", "1" },
                                     QStringList { "dump" }, QStringList { "flags" } }) {
        const Result r = sim(args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("does not exist"), r.err.constData());
    }
    // And they made none.
    for (const Layout::Segment &s : Layout::SegmentTable)
        QVERIFY2(shmget(s.key, 0, 0) < 0, s.name);
}

CORVANE_TEST_MAIN_GUI(tst_CommandLine)
#include "tst_commandline.moc"
