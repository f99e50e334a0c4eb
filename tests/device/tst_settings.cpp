/*
 * Checks the settings commands by the exact stores they make and the getters by the values they
 * decode from prepared bytes. A test first fills the fields it needs, then starts a WriteRecorder,
 * runs one controller call and compares the recorded stores, written as "key:offset=value", with
 * the expected list. Because the whole list is compared, an extra, missing or reordered store
 * fails. The controller is shared by the whole run and the segments are zeroed before each row, so
 * rows do not depend on one another. The pause in a base stop is checked on the plan itself, since
 * the recorder lists stores and not waits.
 */
#include "TestSupport.h"
#include "support_segments.h"

#include "core/StationActions.h"
#include "core/TimeZones.h"
#include "device/DeviceController.h"

#include <functional>
#include <memory>

#include <unistd.h>

using DC = DeviceController;
using namespace DeviceTest;

using Command = std::function<bool(DC &)>;
// QFETCH and addColumn carry values through Qt's meta-type system, which needs this declaration
// for a std::function. It has to precede the first use as a column type.
Q_DECLARE_METATYPE(Command)

namespace {

// "2001:16508=" and the name zero-filled to 32 bytes, as the recorder shows it.
QString zeroFilled(const QString &prefix, const QByteArray &text, int width)
{
    // The doubled backslash makes four visible characters, the way the recorder prints a zero
    // byte. "TRIMTALK" has 8 bytes, so a width of 32 adds 24 of them; a text as long as the width
    // gets none.
    return prefix + QString::fromLatin1(text) + QStringLiteral("\\x00").repeated(width - text.size());
}

// What the segments hold before setRecordAction() is called. The command compares its arguments
// with these values and stores just the differences.
struct RecordFields
{
    QByteArray sample;
    // The stored character, such as '2', where the command takes the number 2.
    char fileType;
    // The stored text, where the command takes a row of the interval list: "1" is row 1 and "12"
    // is row 6.
    QByteArray interval;
    bool recording;
};

struct BaseFields
{
    // '2' is running and '0' is stopped. setBaseAction() also treats '1' as active, although
    // getBaseStatus() reports it as not running.
    char status;
    QByteArray diffType;
};

} // namespace

// The macro specialises a Qt template and so must stand at global scope, after the unnamed
// namespace that holds the two structs is closed.
Q_DECLARE_METATYPE(RecordFields)
Q_DECLARE_METATYPE(BaseFields)
Q_DECLARE_METATYPE(const Layout::Field *)

// The settings commands: every byte they store, in order (value, group or action flag, summary
// flag), and the getters that read the settings back.
class tst_Settings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void commandsWriteValueThenFlagThenSummary_data();
    void commandsWriteValueThenFlagThenSummary();
    void setUsbModeAppliesAndSaysSo();
    void setUsbModeSaysSoBeforeItAsksForTheMode();
    void radioParamSetsAllFiveThenRaisesTheRadioChange();
    void getters_data();
    void getters();
    void timeZonesRoundTrip();
    void storedTimeZones_data();
    void storedTimeZones();
    void recordAction_data();
    void recordAction();
    void baseAction_data();
    void baseAction();
    void baseStopPausesBetweenTheChangeAndTheAction();

private:
    // Built once in initTestCase(), after the segments, and kept for all rows; only the segments
    // are reset in between.
    std::unique_ptr<DC> m_device;
};

void tst_Settings::initTestCase()
{
    freshSegments();
    m_device.reset(new DC);
}

// The getter rows rely on this as well: bytes behind a short raw value are zero and end the text.
void tst_Settings::init()
{
    zeroAllSegments();
}

