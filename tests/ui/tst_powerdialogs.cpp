#include "TestSupport.h"
#include "support_freshreceiver.h"
#include "support_panel.h"
#include "support_settingwrites.h"

#include "core/PanelDevices.h"
#include "hw/DeviceIo.h"
#include "process/Application.h"

#include <QImage>

// The power key's shutdown choice and its three confirmations, the board reset and ephemeris
// questions opened over the settings menu, their progress and success pages, and the progress
// ring. What each request leaves in the action-flag segment is read from the panel's own writes.
class tst_PowerDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shutdownChoiceKeys_data();
    void shutdownChoiceKeys();
    void powerKeyEnterEnterRequestsNothing();
    void confirmationsRequestOnOk_data();
    void confirmationsRequestOnOk();
    void powerOffProgressLeavesTheConfirmationAnswering();
    void resetOemRaisesTheChosenReset_data();
    void resetOemRaisesTheChosenReset();
    void maintenanceRequestIsMadeOnce_data();
    void maintenanceRequestIsMadeOnce();
    void successPageKeys_data();
    void successPageKeys();
    void progressRingDrawsItsShare();

private:
    // The settings menu of the home ring in front, with nothing pushed.
    void openSettingsMenu();
    // The requests the panel wrote to the action-flag segment since the last clear, as
    // "offset=bytes", in order.
    QStringList actionWrites() const;
    int depth() const;

    PanelHarness m_panel;
    std::unique_ptr<TestSupport::WriteRecorder> m_writes;
};

namespace {

// Passes every device call on to the POSIX calls and counts the requests that switch the LCD off.
class LcdWatch : public DeviceIo::Backend
{
public:
    int open(const char *path, int flags) override { return DeviceIo::posix().open(path, flags); }
    int close(int fd) override { return DeviceIo::posix().close(fd); }
    int ioctl(int fd, unsigned long request, unsigned long argument) override
    {
        if (request == PanelDevices::LcdDisplayOff)
            ++screenOffs;
        return DeviceIo::posix().ioctl(fd, request, argument);
    }
    ssize_t read(int fd, void *buffer, size_t length) override { return DeviceIo::posix().read(fd, buffer, length); }
    ssize_t write(int fd, const void *buffer, size_t length) override
    {
        return DeviceIo::posix().write(fd, buffer, length);
    }
    void sleepMicroseconds(unsigned long microseconds) override { DeviceIo::posix().sleepMicroseconds(microseconds); }

    int screenOffs = 0;
};

LcdWatch g_lcd;

} // namespace

void tst_PowerDialogs::init()
{
    FreshReceiver(m_panel).workMode('1');
    g_lcd.screenOffs = 0;
    QVERIFY(m_panel.start());
    m_writes = std::make_unique<TestSupport::WriteRecorder>();
}

void tst_PowerDialogs::cleanup()
{
    m_writes.reset();
    m_panel.stop();
    CHECK_NO_QML_WARNINGS(m_panel);
}

void tst_PowerDialogs::openSettingsMenu()
{
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Right, Qt::Key_Right });
    QCOMPARE(m_panel.ringIndex(), 3);
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
}

QStringList tst_PowerDialogs::actionWrites() const
{
    return ::actionWrites(*m_writes);
}

int tst_PowerDialogs::depth() const
{
    return m_panel.item(QStringLiteral("stackView"))->property("depth").toInt();
}

void tst_PowerDialogs::shutdownChoiceKeys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("position");

    QTest::newRow("opens on power off") << QList<int> {} << 0;
    QTest::newRow("left from the first wraps to default") << QList<int> { Qt::Key_Left } << 2;
    QTest::newRow("right walks and wraps") << QList<int> { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right } << 0;
    QTest::newRow("right then left") << QList<int> { Qt::Key_Right, Qt::Key_Right, Qt::Key_Left } << 1;
    QTest::newRow("up, down and power do nothing")
        << QList<int> { Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_PowerOff } << 1;
}

