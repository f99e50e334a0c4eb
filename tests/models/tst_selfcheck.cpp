/*
 * Plays the receiver by writing one code per module into the segments, then checks what the device
 * controller reads and what the self-check model publishes. Updates are either called directly,
 * which makes their number exact, or left to the model's timer where the elapsed time is the
 * subject. Requests going the other way are caught by a WriteRecorder and compared in order. The
 * ephemeris callback is tested in the same manner, with its delayed finish signal in place of
 * updates.
 */
#include "TestSupport.h"

#include "device/AttachedSegments.h"
#include "models/ClearSatelliteEphemerisCallback.h"
#include "models/SystemSelfCheckCallback.h"
#include "process/Application.h"

#include <QElapsedTimer>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QTimer>

using S = SystemSelfCheckCallback;


namespace {

// The seven module fields, in the order the rows below give their codes.
const Layout::Field *const ModuleFields[] = {
    &Layout::OemSelfCheck, &Layout::RadioSelfCheck, &Layout::GprsSelfCheck, &Layout::WifiSelfCheck,
    &Layout::BtSelfCheck, &Layout::SensorSelfCheck, &Layout::EepromSelfCheck,
};

// codes: GNSS board, radio, cellular, Wi-Fi, Bluetooth, sensor, EEPROM.
void setCodes(const QByteArray &codes)
{
    // The string must hold at least seven codes, since at() does not accept an index past the end.
    // The cast keeps a code such as 0xff as one unsigned byte.
    for (int i = 0; i < 7; ++i)
        AttachedSegments::writeByte(*ModuleFields[i], static_cast<quint8>(codes.at(i)));
}

DeviceController *device()
{
    return Application::instance()->getDeviceController();
}

// Finds the timer as a child object of the check, so the model needs no accessor for it. The
// result belongs to the check and dies with it.
QTimer *updateTimer(S &check)
{
    return check.findChild<QTimer *>();
}

// Every signal of the model, by name, in the order of emission.
QStringList *recordSignals(S &check)
{
    // The list lives as long as the check and is deleted by its destroyed signal. A caller must
    // not use the pointer after the check has gone out of scope.
    auto *names = new QStringList;
    QObject::connect(&check, &QObject::destroyed, [names]() { delete names; });
    // The inner lambda copies two pointers, so the name has to outlive the connection. String
    // literals do.
    const auto on = [&check, names](void (S::*signal)(), const char *name) {
        QObject::connect(&check, signal, [names, name]() { names->append(QLatin1String(name)); });
    };
    on(&S::percentChanged, "percent");
    on(&S::oemStateChanged, "oem");
    on(&S::uhfStateChanged, "uhf");
    on(&S::btStateChanged, "bt");
    on(&S::wifiStateChanged, "wifi");
    on(&S::r4gStateChanged, "r4g");
    on(&S::sensorStateChanged, "sensor");
    on(&S::eepromStateChanged, "eeprom");
    return names;
}

// Code '3' is a passed module and '1' one still under test, so these two give 100 and 0 percent.
const QByteArray AllFinished = "3333333";
const QByteArray AllTesting = "1111111";

} // namespace

// l_Count, the number of updates at 100 percent, is shared by the whole process: every test that
// lets an update find 100 percent runs its check to completion (which sets it back to 0), except
// the one that shows it carried over to the next check.
class tst_SelfCheck : public QObject
{
    Q_OBJECT

private slots:
    void metaObjectsAreTheQmlContract();
    void readersFoldTheGnssBoardCodesOnly_data();
    void readersFoldTheGnssBoardCodesOnly();
    void requestsWriteTheActionThenTheSummaryFlag();
    void updatePublishesPercentThenEveryState_data();
    void updatePublishesPercentThenEveryState();
    void secondCallbackDuringACheckChangesNothing();
    void checkCompletesOnTheFifthFullUpdate();
    void finishedModulesCompleteAboutFiveSecondsAfterTheStart();
    void fullUpdatesOfAnAbandonedCheckCountTowardsTheNext();
    void ephemerisCallbackRequestsAndFinishesFiveSecondsLater();
};