void tst_Settings::commandsWriteValueThenFlagThenSummary_data()
{
    // Key 2001 holds the settings, 8004 the change flags and 8005 the action flags. Offset 0 of
    // the last two is the summary flag, which has to come after the flag it announces.
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("writes");

    // Taking the lambda as a Command parameter converts it. Streamed directly into the row it
    // would have its own closure type, which does not match the column.
    const auto row = [](const char *name, Command c, bool result, QStringList writes) {
        QTest::newRow(name) << c << result << writes;
    };
    row("setWorkMode(base)", [](DC &d) { return d.setWorkMode(DC::WORKMODE_BASE); }, true,
        { "2001:19591=2", "8004:1=1", "8004:0=1" });
    row("setWorkMode(static)", [](DC &d) { return d.setWorkMode(DC::WORKMODE_STATIC); }, true,
        { "2001:19591=0", "8004:1=1", "8004:0=1" });
    row("setDataLink(radio+mobile)", [](DC &d) { return d.setDataLink(DC::DATALINK_RADIOMOBILE); }, true,
        { "2001:19592=C", "8004:1=1", "8004:0=1" });
    // Enabling and mode are separate fields that share one change flag, offset 20.
    row("setWifiEnable(true)", [](DC &d) { return d.setWifiEnable(true); }, true,
        { "2001:10420=1", "8004:20=1", "8004:0=1" });
    row("setWifiEnable(false)", [](DC &d) { return d.setWifiEnable(false); }, true,
        { "2001:10420=0", "8004:20=1", "8004:0=1" });
    row("setWifiMode(0)", [](DC &d) { return d.setWifiMode(0); }, true,
        { "2001:10421=0", "8004:20=1", "8004:0=1" });
    row("setWifiMode(1)", [](DC &d) { return d.setWifiMode(1); }, true,
        { "2001:10421=1", "8004:20=1", "8004:0=1" });
    // A mode other than 0 or 1 is refused before anything is stored, so neither the flag nor the
    // summary is raised.
    row("setWifiMode(2)", [](DC &d) { return d.setWifiMode(2); }, false, {});
    row("setWifiMode(-1)", [](DC &d) { return d.setWifiMode(-1); }, false, {});
    // The argument is a character code, so '1' is 49. Both 50 and the plain number 1 differ from
    // it and store 0.
    row("selectSIMCard('1')", [](DC &d) { return d.selectSIMCard('1'); }, true,
        { "2001:9661=1", "8004:19=1", "8004:0=1" });
    row("selectSIMCard(50)", [](DC &d) { return d.selectSIMCard(50); }, true,
        { "2001:9661=0", "8004:19=1", "8004:0=1" });
    row("selectSIMCard(1)", [](DC &d) { return d.selectSIMCard(1); }, true,
        { "2001:9661=0", "8004:19=1", "8004:0=1" });
    // No setting is stored here: on is action 2 and off is action 1, so the stores go to key 8005
    // alone.
    row("setPowerSave(true)", [](DC &d) { return d.setPowerSave(true); }, true,
        { "8005:35=2", "8005:0=1" });
    row("setPowerSave(false)", [](DC &d) { return d.setPowerSave(false); }, true,
        { "8005:35=1", "8005:0=1" });
    // The wrapper returns true itself, just to fit the Command signature; the result column says
    // nothing about setTimeZone() here.
    row("setTimeZone(8): text only", [](DC &d) { d.setTimeZone(8); return true; }, true,
        { "2001:26358=-4.5\\x00" });

    // The radio fields one by one: no flag.
    row("setRadioPower(0)", [](DC &d) { return d.setRadioPower(0); }, true, { "2001:16503=low\\x00" });
    row("setRadioPower(1)", [](DC &d) { return d.setRadioPower(1); }, true, { "2001:16503=mid\\x00" });
    row("setRadioPower(2)", [](DC &d) { return d.setRadioPower(2); }, true, { "2001:16503=high\\x00" });
    // A value other than 0 or 1 is stored as high, negative ones included. The call still returns
    // true, so the caller is not told of the substitution.
    row("setRadioPower(7)", [](DC &d) { return d.setRadioPower(7); }, true, { "2001:16503=high\\x00" });
    row("setRadioPower(-1)", [](DC &d) { return d.setRadioPower(-1); }, true, { "2001:16503=high\\x00" });
    row("setRadioAirBaudRate(0)", [](DC &d) { return d.setRadioAirBaudRate(0); }, true, { "2001:16483=4800\\x00" });
    row("setRadioAirBaudRate(2)", [](DC &d) { return d.setRadioAirBaudRate(2); }, true, { "2001:16483=19200\\x00" });
    // An unknown air rate falls back to 9600, the middle of the three, unlike the data rate below,
    // which falls back to its last entry, 115200.
    row("setRadioAirBaudRate(3)", [](DC &d) { return d.setRadioAirBaudRate(3); }, true, { "2001:16483=9600\\x00" });
    row("setRadioAirBaudRate(-5)", [](DC &d) { return d.setRadioAirBaudRate(-5); }, true, { "2001:16483=9600\\x00" });
    row("setRadioDataBaudRate(0)", [](DC &d) { return d.setRadioDataBaudRate(0); }, true, { "2001:16491=9600\\x00" });
    row("setRadioDataBaudRate(3)", [](DC &d) { return d.setRadioDataBaudRate(3); }, true, { "2001:16491=57600\\x00" });
    row("setRadioDataBaudRate(4)", [](DC &d) { return d.setRadioDataBaudRate(4); }, true, { "2001:16491=115200\\x00" });
    row("setRadioDataBaudRate(99)", [](DC &d) { return d.setRadioDataBaudRate(99); }, true, { "2001:16491=115200\\x00" });
    // The channel field has 4 bytes and a shorter text is filled up with zeros, which removes the
    // tail of an older, longer channel.
    row("setRadioChannel(25)", [](DC &d) { return d.setRadioChannel("25"); }, true, { "2001:16499=25\\x00\\x00" });
    row("setRadioChannel(7)", [](DC &d) { return d.setRadioChannel("7"); }, true, { "2001:16499=7\\x00\\x00\\x00" });
    // Four characters fill the field and leave no terminator, so a reader has to stop at the
    // field's width.
    row("setRadioChannel(12345)", [](DC &d) { return d.setRadioChannel("12345"); }, true, { "2001:16499=1234" });
    // An empty channel is refused with no store, so the old one stays. The protocol behaves the
    // same way.
    row("setRadioChannel('')", [](DC &d) { return d.setRadioChannel(""); }, false, {});
    row("setRadioProtocol", [](DC &d) { return d.setRadioProtocol("TRIMTALK"); }, true,
        { zeroFilled("2001:16508=", "TRIMTALK", 32) });
    // The text is cut at the field's 32 bytes, again without a terminator.
    row("setRadioProtocol(40 characters)", [](DC &d) { return d.setRadioProtocol(QString(40, 'P')); }, true,
        { "2001:16508=" + QString(32, 'P') });
    row("setRadioProtocol('')", [](DC &d) { return d.setRadioProtocol(""); }, false, {});
}