// The power key opens the choice from the top of whatever is in front; Left and Right move the
// highlight round the three choices, and a second power key opens no second choice. Esc closes it.
void tst_PowerDialogs::shutdownChoiceKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, position);
    m_panel.pressAll({ Qt::Key_Left, Qt::Key_PowerOff });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("shutdownConfirm"));
    QObject *page = m_panel.currentPage();
    m_panel.pressAll(keys);

    QCOMPARE(m_panel.currentPage(), page);
    QCOMPARE(depth(), 2);
    QCOMPARE(page->property("position").toInt(), position);
    const char *lit[3] = { "offclick", "resetclick", "defaultclick" };
    const char *plain[3] = { "poweroff", "reset", "default" };
    for (int i = 0; i < 3; ++i) {
        const QString image = PanelHarness::source(m_panel.item(QStringLiteral("shutdownChoiceImage%1").arg(i), page));
        QCOMPARE(image, QStringLiteral("qrc:/res/icons/power/%1.png")
                            .arg(QLatin1String(i == position ? lit[i] : plain[i])));
    }
    QVERIFY(actionWrites().isEmpty());

    m_panel.pressAll({ Qt::Key_Escape });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
    // The Esc closed the choice only: the ring stays on the status page.
    QCOMPARE(m_panel.ringIndex(), 5);
}

// Power key, then Enter at once: the power-off confirmation opens with Cancel highlighted, so a
// second Enter asks for nothing and closes it again.
void tst_PowerDialogs::powerKeyEnterEnterRequestsNothing()
{
    m_panel.pressAll({ Qt::Key_PowerOff, Qt::Key_Enter });
    QCOMPARE(PanelHarness::pageType(m_panel.currentPage()), QStringLiteral("PowerOff"));
    QCOMPARE(m_panel.currentPage()->property("position").toInt(), 0);
    m_panel.pressAll({ Qt::Key_Enter });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("shutdownConfirm"));
    QCOMPARE(depth(), 2);
    QTest::qWait(100);
    QVERIFY(actionWrites().isEmpty());
    QCOMPARE(g_lcd.screenOffs, 0);
}

void tst_PowerDialogs::confirmationsRequestOnOk_data()
{
    QTest::addColumn<QList<int>>("keys");           // from the home screen to the confirmation
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QString>("timer");             // the screen-off timer, if any
    QTest::addColumn<QString>("message");

    QTest::newRow("power off") << QList<int> { Qt::Key_PowerOff, Qt::Key_Enter } << QStringLiteral("PowerOff")
        << QStringList { offsetWrite(Layout::ActionPowerOff), offsetWrite(Layout::ActionSummary) }
        << QStringLiteral("pwroffTimer")
        << QCoreApplication::translate("PowerOff", "正在关闭主机…");
    QTest::newRow("reboot") << QList<int> { Qt::Key_PowerOff, Qt::Key_Right, Qt::Key_Enter } << QStringLiteral("RebootDevice")
        << QStringList { offsetWrite(Layout::ActionReboot), offsetWrite(Layout::ActionSummary) }
        << QStringLiteral("rebootTimer")
        << QCoreApplication::translate("RebootDevice", "正在重启主机…");
    QTest::newRow("factory settings") << QList<int> { Qt::Key_PowerOff, Qt::Key_Left, Qt::Key_Enter }
        << QStringLiteral("RestoreFactorySettings")
        << QStringList { offsetWrite(Layout::ActionFactoryReset), offsetWrite(Layout::ActionSummary) }
        << QString() << QCoreApplication::translate("RestoreFactorySettings", "操作进行中…");
}

// Right, then Enter on a confirmation of the shutdown choice: the progress page with the
// confirmation's message, the request's action byte and the summary, and for power off and reboot
// the display switched dark three seconds later (the timer is shortened here).
void tst_PowerDialogs::confirmationsRequestOnOk()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, page);
    QFETCH(QStringList, writes);
    QFETCH(QString, timer);
    QFETCH(QString, message);
    m_panel.pressAll(keys);
    QObject *dialog = m_panel.currentPage();
    QCOMPARE(PanelHarness::pageType(dialog), page);
    QObject *screenOff = timer.isEmpty() ? nullptr : m_panel.item(timer, dialog);
    if (screenOff) {
        QCOMPARE(screenOff->property("interval").toInt(), 3000);
        screenOff->setProperty("interval", 1200);
    }
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Enter });

    QCOMPARE(actionWrites(), writes);
    QCOMPARE(PanelHarness::pageType(m_panel.currentPage()), QStringLiteral("OperationInProgress"));
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("progressMessage"), m_panel.currentPage())), message);
    QCOMPARE(g_lcd.screenOffs, 0);
    if (screenOff)
        QTRY_COMPARE(g_lcd.screenOffs, 1);
    // The progress page stays while the receiver goes down.
    QTest::qWait(500);
    QCOMPARE(PanelHarness::pageType(m_panel.currentPage()), QStringLiteral("OperationInProgress"));
    QCOMPARE(g_lcd.screenOffs, screenOff ? 1 : 0);
    QCOMPARE(actionWrites(), writes);
}

