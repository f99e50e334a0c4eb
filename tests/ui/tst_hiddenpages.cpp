#include "TestSupport.h"
#include "support_freshreceiver.h"
#include "support_panel.h"

#include "models/MainPageStatusCheck.h"
#include "process/Application.h"

#include <functional>

// Pages out of view leave their texts alone while the receiver changes, and show the receiver's
// current values the moment they come into view again, before any further check of their models.
class tst_HiddenPages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsCurrentValuesAtOnceWhenShown_data();
    void showsCurrentValuesAtOnceWhenShown();

private:
    PanelHarness m_panel;
};

namespace {

// A text the page shows: the item (by objectName, under the page), its property, before and after.
struct Shown
{
    const char *item;
    const char *property;
    const char *before;
    const char *after;
};

using Change = std::function<void()>;

} // namespace

Q_DECLARE_METATYPE(QList<int>)
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(QVector<Shown>)

void tst_HiddenPages::init()
{
    FreshReceiver(m_panel).language('0').workMode('2').dataLink('2');
    PanelHarness::setChar(Layout::PowerSource, '0');
    PanelHarness::setInt32(Layout::ElectricQuantity, 80);
    PanelHarness::setInt32(Layout::TimeHour, 8);
    PanelHarness::setInt32(Layout::TimeMinute, 5);
    PanelHarness::setFloat64(Layout::TimeSecond, 9.0);
    PanelHarness::setFloat32(Layout::MainTemperature, 40.0f);
    PanelHarness::setFloat32(Layout::TotalCapacity, 8000);
    PanelHarness::setFloat32(Layout::FreeCapacity, 7000);
    PanelHarness::setText(Layout::EthIP, "10.0.0.1");
}

void tst_HiddenPages::cleanup()
{
    m_panel.stop();
    CHECK_NO_QML_WARNINGS(m_panel);
}

void tst_HiddenPages::showsCurrentValuesAtOnceWhenShown_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QList<int>>("hide");      // keys from the home screen that leave the page out of view
    QTest::addColumn<QList<int>>("show");      // keys that bring it back
    QTest::addColumn<Change>("change");
    QTest::addColumn<QVector<Shown>>("shown");

    QTest::newRow("home screen")
            << QStringLiteral("home") << QList<int> { Qt::Key_Left } << QList<int> { Qt::Key_Right }
            << Change([] {
                   PanelHarness::setInt32(Layout::SvCount, 12);
                   for (int i = 0; i < 9; ++i)
                       PanelHarness::setSatellite(i, i < 5 ? "GPS" : "BDS", true);
                   PanelHarness::setInt32(Layout::SolutionStatus, 40);
                   PanelHarness::setChar(Layout::WorkMode, '1');
                   PanelHarness::setInt32(Layout::TimeMinute, 6);
                   PanelHarness::setInt32(Layout::ElectricQuantity, 15);
               })
            << QVector<Shown> { { "timeText", "text", "08 : 05 : 09", "08 : 06 : 09" },
                                { "usedCountText", "text", "00", "09" },
                                { "trackedCountText", "text", "00", "12" },
                                { "gpsCount", "text", "00", "05" },
                                { "solutionText", "text", "无效解", "固定解" },
                                { "workModeText", "text", "基准站", "移动站" },
                                { "batteryPercentText", "text", "80%", "15%" } };
    QTest::newRow("status page")
            << QStringLiteral("statusPage") << QList<int> {} << QList<int> { Qt::Key_Left }
            << Change([] {
                   PanelHarness::setFloat32(Layout::MainTemperature, 61.5f);
                   PanelHarness::setFloat32(Layout::FreeCapacity, 1000);
                   PanelHarness::setInt32(Layout::ElectricQuantity, 0);
               })
            << QVector<Shown> { { "mainTemperature", "value", "40.00", "61.50" },
                                { "mainTemperature", "icon", "qrc:/res/icons/workstatus/temp.png",
                                  "qrc:/res/icons/workstatus/hightemp.png" },
                                { "usedAmountText", "text", "1000", "7000" },
                                { "chargeValue", "value", "80", "0" } };
    QTest::newRow("Ethernet information page and its title bar")
            << QStringLiteral("ethernetInfoPage") << QList<int> {} << QList<int> { Qt::Key_Left, Qt::Key_Left }
            << Change([] {
                   PanelHarness::setText(Layout::EthIP, "10.0.0.99");
                   PanelHarness::setInt32(Layout::SvCount, 7);
                   for (int i = 0; i < 3; ++i)
                       PanelHarness::setSatellite(i, "GALILEO", true);
               })
            << QVector<Shown> { { "infoRow1", "detail", "10.0.0.1", "10.0.0.99" },
                                { "titleUsedCount", "text", "00", "03" },
                                { "titleTrackedCount", "text", "00", "07" } };
}

void tst_HiddenPages::showsCurrentValuesAtOnceWhenShown()
{
    QFETCH(QString, page);
    QFETCH(QList<int>, hide);
    QFETCH(QList<int>, show);
    QFETCH(Change, change);
    QFETCH(QVector<Shown>, shown);

    QVERIFY(m_panel.start());
    QObject *pageItem = m_panel.item(page);
    QVERIFY(pageItem);
    const auto value = [&](const Shown &s) {
        return m_panel.item(QString::fromLatin1(s.item), pageItem)->property(s.property).toString();
    };
    // The page's models check often, so that each of their groups runs many times below.
    const auto models = pageItem->findChildren<MainPageStatusCheck *>();
    QVERIFY(!models.isEmpty());
    for (MainPageStatusCheck *model : models)
        model->setInterval(10);
    for (const Shown &s : shown)
        QTRY_COMPARE(value(s), QString::fromUtf8(s.before));

    for (int key : hide)
        m_panel.press(key);
    QVERIFY(!pageItem->property("shown").toBool());
    change();
    // Several rounds of every check while the page is out of view: its texts stay as they were.
    QTest::qWait(400);
    for (const Shown &s : shown)
        QCOMPARE(value(s), QString::fromUtf8(s.before));

    // Shown again, the page has the new values before its models check once more.
    for (MainPageStatusCheck *model : models)
        model->setInterval(60000);
    for (int key : show)
        m_panel.press(key);
    QVERIFY(pageItem->property("shown").toBool());
    for (const Shown &s : shown)
        QCOMPARE(value(s), QString::fromUtf8(s.after));
}

CORVANE_TEST_MAIN_PANEL(tst_HiddenPages)
#include "tst_hiddenpages.moc"