void tst_SelfCheck::metaObjectsAreTheQmlContract()
{
    // The list is compared in order, so moving a signal or slot in the class declaration fails
    // here as well as renaming one.
    const QMetaObject &mo = S::staticMetaObject;
    QCOMPARE(TestSupport::ownMethods(mo), QStringList({ "oemStateChanged()", "r4gStateChanged()", "uhfStateChanged()",
                                                        "wifiStateChanged()", "btStateChanged()", "sensorStateChanged()",
                                                        "eepromStateChanged()", "percentChanged()", "selfCheckUpdate()",
                                                        "onCallback()" }));

    const char *const properties[] = { "oemState", "r4gState", "uhfState", "wifiState", "btState",
                                       "sensorState", "eepromState", "percent" };
    // Subtracting the offset leaves out what the base classes declare, such as objectName.
    QCOMPARE(mo.propertyCount() - mo.propertyOffset(), int(std::size(properties)));
    for (int i = 0; i < int(std::size(properties)); ++i) {
        const QMetaProperty p = mo.property(mo.propertyOffset() + i);
        QCOMPARE(p.name(), properties[i]);
        // The notify signal's name is derived from the property's: "percent" needs
        // "percentChanged".
        QCOMPARE(p.notifySignal().name(), QByteArray(properties[i]) + "Changed");
        QVERIFY(p.isWritable());
    }

    QCOMPARE(mo.enumeratorCount() - mo.enumeratorOffset(), 1);
    const QMetaEnum state = mo.enumerator(mo.enumeratorOffset());
    QCOMPARE(state.name(), "State");
    // The numbers are fixed as well as the names, because a reordered enum would change what a
    // page sees when it handles the state as an int.
    QCOMPARE(state.keyToValue("S_CHECKING"), 0);
    QCOMPARE(state.keyToValue("S_NONE"), 1);
    QCOMPARE(state.keyToValue("S_OK"), 2);
    QCOMPARE(state.keyToValue("S_FAIL"), 3);

    const QMetaObject &clear = ClearSatelliteEphemerisCallback::staticMetaObject;
    // One method is expected because callbackFinished() comes from BaseQmlCallback and lies below
    // the offset.
    QCOMPARE(clear.methodCount() - clear.methodOffset(), 1);
    QCOMPARE(clear.method(clear.methodOffset()).methodSignature(), QByteArray("onCallback()"));
}

void tst_SelfCheck::readersFoldTheGnssBoardCodesOnly_data()
{
    QTest::addColumn<char>("code");
    QTest::addColumn<char>("oemReads");
    QTest::addColumn<S::State>("state");        // the page state of the raw code (other modules)
    QTest::addColumn<S::State>("oemState");     // the page state of the GNSS board's folded code

    // For the GNSS board, '4' and '6' read as '2' and '5' and '7' as '3'; the other codes here
    // pass unchanged. The remaining modules are not folded, so their '4' to '7' are unknown codes
    // and show as S_CHECKING.
    QTest::newRow("'0'") << '0' << '0' << S::S_CHECKING << S::S_CHECKING;
    QTest::newRow("'1'") << '1' << '1' << S::S_CHECKING << S::S_CHECKING;
    QTest::newRow("'2'") << '2' << '2' << S::S_FAIL << S::S_FAIL;
    QTest::newRow("'3'") << '3' << '3' << S::S_OK << S::S_OK;
    QTest::newRow("'4'") << '4' << '2' << S::S_CHECKING << S::S_FAIL;
    QTest::newRow("'5'") << '5' << '3' << S::S_CHECKING << S::S_OK;
    QTest::newRow("'6'") << '6' << '2' << S::S_CHECKING << S::S_FAIL;
    QTest::newRow("'7'") << '7' << '3' << S::S_CHECKING << S::S_OK;
    QTest::newRow("'8'") << '8' << '8' << S::S_NONE << S::S_NONE;
    QTest::newRow("'9'") << '9' << '9' << S::S_CHECKING << S::S_CHECKING;
    QTest::newRow("NUL") << '\0' << '\0' << S::S_CHECKING << S::S_CHECKING;
    QTest::newRow("0xff") << '\xff' << '\xff' << S::S_CHECKING << S::S_CHECKING;
}