// Under the power-off progress page the confirmation still answers: Enter presses OK again and
// sends the same request once more (a retry for a main service that missed the first), Esc takes
// the top page off.
void tst_PowerDialogs::powerOffProgressLeavesTheConfirmationAnswering()
{
    m_panel.pressAll({ Qt::Key_PowerOff, Qt::Key_Enter, Qt::Key_Right, Qt::Key_Enter });
    const QStringList once { offsetWrite(Layout::ActionPowerOff), offsetWrite(Layout::ActionSummary) };
    QCOMPARE(actionWrites(), once);
    const int shown = depth();
    QCOMPARE(shown, 4);

    m_panel.pressAll({ Qt::Key_Enter });
    QCOMPARE(actionWrites(), once + once);
    QCOMPARE(PanelHarness::pageType(m_panel.currentPage()), QStringLiteral("OperationInProgress"));
    m_panel.pressAll({ Qt::Key_Escape });
    QCOMPARE(depth(), shown);
    QCOMPARE(PanelHarness::pageType(m_panel.currentPage()), QStringLiteral("OperationInProgress"));
    m_panel.pressAll({ Qt::Key_Escape, Qt::Key_Escape });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("shutdownConfirm"));
    QCOMPARE(actionWrites(), once + once);
}

void tst_PowerDialogs::resetOemRaisesTheChosenReset_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("writes");

    const QStringList cold { offsetWrite(Layout::ActionOemReset1), offsetWrite(Layout::ActionSummary) };
    const QStringList hot { offsetWrite(Layout::ActionOemReset2), offsetWrite(Layout::ActionSummary) };
    QTest::newRow("cold reset") << QList<int> { Qt::Key_Right, Qt::Key_Enter } << cold;
    QTest::newRow("hot reset") << QList<int> { Qt::Key_Right, Qt::Key_Right, Qt::Key_Enter } << hot;
    QTest::newRow("left from cancel is hot reset") << QList<int> { Qt::Key_Left, Qt::Key_Enter } << hot;
    QTest::newRow("right round to cancel")
        << QList<int> { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Enter } << QStringList();
    QTest::newRow("enter at once cancels") << QList<int> { Qt::Key_Enter } << QStringList();
    QTest::newRow("esc cancels") << QList<int> { Qt::Key_Right, Qt::Key_Escape } << QStringList();
    QTest::newRow("up and down leave the highlight")
        << QList<int> { Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Enter } << cold;
}

// The board reset question over the settings menu: cold or hot reset raise their own action
// byte and then the summary; the progress page follows, and half a second later the success page
// lies directly on the settings menu. Cancel closes the question and asks for nothing.
void tst_PowerDialogs::resetOemRaisesTheChosenReset()
{
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, writes);
    openSettingsMenu();
    QVERIFY(m_panel.push(QStringLiteral("qrc:/src/pages/settings/ResetOEM.qml")));
    QTRY_VERIFY(m_panel.stackIdle());
    QCOMPARE(m_panel.currentPage()->property("position").toInt(), 0);
    m_panel.pressAll(keys);

    QCOMPARE(actionWrites(), writes);
    if (writes.isEmpty()) {
        QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
        QCOMPARE(depth(), 1);
        return;
    }
    QCOMPARE(PanelHarness::pageType(m_panel.currentPage()), QStringLiteral("OperationInProgress"));
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("progressMessage"), m_panel.currentPage())),
             QCoreApplication::translate("ResetOEM", "操作进行中…"));
    QTRY_COMPARE_WITH_TIMEOUT(m_panel.currentPageName(), QStringLiteral("OperationSucceed"),
                              TestSupport::deadline(2000));
    QTRY_VERIFY(m_panel.stackIdle());
    QCOMPARE(depth(), 2);
    QCOMPARE(m_panel.ringIndex(), 3);
    QCOMPARE(actionWrites(), writes);
}

