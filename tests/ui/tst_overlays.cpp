#include "TestSupport.h"
#include "support_overlaycases.h"
#include "support_freshreceiver.h"
#include "support_panel.h"
#include "support_settingwrites.h"

#include "process/Application.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QQuickWindow>

#include <optional>

// Pages that wait under other pages: a question under the shutdown choice the power key opens,
// a setting page under a trip to the power menu, a page under the dialog a key just closed. Only
// the page in front takes a key; a page keeps its unsaved choices while another page is over it;
// and the key that closed a dialog does not go on to the page that comes back to the front.
class tst_Overlays : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keysReachOnlyThePageInFront_data();
    void keysReachOnlyThePageInFront();
    void unsavedChoicesSurviveATripToThePowerMenu_data();
    void unsavedChoicesSurviveATripToThePowerMenu();
    void closingKeyGoesNowhereElse_data();
    void closingKeyGoesNowhereElse();

private:
    // What the keys write when pressed on the page at `url` (pushed over the home ring), with
    // `trip` pressed between the two halves; none, and `why` says what went wrong, when the panel
    // did not start, the page did not open or another page was in front after the trip.
    std::optional<QStringList> writesOfPage(const QString &url, const QList<int> &first, const QList<int> &trip,
                                            const QList<int> &second, QString &why);
    // One key on the panel's clock: pressed, auto-repeated every 100 ms for `heldMs`, released.
    void key(int qtKey, int heldMs = 0);

    static qint64 panelClock() { return s_now; }
    static qint64 s_now;

    PanelHarness m_panel;
    std::unique_ptr<TestSupport::WriteRecorder> m_writes;
};

qint64 tst_Overlays::s_now = 0;

void tst_Overlays::init()
{
    FreshReceiver(m_panel).workMode('1');
}

void tst_Overlays::cleanup()
{
    m_writes.reset();
    m_panel.stop();
    Application::setClock(nullptr);
    CHECK_NO_QML_WARNINGS(m_panel);
}

void tst_Overlays::key(int qtKey, int heldMs)
{
    QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(m_panel.window(), &down);
    for (int held = 100; held <= heldMs; held += 100) {
        s_now += 100;
        QKeyEvent repeat(QEvent::KeyPress, qtKey, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(m_panel.window(), &repeat);
    }
    QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(m_panel.window(), &up);
}

void tst_Overlays::keysReachOnlyThePageInFront_data()
{
    addOverlayCases();
}

// The power key's choice over a waiting question, and a confirmation of the choice over the
// choice: the keys act on the page in front only.
void tst_Overlays::keysReachOnlyThePageInFront()
{
    QVERIFY(m_panel.start());
    playOverlayCase(m_panel, m_writes);
}

void tst_Overlays::unsavedChoicesSurviveATripToThePowerMenu_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QList<int>>("first");      // a choice changed and taken, not saved
    QTest::addColumn<QList<int>>("second");     // from where the cursor stands, then the save

    const QString settings = QStringLiteral("qrc:/src/pages/settings/");
    const int down = Qt::Key_Down, up = Qt::Key_Up, right = Qt::Key_Right, left = Qt::Key_Left;
    const int enter = Qt::Key_Enter, esc = Qt::Key_Escape;
    QTest::newRow("other settings: time zone, then sleep time")
        << settings + "OtherSetting.qml" << QList<int> { down, right, down, down, enter }
        << QList<int> { down, right, down, enter, esc, right, enter };
    QTest::newRow("record page: file interval, then file type")
        << settings + "MainSettings.qml" << QList<int> { down, down, down, right, down, enter }
        << QList<int> { up, right, down, enter, esc, right, enter };
    QTest::newRow("radio: air baud rate, then power")
        << settings + "RadioSettings.qml" << QList<int> { down, down, down, right, down, enter }
        << QList<int> { down, right, down, enter, esc, right, enter };
    QTest::newRow("Wi-Fi: switched off, then the mode")
        << settings + "WifiSettings.qml" << QList<int> { right, down, enter }
        << QList<int> { down, right, down, enter, esc, right, enter };
    QTest::newRow("Ethernet: the address, then the gateway")
        << settings + "EthernetSetting.qml" << QList<int> { down, right, down, enter }
        << QList<int> { down, right, up, enter, esc, right, enter };
    QTest::newRow("SIM card: the other card highlighted")
        << settings + "MobileNetSettings.qml" << QList<int> { left } << QList<int> { enter };
}

