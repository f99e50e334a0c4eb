/*
 * Drives the one Application with synthetic key events and language changes and checks its
 * signals, its log, the device controller and the segments. press() and release() send events to
 * m_window: one the application leaves alone is counted there, while a dispatched one emits
 * keyStatusChanged. Time stands still unless a test moves g_now. init() resets clock, orientation,
 * counters and log for each test and data row, but the application itself lives on, so its
 * language and key bookkeeping carry over and tests that depend on them set them first.
 */
#include "TestSupport.h"

#include "core/PanelKeys.h"
#include "device/AttachedSegments.h"
#include "process/Application.h"
#include "process/Startup.h"

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QThread>
#include <QWindow>

namespace {

// In milliseconds. A hold of several seconds is played by adding to it, without waiting.
qint64 g_now = 1000000;
qint64 fakeClock() { return g_now; }

// A window that counts the key events that reach it.
class KeyWindow : public QWindow
{
public:
    int presses = 0;
    int releases = 0;

protected:
    void keyPressEvent(QKeyEvent *) override { ++presses; }
    void keyReleaseEvent(QKeyEvent *) override { ++releases; }
};

QStringList g_log;
QtMessageHandler g_previousHandler = nullptr;
// Passes each message on, so it still reaches the test output. The check covers a message that
// comes before the first init() has stored the replaced handler.
void recordMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_log << message;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Counts how often a binding is evaluated.
class EvaluationCounter : public QObject
{
    Q_OBJECT
public:
    int count = 0;
    Q_INVOKABLE void tick() { ++count; }
};

} // namespace

class tst_Application : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keyTable_data();
    void keyTable();
    void boardTableLeavesOtherKeysAlone();
    void releaseDispatchesNothing();
    void heldKeyRepeatsOncePerSecond();
    void secondKeyWhileHeldDispatchesAtOnce();
    void homeIsConsumedWithoutDispatch();
    void powerKeyAsksForShutdownFirst();
    void keyThatClosedAPageIsSpent_data();
    void keyThatClosedAPageIsSpent();

    void sameLanguageDoesNothing();
    void switchToEnglish();
    void unknownCodeFallsBackToEnglish();
    void switchRetranslatesLivePages();

    void missingFontKeepsDefault();
    void organisationIsSet();

private:
    void press(int key, bool autoRepeat = false);
    void release(int key, bool autoRepeat = false);
    Application *app() { return Application::instance(); }
    DeviceController *device() { return app()->getDeviceController(); }

    // Never shown: sendEvent() delivers to it directly, without focus.
    KeyWindow m_window;
};

void tst_Application::init()
{
    g_now = 1000000;
    Application::setClock(fakeClock);
    device()->setOrientation(1);
    // Gives tests a known starting index, so a key left by an earlier test cannot pass for a new
    // dispatch.
    device()->setkeyPressIndex(DeviceController::KEY_PRESS_NONE);
    m_window.presses = m_window.releases = 0;
    g_log.clear();
    g_previousHandler = qInstallMessageHandler(recordMessages);
}

void tst_Application::cleanup()
{
    // Without this the next init() would get recordMessages itself as the previous handler, and
    // the first message would recurse without end.
    qInstallMessageHandler(g_previousHandler);
    Application::setClock(nullptr);
}

// sendEvent() delivers before it returns, so counters and spies can be checked on the next line
// without running an event loop. autoRepeat marks the events a keyboard sends while the key stays
// down.
void tst_Application::press(int key, bool autoRepeat)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(&m_window, &event);
}

void tst_Application::release(int key, bool autoRepeat)
{
    QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(&m_window, &event);
}

