/*
 * Checks the editing of fixed-width Ethernet texts, where a key press changes one digit at a
 * character position, and the storing of the finished settings. The step rows run the same text
 * through the EthernetEdit functions and through the DeviceController wrappers, so the two must
 * agree. One controller serves all tests; the segments are created before it and zeroed again
 * before each test or data row. The storing test fills the segments with known settings, calls
 * setEthernet and compares the recorded writes, including their order, with the expected list.
 */
#include "TestSupport.h"
#include "support_segments.h"

#include "core/EthernetEdit.h"
#include "device/DeviceController.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <memory>

using namespace DeviceTest;

namespace {

// The examples write a blank as "·"; the edit texts hold a space.
QByteArray t(const char *text)
{
    // The UTF-8 middle dot is two bytes and is replaced by one space, so the result has one byte
    // per column and the indexes in the rows match.
    return QByteArray(text).replace("\xc2\xb7", " ");
}

// A normalised group: a zero shows as its last '0', otherwise no leading zeros.
const QRegularExpression OctetForm(QStringLiteral("^(  \\d| [1-9]\\d|[1-9]\\d\\d)$"));
// Each alternative ties the number of leading blanks to the number of digits, so "   80" matches
// and "00080" does not. The pattern still admits 99999, so the range needs its own check.
const QRegularExpression PortForm(QStringLiteral("^(    \\d|   [1-9]\\d|  [1-9]\\d{2}| [1-9]\\d{3}|[1-9]\\d{4})$"));

QByteArray rightAligned(int value, int width)
{
    return QByteArray::number(value).rightJustified(width, ' ');
}

} // namespace

// Editing an Ethernet address or port with the Up and Down keys, and storing the result.
class tst_EthernetEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void addressSteps_data();
    void addressSteps();
    void portSteps_data();
    void portSteps();
    void stepsOutsideTheFormLeaveTheTextAlone_data();
    void stepsOutsideTheFormLeaveTheTextAlone();
    void randomStepsKeepValuesInRangeAndTheFormIntact();
    void addressEditTexts_data();
    void addressEditTexts();
    void portTexts_data();
    void portTexts();
    void controllerPassesTextsThroughUtf8();

    void setEthernetWrites_data();
    void setEthernetWrites();

private:
    std::unique_ptr<DeviceController> m_device;
};

void tst_EthernetEdit::initTestCase()
{
    // The segments are attached first, so the controller starts on zero-filled contents.
    freshSegments();
    m_device.reset(new DeviceController);
}

void tst_EthernetEdit::init()
{
    // Runs before each data row too, so settings stored by one setEthernet row cannot reach the
    // next row's comparison.
    zeroAllSegments();
}

void tst_EthernetEdit::addressSteps_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("result");

    // Octet k starts at position 4k, which puts the dots at 3, 7 and 11. Down raises the digit at
    // the index and Up lowers it, wrapping at the ends, with a blank counting as 0.
    const QByteArray a = t("192.168.··1.·10");
    // The hundreds go from 1 to 2; 292 would be out of range, so the tens drop to 5 and the units
    // keep their 2.
    QTest::newRow("down at 0") << a << false << 0 << t("252.168.··1.·10");
    QTest::newRow("up at 0") << a << true << 0 << t("·92.168.··1.·10");
    QTest::newRow("down at 8") << a << false << 8 << t("192.168.101.·10");
    QTest::newRow("up at 9") << a << true << 9 << t("192.168.·91.·10");
    QTest::newRow("up at 13") << a << true << 13 << t("192.168.··1.··0");
    QTest::newRow("up at 14") << a << true << 14 << t("192.168.··1.·19");
    // 168 becomes 268, and here the tens and the units both exceed 5, so the octet ends at 255.
    QTest::newRow("down at 4: held at 255") << a << false << 4 << t("192.255.··1.·10");

    QTest::newRow("down at hundreds of 250") << t("250.··0.··0.··0") << false << 0 << t("·50.··0.··0.··0");
    QTest::newRow("up at hundreds of 0") << t("··0.··0.··0.··0") << true << 0 << t("200.··0.··0.··0");
    QTest::newRow("down at tens of 250") << t("250.··0.··0.··0") << false << 1 << t("200.··0.··0.··0");
    // With the hundreds at 2 the tens run from 0 to 5, so lowering 0 gives 5 and not 9.
    QTest::newRow("up at tens of 200") << t("200.··0.··0.··0") << true << 1 << t("250.··0.··0.··0");
    QTest::newRow("down at units of 255 wraps to 250") << t("··0.255.··0.··0") << false << 6 << t("··0.250.··0.··0");
    QTest::newRow("up at units of 250 gives 255") << t("··0.··0.250.··0") << true << 10 << t("··0.··0.255.··0");
    QTest::newRow("down at units of 0") << t("··0.··0.··0.··0") << false << 14 << t("··0.··0.··0.··1");
    QTest::newRow("up at units of 1 gives 0") << t("··0.··0.··0.··1") << true << 14 << t("··0.··0.··0.··0");
    QTest::newRow("up at tens of 5 gives 95") << t("··5.··0.··0.··0") << true << 1 << t("·95.··0.··0.··0");
    QTest::newRow("down at hundreds of 99 gives 199") << t("·99.··0.··0.··0") << false << 0 << t("199.··0.··0.··0");
    // An octet beyond 255 that the main service stored ends at 255 after a step.
    QTest::newRow("stored 999") << t("999.··1.··1.··1") << false << 2 << t("255.··1.··1.··1");
}

