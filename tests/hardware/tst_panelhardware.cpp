/*
 * Drives a DeviceController through its calls and checks what it leaves behind: requests recorded
 * by the fake devices, bytes written to the attached segments, and text on standard output. Each
 * test builds its own PanelFixture, but the segments are attached once and outlive the tests, so
 * init() puts the flag bytes and the stored sleep time back every time. Seconds are not waited
 * for: one call of contolLCDdisplay() or controlBeep() stands for one tick. Failures are injected
 * through failWhen, which picks the requests to refuse.
 */
#include "TestSupport.h"

#include "drivers/qma6100.h"

#include "support_fakedevices.h"
#include "support_panelfixture.h"

#include "core/PanelDevices.h"
#include "device/AttachedSegments.h"
#include "device/DeviceController.h"

#include <QSignalSpy>

#include <cstring>

using HwTest::PanelFixture;
using HwTest::Request;

// The device controller's front-panel operations over fake devices and real segments: display
// orientation, display sleep and wake, keys, buzzer, and the requests to the main service.
class tst_PanelHardware : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void controlAcc_data();
    void controlAcc();
    void directionFailure();
    void screenOnOff();
    void screenLibraryBinding();

    void sleepRule_data();
    void sleepRule();
    void failingScreenOffIsRetried();
    void keyWhileAsleepOnlyWakes();
    void failedWakeTriesAgain();
    void keyNoneIsSilentAndRestartsTheCount();
    void sameKeyTwice();
    void sleepTimeSetting_data();
    void sleepTimeSetting();
    void setSleepTimeTakesEffect();

    void keyEventProcess_data();
    void keyEventProcess();

    void buzzerRequests_data();
    void buzzerRequests();
    void singleBeep();
    void buzzerWithoutKeyDevice();

    void systemPowerStatus_data();
    void systemPowerStatus();
    void powerRequests_data();
    void powerRequests();
};

namespace {

// Builds the text Request::describe() gives for a successful LCD ioctl with argument 0, so it has
// to match that format exactly: hex digits without padding. For 0x40044953 it gives "ioctl
// /dev/FB_SPI 0x40044953 0".
QString lcdRequest(unsigned long request)
{
    return QStringLiteral("ioctl /dev/FB_SPI 0x%1 0").arg(request, 0, 16);
}

const QString ScreenOffRequest = lcdRequest(PanelDevices::LcdDisplayOff);
const QString ScreenOnRequest = lcdRequest(PanelDevices::LcdDisplayOn);

// Calls contolLCDdisplay() `count` times; returns the 1-based call numbers at which the display
// was switched off.
QVector<int> tickSeconds(DeviceController &device, HwTest::FakeDevices &devices, int count)
{
    QVector<int> offAt;
    for (int i = 1; i <= count; ++i) {
        // Only requests added by this tick are looked at, and the record is not cleared, so a
        // later lcd() still shows them. The numbers start again at 1 for each call of
        // tickSeconds(), while the controller's own count carries on.
        const int before = devices.requests.size();
        device.contolLCDdisplay();
        for (int j = before; j < devices.requests.size(); ++j) {
            // A switch-off that failed describes itself with " -> fail" at the end, so it is not
            // counted here.
            if (devices.requests.at(j).describe() == ScreenOffRequest)
                offAt << i;
        }
    }
    return offAt;
}

void setStored(const Layout::Field &field, char value)
{
    AttachedSegments::writeByte(field, static_cast<std::uint8_t>(value));
}

} // namespace

void tst_PanelHardware::initTestCase()
{
    qma6100_print_failures_once(false);     // the board's failure lines
    AttachedSegments::attachAll();
    QVERIFY(AttachedSegments::isAttached(Layout::SegmentId::StaticDbPara));
    QVERIFY(AttachedSegments::isAttached(Layout::SegmentId::IpcArea));
}