void tst_Application::keyTable_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("expected");
    using D = DeviceController;
    const struct { const char *name; int key; int upright; int inverted; } rows[] = {
        { "Escape", Qt::Key_Escape, D::KEY_PRESS_ESC, D::KEY_PRESS_ESC },
        { "Enter", Qt::Key_Enter, D::KEY_PRESS_ENTER, D::KEY_PRESS_ENTER },
        { "Left", Qt::Key_Left, D::KEY_PRESS_LEFT, D::KEY_PRESS_RIGHT },
        { "Up", Qt::Key_Up, D::KEY_PRESS_UP, D::KEY_PRESS_DOWN },
        { "Right", Qt::Key_Right, D::KEY_PRESS_RIGHT, D::KEY_PRESS_LEFT },
        { "Down", Qt::Key_Down, D::KEY_PRESS_DOWN, D::KEY_PRESS_UP },
        { "PowerOff", Qt::Key_PowerOff, D::KEY_PRESS_POWER, D::KEY_PRESS_POWER },
    };
    // Each entry gives two rows, orientation 1 and 0, so seven keys make 14 rows. Left, for
    // example, expects KEY_PRESS_LEFT upright and KEY_PRESS_RIGHT inverted.
    for (const auto &r : rows) {
        QTest::newRow(qPrintable(QStringLiteral("%1 upright").arg(r.name))) << r.key << 1 << r.upright;
        QTest::newRow(qPrintable(QStringLiteral("%1 inverted").arg(r.name))) << r.key << 0 << r.inverted;
    }
}

// A short press dispatches the mapped key once; the display orientation swaps the arrows.
void tst_Application::keyTable()
{
    QFETCH(int, qtKey);
    QFETCH(int, orientation);
    QFETCH(int, expected);
    device()->setOrientation(static_cast<quint8>(orientation));
    QSignalSpy spy(device(), &DeviceController::keyStatusChanged);
    press(qtKey);
    release(qtKey);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(int(device()->keyPressIndex()), expected);
    // A mapped key is consumed: neither its press nor its release may go on to the window.
    QCOMPARE(m_window.presses + m_window.releases, 0);
}

void tst_Application::boardTableLeavesOtherKeysAlone()
{
    // On the board Return and End take Qt's normal path; a desktop build adds Return and P.
    QVERIFY(!PanelKeys::find(Qt::Key_Return, false));
    QVERIFY(!PanelKeys::find(Qt::Key_End, false));
    QVERIFY(!PanelKeys::find(Qt::Key_P, false));
    QCOMPARE(PanelKeys::find(Qt::Key_Return, true)->whenUpright, int(DeviceController::KEY_PRESS_ENTER));
    QVERIFY(PanelKeys::find(Qt::Key_P, true)->power);

    // The lookups above check both tables in any build; from here the events run through the table
    // this build uses.
    QSignalSpy spy(device(), &DeviceController::keyStatusChanged);
    press(Qt::Key_End);
    release(Qt::Key_End);
    QCOMPARE(m_window.presses, 1);
    QCOMPARE(m_window.releases, 1);
    QCOMPARE(spy.count(), 0);
    if (PanelKeys::UseDesktopKeys) {
        press(Qt::Key_Return);
        // Still the 1 from End: the desktop table consumed Return.
        QCOMPARE(m_window.presses, 1);
        QCOMPARE(int(device()->keyPressIndex()), int(DeviceController::KEY_PRESS_ENTER));
    } else {
        press(Qt::Key_Return);
        // Return reached the window too, so it adds to the press of End.
        QCOMPARE(m_window.presses, 2);
    }
}

void tst_Application::releaseDispatchesNothing()
{
    press(Qt::Key_Up);
    // Created after the press, so that the press's own signal is not counted.
    QSignalSpy spy(device(), &DeviceController::keyStatusChanged);
    release(Qt::Key_Up);
    QCOMPARE(spy.count(), 0);
}

// Holding a key for 3.5 s with the keyboard's auto-repeat every 100 ms dispatches it on the press
// and at 1 s, 2 s and 3 s.
void tst_Application::heldKeyRepeatsOncePerSecond()
{
    QSignalSpy spy(device(), &DeviceController::keyStatusChanged);
    press(Qt::Key_Down);
    for (int t = 100; t <= 3500; t += 100) {
        g_now += 100;
        // A repeat arrives as a release and a press, both flagged. This release must not be taken
        // for the real one, or the one-second interval would start over every 100 ms.
        release(Qt::Key_Down, true);
        press(Qt::Key_Down, true);
    }
    release(Qt::Key_Down);
    QCOMPARE(spy.count(), 4);

    // After the release the bookkeeping starts afresh.
    press(Qt::Key_Down);
    // Only 500 ms have passed since the dispatch at 3 s, so this press gets through at once only
    // because the real release ended the hold.
    QCOMPARE(spy.count(), 5);
}

