#include "TestSupport.h"
#include "support_nmea.h"
#include "support_simchild.h"

#include "device/AttachedSegments.h"
#include "device/DeviceController.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>

// `receiver-sim nmea` as a child process in this test's private IPC namespace: the epochs it
// prints, and what it publishes from a log, from standard input, from a named pipe and from a
// serial device (a pseudo-terminal), read back from the segments by the panel's own accessors.
class tst_NmeaSource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void epochsFromAFileAndFromStandardInput();
    void refusalsCreateNothing_data();
    void refusalsCreateNothing();
    void logPlaysInItsTimeHoldsItsLastEpochAndAnswersFlags();
    void logLoops();
    void standardInputPublishesEachEpochAsItCompletes();
    void lossOfFixWithoutATimeEndsTheSolution();
    void streamWithoutAnEpoch();
    void serialDeviceIsSetRawAndReopenedAfterAHangUp();
    void anotherTerminalAtTheNameIsNotOpened_data();
    void anotherTerminalAtTheNameIsNotOpened();
    void namedPipeWaitsForItsWriterAndCountsAtMostTheTable();

private:
    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    QTemporaryDir m_dir;
    TestSim::Child m_sim;
};

namespace {

using TestNmea::gsv;
using TestNmea::log;

// One epoch of a receiver that sends its lists after its fix: GGA quality `quality` at hh:mm:ss,
// GPS, GLONASS, BDS, Galileo and SBAS satellites.
QByteArray epoch(const QByteArray &time, int quality, double pdop = 1.8)
{
    const QByteArray p = QByteArray::number(pdop, 'f', 1);
    return log({ "GNGGA," + time + ",4807.03812,N,01131.00000,E," + QByteArray::number(quality) + ",12,0.9,545.4,M,46.9,M,1.0,0000",
                 "GNRMC," + time + ",A,4807.03812,N,01131.00000,E,0.02,,230394,,,R,V",
                 "GNGSA,A,3,04,05,09,12,24,,,,,,,," + p + ",1.0,1.5,1",
                 "GNGSA,A,3,70,71,,,,,,,,,,," + p + ",1.0,1.5,2",
                 "GNGSA,A,3,07,12,,,,,,,,,,," + p + ",1.0,1.5,3",
                 "GNGSA,A,3,11,23,34,,,,,,,,,," + p + ",1.0,1.5,4",
                 "GPGSV,2,1,06,04,60,100,45,05,40,200,40,09,30,300,38,12,20,50,35,1",
                 "GPGSV,2,2,06,24,10,80,30,46,30,200,33,1",
                 "GLGSV,1,1,03,70,50,100,41,71,30,150,39,80,10,20,,1",
                 "GAGSV,1,1,02,07,50,100,41,12,30,150,39,7",
                 "GBGSV,1,1,03,11,50,100,41,23,30,150,39,34,20,10,30,1" });
}

// The used counts as the panel's satellite check reads them.
QVector<int> panelCounts(DeviceController &device)
{
    const DeviceController::stSVSol c = device.getAllSolSV();
    return { c.gpsNum, c.gloNum, c.bdsNum, c.galNum, c.qzssNum, c.sbasNum, c.irnssNum };
}

int usedEntries()
{
    int n = 0;
    for (int i = 0; i < Layout::SatelliteEntryCount; ++i)
        n += AttachedSegments::readByte(Layout::satelliteField(Layout::SatUsed, i)) != 0;
    return n;
}

int tableEntries()
{
    int n = 0;
    while (n < Layout::SatelliteEntryCount && AttachedSegments::readInt32(Layout::satelliteField(Layout::SatEntryValid, n)) != 0)
        ++n;
    return n;
}

constexpr double Pi = 3.14159265358979323846;

} // namespace