void tst_Settings::commandsWriteValueThenFlagThenSummary()
{
    QFETCH(Command, command);
    QFETCH(bool, result);
    QFETCH(QStringList, writes);

    // The recorder has to exist before the command runs, and the command runs inside the next
    // QCOMPARE, so describe() is called after it.
    TestSupport::WriteRecorder recorder;
    QCOMPARE(command(*m_device), result);
    QCOMPARE(recorder.describe(), writes);
}

// The mode is stored as a character, raised as an action under key 8005 and announced on stdout.
// Both captures start before the call so that neither the line nor a store is missed.
void tst_Settings::setUsbModeAppliesAndSaysSo()
{
    TestSupport::WriteRecorder recorder;
    TestSupport::StdoutCapture out;
    m_device->setUsbMode(1);
    QCOMPARE(out.take(), QByteArray("\n\n[GUI]:>set usbmode:1\n\n"));
    QCOMPARE(recorder.describe(), QStringList({ "2001:25758=1", "8005:43=1", "8005:0=1" }));
    QCOMPARE(int(m_device->getUsbMode()), 1);
}

// The line is printed once the mode is stored and before the action that applies it is raised, so
// the panel's output says which mode it asked for ahead of what the main service does with it.
void tst_Settings::setUsbModeSaysSoBeforeItAsksForTheMode()
{
    // The observer appends to this list through a raw pointer, so the list must live until the
    // observer is removed.
    QStringList writes;
    TestSupport::StdoutCapture out;
    // Each store with the length of the captured output at that moment (stdout is the capture file).
    FieldAccess::setWriteObserver([](const FieldAccess::WriteRecord &r, void *self) {
        // The observer is a plain function pointer and its lambda can capture nothing, so the list
        // arrives through self. An lseek() by 0 from the current position reports how much has
        // reached the file without moving it; text still held in a stdio buffer would not count.
        static_cast<QStringList *>(self)->append(
                QStringLiteral("%1:%2 after %3 bytes").arg(r.key).arg(r.offset).arg(::lseek(1, 0, SEEK_CUR)));
    }, &writes);
    m_device->setUsbMode(2);
    // Removed before the list goes out of scope, or a store in a later test would append through a
    // dangling pointer.
    FieldAccess::setWriteObserver(nullptr, nullptr);
    QCOMPARE(out.take(), QByteArray("\n\n[GUI]:>set usbmode:2\n\n"));
    // The line has 20 characters between two pairs of newlines, 24 bytes in all. The mode is
    // stored at 0 bytes and both flags at 24, so the line was printed and flushed in between.
    QCOMPARE(writes, QStringList({ "2001:25758 after 0 bytes", "8005:43 after 24 bytes", "8005:0 after 24 bytes" }));
}