void tst_PowerDialogs::maintenanceRequestIsMadeOnce_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QList<int>>("keysDuringWait");
    QTest::addColumn<int>("depthDuringWait");
    QTest::addColumn<QStringList>("writes");

    const QString reset = QStringLiteral("qrc:/src/pages/settings/ResetOEM.qml");
    const QString resetRequest = QStringLiteral("resetRequest");
    const QStringList cold { offsetWrite(Layout::ActionOemReset1), offsetWrite(Layout::ActionSummary) };
    const QString ephemeris = QStringLiteral("qrc:/src/pages/settings/ClearEphemeris.qml");
    const QString ephemerisRequest = QStringLiteral("ephemerisRequest");
    const QStringList clear { offsetWrite(Layout::ActionClearEphemeris), offsetWrite(Layout::ActionSummary) };
    QTest::newRow("nothing pressed") << reset << resetRequest << QList<int> {} << 3 << cold;
    QTest::newRow("reset, enter again") << reset << resetRequest << QList<int> { Qt::Key_Enter, Qt::Key_Enter } << 3 << cold;
    QTest::newRow("reset, right to hot and enter")
        << reset << resetRequest << QList<int> { Qt::Key_Right, Qt::Key_Enter } << 3 << cold;
    QTest::newRow("reset, esc closes the progress page") << reset << resetRequest << QList<int> { Qt::Key_Escape } << 2 << cold;
    QTest::newRow("reset, power key opens the choice") << reset << resetRequest << QList<int> { Qt::Key_PowerOff } << 4 << cold;
    QTest::newRow("ephemeris, enter again")
        << ephemeris << ephemerisRequest << QList<int> { Qt::Key_Enter, Qt::Key_Enter } << 3 << clear;
    QTest::newRow("ephemeris, esc closes the progress page")
        << ephemeris << ephemerisRequest << QList<int> { Qt::Key_Escape } << 2 << clear;
}

// The question stays alive under its progress page and keeps answering keys. A second Enter there
// sends no second request and pushes no second progress page; whatever was pressed meanwhile, the
// wait ends with one success page directly on the settings menu.
void tst_PowerDialogs::maintenanceRequestIsMadeOnce()
{
    QFETCH(QString, page);
    QFETCH(QString, request);
    QFETCH(QList<int>, keysDuringWait);
    QFETCH(int, depthDuringWait);
    QFETCH(QStringList, writes);
    openSettingsMenu();
    QObject *dialog = m_panel.push(page);
    QVERIFY(dialog);
    QObject *requestObject = m_panel.item(request, dialog);
    QCOMPARE(requestObject->property("delay").toInt(), page == QLatin1String("qrc:/src/pages/settings/ResetOEM.qml") ? 500 : 3000);
    // Time enough for the keys below before the success page.
    const int delay = 1500;
    requestObject->setProperty("delay", delay);
    QTRY_VERIFY(m_panel.stackIdle());
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Enter });
    QCOMPARE(PanelHarness::pageType(m_panel.currentPage()), QStringLiteral("OperationInProgress"));
    m_panel.pressAll(keysDuringWait);
    QCOMPARE(depth(), depthDuringWait);
    QCOMPARE(actionWrites(), writes);

    QTRY_COMPARE_WITH_TIMEOUT(m_panel.currentPageName(), QStringLiteral("OperationSucceed"),
                              TestSupport::deadline(4000));
    QTRY_VERIFY(m_panel.stackIdle());
    QCOMPARE(depth(), 2);
    QCOMPARE(m_panel.ringIndex(), 3);
    QCOMPARE(actionWrites(), writes);
    // Nothing else is waiting to pop or push: a second timer would have fired by now.
    QTest::qWait(delay + 200);
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("OperationSucceed"));
    QCOMPARE(depth(), 2);
}

void tst_PowerDialogs::successPageKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");

    QTest::newRow("up") << int(Qt::Key_Up) << true;
    QTest::newRow("down") << int(Qt::Key_Down) << true;
    QTest::newRow("left") << int(Qt::Key_Left) << true;
    QTest::newRow("right") << int(Qt::Key_Right) << true;
    QTest::newRow("enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("esc") << int(Qt::Key_Escape) << true;
    QTest::newRow("power") << int(Qt::Key_PowerOff) << false;
}

