#include "TestSupport.h"
#include "support_freshreceiver.h"
#include "support_panel.h"

#include <climits>

#include "device/AttachedSegments.h"
#include "process/Application.h"

#include <QSignalSpy>

using FieldValues = QList<QPair<QByteArray, char>>;
Q_DECLARE_METATYPE(FieldValues)

// The home screen as the operator reads it: solution, work mode and data link texts with their
// colours, the status-bar icons and battery gauge, the satellite counts and the constellation rows.
class tst_HomeScreen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void initialScreen();
    void solution_data();
    void solution();
    void workModeHidesDataLinkInStatic();
    void dataLinkText_data();
    void dataLinkText();
    void beaconKeepsPreviousDataLink();
    void statusBarIcons_data();
    void statusBarIcons();
    void batteryGauge_data();
    void batteryGauge();
    void satelliteCounts();
    void usedNeverExceedsTracked();
    void impossibleCountsShowBounded_data();
    void impossibleCountsShowBounded();
    void constellationRowsBeat();
    void hiddenRowsWaitForTheScreen();
    void singleBdsShowsOnlyBds();
    void languageSwitchRetranslates();

private:
    QObject *home() { return m_panel.item(QStringLiteral("home")); }
    QString textOf(const char *name) { return PanelHarness::text(m_panel.item(QLatin1String(name), home())); }
    // Makes the home screen's status model check every `ms` milliseconds.
    void speedUpChecks(int ms);
    PanelHarness m_panel;
};

void tst_HomeScreen::init()
{
    FreshReceiver(m_panel).language('0').workMode('2').dataLink('2');
    PanelHarness::setChar(Layout::PowerSource, '0');
    PanelHarness::setInt32(Layout::ElectricQuantity, 80);
}

void tst_HomeScreen::cleanup()
{
    m_panel.stop();
    Application::instance()->setLanguageType('0');
    CHECK_NO_QML_WARNINGS(m_panel);
}

void tst_HomeScreen::speedUpChecks(int ms)
{
    QObject *model = home()->property("statusCheck").value<QObject *>();
    QVERIFY(model);
    model->setProperty("interval", ms);
}

// Right after start-up, before the model's first check, and after it.
void tst_HomeScreen::initialScreen()
{
    PanelHarness::setInt32(Layout::TimeHour, 8);
    PanelHarness::setInt32(Layout::TimeMinute, 5);
    PanelHarness::setFloat64(Layout::TimeSecond, 9.5);
    QVERIFY(m_panel.start());
    QTRY_COMPARE(textOf("timeText"), QStringLiteral("08 : 05 : 09"));
    QCOMPARE(textOf("usedCountText"), QStringLiteral("00"));
    QCOMPARE(textOf("trackedCountText"), QStringLiteral("00"));
    QCOMPARE(textOf("solutionText"), QStringLiteral("无效解"));
    QCOMPARE(textOf("workModeText"), QStringLiteral("基准站"));
    QCOMPARE(textOf("dataLinkText"), QStringLiteral("移动网络"));
    QVERIFY(PanelHarness::visible(m_panel.item(QStringLiteral("firstConstellationRow"), home())));
    QVERIFY(!PanelHarness::visible(m_panel.item(QStringLiteral("secondConstellationRow"), home())));
    QObject *usbDisk = m_panel.item(QStringLiteral("usbDiskIcon"), home());
    QVERIFY(!PanelHarness::visible(usbDisk));
    PanelHarness::setChar(Layout::UsbDiskStatus, '1');
    QTRY_VERIFY(PanelHarness::visible(usbDisk));
}

void tst_HomeScreen::solution_data()
{
    QTest::addColumn<int>("solutionStatus");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("englishText");
    QTest::addColumn<bool>("green");
    QTest::addColumn<bool>("pppShown");

    QTest::newRow("base") << 70 << QStringLiteral("基站　") << QStringLiteral("Base") << false << false;
    QTest::newRow("differential") << 20 << QStringLiteral("差分解") << QStringLiteral("DGPS") << false << false;
    QTest::newRow("fixed") << 40 << QStringLiteral("固定解") << QStringLiteral("FIXED") << true << false;
    QTest::newRow("float") << 50 << QStringLiteral("浮点解") << QStringLiteral("FLOAT") << false << false;
    QTest::newRow("none") << 0 << QStringLiteral("无效解") << QStringLiteral("NONE") << false << false;
    QTest::newRow("single") << 10 << QStringLiteral("单点解") << QStringLiteral("SINGL") << false << false;
    QTest::newRow("ppp") << 30 << QStringLiteral("收敛解") << QStringLiteral("FLOAT") << true << true;
    QTest::newRow("ppp converging") << 31 << QStringLiteral("收敛中") << QStringLiteral("Conve.") << false << true;
}

