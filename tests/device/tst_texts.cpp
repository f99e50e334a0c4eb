/*
 * Checks how angles, heights, PDOP, clock and version become text. Most tests are tables of input
 * and expected text run against the pure functions of PositionText; two go through
 * DeviceController, with the numbers written into a real segment first. Nothing clears the
 * segments between tests, so each controller test writes the position and time fields it reads.
 * The last one switches the C locale of the whole process and must put it back before it returns.
 */
#include "TestSupport.h"
#include "support_segments.h"

#include "core/PositionText.h"
#include "device/DeviceController.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <climits>
#include <clocale>
#include <cstdio>
#include <cmath>
#include <limits>
#include <memory>

using namespace DeviceTest;

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// Replaces every space with the two UTF-8 bytes of the degree sign, so the input may hold just the
// one space after the degrees.
QByteArray dmsText(const char *degreesMinutesSeconds)
{
    // "28 38'52.403124" -> 28°38'52.403124" (the closing double quote included)
    QByteArray t(degreesMinutesSeconds);
    t.replace(' ', "\xc2\xb0");
    return t + '"';
}

// d°mm'ss.ssssss" with at least one degree digit: the form of every angle text.
const QRegularExpression DmsForm(QString::fromUtf8("^\\d{1,10}\xc2\xb0\\d{2}'\\d{2}\\.\\d{6}\"$"));

} // namespace

// The texts of the position page and the status bar, from the pure rules and through the device
// controller on a real segment.
class tst_Texts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void angles_data();
    void angles();
    void heights_data();
    void heights();
    void pdops_data();
    void pdops();
    void clocks_data();
    void clocks();
    void guiVersion_data();
    void guiVersion();
    void controllerReadsTheLiveFields();
    void numbersKeepTheirPointInACommaLocale_data();
    void numbersKeepTheirPointInACommaLocale();

private:
    // Built after the segments and kept for all tests; the pure PositionText tests do not use it.
    std::unique_ptr<DeviceController> m_device;
};

void tst_Texts::initTestCase()
{
    freshSegments();
    m_device.reset(new DeviceController);
}

void tst_Texts::angles_data()
{
    QTest::addColumn<double>("radians");
    QTest::addColumn<QByteArray>("text");       // empty: any text of the d°mm'ss.ssssss" form
    QTest::addColumn<bool>("flag");

    // 0.5 rad is 28.647890 degrees: 0.647890 of a degree is 38.8734 minutes, and 0.8734 of a
    // minute is the 52.403124 seconds expected here.
    QTest::newRow("0.5") << 0.5 << dmsText("28 38'52.403124") << true;
    // The text carries no sign. The hemisphere is told only by the flag, which is false for
    // negative angles.
    QTest::newRow("-1.0") << -1.0 << dmsText("57 17'44.806247") << false;
    QTest::newRow("2.0") << 2.0 << dmsText("114 35'29.612494") << true;
    QTest::newRow("0.0") << 0.0 << dmsText("0 00'00.000000") << true;
    // Negative zero counts as zero, so looking at the sign bit alone would give the wrong flag.
    QTest::newRow("-0.0") << -0.0 << dmsText("0 00'00.000000") << true;
    // The seconds must come out as a full 180 degrees, not as 59 or 60 seconds short of it.
    QTest::newRow("pi") << PositionText::Pi << dmsText("180 00'00.000000") << true;
    QTest::newRow("-pi") << -PositionText::Pi << dmsText("180 00'00.000000") << false;
    // Beyond ±pi the text keeps its form; beyond the int range, and when not a number, it is the
    // text of 0 rad.
    QTest::newRow("4 rad") << 4.0 << QByteArray() << true;
    // 1e7 rad is about 572957795 degrees, which still fits an int. 4e7 rad in the next row is
    // about 2291831181 degrees, above 2147483647, and so falls back to the text of zero.
    QTest::newRow("-1e7 rad") << -1e7 << QByteArray() << false;
    QTest::newRow("4e7 rad") << 4e7 << dmsText("0 00'00.000000") << true;
    QTest::newRow("1e300") << 1e300 << dmsText("0 00'00.000000") << true;
    QTest::newRow("smallest denormal") << std::numeric_limits<double>::denorm_min()
                                       << dmsText("0 00'00.000000") << true;
    QTest::newRow("NaN") << NaN << dmsText("0 00'00.000000") << true;
    QTest::newRow("+inf") << Inf << dmsText("0 00'00.000000") << true;
    // Text and flag are decided separately: the text falls back to zero, yet the flag still
    // reports a negative value. NaN is not below zero and keeps the flag true.
    QTest::newRow("-inf") << -Inf << dmsText("0 00'00.000000") << false;
}

