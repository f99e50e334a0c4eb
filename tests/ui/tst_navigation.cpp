#include "TestSupport.h"
#include "support_freshreceiver.h"
#include "support_panel.h"

#include "device/AttachedSegments.h"
#include "process/Application.h"

#include <QQuickWindow>

// The main window and the home ring: walking the ring with the arrows, the static-mode skip of the
// data link page, Esc back home, the dots, and the pages Up and Down open from the home screen.
class tst_Navigation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void timersRunFromTheStart();
    void desktopWindowIsUpright();
    void ringWalk_data();
    void ringWalk();
    void everyFrameOfARingLapShowsAChange();
    void escReturnsHome();
    void oneSwipeMovesTheRingByOnePage();
    void indicatorOnlyOnSettingsAndInfoPages();
    void upOpensPositionPageUnlessSafe_data();
    void upOpensPositionPageUnlessSafe();
    void systemInfoScrollsThroughSixEntries();
    void pushedPagesIgnoreRingKeys();

private:
    PanelHarness m_panel;
};

void tst_Navigation::init()
{
    FreshReceiver(m_panel).workMode('1');
}

void tst_Navigation::cleanup()
{
    m_panel.stop();
    CHECK_NO_QML_WARNINGS(m_panel);
}

// The watchdog is fed as soon as the window exists, before its first one-second period is over.
void tst_Navigation::timersRunFromTheStart()
{
    QCOMPARE(AttachedSegments::readFlag(Layout::WatchdogFeed), '\0');
    QVERIFY(m_panel.start());
    QTRY_COMPARE_WITH_TIMEOUT(AttachedSegments::readFlag(Layout::WatchdogFeed), '1', TestSupport::deadline(500));
    QCOMPARE(AttachedSegments::readFlag(Layout::WatchdogEvent), '1');
}

// On a desktop build the pages stand upright; the board turns them over as its panel is mounted.
void tst_Navigation::desktopWindowIsUpright()
{
    QVERIFY(m_panel.start());
    QCOMPARE(m_panel.window()->width(), 400);
    QCOMPARE(m_panel.window()->height(), 240);
    QObject *stack = m_panel.item(QStringLiteral("stackView"));
    QCOMPARE(stack->property("rotation").toReal(), Application::boardBuild() ? 180.0 : 0.0);
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
    QCOMPARE(m_panel.ringIndex(), 0);
}

void tst_Navigation::ringWalk_data()
{
    QTest::addColumn<char>("workMode");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("indices");

    const QList<int> sixRight { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right };
    QTest::newRow("right round the ring") << '1' << sixRight << QList<int> { 1, 2, 3, 4, 5, 0 };
    QTest::newRow("left from home wraps to status") << '2'
        << QList<int> { Qt::Key_Left, Qt::Key_Left, Qt::Key_Right, Qt::Key_Right } << QList<int> { 5, 4, 5, 0 };
    QTest::newRow("static mode skips the data link both ways") << '0'
        << QList<int> { Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Left }
        << QList<int> { 1, 3, 1, 0 };
    QTest::newRow("static mode walks the rest of the ring") << '0'
        << QList<int> { Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left }
        << QList<int> { 5, 4, 3, 1, 0 };
}

// Left and Right step through the six pages and wrap; in static mode the data link page is skipped.
// Only the page in view is drawn.
void tst_Navigation::ringWalk()
{
    QFETCH(char, workMode);
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, indices);
    PanelHarness::setChar(Layout::WorkMode, workMode);
    QVERIFY(m_panel.start());

    for (int i = 0; i < keys.size(); ++i) {
        m_panel.press(keys.at(i));
        QCOMPARE(m_panel.ringIndex(), indices.at(i));
        QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
        for (int place = 0; place < 6; ++place) {
            QObject *ringPlace = m_panel.item(QStringLiteral("ringPlace%1").arg(place));
            QCOMPARE(PanelHarness::visible(ringPlace), place == indices.at(i));
        }
    }
}

