// corvane-screenshots: renders the panel's pages to PNG files.
//
//   corvane-screenshots [--out DIR] [--lang LANGUAGES] [--part K/N] [--sim PATH]
//
// It moves itself into private System V IPC and PID namespaces (so it never sees the segments of a
// real receiver or of a simulator someone else runs, and its signals reach only its own simulator),
// starts `receiver-sim run --still --seed 1` there (with the self-check results of
// Shots::SelfCheckResults), runs the real panel on the offscreen platform, walks to every page of
// Shots::Table in every language asked for (Shots::DefaultLanguages unless --lang names others:
// "ru_RU", "ko_KR,fr_FR", "all") and saves DIR/<language>/<page>.png (DIR is "screenshots" unless
// given). --part K/N takes the K-th of N runs of consecutive rows of the table instead of all of
// them, so that runs side by side share the work. Every page is also looked at for clipped and
// overlapping text (TextLayout.h); a fault is printed and makes the exit status 1, the picture is
// written all the same. The simulator is stopped at the end.

#include "Shots.h"
#include "TextLayout.h"
#include "core/Languages.h"
#include "device/AttachedSegments.h"
#include "platform/PrivateIpcNamespace.h"
#include "platform/QuickCaches.h"
#include "process/Application.h"
#include "process/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

// Runs the event loop for `ms` milliseconds: the panel's timers, the simulator's answers and the
// page's animations run when they are due, and the loop sleeps in between. (Waking every few
// milliseconds to look for events cost a quarter of the command's processor time under qemu.)
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The item with this objectName in the window's tree of items.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

class Panel
{
public:
    explicit Panel(Application &app)
        : m_app(app)
    {
    }

    bool load()
    {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->rootContext()->setContextProperty(QStringLiteral("app"), &m_app);
        m_engine->rootContext()->setContextProperty(QStringLiteral("device"), m_app.getDeviceController());
        addPanelImportPath(m_engine.get());
        removeFileSelector(m_engine.get());
        m_app.setEngine(m_engine.get());
        m_engine->load(QUrl(QStringLiteral("qrc:/src/main.qml")));
        if (m_engine->rootObjects().isEmpty())
            return false;
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        m_stack = m_window ? findItem(m_window->contentItem(), QStringLiteral("stackView")) : nullptr;
        return m_stack != nullptr;
    }

    ~Panel()
    {
        m_app.setEngine(nullptr);
    }

    void press(int key)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &up);
        settle();
    }

    // Waits until a push or pop has finished and the page has drawn itself.
    void settle()
    {
        QElapsedTimer timer;
        timer.start();
        do {
            wait(50);
        } while (m_stack->property("busy").toBool() && timer.elapsed() < 3000);
        wait(250);
    }

    // Pushes the page at `url` onto the stack, as a page that opens it does (Navigation.pushPage).
    bool push(const char *url)
    {
        QQmlExpression expression(qmlContext(m_window), m_window,
                                  QStringLiteral("Navigation.pushPage(stackView, \"%1\")").arg(QLatin1String(url)));
        const bool pushed = expression.evaluate().value<QObject *>() != nullptr;
        settle();
        return pushed;
    }

    QObject *currentPage() const
    {
        return m_stack->property("currentItem").value<QObject *>();
    }

    bool atHome() const
    {
        QObject *current = m_stack->property("currentItem").value<QObject *>();
        QObject *ring = findItem(m_window->contentItem(), QStringLiteral("MainItemView"));
        return current && current->objectName() == QLatin1String("MainItemView") && ring
                && ring->property("currentIndex").toInt() == 0;
    }

    void goHome()
    {
        for (int i = 0; i < 5 && !atHome(); ++i)
            press(Qt::Key_Escape);
        if (atHome())
            return;
        // A page without keys (the camera page): back to the ring as its own strip would go.
        QQmlExpression pop(qmlContext(m_stack), m_stack, QStringLiteral("pop(null)"));
        pop.evaluate();
        settle();
        press(Qt::Key_Escape);
    }

    QImage grab() const
    {
        return m_window->screen()->grabWindow(m_window->winId()).toImage();
    }

    QStringList layoutProblems() const
    {
        return TextLayout::problems(m_window->contentItem(), QRectF(0, 0, m_window->width(), m_window->height()));
    }

private:
    Application &m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    QQuickItem *m_stack = nullptr;
};

// Waits until the self-check of `page` has every module's result (100 percent).
bool waitForSelfCheck(QObject *page)
{
    QObject *callback = page ? page->property("callback").value<QObject *>() : nullptr;
    QElapsedTimer timer;
    timer.start();
    while (callback && callback->property("percent").toInt() < 100) {
        if (timer.elapsed() > 15000)
            return false;
        wait(20);
    }
    return callback != nullptr;
}

