/*
 * Checks the choices DeviceController offers for its settings: fixed lists, lists cut from texts
 * stored in the segments, and the channel count worked out from the offered protocols. One
 * controller serves the whole run, while the segments are zeroed before each test function and
 * each data row. The _data functions supply stored bytes with the expected entries; the matching
 * test stores the bytes first and then asks the controller, which has to read them at that moment.
 * Entries are compared by position, so order and repeats count as much as content.
 */
#include "TestSupport.h"
#include "support_segments.h"

#include "core/OptionLists.h"
#include "device/DeviceController.h"

#include <memory>

using namespace DeviceTest;

namespace {

// toInt() gives 0 for an entry it cannot convert, so such an entry shows up as a 0 in the
// comparison.
QList<int> ints(const QVariantList &list)
{
    QList<int> out;
    for (const QVariant &v : list)
        out.append(v.toInt());
    return out;
}

// toString() would quietly turn a number into text, so the type is checked first. One entry of
// another type replaces the whole result with a marker that no expected list contains.
QStringList texts(const QVariantList &list)
{
    QStringList out;
    for (const QVariant &v : list) {
        if (v.userType() != QMetaType::QString)
            return { QStringLiteral("<not a text>") };
        out.append(v.toString());
    }
    return out;
}

// These are character codes, 48 being '0' and 57 being '9'. Against the "every word" row below,
// the default leaves out DUAL (52) and DUET (67).
const QList<int> DefaultDataLinks { 48, 49, 50, 51, 53, 54, 57 };

} // namespace

// The option lists the setting pages offer, fixed and built from the receiver's capability texts.
class tst_OptionLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void fixedLists();
    void languageNames();
    void dataLinks_data();
    void dataLinks();
    void capabilityTexts_data();
    void capabilityTexts();
    void capabilityTextIsShownOnTheDebugOutput();
    void radioChannels_data();
    void radioChannels();

private:
    std::unique_ptr<DeviceController> m_device;
};

// The segments are created first, so they are already in place when the controller's constructor
// runs.
void tst_OptionLists::initTestCase()
{
    freshSegments();
    m_device.reset(new DeviceController);
}

// Qt Test calls this before each data row too, so a short text never keeps the tail of a longer
// one from the row before.
void tst_OptionLists::init()
{
    zeroAllSegments();
}

// Each offered language by its own name, the same whatever language the panel speaks; a code
// outside the table has none.
void tst_OptionLists::languageNames()
{
    QStringList names;
    for (const QVariant &code : m_device->getLanguageAvailab())
        names << m_device->getLanguageName(code.toInt());
    QCOMPARE(names, QStringList({ "中文", "English", "Русский", "Türkçe", "Español", "한국어", "Français",
                                  "Português", "Italiano" }));
    // The codes 47 and 57 lie directly either side of '0' to '8'. isNull() is stricter than
    // isEmpty(): an empty but non-null name would fail.
    for (int code : { 0, '0' - 1, '8' + 1, int('Z') })
        QVERIFY2(m_device->getLanguageName(code).isNull(), qPrintable(QString::number(code)));
}

void tst_OptionLists::fixedLists()
{
    QCOMPARE(ints(m_device->getLanguageAvailab()),
             QList<int>({ DeviceController::LANGUAGE_CHINESE, DeviceController::LANGUAGE_ENGLISH,
                          DeviceController::LANGUAGE_RUSSIAN, DeviceController::LANGUAGE_TURKISH,
                          DeviceController::LANGUAGE_SPANISH, DeviceController::LANGUAGE_KOREAN,
                          DeviceController::LANGUAGE_FRENCH, DeviceController::LANGUAGE_PORTUGUESE,
                          DeviceController::LANGUAGE_ITALIANO }));
    QCOMPARE(ints(m_device->getWorkModeAvailab()),
             QList<int>({ DeviceController::WORKMODE_ROVE, DeviceController::WORKMODE_BASE,
                          DeviceController::WORKMODE_STATIC }));
    // Power runs from high to low here, while setRadioPower() takes 0 for low and 1 for mid, so a
    // position in this list is not the setter's argument.
    QCOMPARE(texts(m_device->getRadioPowerAvailable()), QStringList({ "high", "mid", "low" }));
    QCOMPARE(texts(m_device->getRadioAirBaudRateAvailable()), QStringList({ "4800", "9600", "19200" }));
    QCOMPARE(texts(m_device->getRadioDataBaudRateAvailable()),
             QStringList({ "9600", "19200", "38400", "57600", "115200" }));
    // The time zones by row, whatever the stored time zone is.
    const QStringList zones = texts(m_device->getTimeZoneAvailable());
    // The count and three rows pin the table's numbering, because a time zone is set and read back
    // by row. Row 27 is also the one used when a zone is not recognised.
    QCOMPARE(zones.size(), 34);
    QCOMPARE(zones.first(), QStringLiteral("GMT-12:00"));
    QCOMPARE(zones.at(27), QStringLiteral("GMT+08:00"));
    QCOMPARE(zones.last(), QStringLiteral("GMT+13:00"));
}

