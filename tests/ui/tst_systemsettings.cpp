#include "TestSupport.h"
#include "support_freshreceiver.h"
#include "support_panel.h"

#include "device/AttachedSegments.h"
#include "process/Application.h"

#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>

// The system setup menu (ring page 3), the other settings page it opens, and the record and base
// station page the home screen opens with Enter: what they show of the stored settings, and what
// a save writes, in which order.
class tst_SystemSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuEnterOpensEachEntry_data();
    void menuEnterOpensEachEntry();
    void menuWheelWrapsAndGoesBackWhenLeft_data();
    void menuWheelWrapsAndGoesBackWhenLeft();

    void otherSettingsShowStoredValues_data();
    void otherSettingsShowStoredValues();
    void languagePickerOffersNineOwnNames_data();
    void languagePickerOffersNineOwnNames();
    void otherSettingsSave_data();
    void otherSettingsSave();
    void unknownUsbModeIsKeptUnlessChosen();
    void languageRowPastTheTableSavesTheRest();

    void recordRowsFollowTheWorkMode_data();
    void recordRowsFollowTheWorkMode();
    void fileTypeCodes_data();
    void fileTypeCodes();
    void storedTextNotOffered_data();
    void storedTextNotOffered();
    void baseStationStoppedFromTheRecordPage();

private:
    QObject *openMenu();
    QObject *openOtherSettings();
    QObject *openRecordPage();
    // Opens the save question with Enter or Esc and answers OK; back on the ring afterwards.
    void saveWith(int key);
    static QVariantList rows(QObject *page);
    static int position(QObject *page, int row);
    static QString detail(QObject *page, int row);
    // The stores into the static parameter segment and the two flag segments, in order.
    static QStringList settingWrites(const TestSupport::WriteRecorder &recorder);

    PanelHarness m_panel;
};

namespace {

QString other(const char *source)
{
    return QCoreApplication::translate("OtherSetting", source);
}

QString record(const char *source)
{
    return QCoreApplication::translate("MainSettings", source);
}

// A stored setting of the receiver, set before the panel starts.
void storeRecordSettings()
{
    PanelHarness::setText(Layout::SampleIntervalList, "0.2|0.5|1|5");
    PanelHarness::setText(Layout::RecordSampleInterval, "1");
    PanelHarness::setChar(Layout::RecordFileType, '2');
    PanelHarness::setText(Layout::RecordFileInterval, "4");
    PanelHarness::setChar(Layout::RecordStatus, '0');
    PanelHarness::setText(Layout::DiffTypeList, "RTCM30|RTCM32|CMR");
    PanelHarness::setText(Layout::DiffType, "RTCM32");
    PanelHarness::setChar(Layout::BaseStatus, '0');
}

// Pixels of `area` that are not the black page background.
int litPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y) {
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffff) != 0 ? 1 : 0;
    }
    return count;
}

} // namespace

void tst_SystemSettings::init()
{
    FreshReceiver(m_panel).workMode('1').language('1');
    PanelHarness::setText(Layout::TimeZone, "+8.0");
    PanelHarness::setChar(Layout::ScreenOffTime, '2');
    PanelHarness::setChar(Layout::UsbMode, '0');
    storeRecordSettings();
}

void tst_SystemSettings::cleanup()
{
    m_panel.stop();
    CHECK_NO_QML_WARNINGS(m_panel);
}

QObject *tst_SystemSettings::openMenu()
{
    if (!m_panel.start())
        return nullptr;
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Right, Qt::Key_Right });
    return m_panel.ringIndex() == 3 ? m_panel.find(QStringLiteral("settingsView")) : nullptr;
}

QObject *tst_SystemSettings::openOtherSettings()
{
    if (!openMenu())
        return nullptr;
    m_panel.pressAll({ Qt::Key_Down, Qt::Key_Enter });
    return m_panel.currentPageName() == QLatin1String("OtherSettings") ? m_panel.currentPage() : nullptr;
}