void tst_Texts::angles()
{
    QFETCH(double, radians);
    QFETCH(QByteArray, text);
    QFETCH(bool, flag);

    const QByteArray got = PositionText::dms(radians);
    // An empty expectation stands for "the form only", used where the exact digits are not the
    // point.
    if (text.isEmpty())
        QVERIFY2(DmsForm.match(QString::fromUtf8(got)).hasMatch(), got.constData());
    else
        QCOMPARE(got, text);
    QCOMPARE(PositionText::hemisphereFlag(radians), flag);
}

void tst_Texts::heights_data()
{
    QTest::addColumn<double>("metres");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("0") << 0.0 << QByteArray("0.000");
    QTest::newRow("rounded") << 123.4567 << QByteArray("123.457");
    // The limit of 10000 itself is kept in both directions. Beyond it the height is replaced by
    // zero, not held at the limit, unlike the PDOP below.
    QTest::newRow("10000.0 kept") << 10000.0 << QByteArray("10000.000");
    QTest::newRow("10000.5 dropped") << 10000.5 << QByteArray("0.000");
    QTest::newRow("-10000.0 kept") << -10000.0 << QByteArray("-10000.000");
    QTest::newRow("-10000.001 dropped") << -10000.001 << QByteArray("0.000");
    QTest::newRow("NaN") << NaN << QByteArray("0.000");
    QTest::newRow("+inf") << Inf << QByteArray("0.000");
    QTest::newRow("-1e308") << -1e308 << QByteArray("0.000");
}

void tst_Texts::heights()
{
    QFETCH(double, metres);
    QFETCH(QByteArray, text);
    QCOMPARE(PositionText::height(metres), text);
}

void tst_Texts::pdops_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("0.0") << 0.0f << QByteArray("0.00");
    QTest::newRow("1.234") << 1.234f << QByteArray("1.23");
    QTest::newRow("999.99") << 999.99f << QByteArray("999.99");
    // A PDOP that is too large, infinity included, is held at 999.99 with its sign kept. Only NaN,
    // which has no side to be held at, becomes 0.00.
    QTest::newRow("1234.5 held") << 1234.5f << QByteArray("999.99");
    QTest::newRow("float max held") << std::numeric_limits<float>::max() << QByteArray("999.99");
    QTest::newRow("+inf held") << std::numeric_limits<float>::infinity() << QByteArray("999.99");
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << QByteArray("0.00");
    QTest::newRow("-1.5") << -1.5f << QByteArray("-1.50");
    QTest::newRow("-float max held") << -std::numeric_limits<float>::max() << QByteArray("-999.99");
}

void tst_Texts::pdops()
{
    QFETCH(float, value);
    QFETCH(QByteArray, text);
    QCOMPARE(PositionText::pdop(value), text);
}