void tst_PanelHardware::init()
{
    // Zero-filled flag segments and a sleep time of 30 s for every test.
    for (Layout::SegmentId id : { Layout::SegmentId::IpcArea, Layout::SegmentId::KeyAction,
                                  Layout::SegmentId::KeyChange }) {
        const FieldAccess::SegmentView v = AttachedSegments::view(id);
        std::memset(v.base, 0, static_cast<size_t>(v.size));
    }
    // This is the character '0', not the number 0: a zero byte is a setting that never sleeps.
    setStored(Layout::ScreenOffTime, '0');
}

// Each row feeds z readings one at a time and lists the orientation expected after each. The flag
// starts at 1 and moves only when z goes beyond 150 in either direction: -150 leaves it at 1, -151
// makes it 0, 150 leaves it at 0 and 151 makes it 1 again. Inside the band the last value is kept,
// which is why 100 alone gives 1 but 149 after -151 gives 0.
void tst_PanelHardware::controlAcc_data()
{
    QTest::addColumn<QVector<int>>("zs");
    QTest::addColumn<QVector<int>>("flags");
    QTest::newRow("z 100 keeps the start value") << QVector<int> { 100 } << QVector<int> { 1 };
    QTest::newRow("-151 then 149 stays 0") << QVector<int> { -151, 149 } << QVector<int> { 0, 0 };
    QTest::newRow("band edges") << QVector<int> { -150, -151, 150, 151, -150 } << QVector<int> { 1, 0, 0, 1, 1 };
    QTest::newRow("full turns") << QVector<int> { -2000, 2000, -2000 } << QVector<int> { 0, 1, 0 };
}

// Every successful reading sends the direction for the flag it leaves, changed or not.
void tst_PanelHardware::controlAcc()
{
    QFETCH(QVector<int>, zs);
    QFETCH(QVector<int>, flags);
    PanelFixture panel(true);
    // Queued after the fixture is built, so nothing read during construction can use up a sample
    // and shift the row.
    for (int z : zs)
        panel.chip.queueSample(0, 0, z);
    panel.chip.queueSample(0, 0, zs.last());

    QStringList expected;
    for (int i = 0; i < zs.size(); ++i) {
        panel.device->controlACC();
        QCOMPARE(int(panel.device->orientation()), flags[i]);
        expected << lcdRequest(PanelDevices::lcdDirectionFor(quint8(flags[i])));
    }
    QCOMPARE(panel.lcd(), expected);

    // A failed reading changes nothing and sends nothing.
    panel.devices.clear();
    panel.devices.failWhen = [](const Request &r) { return r.op == Request::Read; };
    TestSupport::StdoutCapture out;
    panel.device->controlACC();
    QVERIFY(out.take().endsWith("read xyz error!!!\r\n"));
    QCOMPARE(int(panel.device->orientation()), flags.last());
    QCOMPARE(panel.lcd(), QStringList());
}

void tst_PanelHardware::directionFailure()
{
    PanelFixture panel(true);
    panel.chip.queueSample(0, 0, -2000);
    // -2000 is below the band, so the flag becomes 0 and the inverted direction is the request
    // sent. Only that one is refused; the reads from the chip go through.
    panel.devices.failWhen = [](const Request &r) { return r.request == PanelDevices::LcdDirectionInverted; };
    TestSupport::StdoutCapture out;
    panel.device->controlACC();
    QCOMPARE(out.take(), QByteArray("screenControlDirection can not change LCD Directio\r\n"));
    // The reading still stands: the key path swaps from now on.
    QCOMPARE(int(panel.device->orientation()), 0);
}

void tst_PanelHardware::screenOnOff()
{
    PanelFixture panel;
    QVERIFY(panel.device->screenOff());
    QVERIFY(panel.device->screenOn());
    QCOMPARE(panel.lcd(), (QStringList { ScreenOffRequest, ScreenOnRequest }));

    panel.devices.failWhen = [](const Request &r) { return r.op == Request::Ioctl; };
    TestSupport::StdoutCapture out;
    QVERIFY(!panel.device->screenOn());
    QVERIFY(!panel.device->screenOff());
    QCOMPARE(out.take(), QByteArray("screenOn can not off LCD\r\nscreenOff can not off LCD\r\n"));
}

