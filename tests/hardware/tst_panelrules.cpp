/*
 * Calls the panel's decision functions directly and compares their results with literal values; no
 * device is opened. Qt Test runs a slot ending in _data first to fill a table, then runs its
 * namesake once per row, where QFETCH takes the columns by name. The counter and state functions
 * get the old value as an argument and return the new one, so the tests pass it along by hand. The
 * class has no fields, so a slot can run alone or in any order.
 */
#include "TestSupport.h"

#include "core/Accelerometer.h"
#include "core/Buzzer.h"
#include "core/CommandPlans.h"
#include "core/KeyActions.h"
#include "core/PanelDevices.h"
#include "core/ScreenSleep.h"
#include "drivers/qma6100.h"

#include <linux/i2c-dev.h>
#include <linux/ioctl.h>

// The pure rules of the front-panel hardware: the key action table, the decoding of accelerometer
// samples, the orientation band, the sleep and beep counters, and the request numbers the drivers
// expect.
class tst_PanelRules : public QObject
{
    Q_OBJECT

private slots:
    void keyActionTable();
    void keyActionLookup_data();
    void keyActionLookup();
    void actionWrites_data();
    void actionWrites();
    void requestNumbers();
    void decodeAxis_data();
    void decodeAxis();
    void chipIds_data();
    void chipIds();
    void rangeCodes();
    void orientation_data();
    void orientation();
    void sleepTick_data();
    void sleepTick();
    void sleepOptions();
    void buzzerState_data();
    void buzzerState();
    void beepCountdown();
    void powerRequestTables();
};

// The five entries, field by field, in search order.
void tst_PanelRules::keyActionTable()
{
    // An entry covers the durations from minimum up to, but not including, maximum: { 0, 2, 5, 513
    // } answers for 2, 3 and 4, and { 1, 9, 10, 260 } for 9 alone.
    struct Row { int key; qint64 minimum; qint64 maximum; int action; };
    const Row expected[] = {
        { 0, 0, 1, 256 }, { 1, 2, 3, 257 }, { 0, 2, 5, 513 }, { 1, 9, 10, 260 }, { 0, 9, 14, 516 },
    };
    // The sizes are compared first because a failed QCOMPARE returns from the slot, so the loop
    // cannot index past the end of a shorter table.
    QCOMPARE(std::size(KeyActions::g_KeyActionTable), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const KeyActions::KeyAction &entry = KeyActions::g_KeyActionTable[i];
        // The int casts give both sides one type and make a mismatch print as numbers.
        QCOMPARE(int(entry.key), expected[i].key);
        QCOMPARE(entry.minimum, expected[i].minimum);
        QCOMPARE(entry.maximum, expected[i].maximum);
        QCOMPARE(int(entry.action), expected[i].action);
    }
}

void tst_PanelRules::keyActionLookup_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<int>("action");
    QTest::newRow("0 held 0") << 0 << qint64(0) << 256;
    // 1 falls in the gap between key 0's first two ranges, 0 to below 1 and 2 to below 5, so it
    // has no action.
    QTest::newRow("0 held 1") << 0 << qint64(1) << 0;
    QTest::newRow("0 held 2") << 0 << qint64(2) << 513;
    QTest::newRow("0 held 4") << 0 << qint64(4) << 513;
    // 5 is the excluded maximum of the 513 entry, and key 0's next entry starts at 9, which leaves
    // 5 to 8 without an action.
    QTest::newRow("0 held 5") << 0 << qint64(5) << 0;
    QTest::newRow("0 held 8") << 0 << qint64(8) << 0;
    QTest::newRow("0 held 9") << 0 << qint64(9) << 516;
    QTest::newRow("0 held 13") << 0 << qint64(13) << 516;
    QTest::newRow("0 held 14") << 0 << qint64(14) << 0;
    QTest::newRow("0 negative") << 0 << qint64(-1) << 0;
    // Subtracting anything from this duration would overflow, so the lookup has to work by
    // comparing alone.
    QTest::newRow("0 most negative") << 0 << std::numeric_limits<qint64>::min() << 0;
    QTest::newRow("1 held 1") << 1 << qint64(1) << 0;
    QTest::newRow("1 held 2") << 1 << qint64(2) << 257;
    QTest::newRow("1 held 3") << 1 << qint64(3) << 0;
    QTest::newRow("1 held 9") << 1 << qint64(9) << 260;
    QTest::newRow("1 held 10") << 1 << qint64(10) << 0;
    // Keys 2 and 3 have no entry. Their durations here would suit key 0 or key 1, so a lookup that
    // ignored the key would fail.
    QTest::newRow("2 held 0") << 2 << qint64(0) << 0;
    QTest::newRow("3 held 2") << 3 << qint64(2) << 0;
}