void tst_EthernetEdit::addressSteps()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, up);
    QFETCH(int, index);
    QFETCH(QByteArray, result);
    QCOMPARE(EthernetEdit::stepAddress(up, index, text), result);
    QCOMPARE(m_device->setIPstrIndex(up, index, QString::fromLatin1(text)), QString::fromLatin1(result));
}

void tst_EthernetEdit::portSteps_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("result");

    const QByteArray p = t("···80");
    // The blanks between the new digit and the old ones turn into zeros: 00080 with its first
    // digit raised to 1 reads 10080.
    QTest::newRow("80 down at 0") << p << false << 0 << QByteArray("10080");
    // Lowering a leading 0 goes round to 6, the highest first digit a port can have.
    QTest::newRow("80 up at 0") << p << true << 0 << QByteArray("60080");
    QTest::newRow("80 down at 3") << p << false << 3 << t("···90");
    QTest::newRow("80 up at 4") << p << true << 4 << t("···89");
    QTest::newRow("80 down at 4") << p << false << 4 << t("···81");
    QTest::newRow("65535 up at 1") << QByteArray("65535") << true << 1 << QByteArray("64535");
    // After a leading 6 the thousands end at 5, so raising 5 goes back to 0 and gives 60535.
    QTest::newRow("65535 down at 1") << QByteArray("65535") << false << 1 << QByteArray("60535");
    QTest::newRow("65535 down at 4") << QByteArray("65535") << false << 4 << QByteArray("65530");
    QTest::newRow("65535 up at 3") << QByteArray("65535") << true << 3 << QByteArray("65525");
    QTest::newRow("10080 up at 0") << QByteArray("10080") << true << 0 << t("···80");
    QTest::newRow("60080 down at 0") << QByteArray("60080") << false << 0 << t("···80");

    // 55535 plus 10000 is exactly the limit and needs no holding; the next row starts one higher
    // and would give 65536.
    QTest::newRow("55535 down at 0") << QByteArray("55535") << false << 0 << QByteArray("65535");
    QTest::newRow("55536 down at 0: held") << QByteArray("55536") << false << 0 << QByteArray("65535");
    QTest::newRow("59999 down at 0: held") << QByteArray("59999") << false << 0 << QByteArray("65535");
    QTest::newRow("zero port up at 4") << t("····0") << true << 4 << t("····9");
    QTest::newRow("1 up at 4 gives zero port") << t("····1") << true << 4 << t("····0");
    QTest::newRow("zero port down at 0") << t("····0") << false << 0 << QByteArray("10000");
    // After 6553 the last digit runs from 0 to 5, so lowering 0 gives 5.
    QTest::newRow("65530 up at 4") << QByteArray("65530") << true << 4 << QByteArray("65535");
    QTest::newRow("stored 99999") << QByteArray("99999") << true << 4 << QByteArray("65535");
}

void tst_EthernetEdit::portSteps()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, up);
    QFETCH(int, index);
    QFETCH(QByteArray, result);
    QCOMPARE(EthernetEdit::stepPort(up, index, text), result);
    QCOMPARE(m_device->setPortstrIndex(up, index, QString::fromLatin1(text)), QString::fromLatin1(result));
}