// Esc anywhere in the ring shows the home screen; on the home screen it stays there.
// A lap of the ring draws no frame that leaves the picture as it was: hiding or showing a page
// changes nothing that would ask for one.
void tst_Navigation::everyFrameOfARingLapShowsAChange()
{
    QVERIFY(m_panel.start());
    QObject *ring = m_panel.item(QStringLiteral("MainItemView"));
    QTRY_VERIFY_WITH_TIMEOUT(ring->property("pagesLoaded").toBool(), TestSupport::deadline(2000));
    QTest::qWait(300);      // the frames of the start are not the ring's

    m_panel.startFrameWatch();
    for (int i = 0; i < 6; ++i) {
        m_panel.press(Qt::Key_Right);
        QTest::qWait(400);
    }
    QStringList unchanged;
    const int frames = m_panel.stopFrameWatch(&unchanged);
    QCOMPARE(m_panel.ringIndex(), 0);
    QVERIFY(frames >= 6);
    QVERIFY2(unchanged.isEmpty(), qPrintable(unchanged.join(QStringLiteral(", "))));
}

void tst_Navigation::escReturnsHome()
{
    QVERIFY(m_panel.start());
    for (int steps = 0; steps < 6; ++steps) {
        for (int i = 0; i < steps; ++i)
            m_panel.press(Qt::Key_Left);
        m_panel.press(Qt::Key_Escape);
        QCOMPARE(m_panel.ringIndex(), 0);
        QVERIFY(PanelHarness::visible(m_panel.item(QStringLiteral("home"))));
    }
}

// A touch swipe, however long, moves the ring to the next page and no further: the ring ends the
// drag at the page it reaches.
void tst_Navigation::oneSwipeMovesTheRingByOnePage()
{
    QVERIFY(m_panel.start());
    QQuickWindow *window = m_panel.window();
    // Sent as the touch panel's synthesised mouse events would arrive.
    const auto send = [window](QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(x, 120), QPointF(x, 120), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    };
    send(QEvent::MouseButtonPress, 395, Qt::LeftButton, Qt::LeftButton);
    for (int x = 385; x >= -800; x -= 10) {
        send(QEvent::MouseMove, x, Qt::NoButton, Qt::LeftButton);
        QTest::qWait(5);
    }
    send(QEvent::MouseButtonRelease, -800, Qt::LeftButton, Qt::NoButton);
    // The ring leaves the home page, then has the snap's time to go on to a further page: it must not.
    QTRY_VERIFY_WITH_TIMEOUT(m_panel.ringIndex() != 0, TestSupport::deadline(3000));
    QTest::qWait(TestSupport::deadline(1000));
    // The board build turns the stack by 180 degrees: the same drag goes the other way round the ring.
    const bool turnedStack = qRound(m_panel.item(QStringLiteral("stackView"))->property("rotation").toReal()) % 360 != 0;
    QCOMPARE(m_panel.ringIndex(), turnedStack ? 5 : 1);
}

// The dots show on the four settings and information pages, never on home and status.
void tst_Navigation::indicatorOnlyOnSettingsAndInfoPages()
{
    QVERIFY(m_panel.start());
    QObject *indicator = m_panel.item(QStringLiteral("ringPageIndicator"));
    QCOMPARE(indicator->property("count").toInt(), 6);
    const bool expected[6] = { false, true, true, true, true, false };
    for (int index = 0; index < 6; ++index) {
        QCOMPARE(m_panel.ringIndex(), index);
        QCOMPARE(PanelHarness::visible(indicator), expected[index]);
        QCOMPARE(indicator->property("currentIndex").toInt(), index);
        m_panel.press(Qt::Key_Right);
    }
    QCOMPARE(m_panel.ringIndex(), 0);
    QVERIFY(!PanelHarness::visible(indicator));
}