void tst_NmeaSource::initTestCase()
{
    if (const QString why = TestSupport::whyOwnProgramsCannotStart(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY2(QFile::exists(TestSim::program()), "build receiver-sim first");
    QVERIFY(m_dir.isValid());
}

void tst_NmeaSource::cleanup()
{
    m_sim.stop();
}

// --epochs prints one JSON line per epoch, the same from a file and from standard input, counts
// the damaged sentence on standard error and creates no segment.
void tst_NmeaSource::epochsFromAFileAndFromStandardInput()
{
    TestSupport::removeAllSegments();
    QByteArray damaged = TestNmea::sentence("GNGGA,123521.00,4807.03812,N,01131.00000,E,4,12,0.9,545.4,M,46.9,M,1.0,0000");
    damaged.replace("545.4", "545.9");
    const QByteArray bytes = epoch("123519.00", 5) + damaged
            + log({ "GNGGA,123520.00,,,,,0,00,99.99,,,,,,", "GNRMC,123520.00,V,,,,,,,230394,,,N,V" });
    QVERIFY(TestSim::writeFile(path("field.log"), bytes));
    const QByteArray expected =
            "{\"utc\":\"12:35:19.000\",\"date\":\"1994-03-23\",\"lat\":48.117302,\"lon\":11.5166666666667,\"height\":592.3,"
            "\"pdop\":1.8,\"status\":50,\"used\":{\"GPS\":5,\"GLONASS\":2,\"BDS\":3,\"GALILEO\":2,\"QZSS\":0,\"SBAS\":0,\"OTHER\":0},"
            "\"tracked\":{\"GPS\":5,\"GLONASS\":2,\"BDS\":3,\"GALILEO\":2,\"QZSS\":0,\"SBAS\":1,\"OTHER\":0},\"sv_count\":13,\"sol_sv_count\":12}\n"
            "{\"utc\":\"12:35:20.000\",\"date\":\"1994-03-23\",\"lat\":null,\"lon\":null,\"height\":null,\"pdop\":null,\"status\":0,"
            "\"used\":{\"GPS\":0,\"GLONASS\":0,\"BDS\":0,\"GALILEO\":0,\"QZSS\":0,\"SBAS\":0,\"OTHER\":0},"
            "\"tracked\":{\"GPS\":5,\"GLONASS\":2,\"BDS\":3,\"GALILEO\":2,\"QZSS\":0,\"SBAS\":1,\"OTHER\":0},\"sv_count\":13,\"sol_sv_count\":0}\n";

    for (const bool fromStdin : { false, true }) {
        QProcess p;
        p.start(TestSim::program(), { "nmea", fromStdin ? QStringLiteral("-") : path("field.log"), "--epochs" });
        QVERIFY(p.waitForStarted(5000));
        if (fromStdin) {
            p.write(bytes);
            p.closeWriteChannel();
        }
        QVERIFY(p.waitForFinished(TestSupport::deadline(10000)));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput(), expected);
        QCOMPARE(p.readAllStandardError(), QByteArray("receiver-sim: 14 sentences read, 1 skipped (1 with a wrong checksum)\n"));
        QVERIFY(!TestSim::anySegmentExists());
    }
}

void tst_NmeaSource::refusalsCreateNothing_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("no source") << QStringList { "nmea" } << 2 << QByteArray("nmea takes a serial device");
    QTest::newRow("no such file") << QStringList { "nmea", "missing.log" } << 1 << QByteArray("cannot read missing.log");
    QTest::newRow("epochs with loop") << QStringList { "nmea", "field.log", "--epochs", "--loop" } << 2 << QByteArray("--epochs prints");
    QTest::newRow("a speed of nothing") << QStringList { "nmea", "field.log", "--speed", "0" } << 2 << QByteArray("--speed takes");
    QTest::newRow("an unusual rate") << QStringList { "nmea", "field.log", "--baud", "1234" } << 2 << QByteArray("--baud takes");
    QTest::newRow("a rate for a file") << QStringList { "nmea", "field.log", "--baud", "9600" } << 2 << QByteArray("--baud sets a serial device");
    QTest::newRow("loop on standard input") << QStringList { "nmea", "-", "--loop" } << 2 << QByteArray("--speed and --loop play a log file");
}

void tst_NmeaSource::refusalsCreateNothing()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);
    TestSupport::removeAllSegments();
    QVERIFY(TestSim::writeFile(path("field.log"), epoch("120000.00", 4)));
    QProcess p;
    p.setWorkingDirectory(m_dir.path());
    p.start(TestSim::program(), args);
    QVERIFY(p.waitForStarted(5000));
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(TestSupport::deadline(10000)));
    const QByteArray err = p.readAllStandardError();
    QCOMPARE(p.exitCode(), exitCode);
    QVERIFY2(err.contains(message), err.constData());
    QVERIFY(!TestSim::anySegmentExists());
}