void tst_PanelRules::keyActionLookup()
{
    QFETCH(int, key);
    QFETCH(qint64, duration);
    QFETCH(int, action);
    QCOMPARE(int(KeyActions::actionFor(char(key), duration)), action);
}

void tst_PanelRules::actionWrites_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("first");     // "field=value", empty: no action
    QTest::addColumn<QString>("second");
    // The second write tells the two groups apart: 256 to 262 end with KeyEventPending, 513 to 518
    // with ActionSummary. 256 is the one action whose first value is 3 instead of 1.
    QTest::newRow("256") << 256 << "KeyEvent32=3" << "KeyEventPending=1";
    QTest::newRow("257") << 257 << "PowerOffEvent=1" << "KeyEventPending=1";
    // 258, 259, 262 and 518 do not occur in the key action table, yet they have plans, so the two
    // lists need not match.
    QTest::newRow("258") << 258 << "KeyEvent34=1" << "KeyEventPending=1";
    QTest::newRow("259") << 259 << "KeyEvent39=1" << "KeyEventPending=1";
    QTest::newRow("260") << 260 << "KeyEvent37=1" << "KeyEventPending=1";
    QTest::newRow("262") << 262 << "KeyEvent33=1" << "KeyEventPending=1";
    QTest::newRow("513") << 513 << "ActionPowerOff=1" << "ActionSummary=1";
    QTest::newRow("516") << 516 << "ActionSelfCheck=1" << "ActionSummary=1";
    QTest::newRow("518") << 518 << "ActionFactoryReset=1" << "ActionSummary=1";
    // 261 and 514 lie between known numbers, so a plan chosen by a range of actions rather than by
    // the exact number would fail here.
    QTest::newRow("261 unknown") << 261 << "" << "";
    QTest::newRow("514 unknown") << 514 << "" << "";
    QTest::newRow("0 none") << 0 << "" << "";
}

void tst_PanelRules::actionWrites()
{
    QFETCH(int, action);
    QFETCH(QString, first);
    QFETCH(QString, second);
    const WritePlan plan = CommandPlans::keyAction(action);
    // An unknown action must give no steps at all, and the return keeps the indexing below away
    // from an empty list.
    if (first.isEmpty()) {
        QVERIFY(plan.steps.isEmpty());
        return;
    }
    // Exactly two steps, in a fixed order: the specific field at index 0, the shared one at index
    // 1. A plan with the two swapped fails.
    QCOMPARE(plan.steps.size(), 2);
    for (const WritePlan::Step &s : plan.steps)
        QCOMPARE(s.kind, WritePlan::Kind::Flag);
    // Rebuilds the "field=value" text of the data rows from the target's name and the first byte
    // of the step's value.
    QCOMPARE(QStringLiteral("%1=%2").arg(QLatin1String(plan.steps[0].target->name)).arg(QChar(plan.steps[0].value.at(0))), first);
    QCOMPARE(QStringLiteral("%1=%2").arg(QLatin1String(plan.steps[1].target->name)).arg(QChar(plan.steps[1].value.at(0))), second);
}