void tst_Texts::clocks_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<double>("second");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("padded") << 8 << 5 << 9.0 << QByteArray("08 : 05 : 09");
    // Seconds are cut, not rounded. Rounding 59.999 would show a 60 without moving the minute on.
    QTest::newRow("seconds truncated") << 7 << 3 << 59.999 << QByteArray("07 : 03 : 59");
    QTest::newRow("last second") << 23 << 59 << 59.9999999 << QByteArray("23 : 59 : 59");
    // Hour and minute are printed as stored, with no range check. Cutting -0.5 gives 0, shown as
    // "00" without a minus sign.
    QTest::newRow("out of range as stored") << -1 << 100 << -0.5 << QByteArray("-1 : 100 : 00");
    QTest::newRow("negative second") << 0 << 0 << -1.5 << QByteArray("00 : 00 : -1");
    // 2147483647.5 is above INT_MAX, but once cut it still fits, so it must not be treated as out
    // of range.
    QTest::newRow("int extremes") << INT_MIN << INT_MAX << 2147483647.5
                                  << QByteArray("-2147483648 : 2147483647 : 2147483647");
    QTest::newRow("NaN second") << 12 << 0 << NaN << QByteArray("12 : 00 : 00");
    QTest::newRow("inf second") << 12 << 0 << -Inf << QByteArray("12 : 00 : 00");
    // A second too large for an int gives "00", as NaN and infinity do; hour and minute are
    // unaffected.
    QTest::newRow("huge second") << 12 << 0 << 1e300 << QByteArray("12 : 00 : 00");
}

void tst_Texts::clocks()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(double, second);
    QFETCH(QByteArray, text);
    QCOMPARE(PositionText::clock(hour, minute, second), text);
}

void tst_Texts::guiVersion_data()
{
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<QByteArray>("time");
    QTest::addColumn<QString>("version");
    // The inputs have the form of __DATE__ and __TIME__, where a one-digit day is padded with a
    // space. Jul and day 9 must become "0709", with the blank turned into a zero.
    QTest::newRow("one-digit day") << QByteArray("Jul  9 2025") << QByteArray("14:29:02")
                                   << QStringLiteral("1.20250709.142902.GUI");
    QTest::newRow("two-digit day") << QByteArray("Dec 18 2026") << QByteArray("09:05:00")
                                   << QStringLiteral("1.20261218.090500.GUI");
    QTest::newRow("midnight, first of the month") << QByteArray("Feb  1 2024") << QByteArray("00:00:00")
                                                  << QStringLiteral("1.20240201.000000.GUI");
    // A date or time that cannot be parsed leaves its part empty, and the dots around it stay.
    QTest::newRow("unparsable") << QByteArray("Jux 99 20x5") << QByteArray("25:61:00")
                                << QStringLiteral("1...GUI");
}

void tst_Texts::guiVersion()
{
    QFETCH(QByteArray, date);
    QFETCH(QByteArray, time);
    QFETCH(QString, version);
    // The month names are English whatever the program's locale is.
    const QLocale saved;
    // German has other short names for some months, December among them, so parsing with the
    // default locale would fail on "Dec 18 2026".
    QLocale::setDefault(QLocale(QLocale::German));
    const QString got = PositionText::guiVersion(date.constData(), time.constData());
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // German set for the tests that follow.
    QLocale::setDefault(saved);
    QCOMPARE(got, version);
}

void tst_Texts::controllerReadsTheLiveFields()
{
    // The values are picked so that rules show through the controller too: a negative latitude, a
    // height exactly at its limit, a PDOP that is held at 999.99 and seconds that are cut to 59.
    putNumber<double>(Layout::Latitude, -1.0);
    putNumber<double>(Layout::Longitude, 2.0);
    putNumber<double>(Layout::Height, -10000.0);
    putNumber<float>(Layout::PDOP, 1234.5f);
    putNumber<qint32>(Layout::TimeHour, 7);
    putNumber<qint32>(Layout::TimeMinute, 3);
    putNumber<double>(Layout::TimeSecond, 59.999);

    QCOMPARE(m_device->getLatString(), QString::fromUtf8(dmsText("57 17'44.806247")));
    QVERIFY(!m_device->getLatFlag());
    QCOMPARE(m_device->getLonString(), QString::fromUtf8(dmsText("114 35'29.612494")));
    QVERIFY(m_device->getLonFlag());
    QCOMPARE(m_device->getHeightString(), QStringLiteral("-10000.000"));
    QCOMPARE(m_device->getPDOPString(), QStringLiteral("999.99"));
    QCOMPARE(m_device->getTimeString(), QStringLiteral("07 : 03 : 59"));

    // Nothing is cached: the next call sees the new value.
    putNumber<double>(Layout::Height, 12.3456);
    QCOMPARE(m_device->getHeightString(), QStringLiteral("12.346"));

    // The version depends on when the program was built, so only its shape is checked: eight
    // digits, then six.
    QVERIFY(QRegularExpression("^1\\.\\d{8}\\.\\d{6}\\.GUI$").match(m_device->getGuiVer()).hasMatch());
}