// Three epochs one second apart, played five times as fast: the last stands in the segments after
// about 0.4 s, as the panel reads them, and the panel's requests are answered meanwhile.
void tst_NmeaSource::logPlaysInItsTimeHoldsItsLastEpochAndAnswersFlags()
{
    TestSupport::removeAllSegments();
    QVERIFY(TestSim::writeFile(path("field.log"), epoch("120000.00", 5, 2.4) + epoch("120001.00", 5, 2.0) + epoch("120002.00", 4, 1.2)));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(m_sim.start({ "nmea", path("field.log"), "--speed", "5" }, "receiver-sim: publishing the NMEA log"));
    AttachedSegments::attachAll();
    QVERIFY2(m_sim.waitForLine("receiver-sim: end of the log; holding its last epoch", TestSupport::deadline(5000)), m_sim.output().constData());
    QVERIFY(timer.elapsed() >= 400);

    QCOMPARE(AttachedSegments::readInt32(Layout::SolutionStatus), 40);
    QCOMPARE(AttachedSegments::readInt32(Layout::TimeHour), 12);
    QCOMPARE(AttachedSegments::readInt32(Layout::TimeMinute), 0);
    QCOMPARE(AttachedSegments::readFloat64(Layout::TimeSecond), 2.0);
    QVERIFY(std::fabs(AttachedSegments::readFloat64(Layout::Latitude) - (48 + 7.03812 / 60) * Pi / 180) < 1e-12);
    QVERIFY(std::fabs(AttachedSegments::readFloat64(Layout::Longitude) - (11 + 31.0 / 60) * Pi / 180) < 1e-12);
    QVERIFY(std::fabs(AttachedSegments::readFloat64(Layout::Height) - 592.3) < 1e-9);
    QCOMPARE(AttachedSegments::readFloat32(Layout::PDOP), 1.2f);
    // As the panel reads them: GPS, GLONASS, BDS, Galileo and QZSS counted; the SBAS satellite and
    // GLONASS 80 (in view, no signal) stand in the table without being counted.
    DeviceController device;
    QCOMPARE(device.getSolType(), DeviceController::SOLUTION_FIX);
    QCOMPARE(device.getSVNum(), 13);
    QCOMPARE(device.getSolSVNum(), 12);
    QCOMPARE(panelCounts(device), (QVector<int> { 5, 2, 3, 2, 0, 0, 0 }));
    QCOMPARE(device.getHeightString(), QStringLiteral("592.300"));
    QCOMPARE(device.getPDOPString(), QStringLiteral("1.20"));
    QCOMPARE(device.getTimeString(), QStringLiteral("12 : 00 : 02"));
    QCOMPARE(tableEntries(), 14);

    AttachedSegments::writeByte(Layout::WorkMode, '0');
    AttachedSegments::writeFlag(Layout::ChangeWorkMode, '1');
    AttachedSegments::writeFlag(Layout::ChangeSummary, '1');
    QVERIFY2(m_sim.waitForLine("work mode -> 0", TestSupport::deadline(2000)), m_sim.output().constData());
    QCOMPARE(AttachedSegments::readFlag(Layout::ChangeSummary), '0');
}