// The request numbers are the drivers' ioctl encodings: 4-byte writes of type 'I' (LCD), 'k'
// (buzzer), and the I2C character device's own requests.
void tst_PanelRules::requestNumbers()
{
    // _IOW packs the write direction and the size 4 into the top half, then the type and the
    // number: 'I' is 0x49, so this request is 0x40044951.
    QCOMPARE(PanelDevices::LcdDirectionUpright, (unsigned long)_IOW('I', 0x51, int));
    QCOMPARE(PanelDevices::LcdDirectionInverted, (unsigned long)_IOW('I', 0x52, int));
    QCOMPARE(PanelDevices::LcdDisplayOn, (unsigned long)_IOW('I', 0x53, int));
    QCOMPARE(PanelDevices::LcdDisplayOff, (unsigned long)_IOW('I', 0x54, int));
    // 'k' is 0x6b, which makes these 0x40046b81, 0x40046b83 and 0x40046b84, the plain numbers used
    // in buzzerState_data.
    QCOMPARE((unsigned long)Buzzer::WarningRequest, (unsigned long)_IOW('k', 0x81, int));
    QCOMPARE((unsigned long)Buzzer::ArmBeepRequest, (unsigned long)_IOW('k', 0x83, int));
    QCOMPARE((unsigned long)Buzzer::BeepRequest, (unsigned long)_IOW('k', 0x84, int));
    // The driver header has its own copies of these kernel constants; a wrong copy would send a
    // different request to the bus.
    QCOMPARE(QMA6100_I2C_RETRIES, (unsigned long)I2C_RETRIES);
    QCOMPARE(QMA6100_I2C_TIMEOUT, (unsigned long)I2C_TIMEOUT);
    QCOMPARE(QMA6100_I2C_SLAVE_FORCE, (unsigned long)I2C_SLAVE_FORCE);
    QCOMPARE(PanelDevices::lcdDirectionFor(1), PanelDevices::LcdDirectionUpright);
    // 7 is here so that a test for equality with 1 would fail: zero is inverted, and both nonzero
    // values are upright.
    QCOMPARE(PanelDevices::lcdDirectionFor(7), PanelDevices::LcdDirectionUpright);
    QCOMPARE(PanelDevices::lcdDirectionFor(0), PanelDevices::LcdDirectionInverted);
}

void tst_PanelRules::decodeAxis_data()
{
    // The two bytes form a signed 16-bit value, low byte first, and the count is its upper 14
    // bits, which gives -8192 to 8191.
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("count");
    QTest::newRow("0xFFFC is -4, count -1") << 0xFC << 0xFF << -1;
    QTest::newRow("0x8000 is the most negative") << 0x00 << 0x80 << -8192;
    QTest::newRow("0x7FFC is the most positive") << 0xFC << 0x7F << 8191;
    // 0x0007 is binary 111; without the two low bits, 1 is left.
    QTest::newRow("low two bits are not part of the count") << 0x07 << 0x00 << 1;
    // As a 16-bit value this is -1. Dividing by 4 would round it to 0, while dropping the two low
    // bits of the signed value gives -1.
    QTest::newRow("0xFFFF still -1") << 0xFF << 0xFF << -1;
    QTest::newRow("0xFFF8 is -2") << 0xF8 << 0xFF << -2;
    // 0x1F40 is 8000, a quarter of which is 2000; the next row is 0xE0C0, or -8000.
    QTest::newRow("2000 counts") << 0x40 << 0x1F << 2000;
    QTest::newRow("-2000 counts") << 0xC0 << 0xE0 << -2000;
}

void tst_PanelRules::decodeAxis()
{
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, count);
    QCOMPARE(Accelerometer::decodeAxis(quint8(low), quint8(high)), count);

    // The same bytes in each axis position of a sample.
    for (int axis = 0; axis < 3; ++axis) {
        quint8 bytes[6] = {};
        bytes[2 * axis] = quint8(low);
        bytes[2 * axis + 1] = quint8(high);
        // 99 cannot come from these bytes, so an axis that decodeSample leaves unwritten shows up
        // in the comparison.
        int xyz[3] = { 99, 99, 99 };
        Accelerometer::decodeSample(bytes, xyz);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(xyz[i], i == axis ? count : 0);
    }
}

