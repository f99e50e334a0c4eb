/*
 * Drives the operator panel as a user would, with key presses, and checks what its status,
 * Ethernet, position and system information pages show for given receiver values. Each test writes
 * values through PanelHarness setters, starts the panel, reaches a page by arrow keys and then
 * compares properties of named QML items. The _data functions supply the rows for the tests that
 * take parameters. One panel harness is shared by the tests: init() prepares the receiver before
 * each row, and cleanup() stops the panel and checks for QML warnings afterwards. Values must be
 * set before start(), except where a test checks that a page follows a later change.
 */
#include "TestSupport.h"
#include "support_freshreceiver.h"
#include "support_panel.h"

#include "device/AttachedSegments.h"
#include "process/Application.h"

#include <QQuickItem>

#include <climits>

// The status page, the Ethernet information page and the position page as the operator reads them.
class tst_InfoPages : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these two around each data row, not once per class, so every row gets a newly
    // started panel.
    void init();
    void cleanup();

    // Qt Test pairs a function with its table by the _data suffix; renaming one without the other
    // leaves QFETCH without data.
    void temperatures_data();
    void temperatures();
    void batteryColours_data();
    void batteryColours();
    void storageColours_data();
    void storageColours();
    void ethernetDhcpIconAndScrolling_data();
    void ethernetDhcpIconAndScrolling();
    void positionTexts();
    void longValuesEndInsideTheirRow();

private:
    // Kept out of the slots section because Qt Test would look for test functions there. Needs a
    // started panel and may return null, so callers verify the result.
    QObject *showStatusPage();
    PanelHarness m_panel;
};

void tst_InfoPages::init()
{
    // These are defaults: a test may override them before it starts the panel. The texts compared
    // below are Chinese and go with the language chosen here.
    FreshReceiver(m_panel).language('0').workMode('1');
    PanelHarness::setChar(Layout::PowerSource, '0');
    // 7000 of 8000 free keeps the storage display in its green state for tests that are not about
    // storage.
    PanelHarness::setFloat32(Layout::TotalCapacity, 8000);
    PanelHarness::setFloat32(Layout::FreeCapacity, 7000);
}

void tst_InfoPages::cleanup()
{
    // Runs even when a QVERIFY has left the test early, so a failed row does not leave its panel
    // running for the next one. Stopping first means warnings raised while the panel shuts down
    // are counted too.
    m_panel.stop();
    CHECK_NO_QML_WARNINGS(m_panel);
}

// Reports a hidden page only as a warning, since QVERIFY expands to a plain return and cannot be
// used in a function that returns a value. A page that was found is returned even if it is hidden.
QObject *tst_InfoPages::showStatusPage()
{
    m_panel.press(Qt::Key_Left);
    QObject *page = m_panel.find(QStringLiteral("statusPage"));
    if (page && !PanelHarness::visible(page))
        qWarning("the status page is not shown after Left");
    return page;
}

void tst_InfoPages::temperatures_data()
{
    // The column types must match both the streamed values and the QFETCH types exactly, hence the
    // f suffixes in the rows: a double in a float column is rejected at run time.
    QTest::addColumn<float>("mainTemperature");
    QTest::addColumn<float>("oemTemperature");
    QTest::addColumn<QString>("mainText");
    QTest::addColumn<QString>("mainIcon");
    QTest::addColumn<QString>("oemText");
    QTest::addColumn<QString>("oemIcon");
    const QString icons = QStringLiteral("qrc:/res/icons/workstatus/");
    QTest::newRow("normal") << 45.5f << 38.25f << QStringLiteral("45.50") << icons + "temp.png"
                            << QStringLiteral("38.25") << icons + "OEMtemp.png";
    // Two edges in one row: 59.99 is the last two-decimal value below the hot limit, and a zero
    // GNSS reading becomes "N/A" while keeping the normal icon.
    QTest::newRow("no GNSS reading") << 59.99f << 0.0f << QStringLiteral("59.99") << icons + "temp.png"
                                     << QStringLiteral("N/A") << icons + "OEMtemp.png";
    // The smallest reading that still shows with two decimals must appear as a number, so only
    // zero itself counts as missing.
    QTest::newRow("just above zero") << 20.0f << 0.01f << QStringLiteral("20.00") << icons + "temp.png"
                                     << QStringLiteral("0.01") << icons + "OEMtemp.png";
    // 60 itself is already hot, so the limit is inclusive.
    QTest::newRow("hot") << 60.0f << 71.0f << QStringLiteral("60.00") << icons + "hightemp.png"
                         << QStringLiteral("71.00") << icons + "OEMhightemp.png";
}

