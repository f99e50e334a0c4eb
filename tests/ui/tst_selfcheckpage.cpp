#include "TestSupport.h"
#include "support_freshreceiver.h"
#include "support_panel.h"

#include "device/AttachedSegments.h"
#include "process/Application.h"

#include <QElapsedTimer>
#include <QTimer>

// The self-check page: its start two seconds after it comes to the front, the icon and mark each
// module shows for the codes the main service reports, and its keys. The module codes are written
// into the segment as the main service would.
class tst_SelfCheckPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsTwoSecondsAfterThePush();
    void marksFollowTheModuleCodes();
    void onlyEscLeaves_data();
    void onlyEscLeaves();
    void comingBackToTheFrontStartsAFinishedCheckAgain();

private:
    QObject *openPage(int startDelay);
    int selfCheckRequests() const;
    bool checkRunning(QObject *page) const;

    PanelHarness m_panel;
    std::unique_ptr<TestSupport::WriteRecorder> m_writes;
};

namespace {

struct Module
{
    const char *name;
    const Layout::Field *field;
    const char *file;
};

const Module Modules[7] = {
    { "oem", &Layout::OemSelfCheck, "OEM.png" },
    { "uhf", &Layout::RadioSelfCheck, "uhf.png" },
    { "r4g", &Layout::GprsSelfCheck, "network.png" },
    { "wifi", &Layout::WifiSelfCheck, "WIFI.png" },
    { "bt", &Layout::BtSelfCheck, "bt.png" },
    { "sensor", &Layout::SensorSelfCheck, "sensor.png" },
    { "eeprom", &Layout::EepromSelfCheck, "EEPROM.png" },
};

const QString Checking = QStringLiteral("qrc:/res/icons/selfcheck/normal/cheching.png");
const QString NotAvailable = QStringLiteral("qrc:/res/icons/selfcheck/none/NA.png");

QString icon(const char *folder, const Module &m)
{
    return QStringLiteral("qrc:/res/icons/selfcheck/%1/%2").arg(QLatin1String(folder), QLatin1String(m.file));
}

void setCodes(const char *codes)
{
    for (int i = 0; i < 7; ++i)
        PanelHarness::setChar(*Modules[i].field, codes[i]);
}

} // namespace

void tst_SelfCheckPage::init()
{
    FreshReceiver(m_panel).workMode('1');
    setCodes("1111111");
    QVERIFY(m_panel.start());
    m_writes = std::make_unique<TestSupport::WriteRecorder>();
}

void tst_SelfCheckPage::cleanup()
{
    m_writes.reset();
    m_panel.stop();
    CHECK_NO_QML_WARNINGS(m_panel);
}

QObject *tst_SelfCheckPage::openPage(int startDelay)
{
    QVariantMap properties;
    if (startDelay >= 0)
        properties.insert(QStringLiteral("startDelay"), startDelay);
    QObject *page = m_panel.push(QStringLiteral("qrc:/src/pages/settings/SystemSelfCheckPage.qml"), properties);
    (void)QTest::qWaitFor([this]() { return m_panel.stackIdle(); }, 5000);
    return m_panel.stackIdle() ? page : nullptr;
}

// The self-check requests among the panel's writes: the self-check byte raised.
int tst_SelfCheckPage::selfCheckRequests() const
{
    const int key = Layout::segment(Layout::ActionSelfCheck.segment).key;
    int count = 0;
    for (const FieldAccess::WriteRecord &r : m_writes->records()) {
        if (r.key == key && r.offset == Layout::ActionSelfCheck.offset && r.bytes == "1")
            ++count;
    }
    return count;
}

bool tst_SelfCheckPage::checkRunning(QObject *page) const
{
    QObject *callback = page->property("callback").value<QObject *>();
    auto *timer = callback ? callback->findChild<QTimer *>() : nullptr;
    return timer && timer->isActive();
}

// Right after the push every module shows its plain icon with the "being tested" mark, and for two
// seconds nothing is asked of the main service; then the self-check request is raised, once.
void tst_SelfCheckPage::startsTwoSecondsAfterThePush()
{
    QElapsedTimer clock;
    clock.start();
    QObject *page = openPage(-1);
    QVERIFY(page);
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("SystemSelfCheck"));
    for (const Module &m : Modules) {
        QObject *moduleIcon = m_panel.item(QStringLiteral("selfCheckIcon_%1").arg(QLatin1String(m.name)), page);
        QObject *mark = m_panel.item(QStringLiteral("selfCheckMark_%1").arg(QLatin1String(m.name)), page);
        QCOMPARE(PanelHarness::source(moduleIcon), icon("normal", m));
        QCOMPARE(PanelHarness::source(mark), Checking);
        QVERIFY(PanelHarness::visible(mark));
    }
    QCOMPARE(page->property("startDelay").toInt(), 2000);

    QTRY_VERIFY_WITH_TIMEOUT(selfCheckRequests() > 0, TestSupport::deadline(4000));
    QVERIFY2(clock.elapsed() >= 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(AttachedSegments::readFlag(Layout::ActionSelfCheck), '1');
    QCOMPARE(AttachedSegments::readFlag(Layout::ActionSummary), '1');
    QVERIFY(checkRunning(page));
    QTest::qWait(1200);
    QCOMPARE(selfCheckRequests(), 1);
}

