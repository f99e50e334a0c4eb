// The benchmark's frame probe, loaded into the program under measurement with LD_PRELOAD (the
// panel or a floor; neither is rebuilt for it). It only observes: it finds the program's Qt Quick
// window, counts its frames (frameSwapped()), and drives the measurement phases the benchmark
// asks for in its environment. The one thing it does to the program is what an operator does:
// during the ring phase it presses keys, as key events sent to the window.
//
// Environment (all optional but BENCH_OUT):
//   BENCH_OUT        file the probe appends its result lines to ("key value ..." per line)
//   BENCH_MODE       "first": exit at once after the first frame;
//                    "run" (default): settle, idle, then the ring keys, then exit
//   BENCH_SETTLE_MS  time between the first frame and the idle phase (default 3000)
//   BENCH_IDLE_MS    length of the idle phase (default 10000)
//   BENCH_KEYS       ring keys pressed after the idle phase, one letter each: L, R (default none)
//   BENCH_WARMUP_KEYS keys pressed before the ring phase, not measured (default none)
//   BENCH_KEY_MS     time between two keys, and after the last (default 1000)
//   BENCH_GRAB       1: compare every frame with the one before it (costs a copy per frame; only
//                    for the frame counts, never in a run whose instructions are counted)
//   BENCH_MEMORY_MS  read the anonymous memory this long after the application exists
//   BENCH_TRACE      1 (with BENCH_GRAB): one line per frame, its time and whether it changed
//
// Under callgrind each phase's instruction count is its own dump (zeroed at the phase's start,
// dumped at its end with the phase's name); outside valgrind the requests do nothing.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name) (void)(name)
#endif

#include <cstdio>
#include <functional>
#include <ctime>
#include <unistd.h>

namespace {

qint64 monotonicNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Anonymous resident memory of this process in kB (RssAnon of /proc/self/status), or -1.
long anonymousKb()
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "RssAnon: %ld kB", &kb) == 1)
            break;
    }
    std::fclose(f);
    return kb;
}

class FrameProbe : public QObject
{
public:
    FrameProbe()
        : m_out(qEnvironmentVariable("BENCH_OUT")),
          m_firstOnly(qEnvironmentVariable("BENCH_MODE") == QLatin1String("first")),
          m_grab(envInt("BENCH_GRAB", 0) == 1),
          m_trace(envInt("BENCH_TRACE", 0) == 1),
          m_warmupKeys(qEnvironmentVariable("BENCH_WARMUP_KEYS")),
          m_keys(qEnvironmentVariable("BENCH_KEYS"))
    {
        QCoreApplication::instance()->installEventFilter(this);
        const int memoryMs = envInt("BENCH_MEMORY_MS", -1);
        if (memoryMs >= 0)
            QTimer::singleShot(memoryMs, this, [this] { write(QStringLiteral("memory anon_kb %1").arg(anonymousKb())); });
    }

protected:
    // Watches the events of the application until the Qt Quick window shows up, then stops.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        Q_UNUSED(event)
        if (m_window == nullptr && object->isWindowType()) {
            if (auto *window = qobject_cast<QQuickWindow *>(object)) {
                m_window = window;
                QCoreApplication::instance()->removeEventFilter(this);
                connect(window, &QQuickWindow::frameSwapped, this, [this] { onFrame(); }, Qt::DirectConnection);
            }
        }
        return false;
    }

private:
    void write(const QString &line)
    {
        if (m_out.isEmpty())
            return;
        QFile f(m_out);
        if (f.open(QIODevice::Append | QIODevice::Text))
            f.write(line.toUtf8() + '\n');
    }

    void onFrame()
    {
        ++m_frames;
        if (m_grab && m_window->screen()) {
            const QImage image = m_window->screen()->grabWindow(m_window->winId()).toImage();
            const bool unchanged = !m_lastImage.isNull() && image == m_lastImage;
            if (unchanged)
                ++m_unchanged;
            m_lastImage = image;
            if (m_trace)
                write(QStringLiteral("trace_frame %1 %2").arg(monotonicNs() / 1000000).arg(unchanged ? "same" : "changed"));
        }
        if (m_firstSeen)
            return;
        m_firstSeen = true;
        write(QStringLiteral("first_frame_ns %1").arg(monotonicNs()));
        if (m_firstOnly) {
            std::fflush(nullptr);
            _exit(0);
        }
        QTimer::singleShot(envInt("BENCH_SETTLE_MS", 3000), this, [this] { startIdle(); });
    }

    // The phase's wall time is that of the instructions its dump counts: it starts once the dump
    // before it is written and ends before its own is (writing a dump under callgrind takes a
    // noticeable part of a second, in which the program does nothing).
    void startPhase()
    {
        // A dump (rather than a zero) closes what came before in every thread, not only in this one.
        CALLGRIND_DUMP_STATS_AT("before");
        m_frames = 0;
        m_unchanged = 0;
        m_phaseClock.start();
    }

    void endPhase(const char *name, const QString &extra = QString())
    {
        const qint64 wallMs = m_phaseClock.elapsed();
        CALLGRIND_DUMP_STATS_AT(name);
        write(QStringLiteral("%1 wall_ms %2 frames %3 unchanged %4%5")
                      .arg(QLatin1String(name)).arg(wallMs).arg(m_frames).arg(m_unchanged).arg(extra));
    }

    void startIdle()
    {
        startPhase();
        QTimer::singleShot(envInt("BENCH_IDLE_MS", 10000), this, [this] {
            endPhase("idle");
            startRing();
        });
    }

    void startRing()
    {
        if (m_keys.isEmpty()) {
            finish();
            return;
        }
        press(m_warmupKeys, 0, [this] {
            startPhase();
            press(m_keys, 0, [this] {
                endPhase("ring", QStringLiteral(" moves %1").arg(m_keys.size()));
                finish();
            });
        });
    }

    // Presses keys[index..] one after another, BENCH_KEY_MS apart, then calls done.
    void press(const QString &keys, int index, std::function<void()> done)
    {
        if (index >= keys.size()) {
            done();
            return;
        }
        const int key = keys.at(index) == QLatin1Char('L') ? Qt::Key_Left : Qt::Key_Right;
        if (m_trace)
            write(QStringLiteral("trace_key %1").arg(monotonicNs() / 1000000));
        QCoreApplication::postEvent(m_window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        QCoreApplication::postEvent(m_window, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
        QTimer::singleShot(envInt("BENCH_KEY_MS", 1000), this, [this, keys, index, done] { press(keys, index + 1, done); });
    }

    void finish()
    {
        write(QStringLiteral("done"));
        std::fflush(nullptr);
        _exit(0);
    }

    const QString m_out;
    const bool m_firstOnly;
    const bool m_grab;
    const bool m_trace;
    const QString m_warmupKeys;
    const QString m_keys;
    QQuickWindow *m_window = nullptr;
    bool m_firstSeen = false;
    int m_frames = 0;
    int m_unchanged = 0;
    QImage m_lastImage;
    QElapsedTimer m_phaseClock;
};

void startProbe()
{
    if (!qEnvironmentVariableIsSet("BENCH_OUT"))
        return;
    new FrameProbe;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