void tst_EthernetEdit::stepsOutsideTheFormLeaveTheTextAlone_data()
{
    QTest::addColumn<bool>("address");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("index");

    const QByteArray a = t("192.168.··1.·10");
    for (int dot : EthernetEdit::AddressDots)
        QTest::addRow("on the dot at %d", dot) << true << a << dot;
    QTest::newRow("index -1") << true << a << -1;
    QTest::newRow("index 15") << true << a << 15;
    QTest::newRow("index far out") << true << a << 1000;
    QTest::newRow("14 characters") << true << a.left(14) << 0;
    QTest::newRow("16 characters") << true << a + "1" << 14;
    QTest::newRow("dots elsewhere") << true << QByteArray("1921.68.··1.·10") << 0;
    QTest::newRow("no dots") << true << QByteArray("192168001010999") << 0;
    QTest::newRow("letter in the octet") << true << QByteArray("192.16a.  1. 10") << 4;
    // The accented letter takes two bytes, which makes the text exactly 15 bytes long. Length and
    // dots are right, so the bytes inside the last octet are what must stop the step.
    QTest::newRow("non-ASCII byte") << true << QByteArray("192.168.  1. \xc3\xa9") << 12;
    QTest::newRow("empty address") << true << QByteArray() << 0;
    QTest::newRow("port index 5") << false << QByteArray("   80") << 5;
    QTest::newRow("port index -1") << false << QByteArray("   80") << -1;
    QTest::newRow("port of 6") << false << QByteArray("123456") << 0;
    QTest::newRow("port of 4") << false << QByteArray("8080") << 0;
    QTest::newRow("port with a dot") << false << QByteArray("80.80") << 0;
    // The literal is split because a hex escape takes in all hex digits that follow and would
    // swallow the 8.
    QTest::newRow("port non-ASCII") << false << QByteArray("  \xc3\xa9" "8") << 4;
    QTest::newRow("empty port") << false << QByteArray() << 0;
}

void tst_EthernetEdit::stepsOutsideTheFormLeaveTheTextAlone()
{
    QFETCH(bool, address);
    QFETCH(QByteArray, text);
    QFETCH(int, index);
    for (bool up : { false, true }) {
        const QByteArray got = address ? EthernetEdit::stepAddress(up, index, text)
                                       : EthernetEdit::stepPort(up, index, text);
        QCOMPARE(got, text);
    }
}

// Many random key presses from random starting values: no octet passes 255, no port 65535, and
// every text stays a well-formed edit text.
void tst_EthernetEdit::randomStepsKeepValuesInRangeAndTheFormIntact()
{
    QRandomGenerator rng(20261218);
    const int nonDots[] = { 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14 };

    for (int run = 0; run < 200; ++run) {
        QByteArray address;
        for (int k = 0; k < 4; ++k)
            address += (k ? "." : "") + rightAligned(rng.bounded(256), 3);
        QByteArray port = rightAligned(rng.bounded(65536), 5);

        // Each step starts from the result of the one before, so a text goes through 200 linked
        // presses instead of being tested once from a fresh value.
        for (int step = 0; step < 200; ++step) {
            const bool up = rng.bounded(2) == 1;
            const int index = nonDots[rng.bounded(12)];
            // The old text is kept to compare the octets that were not edited. index / 4 gives the
            // edited one: position 9 belongs to octet 2, so octets 0, 1 and 3 must stay equal.
            const QByteArray before = address;
            address = EthernetEdit::stepAddress(up, index, address);
            QCOMPARE(address.size(), EthernetEdit::AddressLength);
            for (int k = 0; k < 4; ++k) {
                const QByteArray octet = address.mid(4 * k, 3);
                QVERIFY2(OctetForm.match(QString::fromLatin1(octet)).hasMatch(),
                         (before + " -> " + address).constData());
                // OctetForm would also accept 999, so the upper limit is checked by value.
                QVERIFY(octet.trimmed().toInt() <= 255);
                if (k < 3)
                    QCOMPARE(address.at(4 * k + 3), '.');
                // Only the octet holding the position changes.
                if (k != index / 4)
                    QCOMPARE(octet, before.mid(4 * k, 3));
            }

            const QByteArray portBefore = port;
            port = EthernetEdit::stepPort(up, rng.bounded(5), port);
            QVERIFY2(PortForm.match(QString::fromLatin1(port)).hasMatch(),
                     (portBefore + " -> " + port).constData());
            QVERIFY(port.trimmed().toInt() <= 65535);
        }
    }
}

