#include "TestSupport.h"

#include "models/BaseQmlCallback.h"
#include "models/BaseQmlStatusCheck.h"
#include "process/Application.h"

#include <QAtomicPointer>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace {

// A clock started before anything else of the object that holds it is constructed.
struct ConstructionClock
{
    ConstructionClock() { clock.start(); }
    QElapsedTimer clock;
};

// A status model that records when, and on which thread, each of its checks runs. Its clock is a
// base before BaseQmlStatusCheck, so it starts before the model's constructor arms its timers:
// a time in `at` is never shorter than the delay the model gave that check.
class RecordingCheck : public ConstructionClock, public BaseQmlStatusCheck
{
public:
    explicit RecordingCheck(int *checks = nullptr) : m_checks(checks) {}

    void onCheck() override
    {
        at << clock.elapsed();
        threads << QThread::currentThread();
        if (m_checks)
            ++*m_checks;
    }

    using BaseQmlStatusCheck::checkTimer;

    QVector<qint64> at;         // ms after construction began
    QVector<QThread *> threads;

private:
    int *m_checks;
};

// Qt's coarse timers may fire a little early, and a queued delivery may be late for one check and
// on time for the next; the lower bounds allow 20 %, which still tells every period here from the
// one it replaces.
constexpr double Early = 0.8;

} // namespace

class tst_Bases : public QObject
{
    Q_OBJECT

private slots:
    void metaObjectsAreTheQmlContract();
    void firstCheckAfterTenMillisecondsThenEveryInterval();
    void intervalSetAfterConstructionSetsThePeriod();
    void settingTheSameIntervalRestartsThePeriodAndSignalsOnce();
    void timeoutsWhileTheGuiThreadIsBusyAreAllDelivered();
    void destroyingAModelStopsItsChecksAndDeletesItsTimer();
    void baseVersionsOnlyLog();
};

void tst_Bases::metaObjectsAreTheQmlContract()
{
    const QMetaObject &status = BaseQmlStatusCheck::staticMetaObject;
    QCOMPARE(TestSupport::ownMethods(status), QStringList({ "intervalChanged()", "onCheckFinished()", "onCheck()",
                                                            "interval()", "setInterval(int)" }));
    QCOMPARE(status.propertyCount() - status.propertyOffset(), 1);
    const QMetaProperty interval = status.property(status.propertyOffset());
    QCOMPARE(interval.name(), "interval");
    QCOMPARE(interval.typeName(), "int");
    QCOMPARE(interval.notifySignal().name(), QByteArray("intervalChanged"));
    QVERIFY(interval.isWritable());

    QCOMPARE(TestSupport::ownMethods(BaseQmlCallback::staticMetaObject),
             QStringList({ "callbackFinished()", "onCallback()" }));
}

// A page's model shows device values right away, not after its first full period.
void tst_Bases::firstCheckAfterTenMillisecondsThenEveryInterval()
{
    RecordingCheck check;
    QCOMPARE(check.interval(), 1000);

    QTRY_COMPARE_WITH_TIMEOUT(check.at.size(), 1, TestSupport::deadline(900));
    QVERIFY2(check.at[0] >= 9, qPrintable(QString::number(check.at[0])));
    QCOMPARE(check.threads[0], QThread::currentThread());

    QTRY_COMPARE_WITH_TIMEOUT(check.at.size(), 2, TestSupport::deadline(3000));
    QVERIFY2(check.at[1] >= 1000 * Early, qPrintable(QString::number(check.at[1])));
    // The periodic tick is a timer of the GUI thread, where the check runs.
    QCOMPARE(check.threads[1], QThread::currentThread());
    QCOMPARE(check.checkTimer()->thread(), QThread::currentThread());
}

// As QML does with "interval: 100": the constructor's 1000 ms timer is replaced at once.
void tst_Bases::intervalSetAfterConstructionSetsThePeriod()
{
    RecordingCheck check;
    // Taken before setInterval() arms the new timer: the periods counted from here are never
    // shorter than the model's. (Counted from the first periodic check instead, a late first
    // check would make them look short.)
    const qint64 armed = check.clock.elapsed();
    check.setInterval(100);
    QCOMPARE(check.interval(), 100);

    QTRY_VERIFY_WITH_TIMEOUT(check.at.size() >= 6, TestSupport::deadline(3000));
    QVERIFY2(check.at[0] < TestSupport::deadline(int(100 * Early)), qPrintable(QString::number(check.at[0])));
    // The fifth periodic check: five periods of 100 ms after the timer was armed, not five of
    // the constructor's 1000 ms.
    const qint64 fivePeriods = check.at[5] - armed;
    QVERIFY2(fivePeriods >= 5 * 100 * Early, qPrintable(QString::number(fivePeriods)));
    QVERIFY2(fivePeriods < 5 * 1000, qPrintable(QString::number(fivePeriods)));
}

