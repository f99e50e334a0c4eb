#include "TestSupport.h"
#include "support_panel.h"
#include "support_simulator.h"

#include "device/AttachedSegments.h"
#include "process/Application.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSet>

#include <malloc.h>

#include <random>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer's own count of the bytes in use (its quarantine of freed blocks left out), which
// malloc's statistics cannot give under the sanitizer.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// An impatient operator: a seeded random walk of a few thousand keys over the whole UI (arrows,
// Enter, Esc, the power key, and keys held for seconds), against the receiver simulator in its
// living mode. The walk must never make QML warn, never get stuck (Esc brings the home ring back
// from wherever it is, and the ring still turns), and must leave the heap as it found it.
//
// CORVANE_KEYWALK_SEED and CORVANE_KEYWALK_KEYS change the walk (the seed is printed, so that a
// failing walk can be run again as it was).
class tst_KeyWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void randomWalkNeverGetsStuckAndLeavesNoTrace();

private:
    // One key, pressed and released; a held key auto-repeats for `heldMs` of the panel's clock.
    void key(int qtKey, int heldMs = 0);
    // Esc until the home ring is in front at its home screen; then the ring must still turn.
    void returnHome(const char *when);
    bool homeInFront() const;
    // The walk so far, for a failure message: the last keys sent.
    QString recentKeys() const;
    static qint64 liveHeapBytes();
    static qint64 panelClock() { return s_clock; }

    static qint64 s_clock;
    PanelHarness m_panel;
    RunningSimulator m_sim;
    QStringList m_history;
    QSet<QString> m_visited;    // the pages that were in front at some point of the walk
};

qint64 tst_KeyWalk::s_clock = 0;

namespace {

struct WalkKey
{
    int qtKey;
    const char *name;
    int weight;
};

// Arrows most often, as an operator moves most; the power key now and then.
const WalkKey Keys[] = {
    { Qt::Key_Up, "Up", 14 },      { Qt::Key_Down, "Down", 14 },  { Qt::Key_Left, "Left", 14 },
    { Qt::Key_Right, "Right", 14 }, { Qt::Key_Enter, "Enter", 12 }, { Qt::Key_Return, "Return", 3 },
    { Qt::Key_Escape, "Esc", 13 },  { Qt::Key_PowerOff, "Power", 3 }, { Qt::Key_P, "P", 1 },
};

int envNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

} // namespace

void tst_KeyWalk::initTestCase()
{
    if (const QString why = TestSupport::whyOwnProgramsCannotStart(); !why.isEmpty())
        QSKIP(qPrintable(why));
    m_sim.process().setStandardOutputFile(QProcess::nullDevice());
    QVERIFY2(m_sim.start({ QStringLiteral("run") }), qPrintable(m_sim.process().errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(AttachedSegments::readInt32(Layout::SvCount) > 0, TestSupport::deadline(20000));
    QVERIFY(m_panel.start());
    // After start(), whose key clock it replaces.
    s_clock = QDateTime::currentMSecsSinceEpoch();
    Application::setClock(&tst_KeyWalk::panelClock);
    QTRY_VERIFY(m_panel.stackIdle());
}

void tst_KeyWalk::cleanupTestCase()
{
    m_panel.stop();
    Application::setClock(nullptr);
    m_sim.stop();
}

void tst_KeyWalk::key(int qtKey, int heldMs)
{
    QQuickWindow *window = m_panel.window();
    s_clock += 300;
    QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &down);
    // The keyboard repeats a held key about every 100 ms; the panel counts whole seconds held.
    for (int held = 100; held <= heldMs; held += 100) {
        s_clock += 100;
        QKeyEvent repeat(QEvent::KeyPress, qtKey, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(window, &repeat);
        QCoreApplication::processEvents();
    }
    QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &up);
}

bool tst_KeyWalk::homeInFront() const
{
    return m_panel.stackIdle() && m_panel.currentPageName() == QLatin1String("MainItemView")
            && m_panel.ringIndex() == 0;
}

void tst_KeyWalk::returnHome(const char *when)
{
    // Enough for the deepest page under a dialog, and for a key that only wakes the display.
    for (int attempt = 0; attempt < 12 && !homeInFront(); ++attempt) {
        QTRY_VERIFY_WITH_TIMEOUT(m_panel.stackIdle(), TestSupport::deadline(5000));
        if (homeInFront())
            break;
        m_history << QStringLiteral("Esc(home)");
        key(Qt::Key_Escape);
        QTest::qWait(50);
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_panel.stackIdle(), TestSupport::deadline(5000));
    QVERIFY2(homeInFront(), qPrintable(QStringLiteral("%1: Esc does not bring the home ring back; in front: %2 "
                                                      "(ring %3); last keys: %4")
                                               .arg(QLatin1String(when), m_panel.currentPageName())
                                               .arg(m_panel.ringIndex()).arg(recentKeys())));
    // The ring still turns: Left from the home screen is the status page, Right comes back.
    key(Qt::Key_Left);
    QTRY_COMPARE_WITH_TIMEOUT(m_panel.ringIndex(), 5, TestSupport::deadline(2000));
    key(Qt::Key_Right);
    QTRY_COMPARE_WITH_TIMEOUT(m_panel.ringIndex(), 0, TestSupport::deadline(2000));
}

QString tst_KeyWalk::recentKeys() const
{
    return m_history.mid(qMax(0, m_history.size() - 40)).join(QLatin1Char(' '));
}

qint64 tst_KeyWalk::liveHeapBytes()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return static_cast<qint64>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<qint64>(info.uordblks + info.hblkhd);
#endif
}