void tst_Settings::radioParamSetsAllFiveThenRaisesTheRadioChange()
{
    TestSupport::WriteRecorder recorder;
    // The arguments are protocol, power, channel, air rate and data rate, and the fields are
    // stored in that order. The flag and summary follow once, after the last field, so the change
    // is not announced while the set is half written.
    QVERIFY(m_device->setRadioParam("Zentrek", 0, "25", 2, 4));
    QCOMPARE(recorder.describe(),
             QStringList({ zeroFilled("2001:16508=", "Zentrek", 32), "2001:16503=low\\x00",
                           "2001:16499=25\\x00\\x00", "2001:16483=19200\\x00",
                           "2001:16491=115200\\x00", "8004:24=1", "8004:0=1" }));
    // The getters return the numbers the setter took: air row 2 went out as "19200" and comes back
    // as 2.
    QCOMPARE(m_device->getRadioAirBaudRateCur(), 2);
    QCOMPARE(m_device->getRadioDataBaudRateCur(), 4);
    QCOMPARE(m_device->getRadioPowerCur(), 0);
    QCOMPARE(m_device->getRadioChannelCur(), 25u);
    QCOMPARE(m_device->getRadioProtocolCur(), QStringLiteral("Zentrek"));

    // An empty protocol and channel keep the old texts; the change is raised all the same.
    recorder.clear();
    QVERIFY(m_device->setRadioParam("", 1, "", 0, 0));
    // Three fields are stored instead of five. The skipped ones leave no trace in the list, and
    // the two checks below show that their earlier texts are still readable.
    QCOMPARE(recorder.describe(),
             QStringList({ "2001:16503=mid\\x00", "2001:16483=4800\\x00", "2001:16491=9600\\x00",
                           "8004:24=1", "8004:0=1" }));
    QCOMPARE(m_device->getRadioProtocolCur(), QStringLiteral("Zentrek"));
    QCOMPARE(m_device->getRadioChannelCur(), 25u);
}

void tst_Settings::getters_data()
{
    // The column holds a pointer because the tests need the field itself: getters() compares this
    // address to recognise the channel rows.
    QTest::addColumn<const Layout::Field *>("field");
    QTest::addColumn<QByteArray>("stored");     // raw bytes
    QTest::addColumn<QString>("getter");
    QTest::addColumn<int>("value");

    const auto row = [](const char *tag, const Layout::Field &f, const QByteArray &stored,
                        const char *getter, int value) {
        // f is a reference, so &f is the address of the Layout object and stays valid after this
        // lambda returns.
        QTest::newRow(tag) << &f << stored << QString::fromLatin1(getter) << value;
    };
    // Converted from a plain literal, the value ends at the first NUL and is 3 bytes long; the
    // terminator comes from the zeroed segment. The rows that give a length store their NUL
    // explicitly.
    row("power low", Layout::RadioPower, "low\0", "getRadioPowerCur", 0);
    row("power mid", Layout::RadioPower, QByteArray("mid\0", 4), "getRadioPowerCur", 1);
    row("power high", Layout::RadioPower, QByteArray("high\0", 5), "getRadioPowerCur", 2);
    // Letter case counts, so "HIGH" is not recognised and reads as 1, as an empty field does. The
    // setter differs: it turns an unknown number into high, which is 2.
    row("power HIGH", Layout::RadioPower, QByteArray("HIGH\0", 5), "getRadioPowerCur", 1);
    row("power empty", Layout::RadioPower, QByteArray("\0", 1), "getRadioPowerCur", 1);
    row("air 4800", Layout::RadioAirBaudRate, QByteArray("4800\0", 5), "getRadioAirBaudRateCur", 0);
    row("air 9600", Layout::RadioAirBaudRate, QByteArray("9600\0", 5), "getRadioAirBaudRateCur", 1);
    // The rate is read as a number: leading blanks are skipped and reading stops at the "x", which
    // leaves 19200, row 2.
    row("air ' 19200x'", Layout::RadioAirBaudRate, QByteArray(" 19200x\0", 8), "getRadioAirBaudRateCur", 2);
    row("air empty", Layout::RadioAirBaudRate, QByteArray("\0", 1), "getRadioAirBaudRateCur", 1);
    row("data 9600", Layout::RadioDataBaudRate, QByteArray("9600\0", 5), "getRadioDataBaudRateCur", 0);
    row("data 19200", Layout::RadioDataBaudRate, QByteArray("19200\0", 6), "getRadioDataBaudRateCur", 1);
    row("data 38400", Layout::RadioDataBaudRate, QByteArray("38400\0", 6), "getRadioDataBaudRateCur", 2);
    row("data 57600", Layout::RadioDataBaudRate, QByteArray("57600\0", 6), "getRadioDataBaudRateCur", 3);
    row("data 115200", Layout::RadioDataBaudRate, QByteArray("115200\0", 7), "getRadioDataBaudRateCur", 4);
    // An unlisted data rate reads as row 4, matching the setter's fallback to 115200.
    row("data 1200", Layout::RadioDataBaudRate, QByteArray("1200\0", 5), "getRadioDataBaudRateCur", 4);
    // The channel field may lack its terminator; the power text behind it is not read.
    row("channel 1234 + '5' behind", Layout::RadioChannel, "12345", "getRadioChannelCur", 1234);
    row("channel 07", Layout::RadioChannel, QByteArray("07\0\0", 4), "getRadioChannelCur", 7);
    row("interval 0.25", Layout::RecordFileInterval, QByteArray("0.25\0", 5), "getRecordFileInterval", 0);
    row("interval 4", Layout::RecordFileInterval, QByteArray("4\0", 2), "getRecordFileInterval", 3);
    row("interval 12", Layout::RecordFileInterval, QByteArray("12\0", 3), "getRecordFileInterval", 6);
    row("interval 24", Layout::RecordFileInterval, QByteArray("24\0", 3), "getRecordFileInterval", 7);
    // An interval that is not in the list reads as row 1.
    row("interval 3", Layout::RecordFileInterval, QByteArray("3\0", 2), "getRecordFileInterval", 1);
    // Intervals are compared as text and not as numbers: "0.250" is not "0.25", so it gets row 1
    // and not row 0.
    row("interval 0.250", Layout::RecordFileInterval, QByteArray("0.250\0", 6), "getRecordFileInterval", 1);
    row("file type 3", Layout::RecordFileType, "3", "getRecordFileType", 3);
    // The type is the stored character minus '0' with no range check, so a zero byte gives 0 - 48
    // = -48.
    row("file type NUL", Layout::RecordFileType, QByteArray(1, '\0'), "getRecordFileType", -48);
    row("usb mode 0", Layout::UsbMode, "0", "getUsbMode", 0);
    row("wifi mode 1", Layout::WifiMode, "1", "getWifiMode", 1);
    // Just '1' reads as 1; another character gives 0 and is not passed through.
    row("wifi mode 2", Layout::WifiMode, "2", "getWifiMode", 0);
    row("wifi on", Layout::WifiEnable, "1", "isWifiEnable", 1);
    row("wifi off", Layout::WifiEnable, "0", "isWifiEnable", 0);
    // The result is a character code, 49 for '1'. A stored character other than '1' comes back as
    // '0', which is 48.
    row("sim internal", Layout::SimCardSelect, "1", "getSIMCardUsed", '1');
    row("sim other", Layout::SimCardSelect, "x", "getSIMCardUsed", '0');
    row("power save on", Layout::PowerSaveEnable, "1", "isPowerSaveEnabled", 1);
    row("power save 2", Layout::PowerSaveEnable, "2", "isPowerSaveEnabled", 0);
    row("recording", Layout::RecordStatus, "1", "getRecordStatus", 1);
    row("not recording", Layout::RecordStatus, "0", "getRecordStatus", 0);
    // Running is reported for '2' alone, so the '1' that a start command stores in its own field
    // must not be mistaken for this status.
    row("base running", Layout::BaseStatus, "2", "getBaseStatus", 1);
    row("base '1' is not running", Layout::BaseStatus, "1", "getBaseStatus", 0);
    // The stored character is returned as it is, even one that is not a known mode, so '7' comes
    // back as 55.
    row("work mode raw", Layout::WorkMode, "7", "getWorkMode", '7');
    row("data link raw", Layout::DataLink, "A", "getDataLink", 'A');
}

