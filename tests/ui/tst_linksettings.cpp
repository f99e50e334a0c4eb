#include "TestSupport.h"
#include "support_freshreceiver.h"
#include "support_panel.h"
#include "support_settingwrites.h"

#include "device/AttachedSegments.h"
#include "process/Application.h"

// The three pages the data link page opens: the radio settings (groups and channels that follow
// the protocol, what a save sends), the Wi-Fi settings and the SIM card choice, as the operator
// reaches and uses them with the keys.
class tst_LinkSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void radioShowsStoredSettings_data();
    void radioShowsStoredSettings();
    void radioProtocolAndGroupChanges();
    void radioSaveWithUnlistedProtocol();
    void wifiShowsAndSaves_data();
    void wifiShowsAndSaves();
    void simCardChoice_data();
    void simCardChoice();

private:
    // Chooses the data link `link` on the data link page; its settings page opens.
    void openFor(char link, const QString &pageName);
    // The rows of the page in front: detail and position of each.
    QStringList details() const;
    QList<int> positions() const;

    PanelHarness m_panel;
};

void tst_LinkSettings::init()
{
    FreshReceiver(m_panel).language('0').workMode('1');
    PanelHarness::setText(Layout::RadioProtocolList, "Zentrek|VQL310|TRANSPARENT");
    PanelHarness::setText(Layout::RadioProtocol, "Zentrek");
    PanelHarness::setText(Layout::RadioChannel, "25");
    PanelHarness::setText(Layout::RadioAirBaudRate, "9600");
    PanelHarness::setText(Layout::RadioDataBaudRate, "9600");
    PanelHarness::setText(Layout::RadioPower, "high");
}

void tst_LinkSettings::cleanup()
{
    m_panel.stop();
    CHECK_NO_QML_WARNINGS(m_panel);
}

void tst_LinkSettings::openFor(char link, const QString &pageName)
{
    PanelHarness::setChar(Layout::DataLink, link);
    QVERIFY(m_panel.start());
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Right, Qt::Key_Enter });
    QCOMPARE(m_panel.currentPageName(), pageName);
}

QStringList tst_LinkSettings::details() const
{
    QStringList out;
    for (const QVariant &row : m_panel.currentPage()->property("labelList").toList())
        out << row.toMap().value(QStringLiteral("detail")).toString();
    return out;
}

QList<int> tst_LinkSettings::positions() const
{
    QList<int> out;
    for (const QVariant &row : m_panel.currentPage()->property("labelList").toList())
        out << row.toMap().value(QStringLiteral("cur_position")).toInt();
    return out;
}

void tst_LinkSettings::radioShowsStoredSettings_data()
{
    QTest::addColumn<QByteArray>("protocol");
    QTest::addColumn<QByteArray>("channel");
    QTest::addColumn<QByteArray>("air");
    QTest::addColumn<QByteArray>("power");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QList<int>>("rowPositions");

    QTest::newRow("25 of 120 channels") << QByteArray("VQL310") << QByteArray("25") << QByteArray("19200") << QByteArray("low")
        << QStringList({ "21~40", "25", "VQL310", "19200", "低" }) << QList<int>({ 1, 4, 1, 2, 0 });
    QTest::newRow("25 of 60 channels") << QByteArray("Zentrek") << QByteArray("25") << QByteArray("4800") << QByteArray("mid")
        << QStringList({ "21~30", "25", "Zentrek", "4800", "中" }) << QList<int>({ 2, 4, 0, 0, 1 });
    QTest::newRow("100 of 60 channels shows channel 1") << QByteArray("Zentrek") << QByteArray("100") << QByteArray("9600") << QByteArray("high")
        << QStringList({ "1~10", "1", "Zentrek", "9600", "高" }) << QList<int>({ 0, 0, 0, 1, 2 });
    QTest::newRow("unlisted protocol is shown empty") << QByteArray("LORA9") << QByteArray("120") << QByteArray("9600") << QByteArray("high")
        << QStringList({ "101~120", "120", "", "9600", "高" }) << QList<int>({ 5, 19, 0, 1, 2 });
}

