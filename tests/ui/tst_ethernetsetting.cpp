/*
 * Drives the Ethernet settings page of a running panel with key presses and checks what it shows
 * and what it writes. Before each test the receiver's fields get fixed values; the test then walks
 * from the home screen to the page, keeps a pointer to it and looks up its parts by object name.
 * Tests that save attach a write recorder once the page is open and compare the ordered list of
 * writes. Fields that a test changes must be set before the panel starts, since the page is
 * checked against them as soon as it opens.
 */
#include "TestSupport.h"
#include "support_freshreceiver.h"
#include "support_panel.h"
#include "support_settingwrites.h"

#include "process/Application.h"

// The Ethernet settings page, opened with Enter on the Ethernet information page: the DHCP switch,
// editing an address or a port character by character, scrolling to the sixth row, and the save
// question, with the bytes that saving writes.
class tst_EthernetSetting : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each data row as well as each test function, so no row
    // inherits the edits or the panel of the one before.
    void init();
    void cleanup();

    // A slot ending in _data is not a test: Qt Test runs it first to fill the table for the slot
    // of the same name without the suffix.
    void opensFromTheInformationPage_data();
    void opensFromTheInformationPage();
    void dhcpSwitchIsSavedWithTheTexts_data();
    void dhcpSwitchIsSavedWithTheTexts();
    void addressEditedCharacterByCharacter();
    void editKeys_data();
    void editKeys();
    void scrollsToTheFtpRow();
    void savingNothingChangedWritesNothing_data();
    void savingNothingChangedWritesNothing();

private:
    void openPage();
    // Searches below m_page, so openPage must have run first.
    QObject *part(const QString &name) const { return m_panel.item(name, m_page); }
    QString cells() const;
    PanelHarness m_panel;
    // Set by openPage and valid only while the panel runs.
    QObject *m_page = nullptr;
};

void tst_EthernetSetting::init()
{
    FreshReceiver(m_panel).workMode('1');
    // The switch and its copy start out equal, so a save list containing both comes from the flip
    // made in the test.
    PanelHarness::setChar(Layout::EthDhcp, '0');
    PanelHarness::setChar(Layout::EthDhcpCopy, '0');
    PanelHarness::setText(Layout::EthIP, "192.168.1.10");
    PanelHarness::setText(Layout::EthGateway, "192.168.1.1");
    PanelHarness::setText(Layout::EthMask, "255.255.255.0");
    PanelHarness::setText(Layout::EthHttpPort, "80");
    PanelHarness::setText(Layout::EthFtpPort, "21");
    // The page of the previous test went with its panel; openPage sets the pointer again.
    m_page = nullptr;
}

void tst_EthernetSetting::cleanup()
{
    // The panel is stopped before its QML warnings are checked, so the check comes after teardown.
    m_panel.stop();
    CHECK_NO_QML_WARNINGS(m_panel);
}

// From the home screen: two steps left to the Ethernet information page, then Enter.
void tst_EthernetSetting::openPage()
{
    QVERIFY(m_panel.start());
    // Two steps left from ring index 0 end at index 4, the index the save tests expect to come
    // back to.
    m_panel.pressAll({ Qt::Key_Left, Qt::Key_Left, Qt::Key_Enter });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("EthernetSetting"));
    m_page = m_panel.currentPage();
}

// The 15 cells of the edit line as one text.
QString tst_EthernetSetting::cells() const
{
    // Blank cells count too: an address fills all 15 (four octets of three characters plus three
    // dots), while a port uses the first five.
    QString text;
    for (int i = 0; i < 15; ++i)
        text += PanelHarness::text(m_panel.item(QStringLiteral("ethernetCellText%1").arg(i), m_page));
    return text;
}

void tst_EthernetSetting::opensFromTheInformationPage_data()
{
    QTest::addColumn<char>("dhcp");
    QTest::addColumn<QString>("icon");
    QTest::newRow("DHCP on") << '1' << QStringLiteral("qrc:/res/icons/open.png");
    QTest::newRow("DHCP off") << '0' << QStringLiteral("qrc:/res/icons/close.png");
}