void tst_SelfCheck::readersFoldTheGnssBoardCodesOnly()
{
    QFETCH(char, code);
    QFETCH(char, oemReads);
    QFETCH(S::State, state);
    QFETCH(S::State, oemState);

    // One code in all seven fields lets a single expected value serve the six readers that return
    // it raw.
    setCodes(QByteArray(7, code));
    QCOMPARE(char(device()->getOEMSelfCheckStatus()), oemReads);
    QCOMPARE(char(device()->getRadioSelfCheckStatus()), code);
    QCOMPARE(char(device()->getGPRSSelfCheckStatus()), code);
    QCOMPARE(char(device()->getWifiSelfCheckStatus()), code);
    QCOMPARE(char(device()->getBTSelfCheckStatus()), code);
    QCOMPARE(char(device()->getSensorSelfCheckStatus()), code);
    QCOMPARE(char(device()->getEEPROMSelfCheckStatus()), code);

    // The model shows the same. Seven equal codes other than '1' make 100 percent: those rows
    // run five updates, a complete check, so that the shared count of full updates ends at 0.
    S check;
    for (int i = 0; i < (code == '1' ? 1 : 5); ++i)
        check.selfCheckUpdate();
    QCOMPARE(check.oemState(), oemState);
    QCOMPARE(check.uhfState(), state);
    QCOMPARE(check.eepromState(), state);
}

void tst_SelfCheck::requestsWriteTheActionThenTheSummaryFlag()
{
    // The comparison is ordered, so raising the summary flag before the action has been written
    // fails the test.
    TestSupport::WriteRecorder writes;
    QVERIFY(device()->startSelfCheck());
    QCOMPARE(writes.describe(), QStringList({ "8005:7=1", "8005:0=1" }));

    // Without clearing, the self-check's two writes would still head the list.
    writes.clear();
    QVERIFY(device()->cleanEphemeris());
    QCOMPARE(writes.describe(), QStringList({ "8005:8=1", "8005:0=1" }));
}

void tst_SelfCheck::updatePublishesPercentThenEveryState_data()
{
    // codes: GNSS board, radio, cellular, Wi-Fi, Bluetooth, sensor, EEPROM
    QTest::addColumn<QByteArray>("codes");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QVector<int>>("states");   // oem, uhf, r4g, wifi, bt, sensor, eeprom

    // A finished module adds 14 percent, from 100 / 7 in whole numbers: two give 28, five give 70
    // and six give 84. No row has all seven finished, so these updates leave the shared count of
    // full updates alone.
    const int C = S::S_CHECKING, N = S::S_NONE, O = S::S_OK, F = S::S_FAIL;
    QTest::newRow("all being tested") << AllTesting << 0 << QVector<int>{ C, C, C, C, C, C, C };
    QTest::newRow("GNSS passed, no radio") << QByteArray("3811111") << 28
                                           << QVector<int>{ O, N, C, C, C, C, C };
    // Each module fed from its own field into its own property.
    QTest::newRow("one each") << QByteArray("3821381") << 70 << QVector<int>{ O, N, F, C, O, N, C };
    // Progress and state are judged separately: '9' and '0' count towards the percentage, 2 * 14 =
    // 28, while their properties stay at S_CHECKING.
    QTest::newRow("unknown codes count as finished") << QByteArray("9011111") << 28
                                                     << QVector<int>{ C, C, C, C, C, C, C };
    QTest::newRow("six finished") << QByteArray("3333331") << 84 << QVector<int>{ O, O, O, O, O, O, C };
}