// Both temperatures with two decimals, the hot icons from 60 degrees, and "N/A" for a GNSS board
// that reports exactly zero.
void tst_InfoPages::temperatures()
{
    QFETCH(float, mainTemperature);
    QFETCH(float, oemTemperature);
    QFETCH(QString, mainText);
    QFETCH(QString, mainIcon);
    QFETCH(QString, oemText);
    QFETCH(QString, oemIcon);
    PanelHarness::setFloat32(Layout::MainTemperature, mainTemperature);
    PanelHarness::setFloat32(Layout::OemTemperature, oemTemperature);
    QVERIFY(m_panel.start());
    QObject *page = showStatusPage();
    QVERIFY(page);
    QObject *mainLine = m_panel.item(QStringLiteral("mainTemperature"), page);
    QObject *oemLine = m_panel.item(QStringLiteral("oemTemperature"), page);
    // Waits for the page to take over the values; the comparisons after it rely on that wait and
    // do not wait themselves.
    QTRY_COMPARE(mainLine->property("value").toString(), mainText);
    QCOMPARE(mainLine->property("icon").toString(), mainIcon);
    QCOMPARE(mainLine->property("unit").toString(), QStringLiteral("℃"));
    QCOMPARE(oemLine->property("value").toString(), oemText);
    QCOMPARE(oemLine->property("icon").toString(), oemIcon);
}

void tst_InfoPages::batteryColours_data()
{
    QTest::addColumn<int>("charge");
    QTest::addColumn<char>("powerSource");
    QTest::addColumn<QString>("sourceText");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("chargeText");
    QTest::addColumn<qreal>("gaugeWidth");
    const QString icons = QStringLiteral("qrc:/res/icons/workstatus/");
    const QString red = QStringLiteral("#ff0000");
    const QString green = QStringLiteral("#00ff00");
    // The full gauge is 48 wide, so each percent is 0.48: 21 × 0.48 = 10.08.
    QTest::newRow("21 on battery") << 21 << '0' << QStringLiteral("内置电池") << green << icons + "bat.png" << QStringLiteral("21") << 10.08;
    QTest::newRow("20 on battery") << 20 << '0' << QStringLiteral("内置电池") << red << icons + "bat.png" << QStringLiteral("20") << 9.6;
    // The icon changes later than the colour: 20 is already red but keeps bat.png, while 0 gets
    // batterylow.png.
    QTest::newRow("empty") << 0 << '0' << QStringLiteral("内置电池") << red << icons + "batterylow.png" << QStringLiteral("0") << 0.0;
    // 10 would be red on battery; external power makes it green and selects the charging icon.
    QTest::newRow("charging, low") << 10 << '1' << QStringLiteral("外接电源") << green << icons + "charge.png" << QStringLiteral("10") << 4.8;
    // A charge that cannot be true shows bounded to 0..100, in the number as in the gauge.
    QTest::newRow("over full") << 120 << '0' << QStringLiteral("内置电池") << green << icons + "bat.png" << QStringLiteral("100") << 48.0;
    // Arithmetic on an int this large could overflow if it came before the bounding; 100 and the
    // full 48 show that the limit is applied first.
    QTest::newRow("hostile maximum") << INT_MAX << '0' << QStringLiteral("内置电池") << green << icons + "bat.png" << QStringLiteral("100") << 48.0;
    // Bounded to 0, so it must look the same as the empty row, with no negative width.
    QTest::newRow("below empty") << -5 << '0' << QStringLiteral("内置电池") << red << icons + "batterylow.png" << QStringLiteral("0") << 0.0;
}