void tst_Settings::getters()
{
    QFETCH(const Layout::Field *, field);
    QFETCH(QByteArray, stored);
    QFETCH(QString, getter);
    QFETCH(int, value);

    putRaw(*field, stored);
    // The power field begins right behind the four channel bytes, 16499 + 4 = 16503. With a '5'
    // there, reading past the channel would give 12345 instead of 1234.
    if (field == &Layout::RadioChannel)
        putRaw(Layout::RadioPower, "5");
    // The getters return different types. Wrapping each in a function that returns int lets one
    // value column serve them all, with the row choosing by name.
    const QHash<QString, std::function<int()>> getters {
        { "getRadioPowerCur", [this] { return m_device->getRadioPowerCur(); } },
        { "getRadioAirBaudRateCur", [this] { return m_device->getRadioAirBaudRateCur(); } },
        { "getRadioDataBaudRateCur", [this] { return m_device->getRadioDataBaudRateCur(); } },
        { "getRadioChannelCur", [this] { return int(m_device->getRadioChannelCur()); } },
        { "getRecordFileInterval", [this] { return m_device->getRecordFileInterval(); } },
        { "getRecordFileType", [this] { return m_device->getRecordFileType(); } },
        { "getUsbMode", [this] { return int(m_device->getUsbMode()); } },
        { "getWifiMode", [this] { return int(m_device->getWifiMode()); } },
        { "isWifiEnable", [this] { return int(m_device->isWifiEnable()); } },
        { "getSIMCardUsed", [this] { return int(m_device->getSIMCardUsed()); } },
        { "isPowerSaveEnabled", [this] { return int(m_device->isPowerSaveEnabled()); } },
        { "getRecordStatus", [this] { return int(m_device->getRecordStatus()); } },
        { "getBaseStatus", [this] { return int(m_device->getBaseStatus()); } },
        { "getWorkMode", [this] { return int(m_device->getWorkMode()); } },
        { "getDataLink", [this] { return int(m_device->getDataLink()); } },
    };
    // value() gives an empty function for an unknown name, and calling that would throw, so a
    // misspelt row is caught here first.
    QVERIFY(getters.contains(getter));
    QCOMPARE(getters.value(getter)(), value);
}