void tst_Application::secondKeyWhileHeldDispatchesAtOnce()
{
    QSignalSpy spy(device(), &DeviceController::keyStatusChanged);
    press(Qt::Key_Left);
    g_now += 1500;
    press(Qt::Key_Left, true);      // 1 s passed: repeat
    QCOMPARE(spy.count(), 2);
    g_now += 200;
    press(Qt::Key_Right);           // a new press, not an auto-repeat
    QCOMPARE(spy.count(), 3);
    QCOMPARE(int(device()->keyPressIndex()), int(DeviceController::KEY_PRESS_RIGHT));
    // This makes 1100 ms since the repeat of Left but 900 ms since the press of Right, so the
    // interval must count from the newer press.
    g_now += 900;
    press(Qt::Key_Right, true);     // 0.9 s into the new press: no repeat yet
    QCOMPARE(spy.count(), 3);
    // Now exactly 1000 ms after the press of Right: the repeat is due at the full second, not just
    // after it.
    g_now += 100;
    press(Qt::Key_Right, true);
    QCOMPARE(spy.count(), 4);
}

void tst_Application::homeIsConsumedWithoutDispatch()
{
    QSignalSpy spy(device(), &DeviceController::keyStatusChanged);
    press(Qt::Key_Home);
    release(Qt::Key_Home);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(m_window.presses + m_window.releases, 0);
    // Still the value set by init(): Home must not change the index silently either.
    QCOMPARE(int(device()->keyPressIndex()), int(DeviceController::KEY_PRESS_NONE));
}

void tst_Application::keyThatClosedAPageIsSpent_data()
{
    QTest::addColumn<bool>("closes");           // the first Enter closes a page (spendKey)
    QTest::addColumn<QStringList>("steps");     // "<ms later> <press|repeat|release> [Down]"
    QTest::addColumn<QList<int>>("dispatched"); // what reached the pages after the first Enter

    using D = DeviceController;
    // Times in the steps are relative to the step before, the first one to the Enter that opens
    // the row. In the next row the second press comes 100 ms after the release and 150 ms after
    // the close, inside the guard on both counts.
    const int enter = D::KEY_PRESS_ENTER;
    QTest::newRow("a double press") << true << QStringList { "50 release", "100 press", "50 release" } << QList<int> {};
    // Exactly 250 ms after the release is already outside the guard.
    QTest::newRow("a press 250 ms after the release") << true << QStringList { "50 release", "250 press" }
                                                       << QList<int> { enter };
    // The second press, at 150 ms, is spent and released at 200 ms; the third comes at 500 ms, 300
    // ms after that release, and is dispatched.
    QTest::newRow("a double press, then a press after the guard")
        << true << QStringList { "50 release", "100 press", "50 release", "300 press" } << QList<int> { enter };
    QTest::newRow("held for two seconds") << true << QStringList { "1000 repeat", "1000 repeat", "100 release" }
                                          << QList<int> {};
    // The press comes 1600 ms after the close but 100 ms after the release, which shows that the
    // release starts the guard anew.
    QTest::newRow("held, released, pressed again at once")
        << true << QStringList { "1500 repeat", "0 release", "100 press" } << QList<int> {};
    // The repeat comes a full second after the second press and would be due, but it belongs to a
    // spent press.
    QTest::newRow("the double press held") << true << QStringList { "50 release", "100 press", "1000 repeat" }
                                           << QList<int> {};
    // The elapsed time is negative here. It must count as outside the guard, or Enter would stay
    // dead until the clock had caught up.
    QTest::newRow("a press after the clock was set back") << true << QStringList { "50 release", "-60000 press" }
                                                          << QList<int> { enter };
    // Down ends the spending, so Enter works again 50 ms after the close, well within 250 ms.
    QTest::newRow("another key at once, then Enter")
        << true << QStringList { "0 release", "0 press Down", "0 release Down", "50 press" }
        << QList<int> { D::KEY_PRESS_DOWN, enter };
    // The control row: without spendKey() the press at 150 ms and its repeat a second later both
    // arrive.
    QTest::newRow("no page closed") << false << QStringList { "50 release", "100 press", "1000 repeat" }
                                    << QList<int> { enter, enter };
}