// The gauge and charge are red on battery at 20 % or less, green above and whenever external power
// is there; the icon shows charging, normal or empty.
void tst_InfoPages::batteryColours()
{
    QFETCH(int, charge);
    QFETCH(char, powerSource);
    QFETCH(QString, sourceText);
    QFETCH(QString, color);
    QFETCH(QString, icon);
    QFETCH(QString, chargeText);
    QFETCH(qreal, gaugeWidth);
    PanelHarness::setInt32(Layout::ElectricQuantity, charge);
    PanelHarness::setChar(Layout::PowerSource, powerSource);
    // As a float 12.345 is stored slightly high, about 12.3450003, so two decimals give 12.35 and
    // not 12.34.
    PanelHarness::setFloat32(Layout::ExtPowerVoltage, 12.345f);
    PanelHarness::setFloat32(Layout::BatteryVoltage, 7.4f);
    QVERIFY(m_panel.start());
    QObject *page = showStatusPage();
    QVERIFY(page);
    QObject *chargeLine = m_panel.item(QStringLiteral("chargeValue"), page);
    QTRY_COMPARE(chargeLine->property("value").toString(), chargeText);
    QCOMPARE(chargeLine->property("valueColor").value<QColor>(), QColor(color));
    QObject *gauge = m_panel.item(QStringLiteral("statusGaugeBar"), page);
    QCOMPARE(PanelHarness::color(gauge), QColor(color));
    // The tolerance absorbs rounding in the width yet stays far below the 0.48 of a single
    // percent, so a charge off by one still fails.
    QVERIFY2(qAbs(gauge->property("width").toReal() - gaugeWidth) < 0.01,
             qPrintable(QString::number(gauge->property("width").toReal())));
    QCOMPARE(PanelHarness::source(m_panel.item(QStringLiteral("statusBatteryIcon"), page)), icon);
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("powerSourceText"), page)), sourceText);
    QCOMPARE(m_panel.item(QStringLiteral("extVoltage"), page)->property("value").toString(), QStringLiteral("12.35"));
    QCOMPARE(m_panel.item(QStringLiteral("batteryVoltage"), page)->property("value").toString(), QStringLiteral("7.40"));
}

void tst_InfoPages::storageColours_data()
{
    QTest::addColumn<float>("total");
    QTest::addColumn<float>("free");
    QTest::addColumn<QString>("usedText");
    QTest::addColumn<QString>("color");
    QTest::addColumn<qreal>("fillWidth");
    // The bar is 348 wide when full: 1000 used of 8000 gives 1000 / 8000 × 348 = 43.5.
    QTest::newRow("plenty free") << 8000.0f << 7000.0f << QStringLiteral("1000") << QStringLiteral("#00ff00") << 43.5;
    // The limit is 1024 + 8000 / 10 = 1824. Exactly that much free is not less than the limit, so
    // it stays green.
    QTest::newRow("free exactly at the limit") << 8000.0f << 1824.0f << QStringLiteral("6176") << QStringLiteral("#00ff00") << 268.656;
    QTest::newRow("little free") << 8000.0f << 1000.0f << QStringLiteral("7000") << QStringLiteral("#ff0000") << 304.5;
    // With a total of zero the used share would be 0 / 0, so the bar must come out as an empty 0
    // and not as an invalid width. The colour is red because 0 free is below 1024.
    QTest::newRow("no disk") << 0.0f << 0.0f << QStringLiteral("0") << QStringLiteral("#ff0000") << 0.0;
    // 8000 - 5664.3 in float is 2335.7001953125 as a double: shown with a float's digits.
    QTest::newRow("float digits") << 8000.0f << 5664.3f << QStringLiteral("2335.7") << QStringLiteral("#00ff00") << 101.603;
}

// The used amount and its bar turn red when less than 1024 plus a tenth of the disk is free.
void tst_InfoPages::storageColours()
{
    QFETCH(float, total);
    QFETCH(float, free);
    QFETCH(QString, usedText);
    QFETCH(QString, color);
    QFETCH(qreal, fillWidth);
    PanelHarness::setFloat32(Layout::TotalCapacity, total);
    PanelHarness::setFloat32(Layout::FreeCapacity, free);
    QVERIFY(m_panel.start());
    QObject *page = showStatusPage();
    QVERIFY(page);
    QObject *used = m_panel.item(QStringLiteral("usedAmountText"), page);
    QTRY_COMPARE(PanelHarness::text(used), usedText);
    QCOMPARE(PanelHarness::color(used), QColor(color));
    QObject *fill = m_panel.item(QStringLiteral("storageFill"), page);
    QCOMPARE(PanelHarness::color(fill), QColor(color));
    QVERIFY2(qAbs(fill->property("width").toReal() - fillWidth) < 0.01,
             qPrintable(QString::number(fill->property("width").toReal())));
    // QString::number keeps up to six significant digits and drops trailing zeros, so 8000 is
    // expected as "8000" without decimals.
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("totalAmountText"), page)), QString::number(total));
}

void tst_InfoPages::ethernetDhcpIconAndScrolling_data()
{
    QTest::addColumn<char>("dhcp");
    QTest::addColumn<QString>("icon");
    QTest::newRow("dhcp on") << '1' << QStringLiteral("qrc:/res/icons/open.png");
    QTest::newRow("dhcp off") << '0' << QStringLiteral("qrc:/res/icons/close.png");
}