void tst_EthernetEdit::addressEditTexts_data()
{
    QTest::addColumn<QByteArray>("dotted");
    QTest::addColumn<QByteArray>("edit");       // what the dotted text becomes

    QTest::newRow("192.168.1.10") << QByteArray("192.168.1.10") << t("192.168.··1.·10");
    QTest::newRow("10.0.0.1") << QByteArray("10.0.0.1") << t("·10.··0.··0.··1");
    QTest::newRow("255.255.255.0") << QByteArray("255.255.255.0") << t("255.255.255.··0");
    QTest::newRow("empty: the zero address") << QByteArray() << t("··0.··0.··0.··0");
    // Not a dotted address: returned as it came.
    for (const char *bad : { "1.2.3", "1.2.3.4.5", "1234.1.1.1", "1..1.1", ".1.2.3", "1.2.3.",
                             "a.b.c.d", " 1.2.3.4", "1.2.3.4 ", "1.2.3.\xd9\xa1", "192.168.001.0100" })
        QTest::newRow(bad) << QByteArray(bad) << QByteArray(bad);
}

void tst_EthernetEdit::addressEditTexts()
{
    QFETCH(QByteArray, dotted);
    QFETCH(QByteArray, edit);
    QCOMPARE(EthernetEdit::addressEditText(dotted), edit);
    // Turning a made edit text back gives the address.
    if (edit != dotted && !dotted.isEmpty())
        QCOMPARE(EthernetEdit::withoutBlanks(edit), dotted);
}

void tst_EthernetEdit::portTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QByteArray>("result");

    QTest::newRow("8080") << QByteArray("8080") << false << t("·8080");
    QTest::newRow("80") << QByteArray("80") << false << t("···80");
    QTest::newRow("65535") << QByteArray("65535") << false << QByteArray("65535");
    QTest::newRow("empty") << QByteArray() << false << t("·····");
    QTest::newRow("6 characters unchanged") << QByteArray("123456") << false << QByteArray("123456");
    QTest::newRow("back: ·8080") << t("·8080") << true << QByteArray("8080");
    QTest::newRow("back: ···80") << t("···80") << true << QByteArray("80");
    QTest::newRow("back: five blanks") << t("·····") << true << QByteArray();
    QTest::newRow("back: ····0") << t("····0") << true << QByteArray("0");
    // The letters a to e are dropped and "fg" is kept, though neither is a digit: the skipping
    // ends after five characters whatever follows.
    QTest::newRow("back: at most 5 skipped") << QByteArray("abcdefg") << true << QByteArray("fg");
    QTest::newRow("back: empty") << QByteArray() << true << QByteArray();
}

void tst_EthernetEdit::portTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, restore);
    QFETCH(QByteArray, result);
    QCOMPARE(restore ? EthernetEdit::portFromEditText(text) : EthernetEdit::portEditText(text), result);
    QCOMPARE(m_device->change_PortStr(QString::fromLatin1(text), restore), QString::fromLatin1(result));
}

void tst_EthernetEdit::controllerPassesTextsThroughUtf8()
{
    QCOMPARE(m_device->process_IPClassStr("192.168.1.10"), QStringLiteral("192.168.  1. 10"));
    QCOMPARE(m_device->restore_IPClassStr("  0.  0.  0.  0"), QStringLiteral("0.0.0.0"));
    // Non-ASCII texts come back as they went in.
    const QString odd = QString::fromUtf8("192.168.  1. \xc3\xa9\xc3\xa9");
    // Counted as a QString the text has the right 15 characters, but each accented letter is two
    // bytes in UTF-8, which makes 17 bytes there.
    QCOMPARE(odd.size(), 15);
    QCOMPARE(m_device->setIPstrIndex(true, 13, odd), odd);
    QCOMPARE(m_device->process_IPClassStr(QString::fromUtf8("\xe4\xb8\x80.2.3.4")),
             QString::fromUtf8("\xe4\xb8\x80.2.3.4"));
    // Five characters, but six bytes in UTF-8. The split literal keeps the \xa9 escape from
    // absorbing the digits 1234.
    QCOMPARE(m_device->setPortstrIndex(false, 0, QString::fromUtf8("\xc3\xa9" "1234")),
             QString::fromUtf8("\xc3\xa9" "1234"));
}

namespace {

// Contents of the Ethernet fields before setEthernet is called. dhcp is the flag character '0' or
// '1', not a number, and the texts are held without their NUL, which store() adds.
struct Stored
{
    char dhcp;
    QByteArray ip, gateway, mask, http, ftp;
};

void store(const Stored &s)
{
    putRaw(Layout::EthDhcp, QByteArray(1, s.dhcp));
    putRaw(Layout::EthDhcpCopy, QByteArray(1, s.dhcp));
    putText(Layout::EthIP, s.ip);
    putText(Layout::EthGateway, s.gateway);
    putText(Layout::EthMask, s.mask);
    putText(Layout::EthHttpPort, s.http);
    putText(Layout::EthFtpPort, s.ftp);
}

const Stored Fixed { '0', "192.168.1.10", "192.168.1.1", "255.255.255.0", "80", "21" };

} // namespace