// Each solution shows its text, green only when fixed or PPP-converged, and the PPP label (in the
// text's colour) only for the two PPP states; in English as in Chinese.
void tst_HomeScreen::solution()
{
    QFETCH(int, solutionStatus);
    QFETCH(QString, text);
    QFETCH(QString, englishText);
    QFETCH(bool, green);
    QFETCH(bool, pppShown);
    // Start from another solution so that the change is seen while the page runs.
    PanelHarness::setInt32(Layout::SolutionStatus, solutionStatus == 40 ? 10 : 40);
    QVERIFY(m_panel.start());
    speedUpChecks(20);
    QTRY_COMPARE(textOf("solutionText"), solutionStatus == 40 ? QStringLiteral("单点解") : QStringLiteral("固定解"));

    PanelHarness::setInt32(Layout::SolutionStatus, solutionStatus);
    QTRY_COMPARE(textOf("solutionText"), text);
    const QColor expected(green ? "#00ff00" : "#ff0000");
    QCOMPARE(PanelHarness::color(m_panel.item(QStringLiteral("solutionText"), home())), expected);
    QObject *ppp = m_panel.item(QStringLiteral("pppLabel"), home());
    QCOMPARE(PanelHarness::visible(ppp), pppShown);
    if (pppShown) {
        QCOMPARE(PanelHarness::color(ppp), expected);
        QCOMPARE(PanelHarness::text(ppp), QStringLiteral("北斗PPP"));
    }

    Application::instance()->setLanguageType('1');
    QCOMPARE(textOf("solutionText"), englishText);
    if (pppShown)
        QCOMPARE(PanelHarness::text(ppp), QStringLiteral("BDS PPP"));
}

// Static mode shows "静态" and hides the data link; base and rover show it again.
void tst_HomeScreen::workModeHidesDataLinkInStatic()
{
    QVERIFY(m_panel.start());
    speedUpChecks(20);
    QObject *dataLink = m_panel.item(QStringLiteral("dataLinkText"), home());
    const struct { char code; const char *text; bool linkShown; } modes[] = {
        { '0', "静态", false }, { '1', "移动站", true }, { '0', "静态", false }, { '2', "基准站", true },
    };
    for (const auto &mode : modes) {
        PanelHarness::setChar(Layout::WorkMode, mode.code);
        QTRY_COMPARE(textOf("workModeText"), QString::fromUtf8(mode.text));
        QCOMPARE(PanelHarness::visible(dataLink), mode.linkShown);
    }
}

void tst_HomeScreen::dataLinkText_data()
{
    QTest::addColumn<char>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("englishText");
    QTest::newRow("none") << '0' << QStringLiteral("无数据链") << QStringLiteral("None");
    QTest::newRow("radio") << '1' << QStringLiteral("内置电台") << QStringLiteral("Radio");
    QTest::newRow("external") << '3' << QStringLiteral("外置电台") << QStringLiteral("External");
    QTest::newRow("dual") << '4' << QStringLiteral("智能双发") << QStringLiteral("Dual Trans");
    QTest::newRow("bluetooth") << '5' << QStringLiteral("手簿网络") << QStringLiteral("Bluetooth");
    QTest::newRow("wifi") << '6' << QStringLiteral("无线网络") << QStringLiteral("Wifi");
    QTest::newRow("csd") << '7' << QStringLiteral("CSD") << QStringLiteral("CSD");
    QTest::newRow("ethernet") << '9' << QStringLiteral("以太网") << QStringLiteral("Ethernet");
    QTest::newRow("rtx") << 'A' << QStringLiteral("RTX") << QStringLiteral("RTX");
}

void tst_HomeScreen::dataLinkText()
{
    QFETCH(char, code);
    QFETCH(QString, text);
    QFETCH(QString, englishText);
    PanelHarness::setChar(Layout::DataLink, code);
    QVERIFY(m_panel.start());
    QTRY_COMPARE(textOf("dataLinkText"), text);
    Application::instance()->setLanguageType('1');
    QCOMPARE(textOf("dataLinkText"), englishText);
}