// The radio page shows the stored protocol, the stored channel in its group (groups of 10 for the
// 60-channel protocol, of 20 otherwise), the air baud rate and the power.
void tst_LinkSettings::radioShowsStoredSettings()
{
    QFETCH(QByteArray, protocol);
    QFETCH(QByteArray, channel);
    QFETCH(QByteArray, air);
    QFETCH(QByteArray, power);
    QFETCH(QStringList, shown);
    QFETCH(QList<int>, rowPositions);
    PanelHarness::setText(Layout::RadioProtocol, protocol);
    PanelHarness::setText(Layout::RadioChannel, channel);
    PanelHarness::setText(Layout::RadioAirBaudRate, air);
    PanelHarness::setText(Layout::RadioPower, power);
    openFor('1', QStringLiteral("radioSettings"));

    QCOMPARE(details(), shown);
    QCOMPARE(positions(), rowPositions);
    QObject *page = m_panel.currentPage();
    for (int row = 0; row < 5; ++row)
        QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("sectionDetail%1").arg(row), page)), shown.at(row));
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("sectionTitleText1"), page)), QStringLiteral("电台通道"));

    // Editing the channel offers the channels of its group only.
    m_panel.pressAll({ Qt::Key_Down, Qt::Key_Right });
    const QVariantList options = page->property("optionList").toList();
    const int perGroup = protocol == "Zentrek" ? 10 : 20;
    QCOMPARE(options.size(), perGroup);
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("sectionOption2"), page)), shown.at(1));
}

// Another protocol with another channel count rebuilds the groups once the edit is left (the
// channel read again from the receiver); another group moves the channel to its first one. The
// save sends what the page shows, with the data baud rate always "115200".
void tst_LinkSettings::radioProtocolAndGroupChanges()
{
    openFor('1', QStringLiteral("radioSettings"));
    QCOMPARE(details().mid(0, 3), QStringList({ "21~30", "25", "Zentrek" }));

    // Highlighting another protocol and leaving with Left takes nothing.
    m_panel.pressAll({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left });
    QCOMPARE(details().mid(0, 3), QStringList({ "21~30", "25", "Zentrek" }));
    // Taking it with Enter: 120 channels, in groups of 20.
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Enter });
    QCOMPARE(details().mid(0, 3), QStringList({ "21~40", "25", "VQL310" }));
    QCOMPARE(m_panel.currentPage()->property("channelNum").toInt(), 120);
    QCOMPARE(m_panel.currentPage()->property("channelperband").toInt(), 20);

    // Group "41~60": channel 41.
    m_panel.pressAll({ Qt::Key_Up, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Enter });
    QCOMPARE(details().mid(0, 3), QStringList({ "41~60", "41", "VQL310" }));
    QCOMPARE(positions().mid(0, 2), QList<int>({ 2, 0 }));
    // The channel row now offers 41..60.
    m_panel.pressAll({ Qt::Key_Down, Qt::Key_Right });
    QCOMPARE(m_panel.currentPage()->property("optionList").toList().value(19).toMap().value("option").toString(),
             QStringLiteral("60"));
    m_panel.pressAll({ Qt::Key_Left });

    TestSupport::WriteRecorder recorder;
    m_panel.pressAll({ Qt::Key_Enter });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("saveSettingConfirm"));
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Enter });
    QCOMPARE(settingWrites(recorder), radioWrites("VQL310", "high", "41", "9600"));
    QCOMPARE(AttachedSegments::readText(Layout::RadioDataBaudRate), QByteArray("115200"));
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
}

// A stored protocol the radio does not list is saved as an empty protocol: the stored text stays,
// the other fields and the radio change are written.
void tst_LinkSettings::radioSaveWithUnlistedProtocol()
{
    PanelHarness::setText(Layout::RadioProtocol, "LORA9");
    openFor('1', QStringLiteral("radioSettings"));
    TestSupport::WriteRecorder recorder;
    m_panel.pressAll({ Qt::Key_Escape, Qt::Key_Right, Qt::Key_Enter });
    QCOMPARE(settingWrites(recorder), radioWrites(QByteArray(), "high", "25", "9600"));
    QCOMPARE(AttachedSegments::readText(Layout::RadioProtocol), QByteArray("LORA9"));
}