// The macro specialises a Qt template and so has to stand outside the namespace; addColumn and
// QFETCH need it to carry a Stored.
Q_DECLARE_METATYPE(Stored)

void tst_EthernetEdit::setEthernetWrites_data()
{
    QTest::addColumn<Stored>("stored");
    QTest::addColumn<int>("dhcp");
    QTest::addColumn<QStringList>("texts");     // address, gateway, mask, HTTP, FTP
    QTest::addColumn<QStringList>("writes");

    const QStringList same { "192.168.1.10", "192.168.1.1", "255.255.255.0", "80", "21" };
    Stored dhcpOn = Fixed;
    dhcpOn.dhcp = '1';

    // Equal settings must give no write at all, not even the two 8004 writes that close the list
    // in the rows where something changes.
    QTest::newRow("fixed, nothing changed") << Fixed << 0 << same << QStringList();
    QTest::newRow("DHCP on, already on") << dhcpOn << 1 << same << QStringList();
    // The address differs from the stored one and the other texts are empty, yet no text is
    // written: just both flag copies and then the closing 8004 pair.
    QTest::newRow("DHCP on from fixed: texts ignored")
            << Fixed << 1 << QStringList { "1.1.1.1", "", "", "", "" }
            << QStringList { "2001:9210=1", "2001:9291=1", "8004:18=1", "8004:0=2" };
    QTest::newRow("only the FTP port differs")
            << Fixed << 0 << QStringList { "192.168.1.10", "192.168.1.1", "255.255.255.0", "80", "2121" }
            << QStringList { "2001:9754=2121\\x00", "8004:18=1", "8004:0=2" };
    // The mask at 9227 is written after the gateway at 9243, so the list follows the argument
    // order and not the offsets. The empty FTP text differs from "21" and is stored as a lone NUL.
    QTest::newRow("DHCP off and every text new, in field order")
            << dhcpOn << 0 << QStringList { "10.0.0.2", "10.0.0.1", "255.0.0.0", "8080", "" }
            << QStringList { "2001:9210=0", "2001:9291=0", "2001:9211=10.0.0.2\\x00",
                             "2001:9243=10.0.0.1\\x00", "2001:9227=255.0.0.0\\x00",
                             "2001:9748=8080\\x00", "2001:9754=\\x00", "8004:18=1", "8004:0=2" };
    QTest::newRow("DHCP off only")
            << dhcpOn << 0 << same
            << QStringList { "2001:9210=0", "2001:9291=0", "8004:18=1", "8004:0=2" };
    // Texts longer than their fields are stored cut, with the terminator inside the field, and
    // saving them again changes nothing.
    Stored cut = Fixed;
    // The address field begins at 9211 and the mask at 9227, which leaves 16 bytes: 15 characters
    // and the NUL. "192.168.100.1001" has 16 characters, so its last one is cut.
    cut.ip = "192.168.100.100";
    cut.http = "12345";
    QTest::newRow("long texts cut to the field")
            << Fixed << 0 << QStringList { "192.168.100.1001", "192.168.1.1", "255.255.255.0", "1234567", "21" }
            << QStringList { "2001:9211=192.168.100.100\\x00", "2001:9748=12345\\x00", "8004:18=1", "8004:0=2" };
    // The comparison has to be made with the cut text: the uncut "1234567" never equals the stored
    // "12345", and each save would write again.
    QTest::newRow("long texts again")
            << cut << 0 << QStringList { "192.168.100.1001", "192.168.1.1", "255.255.255.0", "1234567", "21" }
            << QStringList();
}

void tst_EthernetEdit::setEthernetWrites()
{
    QFETCH(Stored, stored);
    QFETCH(int, dhcp);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, writes);

    // The starting contents are stored before the recorder exists, so the list compared below
    // holds what setEthernet wrote.
    store(stored);
    TestSupport::WriteRecorder recorder;
    m_device->setEthernet(dhcp, texts[0], texts[1], texts[2], texts[3], texts[4]);
    QCOMPARE(recorder.describe(), writes);
    // The neighbours of the text fields are untouched.
    QCOMPARE(fieldBytes(Layout::EthDhcpCopy), fieldBytes(Layout::EthDhcp));
}

CORVANE_TEST_MAIN_APPLESS(tst_EthernetEdit)

#include "tst_ethernetedit.moc"