// With --loop the log starts again from its first epoch, said once; the laps are counted.
void tst_NmeaSource::logLoops()
{
    TestSupport::removeAllSegments();
    QVERIFY(TestSim::writeFile(path("field.log"), epoch("120000.00", 5) + epoch("120001.00", 4)));
    QVERIFY(m_sim.start({ "nmea", path("field.log"), "--speed", "4", "--loop" }, "receiver-sim: publishing the NMEA log"));
    AttachedSegments::attachAll();
    QVERIFY2(m_sim.waitForLine("receiver-sim: the log starts again", TestSupport::deadline(3000)), m_sim.output().constData());
    QVERIFY(!m_sim.output().contains("end of the log"));
    // Each solution the segments show from here, once per run of equal ones.
    QStringList seen;
    const auto seesBoth = [&seen]() {
        const QString status = QString::number(AttachedSegments::readInt32(Layout::SolutionStatus));
        if (seen.isEmpty() || seen.last() != status)
            seen << status;
        return seen.contains(QLatin1String("50")) && seen.contains(QLatin1String("40"));
    };
    QTRY_VERIFY2_WITH_TIMEOUT(seesBoth(), qPrintable(seen.join(QLatin1Char(' '))), TestSupport::deadline(1500));
    // Two more laps begun: 50 40 50 40 50 at the least.
    const auto seesThreeLaps = [&seen, &seesBoth]() { return seesBoth() && seen.size() >= 5; };
    QTRY_VERIFY2_WITH_TIMEOUT(seesThreeLaps(), qPrintable(seen.join(QLatin1Char(' '))), TestSupport::deadline(4000));
    m_sim.process().terminate();
    QVERIFY2(m_sim.waitForLine("receiver-sim: stopped", TestSupport::deadline(3000)), m_sim.output().constData());
    const QByteArray out = m_sim.output();
    QCOMPARE(out.count("the log starts again"), 1);
    const int at = out.indexOf("receiver-sim: the log played ");
    QVERIFY2(at >= 0, out.constData());
    const int laps = out.mid(at + 29, out.indexOf(' ', at + 29) - at - 29).toInt();
    QVERIFY2(laps >= 3, out.constData());
}

// Standard input is published as it comes: an epoch stands in the segments once the receiver
// has gone quiet after it, or once the next one begins; the last stays when the input ends.
void tst_NmeaSource::standardInputPublishesEachEpochAsItCompletes()
{
    TestSupport::removeAllSegments();
    QVERIFY(m_sim.start({ "nmea", "-" }, "receiver-sim: publishing the NMEA stream on standard input"));
    AttachedSegments::attachAll();
    QCOMPARE(AttachedSegments::readInt32(Layout::SolutionStatus), 0);
    QCOMPARE(tableEntries(), 0);

    m_sim.process().write(epoch("120000.00", 5));
    QVERIFY(m_sim.process().waitForBytesWritten(5000));
    // SolutionSvCount is the last field an epoch writes: once it stands, the rest of the epoch does.
    QTRY_COMPARE_WITH_TIMEOUT(AttachedSegments::readInt32(Layout::SolutionSvCount), 12, TestSupport::deadline(2000));
    QCOMPARE(AttachedSegments::readInt32(Layout::SolutionStatus), 50);
    QCOMPARE(tableEntries(), 14);

    m_sim.process().write(log({ "GNGGA,120001.00,4807.03812,N,01131.00000,E,2,12,0.9,545.4,M,46.9,M,1.0,0000" }) + epoch("120002.00", 4));
    QVERIFY(m_sim.process().waitForBytesWritten(5000));
    QTRY_COMPARE_WITH_TIMEOUT(AttachedSegments::readInt32(Layout::SolutionStatus), 40, TestSupport::deadline(2000));
    m_sim.process().closeWriteChannel();
    QVERIFY2(m_sim.waitForLine("receiver-sim: end of standard input; holding its last epoch", TestSupport::deadline(2000)), m_sim.output().constData());
    QCOMPARE(AttachedSegments::readInt32(Layout::SolutionStatus), 40);
    QCOMPARE(AttachedSegments::readFloat64(Layout::TimeSecond), 2.0);
}