QObject *tst_SystemSettings::openRecordPage()
{
    if (!m_panel.start())
        return nullptr;
    m_panel.pressAll({ Qt::Key_Enter });
    return m_panel.currentPageName() == QLatin1String("MainSettings") ? m_panel.currentPage() : nullptr;
}

void tst_SystemSettings::saveWith(int key)
{
    m_panel.pressAll({ key });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("saveSettingConfirm"));
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Enter });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
}

QVariantList tst_SystemSettings::rows(QObject *page)
{
    return page ? page->property("labelList").toList() : QVariantList();
}

int tst_SystemSettings::position(QObject *page, int row)
{
    return rows(page).value(row).toMap().value(QStringLiteral("cur_position"), -1).toInt();
}

QString tst_SystemSettings::detail(QObject *page, int row)
{
    return rows(page).value(row).toMap().value(QStringLiteral("detail")).toString();
}

QStringList tst_SystemSettings::settingWrites(const TestSupport::WriteRecorder &recorder)
{
    QStringList out;
    for (const QString &write : recorder.describe()) {
        if (write.startsWith(QLatin1String("2001:")) || write.startsWith(QLatin1String("8004:"))
                || write.startsWith(QLatin1String("8005:")))
            out << write;
    }
    return out;
}

// ---- The menu

void tst_SystemSettings::menuEnterOpensEachEntry_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("escapes");       // Esc presses back to the menu
    QTest::newRow("Wi-Fi") << 0 << "WIFI Config" << "qrc:/src/pages/settings/WifiSettings.qml" << 2;
    QTest::newRow("other settings") << 1 << "Other Option" << "qrc:/src/pages/settings/OtherSetting.qml" << 2;
    QTest::newRow("self-check") << 2 << "Self-check" << "qrc:/src/pages/settings/SystemSelfCheckPage.qml" << 1;
    QTest::newRow("ephemeris") << 3 << "Clean EPH" << "qrc:/src/pages/settings/ClearEphemeris.qml" << 1;
    QTest::newRow("OEM board reset") << 4 << "Reset OEM" << "qrc:/src/pages/settings/ResetOEM.qml" << 1;
}

// Enter opens the highlighted entry's page over the ring; Esc (through the save question on the
// setting pages) brings the menu back where it was.
void tst_SystemSettings::menuEnterOpensEachEntry()
{
    QFETCH(int, entry);
    QFETCH(QString, label);
    QFETCH(QString, document);
    QFETCH(int, escapes);
    QObject *menu = openMenu();
    QVERIFY(menu);
    for (int i = 0; i < entry; ++i)
        m_panel.pressAll({ Qt::Key_Down });
    QCOMPARE(menu->property("currentIndex").toInt(), entry);
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("itemCurrent"), menu)), label);

    m_panel.pressAll({ Qt::Key_Enter });
    QObject *page = m_panel.currentPage();
    QVERIFY(page);
    QVERIFY2(m_panel.currentPageName() != QLatin1String("MainItemView"), "no page was opened");
    QCOMPARE(qmlContext(page)->baseUrl().toString(), document);
    QCOMPARE(m_panel.ringIndex(), 3);

    for (int i = 0; i < escapes; ++i)
        m_panel.pressAll({ Qt::Key_Escape });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
    QCOMPARE(m_panel.ringIndex(), 3);
    QCOMPARE(menu->property("currentIndex").toInt(), entry);
}

void tst_SystemSettings::menuWheelWrapsAndGoesBackWhenLeft_data()
{
    QTest::addColumn<int>("leaveKey");
    QTest::addColumn<int>("ringAfter");
    QTest::newRow("left") << int(Qt::Key_Left) << 2;
    QTest::newRow("right") << int(Qt::Key_Right) << 4;
    QTest::newRow("esc") << int(Qt::Key_Escape) << 0;
}