void tst_PanelHardware::screenLibraryBinding()
{
    PanelFixture panel;
    TestSupport::StdoutCapture out;
    QVERIFY(!panel.device->screenInit());
    QVERIFY(!panel.device->screenDeInit());
    QVERIFY(!panel.device->screenInit());
    // Three refused calls leave only two lines, so one of them fails without a word.
    QCOMPARE(out.take(), QByteArray("LCDLIB_Init failure:-1\nLCDLIB_Init failure:-1\n"));
    QCOMPARE(panel.devices.describe(), QStringList());
}

// The stored character picks the sleep time: '0' gives 30 seconds and '1' gives 120, and the
// display goes off one tick later, on call 31 or 121. The other characters in the table, '2' as
// much as '9' and NUL, mean never.
void tst_PanelHardware::sleepRule_data()
{
    QTest::addColumn<char>("stored");
    QTest::addColumn<int>("offAt");     // 0: never
    QTest::newRow("'0' sleeps on the 31st second") << '0' << 31;
    QTest::newRow("'1' sleeps on the 121st second") << '1' << 121;
    QTest::newRow("'2' never sleeps") << '2' << 0;
    QTest::newRow("'9' never sleeps") << '9' << 0;
    QTest::newRow("NUL never sleeps") << '\0' << 0;
}

// The display goes dark exactly once, on the first second past the sleep time; later seconds
// do nothing until a key comes.
void tst_PanelHardware::sleepRule()
{
    QFETCH(char, stored);
    QFETCH(int, offAt);
    setStored(Layout::ScreenOffTime, stored);
    PanelFixture panel;
    // 300 ticks run well past 121, so a second switch-off, or a first one where none is due, would
    // show up in the list.
    const QVector<int> off = tickSeconds(*panel.device, panel.devices, 300);
    QCOMPARE(off, offAt ? QVector<int> { offAt } : QVector<int>());
    if (!offAt)
        QCOMPARE(panel.lcd(), QStringList());
}

void tst_PanelHardware::failingScreenOffIsRetried()
{
    PanelFixture panel;
    int failures = 2;
    panel.devices.failWhen = [&failures](const Request &r) {
        // The && keeps other requests from using up the budget. Call 31 finds 2 left and call 32
        // finds 1, so both fail; call 33 finds 0 and goes through, after which nothing more is
        // sent up to call 60.
        return r.request == PanelDevices::LcdDisplayOff && failures-- > 0;
    };
    TestSupport::StdoutCapture out;
    const QVector<int> attempts = [&] {
        QVector<int> at;
        for (int i = 1; i <= 60; ++i) {
            // Attempts are told by the growth of the record, because tickSeconds() passes over
            // switch-offs that failed.
            const int before = panel.devices.requests.size();
            panel.device->contolLCDdisplay();
            if (panel.devices.requests.size() > before)
                at << i;
        }
        return at;
    }();
    QCOMPARE(attempts, (QVector<int> { 31, 32, 33 }));
    QCOMPARE(out.take(), QByteArray("screenOff can not off LCD\r\nscreenOff can not off LCD\r\n"));
}

// A key while the display sleeps lights it and reaches no page; the next key is published and
// the sleep count starts again from that key.
void tst_PanelHardware::keyWhileAsleepOnlyWakes()
{
    PanelFixture panel;
    QSignalSpy spy(panel.device.get(), &DeviceController::keyStatusChanged);
    panel.device->setkeyPressIndex(DeviceController::KEY_PRESS_ENTER);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(tickSeconds(*panel.device, panel.devices, 31), QVector<int> { 31 });

    panel.devices.clear();
    panel.device->setkeyPressIndex(DeviceController::KEY_PRESS_UP);
    QCOMPARE(spy.count(), 1);
    // The waking key is not stored either: the index still names the key pressed before the
    // display went dark.
    QCOMPARE(panel.device->keyPressIndex(), DeviceController::KEY_PRESS_ENTER);
    QCOMPARE(panel.lcd(), QStringList { ScreenOnRequest });

    panel.device->setkeyPressIndex(DeviceController::KEY_PRESS_DOWN);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(panel.device->keyPressIndex(), DeviceController::KEY_PRESS_DOWN);
    QCOMPARE(panel.lcd(), QStringList { ScreenOnRequest });   // no second wake

    QCOMPARE(tickSeconds(*panel.device, panel.devices, 40), QVector<int> { 31 });
}