// A receiver that loses its fix and its time with it sends its fix sentences empty: from the next
// pause on the segments show no solution, and the clock stays at the last time it gave. Before,
// an epoch of GGA and RMC only: the GGA's count is the number used, and no table entry is marked
// used (the receiver does not say which satellites they are).
void tst_NmeaSource::lossOfFixWithoutATimeEndsTheSolution()
{
    TestSupport::removeAllSegments();
    QVERIFY(m_sim.start({ "nmea", "-" }, "receiver-sim: publishing the NMEA stream on standard input"));
    AttachedSegments::attachAll();
    m_sim.process().write(log({ "GPGGA,123519.00,4807.03812,N,01131.00000,E,4,10,0.9,545.4,M,46.9,M,1.0,0000",
                                "GPRMC,123519.00,A,4807.03812,N,01131.00000,E,0.02,,230394,,,R" })
                          + gsv("GP", 1, 6));
    QVERIFY(m_sim.process().waitForBytesWritten(5000));
    // SolutionSvCount is the last field an epoch writes.
    QTRY_COMPARE_WITH_TIMEOUT(AttachedSegments::readInt32(Layout::SolutionSvCount), 10, TestSupport::deadline(2000));
    QCOMPARE(AttachedSegments::readInt32(Layout::SolutionStatus), 40);
    QCOMPARE(AttachedSegments::readInt32(Layout::SvCount), 6);
    QCOMPARE(usedEntries(), 0);
    QCOMPARE(tableEntries(), 6);

    m_sim.process().write("$GPGGA,,,,,,0,,,,,,,,*66\r\n$GPRMC,,V,,,,,,,,,,N*53\r\n");
    QVERIFY(m_sim.process().waitForBytesWritten(5000));
    QTRY_COMPARE_WITH_TIMEOUT(AttachedSegments::readInt32(Layout::SolutionSvCount), 0, TestSupport::deadline(2000));
    QCOMPARE(AttachedSegments::readInt32(Layout::SolutionStatus), 0);
    QCOMPARE(usedEntries(), 0);
    QCOMPARE(AttachedSegments::readFloat64(Layout::Latitude), 0.0);
    QCOMPARE(AttachedSegments::readInt32(Layout::TimeHour), 12);
    QCOMPARE(AttachedSegments::readInt32(Layout::TimeMinute), 35);
    QCOMPARE(AttachedSegments::readFloat64(Layout::TimeSecond), 19.0);
    m_sim.process().closeWriteChannel();
    QVERIFY2(m_sim.waitForLine("receiver-sim: end of standard input; holding its last epoch", TestSupport::deadline(2000)), m_sim.output().constData());
    QCOMPARE(AttachedSegments::readInt32(Layout::SolutionStatus), 0);
}

// Standard input that ends without an epoch says so as a log without one does.
void tst_NmeaSource::streamWithoutAnEpoch()
{
    TestSupport::removeAllSegments();
    QVERIFY(m_sim.start({ "nmea", "-" }, "receiver-sim: publishing the NMEA stream on standard input"));
    m_sim.process().write("boot 2.1\r\n" + gsv("GP", 1, 6) + log({ "GPGGA,123519.00,4807.03812,N" }));
    m_sim.process().closeWriteChannel();
    QVERIFY2(m_sim.waitForLine("receiver-sim: end of standard input; it holds no epoch; publishing no solution", TestSupport::deadline(3000)),
             m_sim.output().constData());
    AttachedSegments::attachAll();
    QCOMPARE(AttachedSegments::readInt32(Layout::SolutionStatus), 0);
}

namespace {

// A new pseudo-terminal, its master end in *master, and the link `link` (made anew, as udev
// does) leading to its other end.
bool openTerminal(int *master, const QString &link)
{
    // Not inherited by the simulator: the terminal must hang up when the test closes it.
    *master = posix_openpt(O_RDWR | O_NOCTTY);
    if (*master < 0 || fcntl(*master, F_SETFD, FD_CLOEXEC) != 0 || grantpt(*master) != 0 || unlockpt(*master) != 0)
        return false;
    const QString tmp = link + QStringLiteral(".new");
    QFile::remove(tmp);
    return QFile::link(QString::fromLocal8Bit(ptsname(*master)), tmp) && ::rename(qPrintable(tmp), qPrintable(link)) == 0;
}

} // namespace