// The page shows DHCP as an icon and the stored texts beside their labels, the first row current.
void tst_EthernetSetting::opensFromTheInformationPage()
{
    QFETCH(char, dhcp);
    QFETCH(QString, icon);
    // Only the switch changes here; its copy keeps '0' from init. The "DHCP on" row therefore
    // shows that the icon follows EthDhcp and not the copy.
    PanelHarness::setChar(Layout::EthDhcp, dhcp);
    openPage();

    QCOMPARE(PanelHarness::source(part(QStringLiteral("ethernetDhcpIcon0"))), icon);
    QVERIFY(PanelHarness::visible(part(QStringLiteral("ethernetDhcpIcon0"))));
    QVERIFY(!PanelHarness::visible(part(QStringLiteral("ethernetValue0"))));
    // Entry 0 is a placeholder for the DHCP row, which shows an icon instead of a text, so that
    // the index equals the line number.
    const char *const values[5] = { "", "192.168.1.10", "192.168.1.1", "255.255.255.0", "80" };
    for (int line = 1; line < 5; ++line) {
        QCOMPARE(PanelHarness::text(part(QStringLiteral("ethernetValue%1").arg(line))), QString::fromLatin1(values[line]));
        QVERIFY(!PanelHarness::visible(part(QStringLiteral("ethernetDhcpIcon%1").arg(line))));
        // Qt reads eight hex digits as alpha first: b3 is 179 of 255, about 70 % opaque white for
        // the rows that are not current.
        QCOMPARE(PanelHarness::color(part(QStringLiteral("ethernetLabel%1").arg(line))), QColor("#b3ffffff"));
    }
    QCOMPARE(PanelHarness::text(part(QStringLiteral("ethernetLabel1"))), QStringLiteral("Ethernet IP:"));
    QCOMPARE(PanelHarness::color(part(QStringLiteral("ethernetLabel0"))), QColor("#00ff00"));
    QCOMPARE(PanelHarness::color(part(QStringLiteral("ethernetLine0"))), QColor("#19ffffff"));
    QObject *arrow = part(QStringLiteral("ethernetScrollArrow"));
    // Six rows share five lines, so at the top there is more below and nothing above.
    QVERIFY(!arrow->property("isUpMore").toBool());
    QVERIFY(arrow->property("isDownMore").toBool());
    QVERIFY(!PanelHarness::visible(part(QStringLiteral("ethernetEditLine"))));
}

void tst_EthernetSetting::dhcpSwitchIsSavedWithTheTexts_data()
{
    QTest::addColumn<char>("dhcp");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QStringList>("writes");

    // The new switch value goes to two places, then the two 8004 entries follow. The lists are
    // compared in order, so a save that wrote the 8004 entries first would fail.
    const QStringList off { "2001:9210=0", "2001:9291=0", "8004:18=1", "8004:0=2" };
    const QStringList on { "2001:9210=1", "2001:9291=1", "8004:18=1", "8004:0=2" };
    // The casts are needed because the column holds an int, and Qt Test requires the streamed type
    // to match the column exactly.
    QTest::newRow("on, Right switches off") << '1' << int(Qt::Key_Right) << QStringLiteral("qrc:/res/icons/close.png") << off;
    QTest::newRow("on, Left switches off") << '1' << int(Qt::Key_Left) << QStringLiteral("qrc:/res/icons/close.png") << off;
    QTest::newRow("off, Right switches on") << '0' << int(Qt::Key_Right) << QStringLiteral("qrc:/res/icons/open.png") << on;
}