void tst_PanelHardware::failedWakeTriesAgain()
{
    PanelFixture panel;
    tickSeconds(*panel.device, panel.devices, 31);
    panel.devices.clear();
    QSignalSpy spy(panel.device.get(), &DeviceController::keyStatusChanged);

    panel.devices.failWhen = [](const Request &r) { return r.request == PanelDevices::LcdDisplayOn; };
    TestSupport::StdoutCapture out;
    panel.device->setkeyPressIndex(DeviceController::KEY_PRESS_ESC);
    panel.device->setkeyPressIndex(DeviceController::KEY_PRESS_ESC);
    QCOMPARE(out.take(), QByteArray("screenOn can not off LCD\r\nscreenOn can not off LCD\r\n"));
    QCOMPARE(spy.count(), 0);
    // Still asleep: the sleep rule does not count.
    QCOMPARE(tickSeconds(*panel.device, panel.devices, 40), QVector<int>());

    panel.devices.failWhen = nullptr;
    panel.device->setkeyPressIndex(DeviceController::KEY_PRESS_ESC);
    // The first press whose wake succeeds is used up by it, so the signal comes with the press
    // after that.
    QCOMPARE(spy.count(), 0);
    panel.device->setkeyPressIndex(DeviceController::KEY_PRESS_ESC);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(panel.lcd(), (QStringList { ScreenOnRequest + " -> fail", ScreenOnRequest + " -> fail",
                                         ScreenOnRequest }));
}

void tst_PanelHardware::keyNoneIsSilentAndRestartsTheCount()
{
    PanelFixture panel;
    QSignalSpy spy(panel.device.get(), &DeviceController::keyStatusChanged);
    panel.device->setkeyPressIndex(DeviceController::KEY_PRESS_LEFT);
    // 30 ticks stop one short of the switch-off. Without a restart the very next tick would darken
    // the display; after KEY_PRESS_NONE it takes 31 again.
    QCOMPARE(tickSeconds(*panel.device, panel.devices, 30), QVector<int>());

    panel.device->setkeyPressIndex(DeviceController::KEY_PRESS_NONE);
    // Still the one signal from KEY_PRESS_LEFT: KEY_PRESS_NONE changes the index without
    // announcing it.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(panel.device->keyPressIndex(), DeviceController::KEY_PRESS_NONE);
    QCOMPARE(panel.devices.describe(), QStringList());
    QCOMPARE(tickSeconds(*panel.device, panel.devices, 31), QVector<int> { 31 });
}

void tst_PanelHardware::sameKeyTwice()
{
    PanelFixture panel;
    QSignalSpy spy(panel.device.get(), &DeviceController::keyStatusChanged);
    panel.device->setkeyPressIndex(DeviceController::KEY_PRESS_RIGHT);
    panel.device->setkeyPressIndex(DeviceController::KEY_PRESS_RIGHT);
    // An unchanged value is announced again. The usual early return in a setter for an equal value
    // would lose the second press.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(panel.device->property("keyPressIndex").toInt(), int(DeviceController::KEY_PRESS_RIGHT));
}

void tst_PanelHardware::sleepTimeSetting_data()
{
    QTest::addColumn<char>("stored");
    QTest::addColumn<int>("index");
    QTest::newRow("'0'") << '0' << 0;
    QTest::newRow("'1'") << '1' << 1;
    QTest::newRow("'2'") << '2' << 2;
    QTest::newRow("'7'") << '7' << 2;
    QTest::newRow("NUL") << '\0' << 2;
}

void tst_PanelHardware::sleepTimeSetting()
{
    QFETCH(char, stored);
    QFETCH(int, index);
    PanelFixture panel;
    // Stored after the controller exists, unlike in sleepRule(), so the getter has to give the
    // byte as it is now; init() had left '0' there.
    setStored(Layout::ScreenOffTime, stored);
    QCOMPARE(int(panel.device->getScreenOffTime()), index);
}