// Every row of the time-zone list stores its text and reads back as itself.
void tst_Settings::timeZonesRoundTrip()
{
    for (int row = 0; row < TimeZones::ZoneCount; ++row) {
        m_device->setTimeZone(row);
        // The text is checked as well as the row, since reading back alone would also pass if
        // setter and getter shared the same wrong text.
        QCOMPARE(AttachedSegments::readText(Layout::TimeZone), QByteArray(TimeZones::Zones[row].text));
        QCOMPARE(int(m_device->getTimeZone()), row);
    }
    // Rows outside the list store "+8.0", row 27.
    for (int row : { 27, -1, 34, 1000 }) {
        // init() runs once for the whole function, not once per loop turn. Without this the "+8.0"
        // of the previous turn would still be there, and a call that stored nothing would pass.
        zeroAllSegments();
        m_device->setTimeZone(row);
        QCOMPARE(fieldBytes(Layout::TimeZone).left(5), QByteArray("+8.0\0", 5));
        QCOMPARE(int(m_device->getTimeZone()), 27);
    }
}

// The stored text is read as a sign, whole hours and a fraction, and the value is looked up in the
// list. A value without a row gives row 27, while a text without a number counts as zero, row 14.
void tst_Settings::storedTimeZones_data()
{
    QTest::addColumn<QByteArray>("stored");     // raw bytes at TimeZone
    QTest::addColumn<int>("row");
    QTest::newRow("-4.5") << QByteArray("-4.5\0", 5) << 8;
    QTest::newRow("+5.5") << QByteArray("+5.5\0", 5) << 22;
    // 5.75 hours has no row, so the result is the fallback and not the nearest zone, 22 for 5.5.
    QTest::newRow("+5.75: no row") << QByteArray("+5.75\0", 6) << 27;
    QTest::newRow("empty") << QByteArray("\0", 1) << 14;
    QTest::newRow("not a number") << QByteArray("abc\0", 4) << 14;
    // The blank in front is skipped and the "h" ends the number, which leaves -3.5, row 10.
    QTest::newRow("blanks and trailing text") << QByteArray(" -3.5h\0", 7) << 10;
    QTest::newRow("no sign, no fraction") << QByteArray("13\0", 3) << 33;
    QTest::newRow("dot without fraction") << QByteArray("5.\0", 3) << 21;
    QTest::newRow("-0") << QByteArray("-0\0", 3) << 14;
    // This value gives row 27 whether it is found or falls back, so the two cases cannot be told
    // apart from the result.
    QTest::newRow("+8.0 itself: fallback") << QByteArray("+8.0\0", 5) << 27;
    // The third decimal is dropped and not rounded or refused, so the text reads as -12.00, the
    // first row.
    QTest::newRow("truncated hundredths") << QByteArray("-12.009\0", 8) << 0;
    QTest::newRow("six characters, no NUL") << QByteArray("+13.00") << 33;
    // Reading stops at the "e", so the value is 1, row 15, and not 100.
    QTest::newRow("exponent not read") << QByteArray("1e2\0", 4) << 15;
    QTest::newRow("fraction only: 50, no row") << QByteArray("-.5\0", 4) << 27;
    QTest::newRow("sign only") << QByteArray("+\0", 2) << 14;
}

void tst_Settings::storedTimeZones()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, row);
    putRaw(Layout::TimeZone, stored);
    QCOMPARE(int(m_device->getTimeZone()), row);
}