// Right or Left on the DHCP row flips the icon; confirming the save passes the switch and the five
// texts shown, and only the switch differs from what is stored.
void tst_EthernetSetting::dhcpSwitchIsSavedWithTheTexts()
{
    QFETCH(char, dhcp);
    QFETCH(int, key);
    QFETCH(QString, icon);
    QFETCH(QStringList, writes);
    PanelHarness::setChar(Layout::EthDhcp, dhcp);
    PanelHarness::setChar(Layout::EthDhcpCopy, dhcp);
    openPage();

    m_panel.pressAll({ key });
    QCOMPARE(PanelHarness::source(part(QStringLiteral("ethernetDhcpIcon0"))), icon);
    QCOMPARE(m_page->property("inEditMode").toBool(), false);
    // On the DHCP row this index is the switch state after the flip, 0 for off and 1 for on; in
    // the edit line the same property is the cell position.
    QCOMPARE(m_page->property("currentOptionIndex").toInt(), dhcp == '1' ? 0 : 1);

    TestSupport::WriteRecorder recorder;
    // Enter opens the question and Right moves to OK. The empty list below shows that neither the
    // flip's question nor the highlight writes; only the last Enter does.
    m_panel.pressAll({ Qt::Key_Enter, Qt::Key_Right });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("saveSettingConfirm"));
    QCOMPARE(settingWrites(recorder), QStringList());
    m_panel.pressAll({ Qt::Key_Enter });
    QCOMPARE(settingWrites(recorder), writes);
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
    QCOMPARE(m_panel.ringIndex(), 4);
}

// 192.168.1.10: Right opens the 15 cells on the first one; three more Rights reach position 4 over
// the dot; Down there makes the octet 255; Enter puts the plain address back in the line.
void tst_EthernetSetting::addressEditedCharacterByCharacter()
{
    openPage();
    m_panel.pressAll({ Qt::Key_Down, Qt::Key_Right });
    QCOMPARE(m_page->property("inEditMode").toBool(), true);
    QVERIFY(PanelHarness::visible(part(QStringLiteral("ethernetEditLine"))));
    QVERIFY(!PanelHarness::visible(part(QStringLiteral("ethernetValue1"))));
    QCOMPARE(part(QStringLiteral("ethernetEditLine"))->property("y").toInt(), 10 + 44);
    // Each octet is padded on the left to three characters, which keeps the dots at positions 3, 7
    // and 11 whatever the address.
    QCOMPARE(cells(), QStringLiteral("192.168.  1. 10"));
    for (int i = 0; i < 15; ++i) {
        const bool dot = i == 3 || i == 7 || i == 11;
        QCOMPARE(part(QStringLiteral("ethernetCell%1").arg(i))->property("width").toInt(), dot ? 8 : 16);
    }
    QCOMPARE(PanelHarness::color(part(QStringLiteral("ethernetCell0"))), QColor("#00ff00"));
    QCOMPARE(PanelHarness::color(part(QStringLiteral("ethernetCellText0"))), QColor("black"));

    // The dot is skipped: the positions run 0, 1, 2, 4. The highlight is a green cell with black
    // text, and cell 0 must lose both when it moves on.
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Right, Qt::Key_Right });
    QCOMPARE(m_page->property("currentOptionIndex").toInt(), 4);
    QCOMPARE(PanelHarness::color(part(QStringLiteral("ethernetCell4"))), QColor("#00ff00"));
    QCOMPARE(PanelHarness::color(part(QStringLiteral("ethernetCellText0"))), QColor("#ffffff"));
    QCOMPARE(PanelHarness::color(part(QStringLiteral("ethernetCell0"))).alpha(), 0);
    // Positions 0 to 2 hold 192 and 3 the dot, so position 4 is the hundreds digit of 168. Down
    // raises a digit; 268 is above the octet's limit, and the cells show 255.
    m_panel.pressAll({ Qt::Key_Down });
    QCOMPARE(cells(), QStringLiteral("192.255.  1. 10"));
    m_panel.pressAll({ Qt::Key_Enter });
    QCOMPARE(m_page->property("inEditMode").toBool(), false);
    QVERIFY(!PanelHarness::visible(part(QStringLiteral("ethernetEditLine"))));
    QCOMPARE(PanelHarness::text(part(QStringLiteral("ethernetValue1"))), QStringLiteral("192.255.1.10"));
}