// A beacon link (and a code the panel does not know) leaves the previous text on screen.
void tst_HomeScreen::beaconKeepsPreviousDataLink()
{
    PanelHarness::setChar(Layout::DataLink, '6');
    QVERIFY(m_panel.start());
    speedUpChecks(20);
    QTRY_COMPARE(textOf("dataLinkText"), QStringLiteral("无线网络"));
    QObject *model = home()->property("statusCheck").value<QObject *>();
    for (char code : { '8', 'B' }) {
        QSignalSpy workModeChecks(model, SIGNAL(wmStatusChanged()));
        PanelHarness::setChar(Layout::DataLink, code);
        QTRY_VERIFY(workModeChecks.count() >= 3);
        QCOMPARE(textOf("dataLinkText"), QStringLiteral("无线网络"));
    }
    PanelHarness::setChar(Layout::DataLink, '1');
    QTRY_COMPARE(textOf("dataLinkText"), QStringLiteral("内置电台"));
}

void tst_HomeScreen::statusBarIcons_data()
{
    QTest::addColumn<FieldValues>("fields");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("source");
    using F = FieldValues;
    const QString bar = QStringLiteral("qrc:/res/icons/statusbar/");
    QTest::newRow("bluetooth off") << F { { "BtEnable", '0' } } << QStringLiteral("bluetoothIcon") << bar + "btclose.png";
    QTest::newRow("bluetooth connected") << F { { "BtEnable", '1' }, { "BtConnected", '1' } } << QStringLiteral("bluetoothIcon") << bar + "btconnected.png";
    QTest::newRow("wifi off") << F { { "WifiEnable", '0' } } << QStringLiteral("wifiIcon") << bar + "wifi-close.png";
    QTest::newRow("wifi access point") << F { { "WifiEnable", '1' }, { "WifiMode", '0' } } << QStringLiteral("wifiIcon") << bar + "wifi-connected.png";
    QTest::newRow("wifi client waiting") << F { { "WifiEnable", '1' }, { "WifiMode", '1' }, { "WifiConnectStatus", '1' } } << QStringLiteral("wifiIcon") << bar + "wifi-unconnected.png";
    QTest::newRow("cellular off") << F { { "GprsEnable", '0' } } << QStringLiteral("cellularIcon") << bar + "signalclose.png";
    QTest::newRow("cellular level 3") << F { { "GprsEnable", '1' }, { "GprsStatus", '2' }, { "GprsSignalLevel", '3' } } << QStringLiteral("cellularIcon") << bar + "signal3.png";
    QTest::newRow("cellular level 5") << F { { "GprsEnable", '1' }, { "GprsStatus", '2' }, { "GprsSignalLevel", '5' } } << QStringLiteral("cellularIcon") << bar + "signal4.png";
    QTest::newRow("recording") << F { { "RecordStatus", '1' }, { "DataRecordStatus", '1' } } << QStringLiteral("archiveIcon") << bar + "rec2.png";
    QTest::newRow("base sends") << F { { "WorkMode", '2' }, { "DataLink", '1' }, { "DifferDataStatus", '1' } } << QStringLiteral("dataArrow") << bar + "dataupload.png";
    QTest::newRow("rover receives") << F { { "WorkMode", '1' }, { "DataLink", '1' }, { "DifferDataStatus", '1' } } << QStringLiteral("dataArrow") << bar + "datadownload.png";
}

// Each status-bar icon (and the data arrow) shows the image of the receiver's state.
void tst_HomeScreen::statusBarIcons()
{
    QFETCH(FieldValues, fields);
    QFETCH(QString, icon);
    QFETCH(QString, source);
    auto setFields = [&fields]() {
        for (const auto &field : fields) {
            const Layout::Field *f = Layout::fieldByName(field.first.constData());
            QVERIFY2(f, field.first.constData());
            PanelHarness::setChar(*f, field.second);
        }
    };
    setFields();
    QVERIFY(m_panel.start());
    // The data arrow shows for two checks only: every image the icon takes from now on is kept,
    // and the fields are written again (raising the data flag once more) while it is watched.
    QObject *image = m_panel.item(icon, home());
    QSignalSpy sources(image, SIGNAL(sourceChanged(QUrl)));
    setFields();
    auto seen = [&]() {
        if (PanelHarness::source(image) == source)
            return true;
        for (const QList<QVariant> &change : qAsConst(sources)) {
            if (change.value(0).toUrl().toString() == source)
                return true;
        }
        return false;
    };
    QTRY_VERIFY2(seen(), qPrintable(PanelHarness::source(image)));
}