void tst_SelfCheck::updatePublishesPercentThenEveryState()
{
    QFETCH(QByteArray, codes);
    QFETCH(int, percent);
    QFETCH(QVector<int>, states);

    setCodes(codes);
    S check;
    // The codes are already in the segments here, yet a new check shows 0 percent and S_CHECKING
    // until its first update reads them.
    QCOMPARE(check.percent(), 0);
    QCOMPARE(check.oemState(), S::S_CHECKING);
    QStringList *emitted = recordSignals(check);

    // An expected message has to be announced before the call that logs it, and the test fails if
    // it does not arrive. This makes the logged percentage part of the check.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("SelfCheck Percent: %1").arg(percent)));
    check.selfCheckUpdate();
    QCOMPARE(check.percent(), percent);
    const QVector<int> got { check.oemState(), check.uhfState(), check.r4gState(), check.wifiState(),
                             check.btState(), check.sensorState(), check.eepromState() };
    QCOMPARE(got, states);
    // Percent comes first, so a handler for it still sees the states of the previous update. The
    // states follow in an order that differs from the property order: bt and wifi precede r4g.
    QCOMPARE(*emitted, QStringList({ "percent", "oem", "uhf", "bt", "wifi", "r4g", "sensor", "eeprom" }));

    // The same readings again: every signal fires again.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("SelfCheck Percent: %1").arg(percent)));
    check.selfCheckUpdate();
    // Two updates of eight signals make 16; unchanged values are not filtered out.
    QCOMPARE(emitted->size(), 16);
}

void tst_SelfCheck::secondCallbackDuringACheckChangesNothing()
{
    setCodes(AllTesting);
    S check;
    // Created after setCodes(), so that the test's own writes are not recorded.
    TestSupport::WriteRecorder writes;
    QTest::ignoreMessage(QtDebugMsg, "SystemSelfCheckCallback");
    check.onCallback();
    QCOMPARE(writes.describe(), QStringList({ "8005:7=1", "8005:0=1" }));
    // The pointer is kept to show below that the second call neither replaces the timer nor adds a
    // request.
    QTimer *timer = updateTimer(check);
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 1000);

    writes.clear();
    QTest::ignoreMessage(QtDebugMsg, "SystemSelfCheckCallback");
    check.onCallback();
    // The repeated call still logs its message, but writes nothing to the segments.
    QVERIFY(writes.records().isEmpty());
    QCOMPARE(updateTimer(check), timer);
    QVERIFY(timer->isActive());
}

void tst_SelfCheck::checkCompletesOnTheFifthFullUpdate()
{
    // Passed, failed and absent modules all count as finished, so this mixture gives 100 percent
    // from the first update.
    setCodes("2338328");
    S check;
    check.onCallback();
    QTimer *timer = updateTimer(check);
    QSignalSpy percents(&check, &S::percentChanged);
    QSignalSpy eeprom(&check, &S::eepromStateChanged);

    // Direct calls stand in for timer ticks. The event loop does not run in between, so the timer
    // cannot add an update of its own and upset the count.
    for (int i = 1; i <= 4; ++i) {
        check.selfCheckUpdate();
        QVERIFY2(timer->isActive(), qPrintable(QString::number(i)));
    }
    check.selfCheckUpdate();
    // The update that completes the check also stops the timer.
    QVERIFY(!timer->isActive());
    // The completing update still published everything.
    QCOMPARE(percents.count(), 5);
    QCOMPARE(eeprom.count(), 5);
    QCOMPARE(check.percent(), 100);
    QCOMPARE(check.oemState(), S::S_FAIL);
    QCOMPARE(check.eepromState(), S::S_NONE);

    // A new request in the complete state starts a new check: flag raised, updates again.
    TestSupport::WriteRecorder writes;
    check.onCallback();
    QCOMPARE(writes.describe(), QStringList({ "8005:7=1", "8005:0=1" }));
    QVERIFY(timer->isActive());
    // Five updates are needed again, which shows that completion put the shared count back to 0.
    for (int i = 1; i <= 5; ++i)
        check.selfCheckUpdate();
    QVERIFY(!timer->isActive());
}