struct Language
{
    QString folder;     // "zh_CN"
    int code;           // DeviceController::Language
};

// The folder name of a translation file "Corvane_<folder>.qm".
QString folderOf(const Languages::LanguageFile &file)
{
    QString name = QString::fromLatin1(file.file);
    name.remove(QStringLiteral("Corvane_"));
    name.remove(QStringLiteral(".qm"));
    return name;
}

// "all", or names separated by commas; false (with the unknown name) when one is not a language.
bool languagesFor(const QString &list, QVector<Language> *out, QString *unknown)
{
    out->clear();
    QStringList names;
    if (list == QLatin1String("all")) {
        for (const Languages::LanguageFile &f : Languages::Files)
            names << folderOf(f);
    } else {
        names = list.split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    for (const QString &name : names) {
        bool found = false;
        for (const Languages::LanguageFile &f : Languages::Files) {
            if (folderOf(f) == name.trimmed()) {
                out->append(Language { folderOf(f), f.code });
                found = true;
            }
        }
        if (!found) {
            *unknown = name;
            return false;
        }
    }
    return !out->isEmpty();
}

// "K/N" with 1 <= K <= N <= rows: the rows [first, end) of the K-th of N runs of consecutive rows.
bool partOf(const QString &text, int rows, int *first, int *end)
{
    const QStringList numbers = text.split(QLatin1Char('/'));
    if (numbers.size() != 2)
        return false;
    bool kOk = false;
    bool nOk = false;
    const int k = numbers[0].toInt(&kOk);
    const int n = numbers[1].toInt(&nOk);
    if (!kOk || !nOk || n < 1 || n > rows || k < 1 || k > n)
        return false;
    *first = (k - 1) * rows / n;
    *end = k * rows / n;
    return true;
}

// The receiver's settings (the whole static parameter segment), to be put back after a shot.
QByteArray receiverSettings()
{
    const FieldAccess::SegmentView view = AttachedSegments::view(Layout::SegmentId::StaticDbPara);
    return view.attached() ? QByteArray(reinterpret_cast<const char *>(view.base), view.size) : QByteArray();
}

void restoreReceiverSettings(const QByteArray &settings)
{
    FieldAccess::storeBytes(AttachedSegments::view(Layout::SegmentId::StaticDbPara), 0, settings.constData(), settings.size());
}

// Writes a shot's settings: a text into a text field, the first character into a character or
// digit field (a digit field takes any character, as a receiver's stored value may be any byte).
bool applySettings(const Shots::Shot &shot)
{
    for (const Shots::Setting &setting : shot.settings) {
        if (!setting.field)
            break;
        const Layout::Field *field = Layout::fieldByName(setting.field);
        bool written = false;
        if (field && field->encoding == Layout::Encoding::Text)
            written = AttachedSegments::writeText(*field, QByteArray(setting.value));
        else if (field && (field->encoding == Layout::Encoding::Char || field->encoding == Layout::Encoding::Digit)
                 && setting.value[0] != '\0')
            written = AttachedSegments::writeByte(*field, static_cast<std::uint8_t>(setting.value[0]));
        if (!written) {
            std::fprintf(stderr, "corvane-screenshots: cannot set %s for %s\n", setting.field, shot.name);
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QString outDir = QStringLiteral("screenshots");
    QString simPath;
    QStringList defaults;
    for (const char *name : Shots::DefaultLanguages)
        defaults << QString::fromLatin1(name);
    QString languageList = defaults.join(QLatin1Char(','));
    const int rows = int(std::size(Shots::Table));
    int firstShot = 0;
    int endShot = rows;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--out") && i + 1 < argc) {
            outDir = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == QLatin1String("--sim") && i + 1 < argc) {
            simPath = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == QLatin1String("--lang") && i + 1 < argc) {
            languageList = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == QLatin1String("--part") && i + 1 < argc) {
            const QString part = QString::fromLocal8Bit(argv[++i]);
            if (!partOf(part, rows, &firstShot, &endShot)) {
                std::fprintf(stderr, "corvane-screenshots: no part \"%s\" (K/N with 1 <= K <= N <= %d)\n",
                             qPrintable(part), rows);
                return 2;
            }
        } else {
            std::fprintf(stderr, "usage: %s [--out DIR] [--lang all | LANGUAGE[,LANGUAGE...]] [--part K/N] [--sim PATH-TO-receiver-sim]\n"
                                 "  LANGUAGE:", argv[0]);
            for (const Languages::LanguageFile &f : Languages::Files)
                std::fprintf(stderr, " %s", qPrintable(folderOf(f)));
            std::fprintf(stderr, " (default %s)\n", qPrintable(defaults.join(QLatin1Char(','))));
            return 2;
        }
    }
    QVector<Language> languages;
    QString unknown;
    if (!languagesFor(languageList, &languages, &unknown)) {
        std::fprintf(stderr, "corvane-screenshots: no language \"%s\" (one of", qPrintable(unknown));
        for (const Languages::LanguageFile &f : Languages::Files)
            std::fprintf(stderr, " %s", qPrintable(folderOf(f)));
        std::fprintf(stderr, ", or all)\n");
        return 2;
    }
    if (simPath.isEmpty())
        simPath = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath() + QStringLiteral("/receiver-sim");

    std::string why;
    if (!PrivateIpcNamespace::enter(&why)) {
        std::fprintf(stderr, "corvane-screenshots: no private IPC and PID namespaces (%s); run as root or "
                             "allow unprivileged user namespaces.\n", why.c_str());
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");

    // The simulator first, so that the panel finds a receiver when it attaches.
    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(simPath, { QStringLiteral("run"), QStringLiteral("--still"), QStringLiteral("--seed"), QStringLiteral("1"),
                         QStringLiteral("--self-check"), QString::fromLatin1(Shots::SelfCheckResults) });
    if (!sim.waitForStarted(5000)) {
        std::fprintf(stderr, "corvane-screenshots: cannot start %s\n", qPrintable(simPath));
        return 1;
    }
    QByteArray simOutput;
    QElapsedTimer started;
    started.start();
    while (!simOutput.contains("receiver-sim: running") && started.elapsed() < 5000) {
        sim.waitForReadyRead(100);
        simOutput += sim.readAllStandardOutput();
    }
    if (!simOutput.contains("receiver-sim: running")) {
        std::fprintf(stderr, "corvane-screenshots: the simulator did not start:\n%s\n", simOutput.constData());
        sim.kill();
        return 1;
    }

    int result = 0;
    {
        Application app(argc, argv, QString(), QString());
        setFont(&app);
        // Each language gets a window of its own, opened after the switch, so that every text
        // is drawn in that language from the start.
        for (const Language &language : languages) {
            app.setLanguageType(language.code);
            Panel panel(app);
            if (!panel.load()) {
                std::fprintf(stderr, "corvane-screenshots: the main window did not load\n");
                result = 1;
                break;
            }
            panel.settle();
            const QString folder = outDir + QLatin1Char('/') + language.folder;
            QDir().mkpath(folder);
            for (int row = firstShot; row < endShot; ++row) {
                const Shots::Shot &shot = Shots::Table[row];
                panel.goHome();
                const QByteArray settings = receiverSettings();
                if (!applySettings(shot)) {
                    result = 1;
                    continue;
                }
                if (shot.push && !panel.push(shot.push)) {
                    std::fprintf(stderr, "corvane-screenshots: cannot open %s\n", shot.push);
                    result = 1;
                    restoreReceiverSettings(settings);
                    continue;
                }
                for (int key : shot.keys) {
                    if (key == 0)
                        break;
                    panel.press(key);
                }
                if (shot.untilSelfChecked && !waitForSelfCheck(panel.currentPage())) {
                    std::fprintf(stderr, "corvane-screenshots: the self-check of %s did not finish\n", shot.name);
                    result = 1;
                }
                // At least one model check of the page, and the once-a-second refresh.
                wait(shot.waitMs);
                const QString file = folder + QLatin1Char('/') + QString::fromLatin1(shot.name) + QStringLiteral(".png");
                if (!panel.grab().save(file)) {
                    std::fprintf(stderr, "corvane-screenshots: cannot write %s\n", qPrintable(file));
                    result = 1;
                } else {
                    std::printf("%s\n", qPrintable(file));
                }
                const QStringList problems = panel.layoutProblems();
                for (const QString &problem : problems)
                    std::fprintf(stderr, "corvane-screenshots: %s/%s: %s\n", qPrintable(language.folder),
                                 shot.name, qPrintable(problem));
                if (!problems.isEmpty())
                    result = 1;
                // Leave the page (a settings page goes without saving), let the simulator answer
                // what the keys asked for, then give the next shot the receiver this one found.
                panel.goHome();
                restoreReceiverSettings(settings);
            }
        }
        QuickCaches::releaseForLeakCheck();
    }

    sim.terminate();
    if (!sim.waitForFinished(3000))
        sim.kill();
    return result;
}