void tst_HomeScreen::batteryGauge_data()
{
    QTest::addColumn<int>("charge");
    QTest::addColumn<char>("powerSource");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<qreal>("barWidth");
    QTest::addColumn<QString>("barColor");
    QTest::addColumn<QString>("outline");
    const QString bar = QStringLiteral("qrc:/res/icons/statusbar/");
    QTest::newRow("over full") << 120 << '0' << QStringLiteral("100%") << 26.0 << QStringLiteral("#ffffff") << bar + "battery.png";
    QTest::newRow("half") << 50 << '0' << QStringLiteral("50%") << 13.0 << QStringLiteral("#ffffff") << bar + "battery.png";
    QTest::newRow("21 on battery") << 21 << '0' << QStringLiteral("21%") << 5.46 << QStringLiteral("#ffffff") << bar + "battery.png";
    QTest::newRow("20 on battery") << 20 << '0' << QStringLiteral("20%") << 5.2 << QStringLiteral("#ff0000") << bar + "battery.png";
    QTest::newRow("15 on battery") << 15 << '0' << QStringLiteral("15%") << 3.9 << QStringLiteral("#ff0000") << bar + "battery.png";
    QTest::newRow("empty") << 0 << '0' << QStringLiteral("0%") << 0.0 << QStringLiteral("#ff0000") << bar + "batterylow.png";
    QTest::newRow("charging, low") << 5 << '1' << QStringLiteral("5%") << 1.3 << QStringLiteral("#00ff00") << bar + "batcharge.png";
    QTest::newRow("charging, empty") << 0 << '1' << QStringLiteral("0%") << 0.0 << QStringLiteral("#00ff00") << bar + "batcharge.png";
    QTest::newRow("below empty") << -5 << '0' << QStringLiteral("0%") << 0.0 << QStringLiteral("#ff0000") << bar + "batterylow.png";
}

// The gauge follows the charge and the power source while the page runs.
void tst_HomeScreen::batteryGauge()
{
    QFETCH(int, charge);
    QFETCH(char, powerSource);
    QFETCH(QString, percent);
    QFETCH(qreal, barWidth);
    QFETCH(QString, barColor);
    QFETCH(QString, outline);
    QVERIFY(m_panel.start());
    QObject *battery = m_panel.item(QStringLiteral("batteryView"), home());
    QTRY_COMPARE(PanelHarness::text(m_panel.item(QStringLiteral("batteryPercentText"), battery)), QStringLiteral("80%"));

    speedUpChecks(10);
    PanelHarness::setInt32(Layout::ElectricQuantity, charge);
    PanelHarness::setChar(Layout::PowerSource, powerSource);
    QTRY_COMPARE(PanelHarness::text(m_panel.item(QStringLiteral("batteryPercentText"), battery)), percent);
    QObject *levelBar = m_panel.item(QStringLiteral("batteryLevelBar"), battery);
    QTRY_COMPARE(PanelHarness::color(levelBar), QColor(barColor));
    QVERIFY2(qAbs(levelBar->property("width").toReal() - barWidth) < 0.01,
             qPrintable(QString::number(levelBar->property("width").toReal())));
    QCOMPARE(PanelHarness::source(m_panel.item(QStringLiteral("batteryOutline"), battery)), outline);
    QCOMPARE(PanelHarness::color(m_panel.item(QStringLiteral("batteryPercentText"), battery)), QColor("#ffffff"));
}