// A pseudo-terminal stands in for the receiver's serial port, reached through a link as udev makes
// them: the line is set raw at the rate asked; when the receiver goes (the terminal hangs up) no
// solution is published, and when it is back (the same device behind the link) it is read again.
void tst_NmeaSource::serialDeviceIsSetRawAndReopenedAfterAHangUp()
{
    TestSupport::removeAllSegments();
    const auto openTerminal = [this](int *master) { return ::openTerminal(master, path("gnss")); };
    int master = -1;
    QVERIFY(openTerminal(&master));
    QVERIFY(m_sim.start({ "nmea", path("gnss"), "--baud", "115200" }, "receiver-sim: publishing the NMEA serial device"));
    QVERIFY(m_sim.output().contains("115200 baud"));
    AttachedSegments::attachAll();

    termios t;
    QCOMPARE(tcgetattr(master, &t), 0);
    QCOMPARE(cfgetispeed(&t), speed_t(B115200));
    QCOMPARE(t.c_lflag & (ICANON | ECHO | ISIG), tcflag_t(0));
    QCOMPARE(t.c_iflag & (ICRNL | IXON), tcflag_t(0));

    // One epoch alone, shown once the line has gone quiet, and standing from then on (a sentence
    // of a next epoch after it would replace it in the segments a moment later, sooner than a
    // busy machine may look).
    const QByteArray first = epoch("120000.00", 4);
    QCOMPARE(::write(master, first.constData(), first.size()), ssize_t(first.size()));
    QTRY_COMPARE_WITH_TIMEOUT(AttachedSegments::readInt32(Layout::SolutionSvCount), 12, TestSupport::deadline(2000));
    QCOMPARE(AttachedSegments::readInt32(Layout::SolutionStatus), 40);
    QCOMPARE(tableEntries(), 14);

    // The line hangs up for everyone who has it open, as an unplugged port does, and the device
    // stays: the simulator opens it again.
    const QByteArray device = ptsname(master);
    const int slave = ::open(device.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    QVERIFY(slave >= 0);
    const bool hungUp = ::ioctl(slave, TIOCVHANGUP) == 0;
    const int error = errno;
    ::close(slave);
    if (!hungUp) {
        // qemu-user lacks the call, and it needs CAP_SYS_ADMIN; a new terminal that takes the
        // number is another device, not this one back.
        ::close(master);
        QSKIP(qPrintable(QStringLiteral("a terminal cannot be hung up here (TIOCVHANGUP: %1)")
                                 .arg(QString::fromLocal8Bit(std::strerror(error)))));
    }
    QVERIFY2(m_sim.waitForLine("; publishing no solution until it is back", TestSupport::deadline(3000)), m_sim.output().constData());
    QCOMPARE(m_sim.output().count("receiver-sim: " + path("gnss").toLocal8Bit() + " hung up"), 1);
    QVERIFY2(m_sim.waitForLine("is back; reading it again", TestSupport::deadline(3000)), m_sim.output().constData());
    QCOMPARE(AttachedSegments::readInt32(Layout::SolutionStatus), 0);
    QCOMPARE(tableEntries(), 0);
    QCOMPARE(tcgetattr(master, &t), 0);
    QCOMPARE(cfgetispeed(&t), speed_t(B115200));
    const QByteArray second = epoch("120005.00", 2);
    QCOMPARE(::write(master, second.constData(), second.size()), ssize_t(second.size()));
    QTRY_COMPARE_WITH_TIMEOUT(AttachedSegments::readInt32(Layout::SolutionSvCount), 12, TestSupport::deadline(2000));
    QCOMPARE(AttachedSegments::readInt32(Layout::SolutionStatus), 20);
    QCOMPARE(AttachedSegments::readFloat64(Layout::TimeSecond), 5.0);
    QVERIFY2(m_sim.output().count("is back; reading it again") == 1, m_sim.output().constData());
    ::close(master);
}

void tst_NmeaSource::anotherTerminalAtTheNameIsNotOpened_data()
{
    QTest::addColumn<bool>("freedNumber");
    QTest::newRow("opened while the receiver's is open") << false;
    QTest::newRow("given the receiver's freed number") << true;
}

// The receiver is unplugged and its name goes to another terminal (another user's login, say):
// the simulator neither sets that terminal raw nor reads it, says so once, and keeps publishing
// no solution. A terminal opened after the receiver's has gone takes its number: the same file
// system, device number and node, made later.
void tst_NmeaSource::anotherTerminalAtTheNameIsNotOpened()
{
    QFETCH(bool, freedNumber);
    TestSupport::removeAllSegments();
    int receiver = -1;
    QVERIFY(openTerminal(&receiver, path("gnss")));
    const QByteArray number = ptsname(receiver);
    QVERIFY(m_sim.start({ "nmea", path("gnss"), "--baud", "115200" }, "receiver-sim: publishing the NMEA serial device"));
    AttachedSegments::attachAll();
    const QByteArray first = epoch("120000.00", 4);
    QCOMPARE(::write(receiver, first.constData(), first.size()), ssize_t(first.size()));
    QTRY_COMPARE_WITH_TIMEOUT(AttachedSegments::readInt32(Layout::SolutionSvCount), 12, TestSupport::deadline(2000));
    QCOMPARE(AttachedSegments::readInt32(Layout::SolutionStatus), 40);

    if (freedNumber) {
        // The simulator lets go of the terminal once it hangs up: then its number is free.
        ::close(receiver);
        QVERIFY2(m_sim.waitForLine("; publishing no solution until it is back", TestSupport::deadline(3000)), m_sim.output().constData());
    }
    int other = -1;
    QVERIFY(openTerminal(&other, path("gnss")));
    if (freedNumber && QByteArray(ptsname(other)) != number) {
        const QByteArray got = ptsname(other);
        ::close(other);
        QSKIP(qPrintable(QStringLiteral("the new terminal is %1, not %2: another program took the freed number")
                                 .arg(QString::fromLocal8Bit(got), QString::fromLocal8Bit(number))));
    }
    termios before;
    QCOMPARE(tcgetattr(other, &before), 0);
    QVERIFY(before.c_lflag & ICANON);
    if (!freedNumber)
        ::close(receiver);
    QVERIFY2(m_sim.waitForLine(path("gnss").toLocal8Bit() + " now leads to another device; it is not opened",
                               TestSupport::deadline(3000)),
             m_sim.output().constData());
    QCOMPARE(AttachedSegments::readInt32(Layout::SolutionStatus), 0);
    termios after;
    QCOMPARE(tcgetattr(other, &after), 0);
    QCOMPARE(after.c_lflag, before.c_lflag);
    QCOMPARE(after.c_iflag, before.c_iflag);
    QCOMPARE(cfgetispeed(&after), cfgetispeed(&before));
    QVERIFY2(!m_sim.output().contains("is back; reading it again"), m_sim.output().constData());
    QCOMPARE(m_sim.output().count("now leads to another device"), 1);
    ::close(other);
}

// A named pipe is read once a writer comes, however long that takes, and ends when it goes. Its
// epoch tracks 136 satellites: the table and the count published stop at the table's hundred.
void tst_NmeaSource::namedPipeWaitsForItsWriterAndCountsAtMostTheTable()
{
    TestSupport::removeAllSegments();
    const QString fifo = path("receiver.pipe");
    QFile::remove(fifo);
    QCOMPARE(mkfifo(qPrintable(fifo), 0600), 0);
    QVERIFY(m_sim.start({ "nmea", fifo }, "receiver-sim: publishing the NMEA stream"));
    AttachedSegments::attachAll();
    QVERIFY2(!m_sim.waitForLine("end of", 500), m_sim.output().constData());

    const int writer = ::open(qPrintable(fifo), O_WRONLY | O_CLOEXEC);
    QVERIFY(writer >= 0);
    const QByteArray bytes = log({ "GNGGA,120000.00,4807.03812,N,01131.00000,E,4,12,0.9,545.4,M,46.9,M,1.0,0000",
                                   "GNGSA,A,3,04,05,09,12,,,,,,,,,1.8,1.0,1.5,1" })
            + gsv("GP", 1, 32) + gsv("GL", 65, 32) + gsv("GA", 1, 36) + gsv("GB", 1, 36);
    QCOMPARE(::write(writer, bytes.constData(), bytes.size()), ssize_t(bytes.size()));
    ::close(writer);
    QVERIFY2(m_sim.waitForLine("receiver-sim: end of " + fifo.toLocal8Bit() + "; holding its last epoch", TestSupport::deadline(3000)),
             m_sim.output().constData());
    QCOMPARE(AttachedSegments::readInt32(Layout::SolutionStatus), 40);
    QCOMPARE(AttachedSegments::readInt32(Layout::SolutionSvCount), 4);
    QCOMPARE(AttachedSegments::readInt32(Layout::SvCount), Layout::SatelliteEntryCount);
    QCOMPARE(tableEntries(), Layout::SatelliteEntryCount);
}

CORVANE_TEST_MAIN_APPLESS(tst_NmeaSource)
#include "tst_nmeasource.moc"