// Up from the first entry shows the last, Down from the last the first; a key that moves the ring
// away puts the wheel back on the first entry 200 ms later, not at once.
void tst_SystemSettings::menuWheelWrapsAndGoesBackWhenLeft()
{
    QFETCH(int, leaveKey);
    QFETCH(int, ringAfter);
    QObject *menu = openMenu();
    QVERIFY(menu);
    // The wheel is drawn: the choice's icon stands where the wheel puts it, beside the labels.
    QSignalSpy frames(m_panel.window(), &QQuickWindow::frameSwapped);
    m_panel.window()->update();
    QVERIFY(frames.wait(2000));
    QVERIFY(litPixels(m_panel.grab(), QRect(30, 70, 132, 132)) > 1000);
    m_panel.pressAll({ Qt::Key_Up });
    QCOMPARE(menu->property("currentIndex").toInt(), 4);
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("itemNext"), menu)), QStringLiteral("WIFI Config"));
    m_panel.pressAll({ Qt::Key_Down });
    QCOMPARE(menu->property("currentIndex").toInt(), 0);
    m_panel.pressAll({ Qt::Key_Up, Qt::Key_Up });
    QCOMPARE(menu->property("currentIndex").toInt(), 3);

    m_panel.press(leaveKey);
    QCOMPARE(m_panel.ringIndex(), ringAfter);
    QCOMPARE(menu->property("currentIndex").toInt(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(menu->property("currentIndex").toInt(), 0, TestSupport::deadline(1000));
}

// ---- Other settings

void tst_SystemSettings::otherSettingsShowStoredValues_data()
{
    QTest::addColumn<char>("language");
    QTest::addColumn<QByteArray>("timeZone");
    QTest::addColumn<char>("sleep");
    QTest::addColumn<char>("usb");
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QString>("languageName");
    QTest::addColumn<QString>("zoneText");

    QTest::newRow("Chinese, UTC+8, never, disk") << '0' << QByteArray("+8.0") << '2' << '0'
        << QList<int> { 0, 27, 2, 0 } << "中文" << "GMT+08:00";
    QTest::newRow("English, half hour west, 30 s, network") << '1' << QByteArray("-4.5") << '0' << '1'
        << QList<int> { 1, 8, 0, 1 } << "English" << "GMT-04:30";
    QTest::newRow("Russian shows as itself") << '2' << QByteArray("0.0") << '1' << '0'
        << QList<int> { 2, 14, 1, 0 } << "Русский" << "GMT+00:00";
    QTest::newRow("Turkish shows as itself") << '3' << QByteArray("+8.0") << '0' << '0'
        << QList<int> { 3, 27, 0, 0 } << "Türkçe" << "GMT+08:00";
    QTest::newRow("Italian, the last language") << '8' << QByteArray("+8.0") << '1' << '1'
        << QList<int> { 8, 27, 1, 1 } << "Italiano" << "GMT+08:00";
    QTest::newRow("a code outside the table shows as English") << 'Z' << QByteArray("+8.0") << '2' << '0'
        << QList<int> { 1, 27, 2, 0 } << "English" << "GMT+08:00";
    QTest::newRow("unreadable time zone: UTC+8") << '1' << QByteArray("+5.75") << '2' << '0'
        << QList<int> { 1, 27, 2, 0 } << "English" << "GMT+08:00";
}

void tst_SystemSettings::otherSettingsShowStoredValues()
{
    QFETCH(char, language);
    QFETCH(QByteArray, timeZone);
    QFETCH(char, sleep);
    QFETCH(char, usb);
    QFETCH(QList<int>, positions);
    QFETCH(QString, languageName);
    QFETCH(QString, zoneText);
    PanelHarness::setChar(Layout::Language, language);
    PanelHarness::setText(Layout::TimeZone, timeZone);
    PanelHarness::setChar(Layout::ScreenOffTime, sleep);
    PanelHarness::setChar(Layout::UsbMode, usb);
    QObject *page = openOtherSettings();
    QVERIFY(page);

    QCOMPARE(rows(page).size(), 4);
    for (int row = 0; row < 4; ++row)
        QCOMPARE(position(page, row), positions.at(row));
    QCOMPARE(detail(page, 0), languageName);
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("sectionDetail0"), page)), languageName);
    QCOMPARE(detail(page, 1), zoneText);
    const char *sleepTexts[] = { "30秒", "2分钟", "不息屏" };
    QCOMPARE(detail(page, 2), other(sleepTexts[positions.at(2)]));
    QCOMPARE(detail(page, 3), positions.at(3) == 0 ? other("U盘模式") : other("网络模式"));
    // The rows as drawn, and the 34 time zones of row 1.
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("sectionDetail1"), page)), zoneText);
    m_panel.pressAll({ Qt::Key_Down, Qt::Key_Right });
    QCOMPARE(page->property("optionList").toList().size(), 34);
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("sectionOption2"), page)), zoneText);
}