// A press that closes a page is spent: its repeats while it is held and a second press of it
// within 250 ms of the close or of its release reach no page; another key, or the same key after
// the guard, is dispatched as ever. spendKey() outside a dispatch spends nothing.
void tst_Application::keyThatClosedAPageIsSpent()
{
    QFETCH(bool, closes);
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, dispatched);
    // Whatever an earlier row left spent, another key ends it.
    press(Qt::Key_Down);
    release(Qt::Key_Down);
    g_now += 1000;
    app()->spendKey();
    QList<int> keys;
    bool first = true;
    QMetaObject::Connection c = connect(device(), &DeviceController::keyStatusChanged, [&] {
        // Called from within the signal, while the dispatch of Enter is still under way, since
        // only then does it spend the key. This first dispatch is not recorded in keys.
        if (first && closes)
            app()->spendKey();
        if (!first)
            keys << int(device()->keyPressIndex());
        first = false;
    });
    press(Qt::Key_Enter);
    // Without this check, rows that expect nothing would also pass if the first Enter had never
    // been dispatched.
    QVERIFY(!first);
    for (const QString &step : steps) {
        const QStringList words = step.split(QLatin1Char(' '));
        // A negative number sets the clock back.
        g_now += words.at(0).toInt();
        // value() returns an empty string for a step of two words, which then means Enter; at()
        // would assert.
        const int key = words.value(2) == QLatin1String("Down") ? Qt::Key_Down : Qt::Key_Enter;
        if (words.at(1) == QLatin1String("release"))
            release(key);
        else
            press(key, words.at(1) == QLatin1String("repeat"));
    }
    disconnect(c);
    // Some rows end with Enter still down; it is let go here so that the hold does not reach the
    // next row.
    release(Qt::Key_Enter);
    QCOMPARE(keys, dispatched);
}

void tst_Application::powerKeyAsksForShutdownFirst()
{
    // Both signals write to one list, so the test fixes their order and not just their counts.
    QStringList order;
    QMetaObject::Connection a = connect(app(), &Application::shutdownConfirm, [&] { order << "shutdownConfirm"; });
    QMetaObject::Connection b = connect(device(), &DeviceController::keyStatusChanged, [&] {
        order << QStringLiteral("key %1").arg(int(device()->keyPressIndex()));
    });
    press(Qt::Key_PowerOff);
    g_now += 1000;
    press(Qt::Key_PowerOff, true);   // held: asked again once a second
    // The lambdas refer to the local list, so both connections end before the comparison, which
    // returns from the function when it fails.
    disconnect(a);
    disconnect(b);
    // 3 is the value of KEY_PRESS_POWER.
    QCOMPARE(order, QStringList({ "shutdownConfirm", "key 3", "shutdownConfirm", "key 3" }));
}

void tst_Application::sameLanguageDoesNothing()
{
    // Brings the application to Chinese whatever the test before left. The log is cleared and the
    // spy and recorder start afterwards, so only the repeated calls are watched.
    app()->setLanguageType(DeviceController::LANGUAGE_CHINESE);
    g_log.clear();
    QSignalSpy spy(app(), &Application::languageTypeChanged);
    TestSupport::WriteRecorder writes;
    app()->setLanguageType(DeviceController::LANGUAGE_CHINESE);
    app()->refreshTranslator();
    QCOMPARE(spy.count(), 0);
    QVERIFY(writes.records().isEmpty());
    QVERIFY(g_log.filter("Language change").isEmpty());
}