void tst_Navigation::upOpensPositionPageUnlessSafe_data()
{
    QTest::addColumn<char>("safeFlag");
    QTest::addColumn<QString>("pageInFront");
    QTest::newRow("not safe") << '0' << QStringLiteral("positionPage");
    QTest::newRow("safe") << '1' << QStringLiteral("MainItemView");
}

// Up on the home screen opens the position page, unless the receiver is in safe mode; Esc closes
// it and the home screen is back.
void tst_Navigation::upOpensPositionPageUnlessSafe()
{
    QFETCH(char, safeFlag);
    QFETCH(QString, pageInFront);
    PanelHarness::setChar(Layout::SafeFlag, safeFlag);
    QVERIFY(m_panel.start());

    m_panel.pressAll({ Qt::Key_Up });
    QCOMPARE(m_panel.currentPageName(), pageInFront);
    m_panel.pressAll({ Qt::Key_Escape });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
    QCOMPARE(m_panel.ringIndex(), 0);

    // Up away from the home screen opens nothing.
    PanelHarness::setChar(Layout::SafeFlag, '0');
    m_panel.pressAll({ Qt::Key_Left, Qt::Key_Up });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
}

// Down on the home screen opens the system information page; its six entries scroll through three
// positions, the arrows lit where there is more.
void tst_Navigation::systemInfoScrollsThroughSixEntries()
{
    PanelHarness::setText(Layout::DeviceSN, "SN0001");
    PanelHarness::setText(Layout::WifiIP, "192.168.10.1");
    QVERIFY(m_panel.start());
    m_panel.pressAll({ Qt::Key_Down });
    QObject *page = m_panel.currentPage();
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("systemInfoPage"));
    QObject *arrow = m_panel.item(QStringLiteral("scrollArrow"), page);
    QVERIFY(PanelHarness::visible(arrow));

    struct Step { int index; const char *firstDetail; bool up; bool down; };
    const Step steps[] = {
        { 0, "SN0001", false, true },
        { 1, "", true, true },            // firmware version (empty field)
        { 2, "", true, false },           // OEM version
        { 2, "", true, false },           // a third Down stays
    };
    for (const Step &step : steps) {
        QCOMPARE(page->property("currentIndex").toInt(), step.index);
        QCOMPARE(m_panel.item(QStringLiteral("infoRow0"), page)->property("detail").toString(),
                 QString::fromLatin1(step.firstDetail));
        QCOMPARE(arrow->property("isUpMore").toBool(), step.up);
        QCOMPARE(arrow->property("isDownMore").toBool(), step.down);
        m_panel.press(Qt::Key_Down);
    }
    // At the bottom the last row shows the version of the program itself.
    QObject *lastRow = m_panel.item(QStringLiteral("infoRow3"), page);
    QVERIFY(lastRow->property("detail").toString().endsWith(QLatin1String(".GUI")));
    QCOMPARE(m_panel.item(QStringLiteral("infoRow2"), page)->property("detail").toString(),
             QStringLiteral("192.168.10.1"));

    m_panel.press(Qt::Key_Up);
    QCOMPARE(page->property("currentIndex").toInt(), 1);
    m_panel.pressAll({ Qt::Key_Escape });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
}

// While a page is pushed over the ring, the arrows act on that page only: the ring stays put.
void tst_Navigation::pushedPagesIgnoreRingKeys()
{
    QVERIFY(m_panel.start());
    m_panel.pressAll({ Qt::Key_Up, Qt::Key_Left, Qt::Key_Right, Qt::Key_Enter, Qt::Key_Down });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("positionPage"));
    QCOMPARE(m_panel.ringIndex(), 0);
    m_panel.pressAll({ Qt::Key_Escape });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
    QCOMPARE(m_panel.ringIndex(), 0);
}

CORVANE_TEST_MAIN_PANEL(tst_Navigation)
#include "tst_navigation.moc"