// The picker offers the nine languages of the language table, each under its own name whatever
// the panel's language, starting at the stored one and wrapping round.
void tst_SystemSettings::languagePickerOffersNineOwnNames_data()
{
    QTest::addColumn<char>("language");
    QTest::newRow("in Chinese") << '0';
    QTest::newRow("in Russian") << '2';
    QTest::newRow("in Korean") << '5';
}

void tst_SystemSettings::languagePickerOffersNineOwnNames()
{
    QFETCH(char, language);
    PanelHarness::setChar(Layout::Language, language);
    QObject *page = openOtherSettings();
    QVERIFY(page);
    m_panel.pressAll({ Qt::Key_Right });
    const QStringList names { "中文", "English", "Русский", "Türkçe", "Español", "한국어", "Français",
                              "Português", "Italiano" };
    QStringList offered;
    for (const QVariant &option : page->property("optionList").toList())
        offered << option.toMap().value(QStringLiteral("option")).toString();
    QCOMPARE(offered, names);

    // The highlighted line as drawn, from the stored language on, once round.
    QStringList shown;
    for (int i = 0; i < names.size(); ++i) {
        shown << PanelHarness::text(m_panel.item(QStringLiteral("sectionOption2"), page));
        m_panel.press(Qt::Key_Down);
    }
    QCOMPARE(shown, names.mid(language - '0') + names.mid(0, language - '0'));
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("sectionOption2"), page)), names.at(language - '0'));
}

void tst_SystemSettings::otherSettingsSave_data()
{
    QTest::addColumn<char>("language");
    QTest::addColumn<QList<int>>("keys");       // on the page, before the save
    QTest::addColumn<int>("saveKey");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<char>("languageAfter");

    const QStringList unchanged { "2001:26358=+8.0\\x00", "2001:26499=2", "2001:25758=0", "8005:43=1", "8005:0=1" };
    QTest::newRow("nothing changed, Enter: all three written, USB mode applied") << '1' << QList<int> {}
        << int(Qt::Key_Enter) << unchanged << '1';
    QTest::newRow("nothing changed, Esc: the same") << '1' << QList<int> {} << int(Qt::Key_Escape) << unchanged << '1';
    QTest::newRow("Russian, Enter: stays Russian") << '2' << QList<int> {} << int(Qt::Key_Enter) << unchanged << '2';
    QTest::newRow("a code outside the table, Enter: English is stored") << 'Z' << QList<int> {}
        << int(Qt::Key_Enter) << (QStringList(unchanged) << "2001:19740=1" << "8004:74=1" << "8004:0=1") << '1';
    QTest::newRow("Korean chosen, Enter: switches") << '1'
        << QList<int> { Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter }
        << int(Qt::Key_Enter) << (QStringList(unchanged) << "2001:19740=5" << "8004:74=1" << "8004:0=1") << '5';
    QTest::newRow("up from Chinese wraps to Italian") << '0'
        << QList<int> { Qt::Key_Right, Qt::Key_Up, Qt::Key_Enter }
        << int(Qt::Key_Enter) << (QStringList(unchanged) << "2001:19740=8" << "8004:74=1" << "8004:0=1") << '8';
    QTest::newRow("Chinese chosen, Enter: switches") << '1'
        << QList<int> { Qt::Key_Right, Qt::Key_Up, Qt::Key_Enter }
        << int(Qt::Key_Enter) << (QStringList(unchanged) << "2001:19740=0" << "8004:74=1" << "8004:0=1") << '0';
    QTest::newRow("Chinese chosen, Esc: the language stays") << '1'
        << QList<int> { Qt::Key_Right, Qt::Key_Up, Qt::Key_Enter }
        << int(Qt::Key_Escape) << unchanged << '1';
    QTest::newRow("time zone, sleep time and USB mode chosen") << '1'
        << QList<int> { Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Enter,
                        Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Enter,
                        Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Enter }
        << int(Qt::Key_Enter)
        << QStringList { "2001:26358=+9.0\\x00", "2001:26499=1", "2001:25758=1", "8005:43=1", "8005:0=1" } << '1';
}

