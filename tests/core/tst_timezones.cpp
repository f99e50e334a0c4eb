/*
 * Checks the text shown for each time zone row, first against fixed examples, then against a text
 * worked out from the row's stored offset in hundredths of an hour. The second test covers the
 * whole table and also demands that no text appears twice.
 */
#include "TestSupport.h"

#include "core/TimeZones.h"

#include <QSet>

// The time zones as the system settings page lists them, formed from the one table of stored texts.
class tst_TimeZones : public QObject
{
    Q_OBJECT

private slots:
    void displayTexts_data();
    void displayTexts();
    void displayTextsAgreeWithTheStoredValues();
};

void tst_TimeZones::displayTexts_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("first row") << 0 << "GMT-12:00";
    QTest::newRow("half hour west") << 8 << "GMT-04:30";
    QTest::newRow("one hour west") << 13 << "GMT-01:00";
    QTest::newRow("zero takes the plus sign") << 14 << "GMT+00:00";
    QTest::newRow("half hour east") << 22 << "GMT+05:30";
    QTest::newRow("the fallback row itself") << 27 << "GMT+08:00";
    QTest::newRow("two-digit hours") << 30 << "GMT+10:00";
    QTest::newRow("last row") << 33 << "GMT+13:00";
    // Valid rows run from 0 to 33, so -1 and 34 are the nearest values outside on either side.
    QTest::newRow("below the table: fallback") << -1 << "GMT+08:00";
    QTest::newRow("above the table: fallback") << 34 << "GMT+08:00";
}

void tst_TimeZones::displayTexts()
{
    QFETCH(int, row);
    QFETCH(QString, text);
    QCOMPARE(TimeZones::displayText(row), text);
}

// Every row shows the offset its stored value stands for, once: no two rows look alike.
void tst_TimeZones::displayTextsAgreeWithTheStoredValues()
{
    QSet<QString> seen;
    for (int row = 0; row < TimeZones::ZoneCount; ++row) {
        const QString text = TimeZones::displayText(row);
        QVERIFY2(!seen.contains(text), qPrintable(text));
        seen.insert(text);
        // A row without a value of its own counts as 800, or GMT+08:00.
        const int hundredths = TimeZones::Zones[row].hundredths == TimeZones::NoValue
                ? 800 : TimeZones::Zones[row].hundredths;
        // For example, -450 * 60 / 100 is -270 minutes, shown as GMT-04:30. The sign comes from
        // the hundredths, and qAbs keeps it out of both number parts.
        const int minutes = hundredths * 60 / 100;
        const QString expected = QString::asprintf("GMT%c%02d:%02d", hundredths < 0 ? '-' : '+',
                                                   qAbs(minutes) / 60, qAbs(minutes) % 60);
        QCOMPARE(text, expected);
    }
}

CORVANE_TEST_MAIN_APPLESS(tst_TimeZones)
#include "tst_timezones.moc"