// The new time counts at once, from 0, and no change flag is raised.
void tst_PanelHardware::setSleepTimeTakesEffect()
{
    PanelFixture panel;
    // These 29 ticks are on the count when the setting changes. Were they kept, the 120-second
    // setting would go off after 92 more ticks instead of 121.
    tickSeconds(*panel.device, panel.devices, 29);

    TestSupport::WriteRecorder recorder;
    panel.device->setScreenOffTime(1);
    QCOMPARE(recorder.describe(), QStringList { "2001:26499=1" });
    QCOMPARE(tickSeconds(*panel.device, panel.devices, 121), QVector<int> { 121 });

    panel.device->setkeyPressIndex(DeviceController::KEY_PRESS_ENTER);    // wakes
    recorder.clear();
    panel.device->setScreenOffTime(2);
    QCOMPARE(recorder.describe(), QStringList { "2001:26499=2" });
    QCOMPARE(int(panel.device->getScreenOffTime()), 2);
    QCOMPARE(tickSeconds(*panel.device, panel.devices, 300), QVector<int>());

    recorder.clear();
    // The 300 ticks spent under the setting that never sleeps must not count either: the display
    // goes off on tick 31, not on the first one.
    panel.device->setScreenOffTime(0);
    QCOMPARE(recorder.describe(), QStringList { "2001:26499=0" });
    QCOMPARE(tickSeconds(*panel.device, panel.devices, 31), QVector<int> { 31 });
}

// Key 0 acts in separate spans of duration, and the rows probe both sides of their edges: 2 and 4
// power off while 1 and 5 do nothing, 9 and 13 ask for the self-check while 8 and 14 do nothing.
// Key 1 acts at 2 and at 9 but not at 3. The order of the entries counts: 1983:99=1 or 8005:0=1
// comes last, after the entry that says what is wanted.
void tst_PanelHardware::keyEventProcess_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<qlonglong>("duration");
    QTest::addColumn<QStringList>("writes");
    const QStringList none;
    QTest::newRow("0 for 0: event 32") << 0 << 0ll << QStringList { "1983:32=3", "1983:99=1" };
    QTest::newRow("0 for 1") << 0 << 1ll << none;
    QTest::newRow("0 for 2: power off") << 0 << 2ll << QStringList { "8005:11=1", "8005:0=1" };
    QTest::newRow("0 for 4: power off") << 0 << 4ll << QStringList { "8005:11=1", "8005:0=1" };
    QTest::newRow("0 for 5") << 0 << 5ll << none;
    QTest::newRow("0 for 8") << 0 << 8ll << none;
    QTest::newRow("0 for 9: self-check") << 0 << 9ll << QStringList { "8005:7=1", "8005:0=1" };
    QTest::newRow("0 for 13: self-check") << 0 << 13ll << QStringList { "8005:7=1", "8005:0=1" };
    QTest::newRow("0 for 14") << 0 << 14ll << none;
    QTest::newRow("0 for -1") << 0 << -1ll << none;
    QTest::newRow("1 for 2: power-off event") << 1 << 2ll << QStringList { "1983:38=1", "1983:99=1" };
    QTest::newRow("1 for 3") << 1 << 3ll << none;
    QTest::newRow("1 for 9: event 37") << 1 << 9ll << QStringList { "1983:37=1", "1983:99=1" };
    QTest::newRow("2 for 0") << 2 << 0ll << none;
}

void tst_PanelHardware::keyEventProcess()
{
    QFETCH(int, key);
    QFETCH(qlonglong, duration);
    QFETCH(QStringList, writes);
    PanelFixture panel;
    TestSupport::WriteRecorder recorder;
    panel.device->keyEventProcess(char(key), duration);
    QCOMPARE(recorder.describe(), writes);
    QCOMPARE(panel.devices.describe(), QStringList());

    // Through the meta-object, as QML calls it.
    recorder.clear();
    // The argument types are matched against the method's signature, so char and qlonglong have to
    // stay as declared there or the call returns false. The same writes are expected a second
    // time, since the first call leaves nothing that holds back a repeat.
    QVERIFY(QMetaObject::invokeMethod(panel.device.get(), "keyEventProcess", Q_ARG(char, char(key)),
                                      Q_ARG(qlonglong, duration)));
    QCOMPARE(recorder.describe(), writes);
}