void tst_OptionLists::dataLinks_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QList<int>>("entries");

    // The first four rows pin the length limit: up to 11 bytes the stored text is ignored, even if
    // its words are known, and from 12 bytes on it is parsed.
    QTest::newRow("empty: default") << QByteArray() << DefaultDataLinks;
    QTest::newRow("short: default") << QByteArray("UHF|WIFI") << DefaultDataLinks;
    QTest::newRow("11 bytes: default") << QByteArray("UHF|BLUETO") + "O" << DefaultDataLinks;
    QTest::newRow("12 bytes: kept") << QByteArray("UHF|ETHERNET") << QList<int> { 49, 57 };
    QTest::newRow("letter case ignored, order kept")
            << QByteArray("uhf|cellular_net|dual|duet") << QList<int> { 49, 50, 52, 67 };
    QTest::newRow("unknown word skipped") << QByteArray("UHF|LORA|ETHERNET") << QList<int> { 49, 57 };
    QTest::newRow("repeats repeat") << QByteArray("WIFI|UHF|WIFI|UHF") << QList<int> { 54, 49, 54, 49 };
    // Words are not trimmed, so "WIFI " with its blank matches nothing and just 49 and 51 remain.
    QTest::newRow("empty parts and blanks are no words")
            << QByteArray("UHF||WIFI |EXT|") << QList<int> { 49, 51 };
    QTest::newRow("every word")
            << QByteArray("NO_DATALINK|UHF|CELLULAR_NET|EXT|DUAL|BLUETOOTH|WIFI|DUET|ETHERNET")
            << QList<int> { 48, 49, 50, 51, 52, 53, 54, 67, 57 };
    // At 14 bytes this text is long enough to be parsed, so the result is an empty list. The
    // default depends on length, not on whether a word was recognised.
    QTest::newRow("no word known") << QByteArray("LORA|SATELLITE") << QList<int> {};
    // A text filling its whole field without NUL is read up to the field's end: 96 words and a
    // last "U" cut by the field's end.
    QTest::newRow("no NUL") << QByteArray("UHF|").repeated(96) + "U" << QVector<int>(96, 49).toList();
}

void tst_OptionLists::dataLinks()
{
    QFETCH(QByteArray, stored);
    QFETCH(QList<int>, entries);

    // A text as long as the field leaves no room for a NUL and is stored raw. QCOMPARE leaves the
    // function on a mismatch, so a row longer than the field is never written.
    if (stored.size() >= Layout::DataLinkList.width) {
        QCOMPARE(stored.size(), Layout::DataLinkList.width);
        putRaw(Layout::DataLinkList, stored);
        // Read past its end, the field's last part would run into these bytes and read "UHF".
        putRaw(Layout::PowerSaveEnable, "HF");
    } else {
        putText(Layout::DataLinkList, stored);
    }
    QCOMPARE(ints(m_device->getDataLinkAvailab()), entries);
}