// A save writes the time zone, then the sleep time, then the USB mode with its action, changed or
// not; the language follows (after the page is gone) only when the page was left with Enter and
// the choice differs from the receiver's language.
void tst_SystemSettings::otherSettingsSave()
{
    QFETCH(char, language);
    QFETCH(QList<int>, keys);
    QFETCH(int, saveKey);
    QFETCH(QStringList, writes);
    QFETCH(char, languageAfter);
    PanelHarness::setChar(Layout::Language, language);
    QObject *page = openOtherSettings();
    QVERIFY(page);
    m_panel.pressAll(keys);

    m_panel.pressAll({ saveKey });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("saveSettingConfirm"));
    m_panel.pressAll({ Qt::Key_Right });
    TestSupport::WriteRecorder recorder;
    m_panel.pressAll({ Qt::Key_Enter });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
    QCOMPARE(settingWrites(recorder), writes);
    QCOMPARE(char(AttachedSegments::readByte(Layout::Language)), languageAfter);
}

// A stored USB mode the page does not offer shows as unknown, and a save sends the same digit
// back (the action is raised all the same); choosing a mode replaces it.
void tst_SystemSettings::unknownUsbModeIsKeptUnlessChosen()
{
    for (const char stored : { '5', '\0' }) {
        PanelHarness::setChar(Layout::UsbMode, stored);
        QObject *page = openOtherSettings();
        QVERIFY(page);
        QCOMPARE(detail(page, 3), other("未知"));
        TestSupport::WriteRecorder recorder;
        saveWith(Qt::Key_Escape);
        QVERIFY(settingWrites(recorder).contains(QStringLiteral("2001:25758=%1").arg(
                stored == '\0' ? QStringLiteral("\\x00") : QString(QChar(stored)))));
        QCOMPARE(char(AttachedSegments::readByte(Layout::UsbMode)), stored);
        QCOMPARE(AttachedSegments::readFlag(Layout::ActionUsbMode), '1');
        m_panel.stop();
    }

    PanelHarness::setChar(Layout::UsbMode, '7');
    QObject *page = openOtherSettings();
    QVERIFY(page);
    // The unknown mode is the third entry; Down from it wraps to the first, "USB disk".
    m_panel.pressAll({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right });
    QCOMPARE(page->property("optionList").toList().size(), 3);
    m_panel.pressAll({ Qt::Key_Down, Qt::Key_Enter });
    QCOMPARE(detail(page, 3), other("U盘模式"));
    saveWith(Qt::Key_Escape);
    QCOMPARE(char(AttachedSegments::readByte(Layout::UsbMode)), '0');
}