// Used and tracked counts and the per-constellation counts, each with at least two digits.
void tst_HomeScreen::satelliteCounts()
{
    PanelHarness::setInt32(Layout::SvCount, 12);
    const QByteArray systems[] = { "GPS", "GPS", "GPS", "GLONASS", "GLONASS", "BDS", "BDS", "GALILEO", "QZSS" };
    int entry = 0;
    for (const QByteArray &system : systems)
        PanelHarness::setSatellite(entry++, system, true);
    PanelHarness::setSatellite(entry++, "GPS", false);      // tracked, not used
    QVERIFY(m_panel.start());

    QTRY_COMPARE(textOf("usedCountText"), QStringLiteral("09"));
    QCOMPARE(textOf("trackedCountText"), QStringLiteral("12"));
    const struct { const char *name; const char *text; } counts[] = {
        { "bdsCount", "02" }, { "gpsCount", "03" }, { "glonassCount", "02" }, { "galileoCount", "01" },
        { "bdsCount2", "02" }, { "qzssCount", "01" }, { "irnssCount", "00" }, { "sbasCount", "00" },
    };
    for (const auto &count : counts)
        QCOMPARE(textOf(count.name), QString::fromLatin1(count.text));

    // The title bars of the other pages show the same two counts when they are shown.
    m_panel.press(Qt::Key_Left);
    m_panel.press(Qt::Key_Left);
    QCOMPARE(m_panel.ringIndex(), 4);
    QObject *ethernetPage = m_panel.item(QStringLiteral("ethernetInfoPage"));
    QTRY_COMPARE(PanelHarness::text(m_panel.item(QStringLiteral("titleUsedCount"), ethernetPage)), QStringLiteral("09"));
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("titleTrackedCount"), ethernetPage)), QStringLiteral("12"));
}

// More satellites used than tracked never shows: the used count stops at the tracked one.
void tst_HomeScreen::usedNeverExceedsTracked()
{
    PanelHarness::setInt32(Layout::SvCount, 4);
    for (int i = 0; i < 11; ++i)
        PanelHarness::setSatellite(i, "BDS", true);
    QVERIFY(m_panel.start());
    QTRY_COMPARE(textOf("trackedCountText"), QStringLiteral("04"));
    QTRY_COMPARE(textOf("usedCountText"), QStringLiteral("04"));
    QCOMPARE(textOf("bdsCount"), QStringLiteral("11"));
    m_panel.press(Qt::Key_Left);
    m_panel.press(Qt::Key_Left);
    QObject *ethernetPage = m_panel.item(QStringLiteral("ethernetInfoPage"));
    QTRY_COMPARE(PanelHarness::text(m_panel.item(QStringLiteral("titleUsedCount"), ethernetPage)), QStringLiteral("04"));
}

void tst_HomeScreen::impossibleCountsShowBounded_data()
{
    QTest::addColumn<int>("tracked");
    QTest::addColumn<QString>("shown");
    QTest::newRow("largest two-digit") << 99 << QStringLiteral("99");
    QTest::newRow("three digits") << 100 << QStringLiteral("99");
    QTest::newRow("int maximum") << INT_MAX << QStringLiteral("99");
    QTest::newRow("negative") << -1 << QStringLiteral("00");
    QTest::newRow("int minimum") << INT_MIN << QStringLiteral("00");
}

// A tracked count that cannot be true shows within the two digits, on the home screen and in the
// title bars, never as the garbage the segment holds.
void tst_HomeScreen::impossibleCountsShowBounded()
{
    QFETCH(int, tracked);
    QFETCH(QString, shown);
    PanelHarness::setInt32(Layout::SvCount, tracked);
    QVERIFY(m_panel.start());
    QTRY_COMPARE(textOf("trackedCountText"), shown);
    // A title bar out of view waits: look at the Ethernet information page's own.
    m_panel.press(Qt::Key_Left);
    m_panel.press(Qt::Key_Left);
    QObject *ethernetPage = m_panel.item(QStringLiteral("ethernetInfoPage"));
    QTRY_COMPARE(PanelHarness::text(m_panel.item(QStringLiteral("titleTrackedCount"), ethernetPage)), shown);
}

// The first constellation row shows for the first ten beats of the clock, then the second row
// for three beats, then the first again for seven, and so on.
void tst_HomeScreen::constellationRowsBeat()
{
    QVERIFY(m_panel.start());
    QObject *first = m_panel.item(QStringLiteral("firstConstellationRow"), home());
    QObject *second = m_panel.item(QStringLiteral("secondConstellationRow"), home());
    QObject *model = home()->property("statusCheck").value<QObject *>();
    QTRY_COMPARE(textOf("timeText"), QStringLiteral("00 : 00 : 00"));
    QSignalSpy beats(model, SIGNAL(timeStringChanged()));
    const int beatsBefore = home()->property("l_time").toInt();
    // A beat every 200 ms: the rows are looked at more often than they can change.
    speedUpChecks(50);

    const struct { int beats; bool secondShown; } phases[] = {
        { 10, true }, { 3, false }, { 7, true }, { 3, false },
    };
    int expectedBeats = -beatsBefore;
    for (const auto &phase : phases) {
        expectedBeats += phase.beats;
        QTRY_COMPARE(PanelHarness::visible(second), phase.secondShown);
        QCOMPARE(beats.count(), expectedBeats);
        QCOMPARE(PanelHarness::visible(first), !phase.secondShown);
    }
}