void tst_Settings::recordAction_data()
{
    // Flag 0 asks for recording and 1 for no recording. The result is true in just those rows
    // where the record action at 8005:13 is raised; storing a new setting while off returns false.
    QTest::addColumn<RecordFields>("stored");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("sample");
    QTest::addColumn<int>("fileType");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("writes");

    // Both match the arguments "1", 2, 1, so a row that passes these shows the effect of the flag
    // alone.
    const RecordFields idle { "1", '2', "1", false };
    const RecordFields busy { "1", '2', "1", true };

    QTest::newRow("nothing changed, stays off") << idle << 1 << "1" << 2 << 1 << false << QStringList();
    QTest::newRow("nothing changed, stays on") << busy << 0 << "1" << 2 << 1 << false << QStringList();
    // While nothing is being recorded a new setting needs no restart, so it is stored without an
    // action or a summary.
    QTest::newRow("off, new interval: stored without flag")
            << idle << 1 << "5" << 2 << 1 << false << QStringList { "2001:22481=5\\x00" };
    // While recording, each changed setting is followed by its own restart, action 2, and the
    // summary comes once at the end. Interval row 6 is stored as its text, "12".
    QTest::newRow("on, new file type and interval: two restarts, one summary")
            << busy << 0 << "1" << 3 << 6 << true
            << QStringList { "2001:22494=3", "8005:13=2", "2001:22486=12\\x00", "8005:13=2", "8005:0=1" };
    QTest::newRow("stop") << busy << 1 << "1" << 2 << 1 << true
                          << QStringList { "2001:22531=0", "8005:13=1", "8005:0=1" };
    QTest::newRow("start") << idle << 0 << "1" << 2 << 1 << true
                           << QStringList { "2001:22531=1", "8005:13=2", "8005:0=1" };
    // The new interval is stored before the start, so the recording that begins already finds it.
    // No restart is raised for it, because recording was still off.
    QTest::newRow("start with a new sample interval")
            << idle << 0 << "30" << 2 << 1 << true
            << QStringList { "2001:22481=30\\x00", "2001:22531=1", "8005:13=2", "8005:0=1" };
    // The changed setting raises a restart first and the stop then overwrites the same action
    // byte, 2 and then 1. The summary comes after both, so the stop is what stands when it is
    // raised.
    QTest::newRow("stop with a new sample interval")
            << busy << 1 << "30" << 2 << 1 << true
            << QStringList { "2001:22481=30\\x00", "8005:13=2", "2001:22531=0", "8005:13=1", "8005:0=1" };
    // The fixed order is sample interval, file type, file interval, each with its restart.
    QTest::newRow("on, all three new")
            << busy << 0 << "0.5" << 0 << 0 << true
            << QStringList { "2001:22481=0.5\\x00", "8005:13=2", "2001:22494=0", "8005:13=2",
                             "2001:22486=0.25\\x00", "8005:13=2", "8005:0=1" };
    // A row outside the list becomes row 1, whose text "1" is already stored, so nothing is
    // written.
    QTest::newRow("interval row 99 means 1") << idle << 1 << "1" << 2 << 99 << false << QStringList();
    QTest::newRow("interval row -1 means 1") << idle << 1 << "1" << 2 << -1 << false << QStringList();
    QTest::newRow("case counts") << RecordFields { "1s", '2', "1", false } << 1 << "1S" << 2 << 1 << false
                                 << QStringList { "2001:22481=1S\\x00" };
    // A sample interval longer than its field keeps 4 characters and its terminator.
    QTest::newRow("long sample interval cut") << idle << 1 << "123456" << 2 << 1 << false
                                              << QStringList { "2001:22481=1234\\x00" };
    // The argument is cut to "1234" before it is compared. Compared uncut it would differ on each
    // call and restart a running recording.
    QTest::newRow("long sample interval again")
            << RecordFields { "1234", '2', "1", true } << 0 << "123456" << 2 << 1 << false << QStringList();
}

void tst_Settings::recordAction()
{
    QFETCH(RecordFields, stored);
    QFETCH(int, flag);
    QFETCH(QString, sample);
    QFETCH(int, fileType);
    QFETCH(int, interval);
    QFETCH(bool, result);
    QFETCH(QStringList, writes);

    // The fields are filled before the recorder starts, so these stores do not appear in the
    // compared list.
    putText(Layout::RecordSampleInterval, stored.sample);
    putRaw(Layout::RecordFileType, QByteArray(1, stored.fileType));
    putText(Layout::RecordFileInterval, stored.interval);
    putRaw(Layout::RecordStatus, stored.recording ? "1" : "0");

    TestSupport::WriteRecorder recorder;
    QCOMPARE(m_device->setRecordAction(flag, sample, fileType, interval), result);
    QCOMPARE(recorder.describe(), writes);
}