// The request number is handed on as it is, known or not, and in these rows only 0x40046b81
// carries an argument other than 0.
void tst_PanelHardware::buzzerRequests_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<QString>("sent");
    QTest::newRow("warning") << 0x40046b81 << "ioctl /dev/tarnix_key 0x40046b81 700";
    QTest::newRow("0x82") << 0x40046b82 << "ioctl /dev/tarnix_key 0x40046b82 0";
    QTest::newRow("arm") << 0x40046b83 << "ioctl /dev/tarnix_key 0x40046b83 0";
    QTest::newRow("beep") << 0x40046b84 << "ioctl /dev/tarnix_key 0x40046b84 0";
    QTest::newRow("any value") << 5 << "ioctl /dev/tarnix_key 0x5 0";
}

void tst_PanelHardware::buzzerRequests()
{
    QFETCH(int, request);
    QFETCH(QString, sent);
    PanelFixture panel;
    panel.device->setBuzzerWarningEnable(request);
    QCOMPARE(panel.devices.describe(), QStringList { sent });
}

// Armed, the beep goes out on the third tick, once; any request but the warning disarms it.
void tst_PanelHardware::singleBeep()
{
    PanelFixture panel;
    const QString beep = QStringLiteral("ioctl /dev/tarnix_key 0x40046b84 0");
    auto ticksWithBeep = [&](int count) {
        QVector<int> at;
        for (int i = 1; i <= count; ++i) {
            // Clearing before each tick keeps the arming request, which is an ioctl on the same
            // device, out of tick 1 and ties a beep to its own tick.
            panel.devices.clear();
            panel.device->controlBeep();
            const QStringList sent = panel.devices.describe();
            if (sent == QStringList { beep })
                at << i;
            else if (!sent.isEmpty())
                at << -i;   // anything else sent on a tick shows up as a negative entry
        }
        return at;
    };

    QCOMPARE(ticksWithBeep(5), QVector<int>());                  // never armed
    panel.device->setBuzzerWarningEnable(0x40046b81);
    QCOMPARE(ticksWithBeep(5), QVector<int>());                  // warning only
    panel.device->setBuzzerWarningEnable(0x40046b83);
    QCOMPARE(ticksWithBeep(10), QVector<int> { 3 });
    panel.device->setBuzzerWarningEnable(0x40046b83);
    panel.device->setBuzzerWarningEnable(0x40046b81);            // keeps the beep armed
    QCOMPARE(ticksWithBeep(10), QVector<int> { 3 });
    panel.device->setBuzzerWarningEnable(0x40046b83);
    // One tick is counted before the disarming. If it were kept, the beep after the last arming
    // would come on tick 2, not 3.
    QCOMPARE(ticksWithBeep(1), QVector<int>());
    panel.device->setBuzzerWarningEnable(0x40046b82);            // back to idle
    QCOMPARE(ticksWithBeep(10), QVector<int>());
    // Arming again starts a fresh count, whatever was counted before the disarming.
    panel.device->setBuzzerWarningEnable(0x40046b83);
    QCOMPARE(ticksWithBeep(3), QVector<int> { 3 });
}

void tst_PanelHardware::buzzerWithoutKeyDevice()
{
    PanelFixture panel;
    panel.devices.failWhen = [](const Request &r) { return r.op == Request::Ioctl; };
    TestSupport::StdoutCapture out;
    panel.device->setBuzzerWarningEnable(0x40046b83);
    for (int i = 0; i < 3; ++i)
        panel.device->controlBeep();
    // The first line belongs to the arming request and the second to the beep on the third tick.
    // Arming therefore takes hold even though its own request failed; otherwise there would be one
    // line only.
    QCOMPARE(out.take(), QByteArray("Error:This is an error when ioctl key\n"
                                    "Error:This is an error when ioctl key\n"));
    // The beep went out (and failed) on the third tick; the state went back to idle anyway.
    panel.devices.clear();
    for (int i = 0; i < 5; ++i)
        panel.device->controlBeep();
    QCOMPARE(panel.devices.describe(), QStringList());
}