void tst_EthernetSetting::editKeys_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("cellsShown");
    QTest::addColumn<QString>("lineValue");

    const int right = Qt::Key_Right, left = Qt::Key_Left, up = Qt::Key_Up;
    // The first Right only opens the edit on cell 0, four more reach cell 4, and the sixth wraps
    // to 0.
    QTest::newRow("port: Right from the last cell wraps to the first")
        << 4 << QList<int> { right, right, right, right, right, right } << true << 0 << "   80" << "";
    QTest::newRow("port: cell 3 is a full cell")
        << 4 << QList<int> { right, right, right, right } << true << 3 << "   80" << "";
    QTest::newRow("port: Left on the first cell drops the edit")
        << 4 << QList<int> { right, up, left } << false << 0 << "" << "80";
    // Five Rights end on cell 4, the units of "   80". Up lowers the digit, and 0 turns into 9
    // without borrowing from the tens, so 80 becomes 89.
    QTest::newRow("port: Up at the units, taken")
        << 4 << QList<int> { right, right, right, right, right, up, Qt::Key_Enter } << false << 0 << "" << "89";
    // Four Rights give positions 0, 1, 2, 4; Left then goes from 4 to 2, not onto the dot at 3.
    QTest::newRow("address: Left steps back over the dot")
        << 1 << QList<int> { right, right, right, right, left } << true << 2 << "192.168.  1. 10" << "";
    QList<int> toLastCell;                  // start editing, then eleven cells to position 14
    for (int i = 0; i < 12; ++i)
        toLastCell << right;
    QTest::newRow("address: Right reaches the last cell over the dots")
        << 1 << toLastCell << true << 14 << "192.168.  1. 10" << "";
    // The list is copied before the extra key is added, because << on toLastCell itself would
    // lengthen it for the next row too.
    QTest::newRow("address: Right from the last cell wraps")
        << 1 << (QList<int>(toLastCell) << right) << true << 0 << "192.168.  1. 10" << "";
    QTest::newRow("address: Left from the last cell")
        << 1 << (QList<int>(toLastCell) << left << left) << true << 12 << "192.168.  1. 10" << "";
    QTest::newRow("address: Esc drops the edit")
        << 1 << QList<int> { right, Qt::Key_Down, Qt::Key_Escape } << false << 0 << "" << "192.168.1.10";
}

// The keys of the edit line on an address row and on a port row.
void tst_EthernetSetting::editKeys()
{
    QFETCH(int, row);
    QFETCH(QList<int>, keys);
    QFETCH(bool, editing);
    QFETCH(int, position);
    QFETCH(QString, cellsShown);
    QFETCH(QString, lineValue);
    openPage();
    // Rows 1 and 4 are reached without scrolling, so the row number is also the line number used
    // in the item names below.
    for (int i = 0; i < row; ++i)
        m_panel.pressAll({ Qt::Key_Down });
    m_panel.pressAll(keys);

    QCOMPARE(m_page->property("inEditMode").toBool(), editing);
    // Left, Enter or Esc during an edit ends just the edit; the page stays and no save question
    // opens.
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("EthernetSetting"));
    if (editing) {
        QCOMPARE(m_page->property("currentOptionIndex").toInt(), position);
        QCOMPARE(cells().left(cellsShown.size()), cellsShown);
        // On a port row the ten cells after the first five must be blank, so nothing of an address
        // is left in them.
        QCOMPARE(cells().mid(cellsShown.size()).trimmed(), QString());
        QCOMPARE(part(QStringLiteral("ethernetCell3"))->property("width").toInt(), row == 1 ? 8 : 16);
    } else {
        QCOMPARE(PanelHarness::text(part(QStringLiteral("ethernetValue%1").arg(row))), lineValue);
        QVERIFY(PanelHarness::visible(part(QStringLiteral("ethernetValue%1").arg(row))));
    }
}