void tst_PanelRules::chipIds_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("accepted");
    // The accepted rows are 0xFA alone and the ends and middle of 0x90 to 0x9F; 0x8F, 0xA0 and
    // 0xFB are the neighbours just outside.
    QTest::newRow("0xFA") << 0xFA << true;
    QTest::newRow("0x90") << 0x90 << true;
    QTest::newRow("0x95") << 0x95 << true;
    QTest::newRow("0x9F") << 0x9F << true;
    QTest::newRow("0xA0") << 0xA0 << false;
    QTest::newRow("0x8F") << 0x8F << false;
    QTest::newRow("0xFB") << 0xFB << false;
    // 0x00 and 0xFF are what a read gives when the data line is stuck low or high, so neither may
    // pass for a chip.
    QTest::newRow("0x00") << 0x00 << false;
    QTest::newRow("0xFF") << 0xFF << false;
}

void tst_PanelRules::chipIds()
{
    QFETCH(int, id);
    QFETCH(bool, accepted);
    QCOMPARE(Accelerometer::chipIdAccepted(quint8(id)), accepted);
}

void tst_PanelRules::rangeCodes()
{
    // With 8192 counts to each side, 2048 counts per g reach 4 g, 1024 reach 8 g, 512 reach 16 g
    // and 256 reach 32 g.
    const int table[][2] = { { 2, 2048 }, { 4, 1024 }, { 8, 512 }, { 0x0F, 256 } };
    QCOMPARE(std::size(Accelerometer::Ranges), std::size(table));
    for (std::size_t i = 0; i < std::size(table); ++i) {
        QCOMPARE(Accelerometer::Ranges[i].code, table[i][0]);
        QCOMPARE(Accelerometer::Ranges[i].countsPerG, table[i][1]);
        QCOMPARE(Accelerometer::countsPerG(table[i][0]), table[i][1]);
    }
    // A code outside the table falls back to 4096 counts per g, a reach of 2 g, so callers never
    // get a zero divisor from these codes.
    for (int other : { 0, 1, 3, 16, -2 })
        QCOMPARE(Accelerometer::countsPerG(other), 4096);
}

void tst_PanelRules::orientation_data()
{
    QTest::addColumn<int>("z");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    // Below -150 the result is 0, above 150 it is 1, and in between the previous value stays. With
    // a single threshold, small changes of z around it would flip the screen back and forth.
    QTest::newRow("-2000 turns it over") << -2000 << 1 << 0;
    QTest::newRow("-151 turns it over") << -151 << 1 << 0;
    // The edges belong to the band. Both previous values are tried at -150 to show that the result
    // comes from them and not from z.
    QTest::newRow("-150 keeps 1") << -150 << 1 << 1;
    QTest::newRow("-150 keeps 0") << -150 << 0 << 0;
    QTest::newRow("0 keeps 0") << 0 << 0 << 0;
    QTest::newRow("149 keeps 0") << 149 << 0 << 0;
    QTest::newRow("150 keeps 0") << 150 << 0 << 0;
    QTest::newRow("151 rights it") << 151 << 0 << 1;
    QTest::newRow("2000 rights it") << 2000 << 0 << 1;
    QTest::newRow("2000 keeps 1") << 2000 << 1 << 1;
}

void tst_PanelRules::orientation()
{
    QFETCH(int, z);
    QFETCH(int, before);
    QFETCH(int, after);
    QCOMPARE(int(Accelerometer::orientationForZ(z, quint8(before))), after);
}