void tst_LinkSettings::wifiShowsAndSaves_data()
{
    QTest::addColumn<char>("enable");
    QTest::addColumn<char>("mode");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("writes");

    const QList<int> save { Qt::Key_Enter, Qt::Key_Right, Qt::Key_Enter };
    QTest::newRow("on, client, saved as it is") << '1' << '1' << QStringList({ "开启", "客户端" }) << save
        << QStringList({ "2001:10421=1", "8004:20=1", "8004:0=1", "2001:10420=1", "8004:20=1", "8004:0=1" });
    QTest::newRow("off, access point, turned on") << '0' << '0' << QStringList({ "关闭", "接入点" })
        << (QList<int>({ Qt::Key_Right, Qt::Key_Up, Qt::Key_Enter }) + save)
        << QStringList({ "2001:10421=0", "8004:20=1", "8004:0=1", "2001:10420=1", "8004:20=1", "8004:0=1" });
    QTest::newRow("client switched to access point and off") << '1' << '1' << QStringList({ "开启", "客户端" })
        << (QList<int>({ Qt::Key_Right, Qt::Key_Down, Qt::Key_Enter, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down,
                        Qt::Key_Enter }) + save)
        << QStringList({ "2001:10421=0", "8004:20=1", "8004:0=1", "2001:10420=0", "8004:20=1", "8004:0=1" });
    QTest::newRow("cancelled saves nothing") << '1' << '0' << QStringList({ "开启", "接入点" })
        << QList<int>({ Qt::Key_Right, Qt::Key_Down, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Enter })
        << QStringList();
}

// The Wi-Fi page shows the receiver's Wi-Fi state and mode (the mode row titled "工作模式" on the
// Chinese screen); saving writes the mode, then the switch, each with the Wi-Fi change.
void tst_LinkSettings::wifiShowsAndSaves()
{
    QFETCH(char, enable);
    QFETCH(char, mode);
    QFETCH(QStringList, shown);
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, writes);
    PanelHarness::setChar(Layout::WifiEnable, enable);
    PanelHarness::setChar(Layout::WifiMode, mode);
    openFor('6', QStringLiteral("WifiSettings"));
    QCOMPARE(details(), shown);
    QObject *page = m_panel.currentPage();
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("sectionTitleText1"), page)), QStringLiteral("工作模式"));

    TestSupport::WriteRecorder recorder;
    m_panel.pressAll(keys);
    QCOMPARE(settingWrites(recorder), writes);
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
}

void tst_LinkSettings::simCardChoice_data()
{
    QTest::addColumn<char>("stored");
    QTest::addColumn<int>("highlight");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<char>("chosen");

    QTest::newRow("esc selects the internal card") << '0' << 1 << QList<int>({ Qt::Key_Escape }) << '1';
    QTest::newRow("enter takes the highlighted external card") << '0' << 1 << QList<int>({ Qt::Key_Enter }) << '0';
    QTest::newRow("enter takes the highlighted internal card") << '1' << 0 << QList<int>({ Qt::Key_Enter }) << '1';
    QTest::newRow("right then enter: external") << '1' << 0 << QList<int>({ Qt::Key_Right, Qt::Key_Enter }) << '0';
    QTest::newRow("left wraps to external") << '1' << 0 << QList<int>({ Qt::Key_Left, Qt::Key_Enter }) << '0';
}

// The SIM card page highlights the card in use; either button selects its card and closes the
// page, back to the data link page.
void tst_LinkSettings::simCardChoice()
{
    QFETCH(char, stored);
    QFETCH(int, highlight);
    QFETCH(QList<int>, keys);
    QFETCH(char, chosen);
    PanelHarness::setChar(Layout::SimCardSelect, stored);
    openFor('2', QStringLiteral("mobileNetSettings"));
    QCOMPARE(m_panel.currentPage()->property("position").toInt(), highlight);
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("warningInfomation"), m_panel.currentPage())),
             QStringLiteral("SIM卡选择"));

    TestSupport::WriteRecorder recorder;
    m_panel.pressAll(keys);
    QCOMPARE(settingWrites(recorder), QStringList({ QStringLiteral("2001:9661=%1").arg(QLatin1Char(chosen)),
                                                    "8004:19=1", "8004:0=1" }));
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
    QCOMPARE(m_panel.ringIndex(), 2);
}

CORVANE_TEST_MAIN_PANEL(tst_LinkSettings)
#include "tst_linksettings.moc"