// One flag holding the character '1' is enough for status 1. Zero bytes, '0' and the other
// characters tried count as not set.
void tst_PanelHardware::systemPowerStatus_data()
{
    QTest::addColumn<char>("flag1");
    QTest::addColumn<char>("flag2");
    QTest::addColumn<int>("status");
    QTest::newRow("neither") << '0' << '0' << 0;
    QTest::newRow("zero bytes") << '\0' << '\0' << 0;
    QTest::newRow("first only") << '1' << '0' << 1;
    QTest::newRow("second only") << '0' << '1' << 1;
    QTest::newRow("second only, first NUL") << '\0' << '1' << 1;
    QTest::newRow("both") << '1' << '1' << 1;
    QTest::newRow("other characters") << '2' << '9' << 0;
}

void tst_PanelHardware::systemPowerStatus()
{
    QFETCH(char, flag1);
    QFETCH(char, flag2);
    QFETCH(int, status);
    PanelFixture panel;
    AttachedSegments::writeFlag(Layout::ShutdownFlag1, flag1);
    AttachedSegments::writeFlag(Layout::ShutdownFlag2, flag2);
    // Started after the two flags are written, so it holds only what getSystemPowerStatus() itself
    // writes.
    TestSupport::WriteRecorder recorder;
    QCOMPARE(panel.device->getSystemPowerStatus(), status);
    QCOMPARE(recorder.describe(), QStringList());   // the flags are the main service's to clear
}

// Power off writes both pairs that keyEventProcess_data() lists apart, first the one for key 1
// with duration 2, then the one for key 0 with duration 2. For resetOEM, 1 is the cold reset,
// while 0 and 2 both give the hot one.
void tst_PanelHardware::powerRequests_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("writes");
    QTest::newRow("power off") << "systemPowerOff"
                               << QStringList { "1983:38=1", "1983:99=1", "8005:11=1", "8005:0=1" };
    QTest::newRow("reboot") << "systemReboot" << QStringList { "8005:10=1", "8005:0=1" };
    QTest::newRow("factory settings") << "restoreFactorySettings" << QStringList { "8005:9=1", "8005:0=1" };
    QTest::newRow("cold reset") << "resetOEM(1)" << QStringList { "8005:54=1", "8005:0=1" };
    QTest::newRow("hot reset 0") << "resetOEM(0)" << QStringList { "8005:55=1", "8005:0=1" };
    QTest::newRow("hot reset 2") << "resetOEM(2)" << QStringList { "8005:55=1", "8005:0=1" };
    QTest::newRow("watchdog") << "feedWatchdog" << QStringList { "1983:1=1", "1983:0=1" };
}

// Each request, called as QML calls it, writes its bytes in order and nothing else, and reports
// success.
void tst_PanelHardware::powerRequests()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, writes);
    PanelFixture panel;
    TestSupport::WriteRecorder recorder;
    DeviceController *d = panel.device.get();
    // Starts as false so that a call which hands back no true fails the check below. feedWatchdog
    // is invoked without asking for a result, so its branch sets the value by hand.
    bool ok = false;
    if (operation.startsWith("resetOEM")) {
        // The row text doubles as the call: "resetOEM(" is 9 characters long, so position 9 holds
        // the flag, which has to be a single digit.
        const int flag = operation.mid(9, 1).toInt();
        QVERIFY(QMetaObject::invokeMethod(d, "resetOEM", Q_RETURN_ARG(bool, ok), Q_ARG(int, flag)));
    } else if (operation == "feedWatchdog") {
        QVERIFY(QMetaObject::invokeMethod(d, "feedWatchdog"));
        ok = true;
    } else {
        QVERIFY(QMetaObject::invokeMethod(d, operation.toLatin1().constData(), Q_RETURN_ARG(bool, ok)));
    }
    QVERIFY(ok);
    QCOMPARE(recorder.describe(), writes);
    QCOMPARE(panel.devices.describe(), QStringList());
}

CORVANE_TEST_MAIN_APPLESS(tst_PanelHardware)
#include "tst_panelhardware.moc"