// A setting page is read from the receiver when it opens. The power key, then Esc, in the middle
// of a change brings the page back as it was left: the choice taken and the cursor where they
// were, so the save writes exactly what it writes without the trip.
void tst_Overlays::unsavedChoicesSurviveATripToThePowerMenu()
{
    QFETCH(QString, page);
    QFETCH(QList<int>, first);
    QFETCH(QList<int>, second);
    QString why;
    const std::optional<QStringList> straight = writesOfPage(page, first, {}, second, why);
    QVERIFY2(straight, qPrintable(why));
    QVERIFY(!straight->isEmpty());
    const std::optional<QStringList> tripped = writesOfPage(page, first, { Qt::Key_PowerOff, Qt::Key_Escape }, second, why);
    QVERIFY2(tripped, qPrintable(why));
    QCOMPARE(*tripped, *straight);
}

std::optional<QStringList> tst_Overlays::writesOfPage(const QString &url, const QList<int> &first,
                                                      const QList<int> &trip, const QList<int> &second,
                                                      QString &why)
{
    // The same receiver for each run: a save of the run before is forgotten.
    PanelHarness::clearSegments();
    PanelHarness::setChar(Layout::WorkMode, '1');
    PanelHarness::setChar(Layout::EthDhcp, '0');
    PanelHarness::setText(Layout::EthIP, "192.168.1.10");
    PanelHarness::setText(Layout::EthGateway, "192.168.1.1");
    if (!m_panel.start()) {
        why = QStringLiteral("the panel did not start");
        return std::nullopt;
    }
    QObject *opened = m_panel.push(url);
    if (!opened) {
        why = QStringLiteral("the page did not open");
        return std::nullopt;
    }
    m_writes = std::make_unique<TestSupport::WriteRecorder>();
    m_panel.pressAll(first);
    m_panel.pressAll(trip);
    if (m_panel.currentPage() != opened) {
        why = PanelHarness::pageType(m_panel.currentPage()) + QStringLiteral(" in front after the trip");
        return std::nullopt;
    }
    m_panel.pressAll(second);
    const QStringList writes = settingWrites(*m_writes) + actionWrites(*m_writes);
    m_writes.reset();
    m_panel.stop();
    return writes;
}

void tst_Overlays::closingKeyGoesNowhereElse_data()
{
    QTest::addColumn<int>("heldMs");    // how long the Enter that answers the question is held
    QTest::addColumn<int>("next");      // the key pressed after it, or 0
    QTest::addColumn<int>("gapMs");     // from the answering Enter to that key
    QTest::addColumn<QString>("front");

    const QString ring = QStringLiteral("MainItemView");
    QTest::newRow("a second Enter at once") << 0 << int(Qt::Key_Enter) << 0 << ring;
    QTest::newRow("a second Enter 200 ms later") << 0 << int(Qt::Key_Enter) << 200 << ring;
    QTest::newRow("the Enter held for two and a half seconds") << 2500 << 0 << 0 << ring;
    QTest::newRow("held, then a second Enter at once") << 1200 << int(Qt::Key_Enter) << 0 << ring;
    QTest::newRow("a second Enter 300 ms later opens the page again")
        << 0 << int(Qt::Key_Enter) << 300 << QStringLiteral("MainSettings");
    QTest::newRow("another key at once acts") << 0 << int(Qt::Key_Down) << 0 << QStringLiteral("systemInfoPage");
}

// The save question of the record page (opened from the home screen with Enter), answered OK
// with Enter: the settings are saved once and the home ring is back in front. A double press of
// the key or a key held down stays with the question; a deliberate press once the ring is seen,
// or any other key, acts on the ring at once.
void tst_Overlays::closingKeyGoesNowhereElse()
{
    QFETCH(int, heldMs);
    QFETCH(int, next);
    QFETCH(int, gapMs);
    QFETCH(QString, front);
    QVERIFY(m_panel.start());
    // Ahead of every key before, on any clock.
    s_now = qMax(s_now, QDateTime::currentMSecsSinceEpoch()) + 3600 * 1000;
    Application::setClock(&tst_Overlays::panelClock);
    m_panel.pressAll({ Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Right });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("saveSettingConfirm"));
    m_writes = std::make_unique<TestSupport::WriteRecorder>();

    key(Qt::Key_Enter, heldMs);
    const QStringList saved = settingWrites(*m_writes);
    QVERIFY(!saved.isEmpty());
    if (next != 0) {
        s_now += gapMs;
        key(next);
    }
    QTRY_VERIFY(m_panel.stackIdle());
    QCOMPARE(m_panel.currentPageName(), front);
    QCOMPARE(m_panel.ringIndex(), 0);
    QCOMPARE(settingWrites(*m_writes), saved);
}

CORVANE_TEST_MAIN_PANEL(tst_Overlays)
#include "tst_overlays.moc"