// The receiver never showed its modules as being tested: 100 percent from the first update, and
// the check is over at the fifth, about five seconds after the start; no sixth update comes.
void tst_SelfCheck::finishedModulesCompleteAboutFiveSecondsAfterTheStart()
{
    setCodes(AllFinished);
    S check;
    QSignalSpy percents(&check, &S::percentChanged);
    QElapsedTimer clock;
    clock.start();
    check.onCallback();

    // The first update comes from the timer, one interval after the start, and not from
    // onCallback() itself.
    QTRY_VERIFY_WITH_TIMEOUT(percents.count() >= 1, TestSupport::deadline(2000));
    QCOMPARE(check.percent(), 100);
    QTRY_COMPARE_WITH_TIMEOUT(percents.count(), 5, TestSupport::deadline(8000));
    // Five intervals of 1000 ms, with 5 percent allowed for a timer that fires early: at least
    // 4750 ms. An immediate first update would end the check after about four seconds and fail
    // here.
    QVERIFY2(clock.elapsed() >= 5 * 950, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!updateTimer(check)->isActive());

    // Longer than one interval, so a timer still running would deliver a sixth update.
    QTest::qWait(1300);
    QCOMPARE(percents.count(), 5);
}

void tst_SelfCheck::fullUpdatesOfAnAbandonedCheckCountTowardsTheNext()
{
    setCodes(AllFinished);
    {
        // Destroying the check leaves the count at 2. The next one therefore completes on its
        // third full update, as 2 + 3 = 5, which also brings the count back to 0 for the tests
        // that follow.
        S abandoned;            // its page closed after two updates at 100 percent
        abandoned.onCallback();
        abandoned.selfCheckUpdate();
        abandoned.selfCheckUpdate();
    }
    S next;
    next.onCallback();
    QTimer *timer = updateTimer(next);
    next.selfCheckUpdate();
    next.selfCheckUpdate();
    // Two updates of its own make four in total, one short of completion.
    QVERIFY(timer->isActive());
    next.selfCheckUpdate();
    QVERIFY(!timer->isActive());
}

void tst_SelfCheck::ephemerisCallbackRequestsAndFinishesFiveSecondsLater()
{
    ClearSatelliteEphemerisCallback callback;
    QSignalSpy finished(&callback, &BaseQmlCallback::callbackFinished);
    // Allocated on the heap so that it can be deleted while its delay is still running.
    auto *closed = new ClearSatelliteEphemerisCallback;     // its page goes before the 5 s
    bool closedFinished = false;
    // The flag belongs to the test and outlives the deleted object, so it can be read at the end.
    connect(closed, &BaseQmlCallback::callbackFinished, this, [&closedFinished]() { closedFinished = true; });

    TestSupport::WriteRecorder writes;
    QElapsedTimer clock;
    clock.start();
    // Logged as a QString, so in quotation marks.
    QTest::ignoreMessage(QtDebugMsg, "\"ClearSatelliteEphemerisCallback\"");
    callback.onCallback();
    // Compared before the second object makes its own request, which the same recorder would also
    // pick up.
    QCOMPARE(writes.describe(), QStringList({ "8005:8=1", "8005:0=1" }));
    QTest::ignoreMessage(QtDebugMsg, "\"ClearSatelliteEphemerisCallback\"");
    closed->onCallback();
    delete closed;

    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, TestSupport::deadline(8000));
    // The lower limit is 4750 ms, again 5 percent below the nominal delay.
    QVERIFY2(clock.elapsed() >= 5000 * 0.95, qPrintable(QString::number(clock.elapsed())));
    // Both requests were made almost together, so a finish signal from the deleted callback would
    // be due about now. The pause gives it, or a second signal from the first callback, time to
    // show up.
    QTest::qWait(100);
    QCOMPARE(finished.count(), 1);
    QVERIFY(!closedFinished);
}

CORVANE_TEST_MAIN_PANEL(tst_SelfCheck)
#include "tst_selfcheck.moc"