void tst_KeyWalk::randomWalkNeverGetsStuckAndLeavesNoTrace()
{
    const unsigned seed = static_cast<unsigned>(envNumber("CORVANE_KEYWALK_SEED", 20261218));
    const int keys = envNumber("CORVANE_KEYWALK_KEYS", 3000);
    qInfo("key walk: seed %u, %d keys", seed, keys);
    std::mt19937 random(seed);
    std::vector<int> weights;
    for (const WalkKey &k : Keys)
        weights.push_back(k.weight);
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    std::uniform_int_distribution<int> percent(0, 99);

    const auto walk = [&](int count, int from) {
        for (int i = 0; i < count; ++i) {
            const WalkKey &k = Keys[pick(random)];
            // One key in twenty is held, for up to six seconds of the panel's clock.
            const int heldMs = percent(random) < 5 ? 1000 + percent(random) * 50 : 0;
            m_history << (heldMs ? QStringLiteral("%1(held %2 ms)").arg(QLatin1String(k.name)).arg(heldMs)
                                 : QString::fromLatin1(k.name));
            key(k.qtKey, heldMs);
            const QString front = m_panel.currentPageName();
            m_visited << (front == QLatin1String("MainItemView")
                                  ? QStringLiteral("ring %1").arg(m_panel.ringIndex()) : front);
            // Mostly faster than the page transitions, now and then a pause to look.
            const int pause = percent(random);
            QTest::qWait(pause < 70 ? 0 : pause < 95 ? 20 : 400);
            if (!m_panel.qmlWarnings().isEmpty()) {
                QFAIL(qPrintable(QStringLiteral("QML warned at key %1 of the walk: %2\nlast keys: %3")
                                         .arg(from + i + 1).arg(m_panel.qmlWarnings().join(QLatin1Char('\n')))
                                         .arg(recentKeys())));
            }
            if ((from + i + 1) % 500 == 0) {
                returnHome("during the walk");
                if (QTest::currentTestFailed())
                    return;
            }
        }
    };

    // A first stretch visits the pages once, so that their images and translations are loaded
    // before the heap is measured.
    const int warmUp = qMin(500, keys / 4);
    walk(warmUp, 0);
    if (QTest::currentTestFailed())
        return;
    returnHome("after the first stretch");
    if (QTest::currentTestFailed())
        return;
    const auto settle = [this]() {
        QTest::qWait(500);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto *engine = qobject_cast<QQmlEngine *>(qmlEngine(m_panel.window()));
        if (engine)
            engine->collectGarbage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        malloc_trim(0);
    };
    settle();
    const qint64 before = liveHeapBytes();

    walk(keys - warmUp, warmUp);
    if (QTest::currentTestFailed())
        return;
    returnHome("at the end of the walk");
    if (QTest::currentTestFailed())
        return;
    settle();
    const qint64 after = liveHeapBytes();
    qInfo("key walk: live heap %lld bytes before, %lld after", before, after);
    QStringList visited = m_visited.values();
    visited.sort();
    qInfo("key walk: %d pages in front at some point: %s", int(visited.size()), qPrintable(visited.join(QStringLiteral(", "))));
    // A walk that stays in a corner proves little: it must have reached the ring's six pages and
    // pages behind them.
    QVERIFY2(visited.size() >= 12, qPrintable(visited.join(QStringLiteral(", "))));
    // Pages pushed and popped thousands of times leave nothing behind: a page, model or timer
    // kept per visit would add far more than this.
    const qint64 bound = 4 * 1024 * 1024;
    QVERIFY2(after - before < bound, qPrintable(QStringLiteral("the heap grew by %1 bytes").arg(after - before)));
    CHECK_NO_QML_WARNINGS(m_panel);
    QVERIFY2(m_sim.process().state() == QProcess::Running, "the simulator stopped during the walk");
}

CORVANE_TEST_MAIN_PANEL(tst_KeyWalk)
#include "tst_keywalk.moc"