// Down from the HTTP port row brings the FTP port row onto the fifth line: green label, black
// background; Up from the first row wraps to it too.
void tst_EthernetSetting::scrollsToTheFtpRow()
{
    openPage();
    // The second pass starts where the first ended, on the FTP row: Down wraps to the first row
    // and Up wraps back to row 5.
    for (const QList<int> &keys : { QList<int> { Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down },
                                    QList<int> { Qt::Key_Down, Qt::Key_Up } }) {
        m_panel.pressAll(keys);
        QCOMPARE(m_page->property("currentLabelIndex").toInt(), 5);
        QCOMPARE(m_page->property("topIndex").toInt(), 1);
        QCOMPARE(PanelHarness::text(part(QStringLiteral("ethernetLabel4"))), QStringLiteral("FTP Port:"));
        QCOMPARE(PanelHarness::text(part(QStringLiteral("ethernetValue4"))), QStringLiteral("21"));
        QCOMPARE(PanelHarness::color(part(QStringLiteral("ethernetLabel4"))), QColor("#00ff00"));
        QCOMPARE(PanelHarness::color(part(QStringLiteral("ethernetLine4"))).alpha(), 0);
        QCOMPARE(PanelHarness::text(part(QStringLiteral("ethernetLabel0"))), QStringLiteral("Ethernet IP:"));
        QVERIFY(PanelHarness::visible(part(QStringLiteral("ethernetValue0"))));
        QVERIFY(!PanelHarness::visible(part(QStringLiteral("ethernetDhcpIcon0"))));
        QObject *arrow = part(QStringLiteral("ethernetScrollArrow"));
        QVERIFY(arrow->property("isUpMore").toBool());
        QVERIFY(!arrow->property("isDownMore").toBool());
        // The edit line opens on the fifth line.
        m_panel.pressAll({ Qt::Key_Right });
        QCOMPARE(part(QStringLiteral("ethernetEditLine"))->property("y").toInt(), 10 + 44 * 4);
        // The edit must be closed before the next pass, or its Down would change a digit instead
        // of moving between rows.
        m_panel.pressAll({ Qt::Key_Escape });
    }
}

void tst_EthernetSetting::savingNothingChangedWritesNothing_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::newRow("Esc, OK") << QList<int> { Qt::Key_Escape, Qt::Key_Right, Qt::Key_Enter };
    // Up alters a digit, but the first Esc drops it; Enter then opens the question, Right moves to
    // OK and the last Enter confirms.
    QTest::newRow("an edit dropped, Enter, OK")
        << QList<int> { Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Escape, Qt::Key_Enter, Qt::Key_Right, Qt::Key_Enter };
    // Right flips the DHCP switch and Esc opens the question. Without a Right there, Enter picks
    // Cancel, so a real change is discarded.
    QTest::newRow("a change, then Cancel")
        << QList<int> { Qt::Key_Right, Qt::Key_Escape, Qt::Key_Enter };
}

// The save question opens even when nothing was changed; saving then writes nothing, and
// cancelling never writes. Either way the stack is back on the information page.
void tst_EthernetSetting::savingNothingChangedWritesNothing()
{
    QFETCH(QList<int>, keys);
    openPage();
    TestSupport::WriteRecorder recorder;
    m_panel.pressAll(keys);
    // Empty means that the two 8004 entries are absent as well, not just the values.
    QCOMPARE(settingWrites(recorder), QStringList());
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
    QCOMPARE(m_panel.ringIndex(), 4);
    // A depth of 1 shows that both the question and the settings page have left the stack.
    QCOMPARE(m_panel.item(QStringLiteral("stackView"))->property("depth").toInt(), 1);
}

// The class is declared in a source file, so its generated moc code has to be included here for
// the Q_OBJECT parts to link.
CORVANE_TEST_MAIN_PANEL(tst_EthernetSetting)
#include "tst_ethernetsetting.moc"