void tst_Texts::numbersKeepTheirPointInACommaLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("de_DE") << QStringLiteral("de_DE");
    QTest::newRow("fr_FR") << QStringLiteral("fr_FR");
    QTest::newRow("tr_TR") << QStringLiteral("tr_TR");
}

// Qt sets the process locale from the environment (LC_ALL, LC_NUMERIC), and these locales write
// a comma as the decimal point. The locale is compiled into a scratch folder, so the test needs
// only the locale sources (Debian's locales package), not a generated locale on the machine.
void tst_Texts::numbersKeepTheirPointInACommaLocale()
{
    QFETCH(QString, locale);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess localedef;
    // Joins the error output to the normal output, so that the failure message below, taken from
    // readAll, includes what localedef complained about.
    localedef.setProcessChannelMode(QProcess::MergedChannels);
    localedef.start(QStringLiteral("localedef"), { QStringLiteral("-i"), locale, QStringLiteral("-f"),
                                                   QStringLiteral("UTF-8"),
                                                   dir.filePath(locale + QStringLiteral(".UTF-8")) });
    // Also false when localedef could not be started, for instance because it is not installed.
    // The limit is 60 seconds.
    QVERIFY2(localedef.waitForFinished(60000), "localedef did not finish");
    QVERIFY2(localedef.exitStatus() == QProcess::NormalExit && localedef.exitCode() == 0,
             localedef.readAll().constData());
    // setlocale searches the folder named by LOCPATH, so this must be set before the call below,
    // and the name asked for must match the folder localedef wrote, such as "de_DE.UTF-8".
    qputenv("LOCPATH", QFile::encodeName(dir.path()));
    const QByteArray name = (locale + QStringLiteral(".UTF-8")).toLatin1();
    QVERIFY2(std::setlocale(LC_ALL, name.constData()), name.constData());
    // Undoes the locale on every way out from here, a failed QCOMPARE included. It is declared
    // after the temporary folder and so is destroyed before it: the process has left the locale by
    // the time its files are deleted.
    struct Restore { ~Restore() { std::setlocale(LC_ALL, "C"); qunsetenv("LOCPATH"); } } restore;
    char probe[16];
    // Proves that the C library now writes a comma. Without this check the test would pass just as
    // well in a locale that changes nothing.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    QCOMPARE(QByteArray(probe), QByteArray("1,5"));     // the locale does bite

    putNumber<double>(Layout::Latitude, 0.5);
    putNumber<double>(Layout::Height, 46.025);
    putNumber<float>(Layout::PDOP, 1.4f);
    // A formatter that followed the process locale would give "52,403124" here.
    QCOMPARE(m_device->getLatString(), QString::fromUtf8(dmsText("28 38'52.403124")));
    QCOMPARE(m_device->getHeightString(), QStringLiteral("46.025"));
    QCOMPARE(m_device->getPDOPString(), QStringLiteral("1.40"));
    // The formatting leaves the thread's locale as it found it.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    // If the formatting had switched the locale and not switched it back, this would read "1.5".
    QCOMPARE(QByteArray(probe), QByteArray("1,5"));
}

CORVANE_TEST_MAIN_APPLESS(tst_Texts)

#include "tst_texts.moc"