void tst_PanelRules::sleepTick_data()
{
    QTest::addColumn<uint>("offSeconds");
    QTest::addColumn<bool>("lit");
    QTest::addColumn<uint>("counter");
    QTest::addColumn<uint>("nextCounter");
    QTest::addColumn<bool>("switchOff");
    // An offSeconds of 0 turns sleeping off: the counter stands still and no count, however high,
    // asks for the switch.
    QTest::newRow("never sleeps") << 0u << true << 500u << 500u << false;
    QTest::newRow("already dark") << 30u << false << 0u << 0u << false;
    QTest::newRow("counting") << 30u << true << 0u << 1u << false;
    // The counter goes up first and must then exceed offSeconds: 29 becomes 30 and the screen
    // stays on, 30 becomes 31 and it goes off.
    QTest::newRow("30th second") << 30u << true << 29u << 30u << false;
    QTest::newRow("31st second") << 30u << true << 30u << 31u << true;
    // The counter is not reset by asking for the switch, so each further tick asks again for as
    // long as the screen is still lit.
    QTest::newRow("retry after a failed off") << 30u << true << 31u << 32u << true;
    QTest::newRow("120th second") << 120u << true << 119u << 120u << false;
    QTest::newRow("121st second") << 120u << true << 120u << 121u << true;
}

void tst_PanelRules::sleepTick()
{
    QFETCH(uint, offSeconds);
    QFETCH(bool, lit);
    QFETCH(uint, counter);
    QFETCH(uint, nextCounter);
    QFETCH(bool, switchOff);
    const ScreenSleep::Tick tick = ScreenSleep::tick(offSeconds, lit, counter);
    QCOMPARE(uint(tick.counter), nextCounter);
    QCOMPARE(tick.switchOff, switchOff);
}

void tst_PanelRules::sleepOptions()
{
    // Stored character -> seconds and option index.
    QCOMPARE(ScreenSleep::secondsForCode('0'), 30u);
    QCOMPARE(ScreenSleep::secondsForCode('1'), 120u);
    // 0 seconds is the value with which tick() never switches off. The number 0, unlike the
    // character '0', gives the same.
    QCOMPARE(ScreenSleep::secondsForCode('2'), 0u);
    QCOMPARE(ScreenSleep::secondsForCode(0), 0u);
    QCOMPARE(int(ScreenSleep::optionIndexForCode('0')), 0);
    QCOMPARE(int(ScreenSleep::optionIndexForCode('1')), 1);
    QCOMPARE(int(ScreenSleep::optionIndexForCode('2')), 2);
    // An unknown character gets index 2, the same option as '2', in step with secondsForCode.
    QCOMPARE(int(ScreenSleep::optionIndexForCode('9')), 2);
    QCOMPARE(int(ScreenSleep::optionIndexForCode(0)), 2);
    // Option index -> stored character, in 8 bits.
    QCOMPARE(int(ScreenSleep::codeForOptionIndex(0)), int('0'));
    QCOMPARE(int(ScreenSleep::codeForOptionIndex(2)), int('2'));
    // '0' is 48, so -48 gives a zero byte, which optionIndexForCode reads back as index 2.
    QCOMPARE(int(ScreenSleep::codeForOptionIndex(-48)), 0);
    QCOMPARE(int(ScreenSleep::codeForOptionIndex(208)), 0);     // '0' + 208 = 256
    // The sum is made unsigned because a signed one would overflow: 0x7FFFFFFF + 0x30 is
    // 0x8000002F, of which the byte 0x2F remains.
    QCOMPARE(int(ScreenSleep::codeForOptionIndex(std::numeric_limits<int>::max())),
             int(quint8(unsigned('0') + unsigned(std::numeric_limits<int>::max()))));
}

void tst_PanelRules::buzzerState_data()
{
    QTest::addColumn<uint>("before");
    QTest::addColumn<int>("request");
    QTest::addColumn<uint>("after");
    QTest::addColumn<uint>("argument");
    // The state is made of two bits, 0x01 for the warning and 0x10 for the armed beep. Only the
    // warning request has a nonzero argument.
    QTest::newRow("warning from idle") << 0u << 0x40046b81 << 0x01u << 700u;
    QTest::newRow("arm from idle") << 0u << 0x40046b83 << 0x10u << 0u;
    // Each of the two requests adds its bit and keeps the other, so both orders end at 0x11.
    QTest::newRow("arm while warning") << 0x01u << 0x40046b83 << 0x11u << 0u;
    QTest::newRow("warning while armed") << 0x10u << 0x40046b81 << 0x11u << 700u;
    QTest::newRow("beep returns to idle") << 0x11u << 0x40046b84 << 0u << 0u;
    // Whatever is neither the warning nor the arm request clears both bits, even a request of 0.
    QTest::newRow("0x82 returns to idle") << 0x11u << 0x40046b82 << 0u << 0u;
    QTest::newRow("any value returns to idle") << 0x10u << 0 << 0u << 0u;
}