// The success page stays until a key: any of the six arrow, Enter and Esc keys returns to the
// settings menu, and that key does nothing there; the power key leaves it in place (and the main
// window opens the shutdown choice over it).
void tst_PowerDialogs::successPageKeys()
{
    QFETCH(int, key);
    QFETCH(bool, closes);
    openSettingsMenu();
    QObject *page = m_panel.push(QStringLiteral("qrc:/src/controls/OperationSucceed.qml"));
    QVERIFY(page);
    QTRY_VERIFY(m_panel.stackIdle());
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("succeedMessage"), page)),
             QCoreApplication::translate("OperationSucceed", "操作成功！"));
    QTest::qWait(200);
    QCOMPARE(m_panel.currentPage(), page);

    m_panel.pressAll({ key });
    if (closes) {
        QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
        QCOMPARE(m_panel.ringIndex(), 3);
    } else {
        QCOMPARE(m_panel.currentPageName(), QStringLiteral("shutdownConfirm"));
        m_panel.pressAll({ Qt::Key_Escape });
        QCOMPARE(m_panel.currentPage(), page);
    }
}

// The ring at 0, 50 and 100: the number says the share, and the value arc covers it clockwise from
// the top over the grey track (half a ring at 50: the right side, not the left).
void tst_PowerDialogs::progressRingDrawsItsShare()
{
    QObject *scene = m_panel.push(QStringLiteral("file://" CORVANE_SOURCE_DIR "/tools/screenshots/scenes/ProgressRingScene.qml"));
    QVERIFY(scene);
    QTRY_VERIFY(m_panel.stackIdle());
    QTest::qWait(100);
    // The board build turns the page stack upside down; the checks read the picture as it stands.
    QImage image = m_panel.grab();
    if (Application::boardBuild())
        image = image.transformed(QTransform().rotate(180));
    QCOMPARE(image.size(), QSize(400, 240));

    struct Case { int value; int left; bool rightLit; bool leftLit; };
    const Case cases[] = { { 0, 6, false, false }, { 50, 138, true, false }, { 100, 270, true, true } };
    for (const Case &c : cases) {
        QObject *ring = m_panel.item(QStringLiteral("progressRing%1").arg(c.value), scene);
        QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("progressRingNumber"), ring)), QString::number(c.value));
        // Centre of the 124 px ring at (left + 62, 120); the line runs at radius 56.
        const int cx = c.left + 62;
        const auto lit = [&image](int x, int y) {
            const QColor p = image.pixelColor(x, y);
            return p.blue() > p.red() + 30;
        };
        const auto track = [&image](int x, int y) {
            const QColor p = image.pixelColor(x, y);
            return qAbs(p.red() - 0x33) < 8 && qAbs(p.blue() - 0x33) < 8;
        };
        QVERIFY2(c.rightLit ? lit(cx + 56, 120) : track(cx + 56, 120), qPrintable(QString::number(c.value)));
        QVERIFY2(c.leftLit ? lit(cx - 56, 120) : track(cx - 56, 120), qPrintable(QString::number(c.value)));
        // Clockwise from the top: the upper right eighth is lit once there is any share.
        QVERIFY(c.value > 0 ? lit(cx + 40, 120 - 40) : track(cx + 40, 120 - 40));
    }
    // The full ring is drawn at full strength; half a ring fades in from the top.
    QVERIFY(image.pixelColor(270 + 62 + 40, 120 - 40).blue() > 150);
    QVERIFY(image.pixelColor(138 + 62 + 40, 120 - 40).blue() + 40 < image.pixelColor(138 + 62 + 40, 120 + 40).blue());

    // An empty range shows no share rather than a division by zero.
    QObject *ring = m_panel.item(QStringLiteral("progressRing50"), scene);
    ring->setProperty("min", 50);
    ring->setProperty("max", 50);
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("progressRingNumber"), ring)), QStringLiteral("0"));
    QCOMPARE(ring->property("percentage").toReal(), 0.0);
}

int main(int argc, char **argv)
{
    TestSupport::prepareProcess();
    // Before the device controller opens its devices, so that every LCD request is seen.
    DeviceIo::setBackend(&g_lcd);
    int result = 0;
    {
        Application app(argc, argv, QString(), QString());
        result = TestSupport::runWithWindows<tst_PowerDialogs>(argc, argv);
    }
    DeviceIo::setBackend(nullptr);
    return result;
}

#include "tst_powerdialogs.moc"
