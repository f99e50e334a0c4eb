#include "TestSupport.h"
#include "support_simchild.h"

#include "core/SegmentLayout.h"

#include <QRegularExpression>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

// Segments another local user made before the main service started, as that user would: the
// simulator never adopts them (nor answers the flags raised there), `check` names them, and
// `capture` does not record them. The test makes them as a second user, which needs root.
class tst_Squatted : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void runRefusesThemAndAnswersNothing_data();
    void runRefusesThemAndAnswersNothing();
    void checkNamesEverySegmentsOwner();
};

namespace {

const Layout::Segment &Action = Layout::segment(Layout::SegmentId::KeyAction);

// Makes the seven segments other than the action segment as the test's own user.
bool makeTheOthers()
{
    for (const Layout::Segment &s : Layout::SegmentTable) {
        if (s.id != Action.id && shmget(s.key, static_cast<size_t>(s.size), IPC_CREAT | 0660) < 0)
            return false;
    }
    return true;
}

// Raises the factory reset flag and the action summary in the action segment, as its squatter would.
bool raiseFactoryReset()
{
    const int id = shmget(Action.key, 0, 0);
    void *base = id < 0 ? reinterpret_cast<void *>(-1) : shmat(id, nullptr, 0);
    if (base == reinterpret_cast<void *>(-1))
        return false;
    static_cast<char *>(base)[Layout::ActionFactoryReset.offset] = '1';
    static_cast<char *>(base)[Layout::ActionSummary.offset] = '1';
    shmdt(base);
    return true;
}

// A simulator that adopted the segments runs on: it is stopped once it had time to answer.
TestSim::Result runSim(const QStringList &args)
{
    return TestSim::run(args, TestSupport::deadline(3000));
}

} // namespace

void tst_Squatted::init()
{
    if (const QString why = TestSupport::whyOwnProgramsCannotStart(); !why.isEmpty())
        QSKIP(qPrintable(why));
    TestSupport::removeAllSegments();
}

void tst_Squatted::cleanup()
{
    TestSupport::removeAllSegments();
}

void tst_Squatted::runRefusesThemAndAnswersNothing_data()
{
    QTest::addColumn<bool>("another");      // made by another user, or by the test's own
    QTest::addColumn<int>("mode");
    QTest::addColumn<long>("giveTo");
    QTest::addColumn<QByteArray>("why");
    QTest::newRow("another user's, every user writes") << true << 0666 << -1L
                                                       << QByteArray("its owner is not root");
    QTest::newRow("another user's, 0600") << true << 0600 << -1L << QByteArray("its owner is not root");
    QTest::newRow("made by another user, given to root") << true << 0660 << 0L
                                                        << QByteArray("its creator is not root");
    QTest::newRow("the test's own, every user writes") << false << 0666 << -1L << QByteArray("every user may write it");
}

// A simulator that adopted a squatted action segment would restore the factory settings whenever
// its squatter raised the flag. It refuses to start instead; once the squatted segment is gone,
// the same flag in a segment of the test's own is answered as ever.
void tst_Squatted::runRefusesThemAndAnswersNothing()
{
    QFETCH(bool, another);
    QFETCH(int, mode);
    QFETCH(long, giveTo);
    QFETCH(QByteArray, why);
    if (another) {
        if (const QString no = TestSupport::whyNoOtherUser(); !no.isEmpty())
            QSKIP(qPrintable(no));
        QCOMPARE(TestSupport::createSegmentAs(TestSupport::OtherUser, Action.key, Action.size, mode, giveTo), 0);
    } else {
        QVERIFY(shmget(Action.key, static_cast<size_t>(Action.size), IPC_CREAT | mode) >= 0);
        shmid_ds ds {};
        QCOMPARE(shmctl(shmget(Action.key, 0, 0), IPC_STAT, &ds), 0);
        ds.shm_perm.mode = static_cast<unsigned short>(mode);     // whatever the umask of the call
        QCOMPARE(shmctl(shmget(Action.key, 0, 0), IPC_SET, &ds), 0);
    }
    QVERIFY(makeTheOthers());

    const TestSim::Result refused = runSim({ "run", "--still" });
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(!refused.out.contains("factory settings"), refused.out.constData());
    QVERIFY2(refused.out.contains("Segment key 8005 is not trusted (owner uid "), refused.out.constData());
    QVERIFY2(refused.out.contains(why), refused.out.constData());
    QVERIFY2(refused.err.contains("segment KeyAction (key 8005"), refused.err.constData());

    // The squatter's segment gone, the same flag in a segment of the test's own is answered.
    QCOMPARE(shmctl(shmget(Action.key, 0, 0), IPC_RMID, nullptr), 0);
    QVERIFY(shmget(Action.key, static_cast<size_t>(Action.size), IPC_CREAT | 0660) >= 0);
    TestSim::Child sim;
    QVERIFY2(sim.start({ "run", "--still" }, "receiver-sim: running"), sim.output().constData());
    QVERIFY(raiseFactoryReset());
    QVERIFY2(sim.waitForLine("factory settings -> restored", TestSupport::deadline(5000)), sim.output().constData());
}

// `check` names the owner, creator and mode of every segment, and counts a squatted one as a
// finding without looking into it.
void tst_Squatted::checkNamesEverySegmentsOwner()
{
    if (const QString no = TestSupport::whyNoOtherUser(); !no.isEmpty())
        QSKIP(qPrintable(no));
    QCOMPARE(TestSupport::createSegmentAs(TestSupport::OtherUser, Action.key, Action.size, 0666), 0);
    QVERIFY(makeTheOthers());
    QVERIFY(raiseFactoryReset());   // flags nobody lowers: findings, were the segment looked into

    const TestSim::Result checked = runSim({ "check", "--for", "0.3" });
    QCOMPARE(checked.exitCode, 1);
    for (const Layout::Segment &s : Layout::SegmentTable) {
        const bool squatted = s.id == Action.id;
        const unsigned user = squatted ? TestSupport::OtherUser : unsigned(::geteuid());
        const QRegularExpression line(QStringLiteral("^segment %1 \\(key %2\\): owner uid %3( \\([^)]*\\))?, creator uid "
                                                     "%3( \\([^)]*\\))?, mode %4, %5 bytes$")
                                          .arg(QLatin1String(s.name)).arg(s.key).arg(user)
                                          .arg(QLatin1String(squatted ? "0666" : "0660")).arg(s.size),
                                      QRegularExpression::MultilineOption);
        QVERIFY2(line.match(QString::fromUtf8(checked.out)).hasMatch(), qPrintable(line.pattern()));
    }
    QVERIFY2(checked.out.contains("\ntrust KeyAction: owner uid 4242, creator uid 4242, mode 0666: its owner is not "
                                  "root, the panel's user or the main service's user; the panel treats it as missing\n"),
             checked.out.constData());
    QVERIFY2(!checked.out.contains("flag Action"), checked.out.constData());
    QVERIFY2(checked.out.contains("receiver-sim check: "), checked.out.constData());

    // capture records no segment it would not trust.
    const TestSim::Result captured = runSim({ "capture", "/dev/null", "--for", "0.2", "--force" });
    QCOMPARE(captured.exitCode, 1);
    QVERIFY2(captured.err.contains("segment KeyAction (key 8005) is not trusted (owner uid 4242"), captured.err.constData());
}

CORVANE_TEST_MAIN_APPLESS(tst_Squatted)
#include "tst_squatted.moc"