// From Chinese to English: the code is stored and flagged, the English file installed and
// logged, and the signal comes last.
void tst_Application::switchToEnglish()
{
    app()->setLanguageType(DeviceController::LANGUAGE_CHINESE);
    g_log.clear();
    QStringList order;
    QMetaObject::Connection c = connect(app(), &Application::languageTypeChanged, [&](int from, int to) {
        order << QStringLiteral("changed %1 %2").arg(from).arg(to);
        // Copies the log as it stands when the signal arrives; a message logged later would be
        // missing from the list.
        order << g_log;
    });
    TestSupport::WriteRecorder writes;
    app()->setLanguageType(DeviceController::LANGUAGE_ENGLISH);
    disconnect(c);

    // Language codes are digit characters: 48 is '0', Chinese, and 49 is '1', English.
    QCOMPARE(app()->languageType(), 49);
    QCOMPARE(AttachedSegments::readByte(Layout::Language), quint8('1'));
    // The whole list is compared, so an extra write or another order fails too.
    QCOMPARE(writes.describe(), QStringList({ "2001:19740=1", "8004:74=1", "8004:0=1" }));
    // One entry for the signal and one for the log: a second signal or a further message before it
    // would make the list longer.
    QCOMPARE(order.size(), 2);
    QCOMPARE(order.at(0), QStringLiteral("changed 48 49"));
    QCOMPARE(order.at(1), QStringLiteral("Language change Corvane_en_US.qm"));
}

// A stored code outside the table installs English and keeps asking for it on every refresh.
void tst_Application::unknownCodeFallsBackToEnglish()
{
    app()->setLanguageType(DeviceController::LANGUAGE_CHINESE);
    // Written straight into the segment, past setLanguageType(), so the application finds the code
    // only when it refreshes.
    AttachedSegments::writeByte(Layout::Language, 'Z');
    g_log.clear();
    app()->refreshTranslator();
    QCOMPARE(g_log.filter("Language change").size(), 1);
    QVERIFY(g_log.last().contains("Corvane_en_US.qm"));
    app()->refreshTranslator();
    // The stored 'Z' is still there, so the second refresh installs and logs again, unlike a
    // refresh whose language is already in place.
    QCOMPARE(g_log.filter("Language change").size(), 2);
    // Leaves a valid code, Chinese, for the tests that follow.
    AttachedSegments::writeByte(Layout::Language, '0');
}

// With the engine known, a switch re-evaluates the translated bindings of pages already shown.
void tst_Application::switchRetranslatesLivePages()
{
    app()->setLanguageType(DeviceController::LANGUAGE_CHINESE);
    QQmlEngine engine;
    EvaluationCounter counter;
    engine.rootContext()->setContextProperty(QStringLiteral("counter"), &counter);
    // The switch below can reach the page's bindings only through this engine.
    app()->setEngine(&engine);
    QQmlComponent component(&engine);
    // The binding calls tick() each time it is evaluated. qsTr() takes its context from the file
    // name in the URL, here "main".
    component.setData("import QtQuick 2.9\n"
                      "Item { property string label: { counter.tick(); return qsTr(\"KV7N\") } }",
                      QUrl(QStringLiteral("qrc:/src/main.qml")));
    QScopedPointer<QObject> page(component.create());
    QVERIFY2(page, qPrintable(component.errorString()));
    QCOMPARE(counter.count, 1);
    app()->setLanguageType(DeviceController::LANGUAGE_ENGLISH);
    // One evaluation at creation and one for the switch; a higher count would mean that the page
    // was retranslated more than once.
    QCOMPARE(counter.count, 2);
    // The English text equals the source text, so it is the count, not the label, that proves the
    // new evaluation.
    QCOMPARE(page->property("label").toString(), QStringLiteral("KV7N"));
    // The engine is local to this test, so the application must let go of it before it is
    // destroyed; the switch back to Chinese then runs without it.
    app()->setEngine(nullptr);
    app()->setLanguageType(DeviceController::LANGUAGE_CHINESE);
}

void tst_Application::missingFontKeepsDefault()
{
    const QFont before = QGuiApplication::font();
    QVERIFY(!installApplicationFont(QStringLiteral(":/res/fonts/no-such-font.ttf")));
    // contains() looks for a whole entry, so the message must read exactly like this, whereas
    // filter() in the language tests accepts a part.
    QVERIFY(g_log.contains(QStringLiteral("Failed to load font.")));
    QCOMPARE(QGuiApplication::font(), before);
}

void tst_Application::organisationIsSet()
{
    // Nothing in this test sets the name, so it has to come from the application's own set-up. A
    // QSettings made without arguments depends on it.
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Quarvelin"));
}

CORVANE_TEST_MAIN_PANEL(tst_Application)
#include "tst_application.moc"