void tst_Settings::baseAction_data()
{
    // Flag 1 asks for a stop; 0 and the other value tried, 5, keep or start the base. The result
    // tells whether an active base was kept, so a start returns false just as a stop does.
    QTest::addColumn<BaseFields>("stored");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("diffType");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("writes");

    const BaseFields running { '2', "RTCM32" };
    const BaseFields active1 { '1', "RTCM32" };
    const BaseFields stopped { '0', "RTCM32" };
    // 19430 is the start flag. The pair under 8004 announces the changed setting and the pair
    // under 8005 asks for the action, 1 for stop and 2 for start.
    const QStringList stop { "2001:19430=0", "8004:1=1", "8004:0=1", "8005:1=1", "8005:0=1" };
    // Unlike the stop, a start raises no change flag under 8004.
    const QStringList start { "2001:19430=1", "8005:1=2", "8005:0=1" };
    const QStringList format { "2001:19431=CMR\\x00", "8004:1=1", "8004:0=1" };

    QTest::newRow("running, keep, same format") << running << 0 << "RTCM32" << true << QStringList();
    QTest::newRow("active '1', keep, same format") << active1 << 0 << "RTCM32" << true << QStringList();
    // A kept base is restarted with action 2 after the new format has been announced; the start
    // flag is not written again.
    QTest::newRow("running, keep, new format: restart")
            << running << 0 << "CMR" << true << format + QStringList { "8005:1=2", "8005:0=1" };
    QTest::newRow("running, other flag acts as keep") << running << 5 << "RTCM32" << true << QStringList();
    QTest::newRow("running, stop") << running << 1 << "RTCM32" << false << stop;
    // The stop is carried through first and the format stored afterwards, so no restart follows.
    QTest::newRow("running, stop, new format") << running << 1 << "CMR" << false << stop + format;
    QTest::newRow("stopped, start") << stopped << 0 << "RTCM32" << false << start;
    // The start is requested before the new format is stored, and the format raises its change
    // flag but no second start.
    QTest::newRow("stopped, start, new format: start first") << stopped << 0 << "CMR" << false << start + format;
    QTest::newRow("stopped, stay stopped") << stopped << 1 << "RTCM32" << false << QStringList();
    QTest::newRow("stopped, new format only") << stopped << 1 << "CMR" << false << format;
    // A zero byte is what a cleared segment holds, so a status that was never written is treated
    // as stopped.
    QTest::newRow("zero status counts as stopped") << BaseFields { '\0', "RTCM32" } << 0 << "RTCM32" << false << start;
    QTest::newRow("case counts") << BaseFields { '0', "cmr" } << 1 << "CMR" << false << format;
    // A format longer than its field keeps 15 characters and its terminator.
    QTest::newRow("long format cut") << stopped << 1 << "RTCM32-MSM7-EXTENDED" << false
                                     << QStringList { "2001:19431=RTCM32-MSM7-EXT\\x00", "8004:1=1", "8004:0=1" };
    // The stored text is the argument cut to 15 characters. The comparison uses the cut form, so
    // asking for the same long name again does not restart a running base.
    QTest::newRow("long format again") << BaseFields { '2', "RTCM32-MSM7-EXT" } << 0
                                       << "RTCM32-MSM7-EXTENDED" << true << QStringList();
}

void tst_Settings::baseAction()
{
    QFETCH(BaseFields, stored);
    QFETCH(int, flag);
    QFETCH(QString, diffType);
    QFETCH(bool, result);
    QFETCH(QStringList, writes);

    // Written raw and one byte long, so that the row with a zero status can be stored too.
    putRaw(Layout::BaseStatus, QByteArray(1, stored.status));
    putText(Layout::DiffType, stored.diffType);

    TestSupport::WriteRecorder recorder;
    QCOMPARE(m_device->setBaseAction(flag, diffType), result);
    QCOMPARE(recorder.describe(), writes);
}

// Looks at the plan of stores and waits instead of the stores made. The wait gives the change time
// to stand before the action flag is raised.
void tst_Settings::baseStopPausesBetweenTheChangeAndTheAction()
{
    // The first argument is the present state, active with its format. Flag 1 with a different
    // format gives the longest stop, one that also stores a format.
    const WritePlan plan = StationActions::baseAction({ true, "RTCM32" }, 1, "CMR");
    QStringList steps;
    for (const WritePlan::Step &s : plan.steps) {
        // A step without a target is a wait of pauseMs; the others name a field and the value to
        // store.
        steps << (s.target ? QString::fromLatin1(s.target->name) + "=" + QString::fromLatin1(s.value)
                           : QStringLiteral("pause %1").arg(s.pauseMs));
    }
    // The wait falls after the change and its summary and before the stop action. The new format
    // comes last, with no further wait.
    QCOMPARE(steps, QStringList({ "BaseStartFlag=0", "ChangeWorkMode=1", "ChangeSummary=1",
                                  "pause 50", "ActionBase=1", "ActionSummary=1", "DiffType=CMR",
                                  "ChangeWorkMode=1", "ChangeSummary=1" }));
    QVERIFY(!plan.result);

    // Only the stop pauses.
    for (const auto &p : { StationActions::baseAction({ false, "A" }, 0, "B"),
                           StationActions::baseAction({ true, "A" }, 0, "B") }) {
        // The two plans are a start and a restart, both with a new format. A step with a null
        // target would be a wait, so each step must have one.
        for (const WritePlan::Step &s : p.steps)
            QVERIFY(s.target);
    }
}

CORVANE_TEST_MAIN_APPLESS(tst_Settings)

#include "tst_settings.moc"