// Out of view the beat goes on but the rows wait: a row changed there would ask for a frame that
// paints nothing. In view again, the screen shows the beat's row.
void tst_HomeScreen::hiddenRowsWaitForTheScreen()
{
    QVERIFY(m_panel.start());
    QObject *model = home()->property("statusCheck").value<QObject *>();
    QTRY_COMPARE(textOf("timeText"), QStringLiteral("00 : 00 : 00"));
    speedUpChecks(50);
    m_panel.pressAll({ Qt::Key_Right });
    QTest::qWait(300);
    QSignalSpy beats(model, SIGNAL(timeStringChanged()));
    m_panel.startFrameWatch();
    // Both changes of row (ten beats, then three) while the home screen is out of view.
    QTRY_VERIFY_WITH_TIMEOUT(beats.count() >= 14, TestSupport::deadline(10000));
    QStringList unchanged;
    m_panel.stopFrameWatch(&unchanged);
    QVERIFY2(unchanged.isEmpty(), qPrintable(unchanged.join(QStringLiteral(", "))));

    // Back home just after the beat turned to the second row (its count starts again at 0): the
    // second row shows.
    QTRY_VERIFY_WITH_TIMEOUT(home()->property("l_time").toInt() == 0, TestSupport::deadline(10000));
    m_panel.pressAll({ Qt::Key_Escape });
    QCOMPARE(m_panel.ringIndex(), 0);
    QVERIFY(PanelHarness::visible(m_panel.item(QStringLiteral("secondConstellationRow"), home())));
    QVERIFY(!PanelHarness::visible(m_panel.item(QStringLiteral("firstConstellationRow"), home())));
}

// A single-BDS receiver shows only the BDS count and never switches rows.
void tst_HomeScreen::singleBdsShowsOnlyBds()
{
    PanelHarness::setText(Layout::DeviceSN, "KV7N00056123");
    QVERIFY(m_panel.start());
    QObject *model = home()->property("statusCheck").value<QObject *>();
    QSignalSpy beats(model, SIGNAL(timeStringChanged()));
    speedUpChecks(10);
    for (const char *hidden : { "gpsCount", "glonassCount", "galileoCount" })
        QVERIFY(!PanelHarness::visible(m_panel.item(QLatin1String(hidden), home())));
    QVERIFY(PanelHarness::visible(m_panel.item(QStringLiteral("bdsCount"), home())));
    QTRY_VERIFY(beats.count() >= 14);
    QVERIFY(PanelHarness::visible(m_panel.item(QStringLiteral("firstConstellationRow"), home())));
    QVERIFY(!PanelHarness::visible(m_panel.item(QStringLiteral("secondConstellationRow"), home())));
}

// Switching the language rewrites the texts already on the home screen and the ring's titles.
void tst_HomeScreen::languageSwitchRetranslates()
{
    PanelHarness::setChar(Layout::WorkMode, '1');
    PanelHarness::setChar(Layout::DataLink, '9');
    PanelHarness::setInt32(Layout::SolutionStatus, 40);
    QVERIFY(m_panel.start());
    QTRY_COMPARE(textOf("solutionText"), QStringLiteral("固定解"));
    QTRY_COMPARE(textOf("workModeText"), QStringLiteral("移动站"));
    QObject *ethernetPage = m_panel.item(QStringLiteral("ethernetInfoPage"));
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("titleText"), ethernetPage)), QStringLiteral("以太网信息"));

    Application::instance()->setLanguageType('1');
    QCOMPARE(textOf("solutionText"), QStringLiteral("FIXED"));
    QCOMPARE(textOf("workModeText"), QStringLiteral("Rover"));
    QCOMPARE(textOf("dataLinkText"), QStringLiteral("Ethernet"));
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("titleText"), ethernetPage)), QStringLiteral("Ethernet Information"));
    QCOMPARE(m_panel.ringIndex(), 0);

    Application::instance()->setLanguageType('0');
    QCOMPARE(textOf("dataLinkText"), QStringLiteral("以太网"));
}

CORVANE_TEST_MAIN_PANEL(tst_HomeScreen)
#include "tst_homescreen.moc"