// A language row that stands past the language table (one shorter than the row's position)
// names no language: Enter still opens the save question, the save writes the other settings, and
// the language stays as it was.
void tst_SystemSettings::languageRowPastTheTableSavesTheRest()
{
    QObject *page = openOtherSettings();
    QVERIFY(page);
    m_panel.evaluate(QStringLiteral("stackView.currentItem.labelList[0].cur_position = 99"));
    QCOMPARE(position(page, 0), 99);
    TestSupport::WriteRecorder recorder;
    saveWith(Qt::Key_Enter);
    QCOMPARE(settingWrites(recorder),
             QStringList({ "2001:26358=+8.0\\x00", "2001:26499=2", "2001:25758=0", "8005:43=1", "8005:0=1" }));
    QCOMPARE(char(AttachedSegments::readByte(Layout::Language)), '1');
}

// ---- Record and base station

void tst_SystemSettings::recordRowsFollowTheWorkMode_data()
{
    QTest::addColumn<char>("workMode");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QStringList>("writes");
    QTest::newRow("rover: recording only") << '1' << 4 << QStringList { "2001:22531=1", "8005:13=2", "8005:0=1" };
    QTest::newRow("static: recording only") << '0' << 4 << QStringList { "2001:22531=1", "8005:13=2", "8005:0=1" };
    // The base station is not running and is left stopped: nothing to write for it.
    QTest::newRow("base: recording, then the base station") << '2' << 6
        << QStringList { "2001:22531=1", "8005:13=2", "8005:0=1", "2001:19431=CMR\\x00", "8004:1=1", "8004:0=1" };
}

// The base station rows are there only in base mode; with six rows the list scrolls, and a save
// sends the recording settings before the base station's.
void tst_SystemSettings::recordRowsFollowTheWorkMode()
{
    QFETCH(char, workMode);
    QFETCH(int, rowCount);
    QFETCH(QStringList, writes);
    PanelHarness::setChar(Layout::WorkMode, workMode);
    QObject *page = openRecordPage();
    QVERIFY(page);
    QCOMPARE(rows(page).size(), rowCount);
    QCOMPARE(position(page, 0), 1);
    QCOMPARE(detail(page, 0), record("关闭"));
    QCOMPARE(detail(page, 1), QStringLiteral("1"));
    QCOMPARE(detail(page, 2), QStringLiteral("Rinex3.0"));
    QCOMPARE(detail(page, 3), record("4小时"));
    if (rowCount == 6) {
        QCOMPARE(detail(page, 4), record("停止"));
        QCOMPARE(detail(page, 5), QStringLiteral("RTCM32"));
    }

    // Down past the fifth row scrolls (six rows), Up from the first wraps to the last.
    m_panel.pressAll({ Qt::Key_Up });
    QCOMPARE(page->property("currentLabelIndex").toInt(), rowCount - 1);
    QCOMPARE(page->property("topIndex").toInt(), rowCount - 5 > 0 ? rowCount - 5 : 0);
    m_panel.pressAll({ Qt::Key_Down });
    QCOMPARE(page->property("currentLabelIndex").toInt(), 0);
    QCOMPARE(page->property("topIndex").toInt(), 0);

    // Recording on; in base mode also the last format.
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Up, Qt::Key_Enter });
    if (rowCount == 6)
        m_panel.pressAll({ Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Enter });
    m_panel.pressAll({ Qt::Key_Enter, Qt::Key_Right });
    TestSupport::WriteRecorder recorder;
    m_panel.pressAll({ Qt::Key_Enter });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
    QCOMPARE(settingWrites(recorder), writes);
}

void tst_SystemSettings::fileTypeCodes_data()
{
    QTest::addColumn<char>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<char>("savedUnchanged");
    QTest::newRow("0 RVX") << '0' << "RVX" << '0';
    QTest::newRow("3 compressed") << '3' << "Compress Rinex3.0" << '3';
    QTest::newRow("4 RTCM") << '4' << "RTCM" << '4';
    QTest::newRow("6 at the last position") << '6' << "Rinex3.02" << '6';
    QTest::newRow("5 shows as the last and is saved as 6") << '5' << "Rinex3.02" << '6';
    QTest::newRow("7 unknown, kept") << '7' << "Unknown" << '7';
    QTest::newRow("not a digit, kept") << 'A' << "Unknown" << 'A';
    QTest::newRow("below the digits, kept") << '\x01' << "Unknown" << '\x01';
}