// Each module follows its code: passed and failed change the icon and drop the mark, not
// available (the radio as the others) shows its own icon and the NA mark, a module still being
// tested keeps what it shows. A dropped mark stays dropped when the module is later reported
// not available.
void tst_SelfCheckPage::marksFollowTheModuleCodes()
{
    // GNSS board passed (its own code 5), radio absent, cellular failed, Wi-Fi still testing,
    // Bluetooth passed, sensor absent, EEPROM failed.
    setCodes("5821382");
    QObject *page = openPage(50);
    QVERIFY(page);
    QTRY_VERIFY(selfCheckRequests() == 1);

    struct Expect { const char *folder; const QString &mark; bool markShown; };
    const Expect first[7] = {
        { "succee", Checking, false }, { "none", NotAvailable, true }, { "error", Checking, false },
        { "normal", Checking, true }, { "succee", Checking, false }, { "none", NotAvailable, true },
        { "error", Checking, false },
    };
    QObject *oemIcon = m_panel.item(QStringLiteral("selfCheckIcon_oem"), page);
    QTRY_COMPARE_WITH_TIMEOUT(PanelHarness::source(oemIcon), icon("succee", Modules[0]), TestSupport::deadline(3000));
    for (int i = 0; i < 7; ++i) {
        const Module &m = Modules[i];
        QObject *moduleIcon = m_panel.item(QStringLiteral("selfCheckIcon_%1").arg(QLatin1String(m.name)), page);
        QObject *mark = m_panel.item(QStringLiteral("selfCheckMark_%1").arg(QLatin1String(m.name)), page);
        QCOMPARE(PanelHarness::source(moduleIcon), icon(first[i].folder, m));
        QCOMPARE(PanelHarness::source(mark), first[i].mark);
        QCOMPARE(PanelHarness::visible(mark), first[i].markShown);
    }

    // Wi-Fi passes at last; the cellular module now reports itself absent after its failure.
    PanelHarness::setChar(Layout::WifiSelfCheck, '3');
    PanelHarness::setChar(Layout::GprsSelfCheck, '8');
    QObject *wifiIcon = m_panel.item(QStringLiteral("selfCheckIcon_wifi"), page);
    QTRY_COMPARE_WITH_TIMEOUT(PanelHarness::source(wifiIcon), icon("succee", Modules[3]), TestSupport::deadline(3000));
    QVERIFY(!PanelHarness::visible(m_panel.item(QStringLiteral("selfCheckMark_wifi"), page)));
    QCOMPARE(PanelHarness::source(m_panel.item(QStringLiteral("selfCheckIcon_r4g"), page)), icon("none", Modules[2]));
    QObject *cellularMark = m_panel.item(QStringLiteral("selfCheckMark_r4g"), page);
    QCOMPARE(PanelHarness::source(cellularMark), NotAvailable);
    QVERIFY(!PanelHarness::visible(cellularMark));
}

void tst_SelfCheckPage::onlyEscLeaves_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("leaves");

    QTest::newRow("enter") << int(Qt::Key_Enter) << false;
    QTest::newRow("up") << int(Qt::Key_Up) << false;
    QTest::newRow("down") << int(Qt::Key_Down) << false;
    QTest::newRow("left") << int(Qt::Key_Left) << false;
    QTest::newRow("right") << int(Qt::Key_Right) << false;
    QTest::newRow("esc") << int(Qt::Key_Escape) << true;
}

// Esc closes the page, back to the page beneath (the ring stays where it was); the other keys do
// nothing here.
void tst_SelfCheckPage::onlyEscLeaves()
{
    QFETCH(int, key);
    QFETCH(bool, leaves);
    m_panel.press(Qt::Key_Left);
    QObject *page = openPage(-1);
    QVERIFY(page);
    m_panel.pressAll({ key });
    if (leaves) {
        QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
        QCOMPARE(m_panel.ringIndex(), 5);
    } else {
        QCOMPARE(m_panel.currentPage(), page);
    }
}

// A page that comes back to the front (here after the shutdown choice was opened and closed over
// it) starts a finished check anew two seconds later; a check still running would go on.
void tst_SelfCheckPage::comingBackToTheFrontStartsAFinishedCheckAgain()
{
    setCodes("3333333");
    QObject *page = openPage(50);
    QVERIFY(page);
    QTRY_COMPARE(selfCheckRequests(), 1);
    QVERIFY(checkRunning(page));

    // While it runs, a visit of the shutdown choice leaves it alone.
    m_panel.pressAll({ Qt::Key_PowerOff });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("shutdownConfirm"));
    m_panel.pressAll({ Qt::Key_Escape });
    QCOMPARE(m_panel.currentPage(), page);
    QTest::qWait(300);
    QCOMPARE(selfCheckRequests(), 1);

    // All seven finished: the check ends on its fifth update at 100 percent.
    QTRY_VERIFY_WITH_TIMEOUT(!checkRunning(page), TestSupport::deadline(8000));
    QCOMPARE(selfCheckRequests(), 1);
    m_panel.pressAll({ Qt::Key_PowerOff, Qt::Key_Escape });
    QCOMPARE(m_panel.currentPage(), page);
    QTRY_COMPARE(selfCheckRequests(), 2);
    QVERIFY(checkRunning(page));
}

CORVANE_TEST_MAIN_PANEL(tst_SelfCheckPage)
#include "tst_selfcheckpage.moc"