// The first row shows DHCP as an icon; scrolled by one, it shows the address as text. Leaving the
// page with Left or Right brings it back to the top.
void tst_InfoPages::ethernetDhcpIconAndScrolling()
{
    QFETCH(char, dhcp);
    QFETCH(QString, icon);
    PanelHarness::setChar(Layout::EthDhcp, dhcp);
    PanelHarness::setText(Layout::EthIP, "192.168.1.10");
    PanelHarness::setText(Layout::EthGateway, "192.168.1.1");
    PanelHarness::setText(Layout::EthMask, "255.255.255.0");
    PanelHarness::setText(Layout::EthHttpPort, "80");
    PanelHarness::setText(Layout::EthFtpPort, "21");
    QVERIFY(m_panel.start());
    // The first Left reaches the status page, the second the Ethernet page at ring position 4.
    m_panel.press(Qt::Key_Left);
    m_panel.press(Qt::Key_Left);
    QCOMPARE(m_panel.ringIndex(), 4);
    QObject *page = m_panel.item(QStringLiteral("ethernetInfoPage"));
    QVERIFY(PanelHarness::visible(page));
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("titleText"), page)), QStringLiteral("以太网信息"));
    QVERIFY(PanelHarness::visible(m_panel.item(QStringLiteral("titleEditIcon"), page)));

    // infoRow0 is a fixed place on the page, not a fixed value: scrolling changes what it shows.
    // The pointers taken here therefore stay useful after the key presses. The icon and detail
    // items are looked up under the row because their names repeat in other rows.
    QObject *firstRow = m_panel.item(QStringLiteral("infoRow0"), page);
    QObject *rowIcon = m_panel.item(QStringLiteral("infoRowIcon"), firstRow);
    QObject *rowDetail = m_panel.item(QStringLiteral("infoRowDetail"), firstRow);
    QCOMPARE(firstRow->property("label").toString(), QStringLiteral("DHCP"));
    QVERIFY(PanelHarness::visible(rowIcon));
    QVERIFY(!PanelHarness::visible(rowDetail));
    QCOMPARE(PanelHarness::source(rowIcon), icon);

    m_panel.press(Qt::Key_Down);
    QCOMPARE(page->property("currentIndex").toInt(), 1);
    QCOMPARE(firstRow->property("label").toString(), QStringLiteral("以太网IP:"));
    QCOMPARE(PanelHarness::text(rowDetail), QStringLiteral("192.168.1.10"));
    QVERIFY(PanelHarness::visible(rowDetail));
    QVERIFY(!PanelHarness::visible(rowIcon));
    // This makes three Down presses, yet the index stops at 2: six values in four rows can scroll
    // by only two. infoRow3 then shows the sixth value, the FTP port.
    m_panel.press(Qt::Key_Down);
    m_panel.press(Qt::Key_Down);
    QCOMPARE(page->property("currentIndex").toInt(), 2);
    QCOMPARE(m_panel.item(QStringLiteral("infoRow3"), page)->property("detail").toString(), QStringLiteral("21"));

    m_panel.press(Qt::Key_Right);
    QCOMPARE(m_panel.ringIndex(), 5);
    // The return to the top may come after the key press has been handled, so it is waited for
    // before going back to the page.
    QTRY_COMPARE(page->property("currentIndex").toInt(), 0);
    m_panel.press(Qt::Key_Left);
    QCOMPARE(m_panel.ringIndex(), 4);
    QCOMPARE(firstRow->property("label").toString(), QStringLiteral("DHCP"));
}