void tst_Bases::settingTheSameIntervalRestartsThePeriodAndSignalsOnce()
{
    RecordingCheck check;
    check.setInterval(300);
    QTRY_COMPARE(check.at.size(), 1);           // the 10 ms check
    QTest::qWait(150);                          // half way through the first period

    QPointer<QTimer> oldTimer = check.checkTimer();
    QSignalSpy changed(&check, &BaseQmlStatusCheck::intervalChanged);
    const qint64 restart = check.clock.elapsed();
    check.setInterval(300);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(check.interval(), 300);
    QVERIFY(check.checkTimer() != oldTimer.data());
    QTRY_VERIFY(oldTimer.isNull());

    // Without the restart the next check would come about 150 ms from now.
    QTRY_COMPARE_WITH_TIMEOUT(check.at.size(), 2, TestSupport::deadline(2000));
    const qint64 gap = check.at[1] - restart;
    QVERIFY2(gap >= 300 * Early, qPrintable(QString::number(gap)));
}

// The checks keep time while the GUI thread is blocked; each period it missed is checked once the
// GUI thread is free again, none dropped, and the period goes on from there.
void tst_Bases::timeoutsWhileTheGuiThreadIsBusyAreAllDelivered()
{
    constexpr int Period = 100;
    RecordingCheck check;
    // The model counts its periods from within setInterval(): `notAfter` never runs behind that
    // count's clock and `notBefore` never ahead of it.
    QElapsedTimer notAfter;
    notAfter.start();
    check.setInterval(Period);
    QElapsedTimer notBefore;
    notBefore.start();
    QTRY_COMPARE(check.at.size(), 1);
    // The periodic checks so far (the first check is the 10 ms one), with what the clocks allow:
    // every period that has passed is checked, and at most one more (a timer that fires a little
    // early rounds up to the period it ends).
    const auto periodic = [&check]() { return check.at.size() - 1; };
    const auto figures = [&]() {
        return QStringLiteral("%1 periodic checks in %2 to %3 ms").arg(periodic())
                .arg(notBefore.elapsed()).arg(notAfter.elapsed()).toUtf8();
    };

    QThread::msleep(560);                       // the GUI thread busy for over five periods
    const int before = check.at.size();
    const qint64 passed = notBefore.elapsed();
    QCoreApplication::processEvents();          // one pass: the late timeout

    QVERIFY2(check.at.size() - before >= 4, figures().constData());
    QVERIFY2(periodic() >= passed / Period, figures().constData());
    QVERIFY2(periodic() <= notAfter.elapsed() / Period + 1, figures().constData());
    // Back in step: about one check a period, not a second burst.
    const int caughtUp = check.at.size();
    QTest::qWait(450);
    QVERIFY2(check.at.size() - caughtUp >= 3, figures().constData());
    QVERIFY2(periodic() <= notAfter.elapsed() / Period + 1, figures().constData());
}

void tst_Bases::destroyingAModelStopsItsChecksAndDeletesItsTimer()
{
    int checks = 0;
    auto *check = new RecordingCheck(&checks);
    check->setInterval(30);
    QTRY_VERIFY(checks >= 3);

    QPointer<QTimer> timer = check->checkTimer();
    delete check;
    const int atDeletion = checks;
    QTRY_VERIFY(timer.isNull());

    // Several periods later, no check has reached the destroyed model.
    QTest::qWait(150);
    QCOMPARE(checks, atDeletion);
}

void tst_Bases::baseVersionsOnlyLog()
{
    QTest::ignoreMessage(QtDebugMsg, "BaseQmlStatusCheck::onCheck()");
    BaseQmlStatusCheck status;
    QSignalSpy finished(&status, &BaseQmlStatusCheck::onCheckFinished);
    QTest::qWait(100);
    QCOMPARE(finished.count(), 0);

    BaseQmlCallback callback;
    QSignalSpy callbackFinished(&callback, &BaseQmlCallback::callbackFinished);
    TestSupport::WriteRecorder writes;
    callback.onCallback();
    QTest::qWait(50);
    QCOMPARE(callbackFinished.count(), 0);
    QVERIFY(writes.records().isEmpty());
}

CORVANE_TEST_MAIN_PANEL(tst_Bases)
#include "tst_bases.moc"