void tst_OptionLists::capabilityTexts_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("two") << QByteArray("A|B") << QStringList { "A", "B" };
    // Unlike the data links, an empty text has no default here: splitting it gives one empty
    // entry. In the same way the last separator of "A||B|" adds an empty fourth entry.
    QTest::newRow("empty: one empty entry") << QByteArray() << QStringList { "" };
    QTest::newRow("empty parts kept") << QByteArray("A||B|") << QStringList { "A", "", "B", "" };
    QTest::newRow("no trimming, no case change") << QByteArray(" a |B ") << QStringList { " a ", "B " };
    // The three bytes e7 a7 92 must come out as one character, which a Latin-1 reading would turn
    // into three.
    QTest::newRow("UTF-8") << QByteArray("1\xe7\xa7\x92|5") << QStringList { QString::fromUtf8("1\xe7\xa7\x92"), "5" };
}

// The protocol, sample-interval and differential-format lists split their texts the same way.
void tst_OptionLists::capabilityTexts()
{
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, entries);

    putText(Layout::RadioProtocolList, stored);
    putText(Layout::SampleIntervalList, stored);
    putText(Layout::DiffTypeList, stored);
    QCOMPARE(texts(m_device->getRadioProtocolAvailable()), entries);
    QCOMPARE(texts(m_device->getSampleIntervalAvailable()), entries);
    QCOMPARE(texts(m_device->getDiffTypeAvailable()), entries);
}

// ignoreMessage() has to come before the call, and the test fails if the message never arrives.
// The inner quotes belong to the expected output. "UHF|WIFI" is too short to be used as a list,
// yet it is still printed as stored.
void tst_OptionLists::capabilityTextIsShownOnTheDebugOutput()
{
    putText(Layout::DiffTypeList, "RTCM32|CMR");
    QTest::ignoreMessage(QtDebugMsg, "\"RTCM32|CMR\"");
    m_device->getDiffTypeAvailable();
    putText(Layout::DataLinkList, "UHF|WIFI");
    QTest::ignoreMessage(QtDebugMsg, "\"UHF|WIFI\"");
    m_device->getDataLinkAvailab();
}

void tst_OptionLists::radioChannels_data()
{
    QTest::addColumn<QByteArray>("offered");
    QTest::addColumn<QString>("protocol");
    // The column is unsigned, so the rows write 16u; Qt Test rejects a value whose type differs
    // from its column's.
    QTest::addColumn<uint>("channels");

    QTest::newRow("neither fixed name") << QByteArray("A|B") << "A" << 16u;
    QTest::newRow("unknown protocol") << QByteArray("A|B") << "C" << 16u;
    QTest::newRow("120-channel protocol") << QByteArray("A|B") << "VQL310" << 120u;
    QTest::newRow("120-channel protocol, lower case") << QByteArray("A|B") << "vql310" << 120u;
    // The chosen protocol's own name decides first: Zentrek gives 60 and VQL310 gives 120. For
    // another name the offered list decides, 120 if it contains Zentrek and 16 if not.
    QTest::newRow("60-channel offered: others 120") << QByteArray("A|Zentrek") << "A" << 120u;
    QTest::newRow("60-channel offered in upper case") << QByteArray("A|ZENTREK") << "B" << 120u;
    QTest::newRow("60-channel itself") << QByteArray("A|Zentrek") << "Zentrek" << 60u;
    QTest::newRow("60-channel itself, lower case") << QByteArray("zentrek") << "zENTREK" << 60u;
    QTest::newRow("60-channel not offered") << QByteArray("A|B") << "Zentrek" << 60u;
    QTest::newRow("120-channel offered is no hint") << QByteArray("VQL310") << "A" << 16u;
    // An offered entry has to match as a whole, apart from letter case. The trailing blank makes
    // this a different name, so the count stays at 16.
    QTest::newRow("near miss") << QByteArray("A|Zentrek ") << "A" << 16u;
    QTest::newRow("empty") << QByteArray() << "" << 16u;
}

void tst_OptionLists::radioChannels()
{
    QFETCH(QByteArray, offered);
    QFETCH(QString, protocol);
    QFETCH(uint, channels);
    putText(Layout::RadioProtocolList, offered);
    QCOMPARE(m_device->getRadioChannelAvailable(protocol), channels);
}

CORVANE_TEST_MAIN_APPLESS(tst_OptionLists)

#include "tst_optionlists.moc"