// Longitude and latitude with their hemispheres, the height in metres and the PDOP; the page
// follows the receiver once a second.
void tst_InfoPages::positionTexts()
{
    // Angles are set in radians: 2.0 is 114.591559 degrees, shown as 114°35'29.6". The sign
    // selects only the hemisphere, so -1.0 reads 57°17'44.8" south with no minus.
    PanelHarness::setFloat64(Layout::Longitude, 2.0);
    PanelHarness::setFloat64(Layout::Latitude, -1.0);
    PanelHarness::setFloat64(Layout::Height, 12.5);
    PanelHarness::setFloat32(Layout::PDOP, 1.5f);
    QVERIFY(m_panel.start());
    m_panel.pressAll({ Qt::Key_Up });
    QObject *page = m_panel.currentPage();
    QCOMPARE(page->objectName(), QStringLiteral("positionPage"));
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("titleText"), page)), QStringLiteral("定位信息"));
    // The four values fill the four rows exactly, so there is nothing to scroll and no arrow.
    QVERIFY(!PanelHarness::visible(m_panel.item(QStringLiteral("scrollArrow"), page)));

    const struct { const char *label; const char *detail; const char *suffix; } rows[] = {
        { "经度:", "114°35'29.612494\"", "东" },
        { "纬度:", "57°17'44.806247\"", "南" },
        { "高程:", "12.500", "米" },
        { "PDOP:", "1.50", "" },
    };
    for (int k = 0; k < 4; ++k) {
        QObject *row = m_panel.item(QStringLiteral("infoRow%1").arg(k), page);
        QCOMPARE(row->property("label").toString(), QString::fromUtf8(rows[k].label));
        QCOMPARE(row->property("detail").toString(), QString::fromUtf8(rows[k].detail));
        QCOMPARE(row->property("suffix").toString(), QString::fromUtf8(rows[k].suffix));
    }

    // Changed while the page is open: 0.5 rad is 28.647890 degrees, and the positive sign turns
    // south into north. Waiting for the suffix covers the refresh interval, after which the angle
    // is compared directly.
    PanelHarness::setFloat64(Layout::Latitude, 0.5);
    QTRY_COMPARE(m_panel.item(QStringLiteral("infoRow1"), page)->property("suffix").toString(), QStringLiteral("北"));
    QCOMPARE(m_panel.item(QStringLiteral("infoRow1"), page)->property("detail").toString(), QStringLiteral("28°38'52.403124\""));
    // With no further values below, Down must leave the index at 0.
    m_panel.press(Qt::Key_Down);
    QCOMPARE(page->property("currentIndex").toInt(), 0);
}

// A Wi-Fi name of 31 characters is longer than its row: it ends in an ellipsis inside the row and
// never reaches the scroll arrow beside the rows.
void tst_InfoPages::longValuesEndInsideTheirRow()
{
    const QByteArray ssid("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    PanelHarness::setText(Layout::WifiSSID, ssid);
    PanelHarness::setText(Layout::DeviceSN, "SN1");
    QVERIFY(m_panel.start());
    m_panel.pressAll({ Qt::Key_Down });
    QObject *page = m_panel.currentPage();
    QCOMPARE(page->objectName(), QStringLiteral("systemInfoPage"));
    // The cast to QQuickItem gives access to the geometry functions, which a plain QObject does
    // not offer.
    auto *row = qobject_cast<QQuickItem *>(m_panel.item(QStringLiteral("infoRow3"), page));
    auto *arrow = qobject_cast<QQuickItem *>(m_panel.item(QStringLiteral("scrollArrow"), page));
    QVERIFY(row && arrow && arrow->isVisible());
    // The row keeps the whole name in its property; the shortening happens only when the text is
    // drawn, which is why truncated is checked separately.
    QTRY_COMPARE(row->property("detail").toString(), QString::fromLatin1(ssid));
    auto *detail = qobject_cast<QQuickItem *>(m_panel.item(QStringLiteral("infoRowDetail"), row));
    QVERIFY(detail);
    QVERIFY(detail->property("truncated").toBool());
    // In the page's own coordinates: the board build turns the whole stack upside down.
    auto *pageItem = qobject_cast<QQuickItem *>(page);
    QVERIFY(pageItem);
    // Maps the right edge of the text, its own point (width, 0), so that text, row and arrow are
    // compared in one coordinate system.
    const qreal detailRight = detail->mapToItem(pageItem, QPointF(detail->width(), 0)).x();
    QVERIFY2(detailRight <= row->mapToItem(pageItem, QPointF(row->width(), 0)).x(), qPrintable(QString::number(detailRight)));
    // Strictly less: the text must end before the arrow's left edge and may not even touch it.
    QVERIFY2(detailRight < arrow->mapToItem(pageItem, QPointF(0, 0)).x(), qPrintable(QString::number(detailRight)));
    // A short value is drawn whole.
    auto *serial = qobject_cast<QQuickItem *>(m_panel.item(QStringLiteral("infoRowDetail"),
                                                            m_panel.item(QStringLiteral("infoRow0"), page)));
    QVERIFY(serial && !serial->property("truncated").toBool());
}

// A Q_OBJECT class defined in a .cpp needs its moc output included after the class, so the include
// below must stay.
CORVANE_TEST_MAIN_PANEL(tst_InfoPages)
#include "tst_infopages.moc"