// Stored file type codes as the row shows them and as a save with that row unchanged writes them.
void tst_SystemSettings::fileTypeCodes()
{
    QFETCH(char, stored);
    QFETCH(QString, shown);
    QFETCH(char, savedUnchanged);
    PanelHarness::setChar(Layout::RecordFileType, stored);
    QObject *page = openRecordPage();
    QVERIFY(page);
    QCOMPARE(detail(page, 2), shown);
    saveWith(Qt::Key_Escape);
    QCOMPARE(char(AttachedSegments::readByte(Layout::RecordFileType)), savedUnchanged);
}

void tst_SystemSettings::storedTextNotOffered_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("keys");       // on the page, before the save
    QTest::addColumn<QByteArray>("interval");
    QTest::addColumn<QByteArray>("diffType");
    QTest::newRow("interval, unchanged") << 1 << QList<int> {} << QByteArray("0.3") << QByteArray("RTCM32");
    QTest::newRow("format, unchanged") << 5 << QList<int> {} << QByteArray("1") << QByteArray("RTCM99");
    QTest::newRow("interval, chosen") << 1 << QList<int> { Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Enter }
        << QByteArray("0.5") << QByteArray("RTCM32");
}

// A stored interval or format that the receiver's list does not offer opens at the first option
// with an empty text, and a save leaves the stored value alone unless the operator chose one.
void tst_SystemSettings::storedTextNotOffered()
{
    QFETCH(int, row);
    QFETCH(QList<int>, keys);
    QFETCH(QByteArray, interval);
    QFETCH(QByteArray, diffType);
    PanelHarness::setChar(Layout::WorkMode, '2');
    if (row == 1)
        PanelHarness::setText(Layout::RecordSampleInterval, "0.3");
    else
        PanelHarness::setText(Layout::DiffType, "RTCM99");
    QObject *page = openRecordPage();
    QVERIFY(page);
    QCOMPARE(position(page, row), 0);
    QCOMPARE(detail(page, row), QString());
    m_panel.pressAll(keys);
    TestSupport::WriteRecorder recorder;
    saveWith(Qt::Key_Escape);
    QCOMPARE(AttachedSegments::readText(Layout::RecordSampleInterval), interval);
    QCOMPARE(AttachedSegments::readText(Layout::DiffType), diffType);
    if (keys.isEmpty())
        QCOMPARE(settingWrites(recorder), QStringList());
}

// With the base station running, row 4 opens on "Start"; choosing "Stop" stops it through the
// base station command: the requested state, the work-mode change, then the stop action.
void tst_SystemSettings::baseStationStoppedFromTheRecordPage()
{
    PanelHarness::setChar(Layout::WorkMode, '2');
    PanelHarness::setChar(Layout::BaseStatus, '2');
    PanelHarness::setChar(Layout::BaseStartFlag, '1');
    QObject *page = openRecordPage();
    QVERIFY(page);
    QCOMPARE(position(page, 4), 0);
    QCOMPARE(detail(page, 4), record("启动"));
    m_panel.pressAll({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Enter });
    QCOMPARE(detail(page, 4), record("停止"));
    TestSupport::WriteRecorder recorder;
    saveWith(Qt::Key_Enter);
    QCOMPARE(settingWrites(recorder),
             QStringList({ "2001:19430=0", "8004:1=1", "8004:0=1", "8005:1=1", "8005:0=1" }));
}

CORVANE_TEST_MAIN_PANEL(tst_SystemSettings)
#include "tst_systemsettings.moc"