void tst_PanelRules::buzzerState()
{
    QFETCH(uint, before);
    QFETCH(int, request);
    QFETCH(uint, after);
    QFETCH(uint, argument);
    QCOMPARE(uint(Buzzer::stateAfter(before, request)), after);
    QCOMPARE(uint(Buzzer::argumentFor(request)), argument);
}

// Armed: nothing on ticks 1 and 2, the beep on tick 3 with the counter back at 0. Not armed (or
// only the warning bit): nothing, and the counter does not move.
void tst_PanelRules::beepCountdown()
{
    qint32 counter = 0;
    QVector<bool> beeps;
    for (int i = 0; i < 3; ++i) {
        // The counter runs 0, 1, 2, 0. The tick does not disarm anything: the armed bit goes when
        // BeepRequest passes through stateAfter, and until then three more ticks would beep again.
        const Buzzer::BeepTick tick = Buzzer::beepTick(Buzzer::BeepArmedBit, counter);
        counter = tick.counter;
        beeps << tick.beep;
    }
    QCOMPARE(beeps, (QVector<bool> { false, false, true }));
    QCOMPARE(counter, 0);

    // Arming restarts the count; other requests leave it.
    QCOMPARE(Buzzer::counterAfter(2, Buzzer::ArmBeepRequest), 0);
    QCOMPARE(Buzzer::counterAfter(2, Buzzer::WarningRequest), 2);
    QCOMPARE(Buzzer::counterAfter(2, Buzzer::BeepRequest), 2);

    // 2 is the count at which an armed tick would beep, so a missing check of the bit shows both
    // in the beep and in the counter.
    for (quint32 state : { 0u, Buzzer::WarningBit }) {
        const Buzzer::BeepTick tick = Buzzer::beepTick(state, 2);
        QVERIFY(!tick.beep);
        QCOMPARE(tick.counter, 2);
    }
}

// Each request ends with the summary byte of the segment its first byte is in.
void tst_PanelRules::powerRequestTables()
{
    // The name is only there for the QVERIFY2 message, which would otherwise not say which plan
    // failed.
    const struct { const char *name; WritePlan plan; } requests[] = {
        { "systemPowerOff", CommandPlans::systemPowerOff() },
        { "systemReboot", CommandPlans::systemReboot() },
        { "restoreFactorySettings", CommandPlans::restoreFactorySettings() },
        { "resetOEM(1)", CommandPlans::resetOEM(1) },
        { "resetOEM(other)", CommandPlans::resetOEM(0) },
    };
    for (const auto &r : requests) {
        // Two steps are the least that can hold an action byte and the summary, and last() below
        // needs a list that is not empty.
        QVERIFY2(r.plan.steps.size() >= 2, r.name);
        QCOMPARE(r.plan.steps.last().target, &Layout::ActionSummary);
        for (const WritePlan::Step &s : r.plan.steps)
            QCOMPARE(s.value, QByteArray("1"));
    }
    // 1 selects the first reset field. 0 and 2 both select the second, so the choice is between 1
    // and anything else.
    QCOMPARE(CommandPlans::resetOEM(1).steps.first().target, &Layout::ActionOemReset1);
    QCOMPARE(CommandPlans::resetOEM(0).steps.first().target, &Layout::ActionOemReset2);
    QCOMPARE(CommandPlans::resetOEM(2).steps.first().target, &Layout::ActionOemReset2);
}

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file:
// moc's code has to be compiled where the class is visible.
CORVANE_TEST_MAIN_APPLESS(tst_PanelRules)
#include "tst_panelrules.moc"
