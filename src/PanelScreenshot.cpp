/*
 * Saves the window's current picture as a PNG, either when take() is called or when SIGUSR1
 * arrives, and hands back the file's path, or an empty string when it failed. A signal can
 * interrupt the program at any point, so the handler only puts a byte into a pipe. The socket
 * notifier then wakes the event loop, where onPipeReadable() calls take() as ordinary code. The
 * pipe belongs to the whole process, so one object at a time owns it together with the signal
 * handler.
 */
#include "PanelScreenshot.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QPixmap>
#include <QSaveFile>
#include <QScreen>
#include <QSocketNotifier>
#include <QTransform>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The self-pipe: the handler writes into [1], the notifier reads [0]. -1 while nobody listens.
int g_pipe[2] = { -1, -1 };

// Searches depth first and returns the first match, or null when item is null or nothing below it
// has the name.
QQuickItem *findStack(QQuickItem *item)
{
    if (!item)
        return nullptr;
    if (item->objectName() == QLatin1String("stackView"))
        return item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findStack(child))
            return found;
    }
    return nullptr;
}

} // namespace

PanelScreenshot::PanelScreenshot(QQuickWindow *window, QObject *parent)
    : QObject(parent), m_window(window)
{
    std::memset(&m_previous, 0, sizeof m_previous);
    // While another object holds the pipe this one gets no notifier, which the destructor reads as
    // owning nothing; take() still works when called directly.
    if (g_pipe[0] >= 0 || pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        std::printf("Screenshots on SIGUSR1 are not available: %s\r\n",
                    g_pipe[0] >= 0 ? "already taken care of" : std::strerror(errno));
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PanelScreenshot::onPipeReadable);

    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = &PanelScreenshot::onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    // Installed last, when the pipe and its reader exist, so the first signal already has
    // somewhere to go. The earlier action is kept for the destructor.
    sigaction(SIGUSR1, &sa, &m_previous);
}

PanelScreenshot::~PanelScreenshot()
{
    if (!m_notifier)
        return;
    // The order matters: the handler goes first so that no signal writes to a closed descriptor,
    // then the notifier, which must not outlive the descriptor it watches.
    sigaction(SIGUSR1, &m_previous, nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void PanelScreenshot::setWindow(QQuickWindow *window)
{
    m_window = window;
}

void PanelScreenshot::onSignal(int)
{
    // Only async-signal-safe calls here: one byte into the pipe (a full pipe already holds a
    // request, so a lost byte loses nothing).
    const int saved = errno;
    const char byte = 1;
    if (g_pipe[1] >= 0) {
        const ssize_t ignored = ::write(g_pipe[1], &byte, 1);
        (void)ignored;
    }
    errno = saved;
}

void PanelScreenshot::onPipeReadable()
{
    // Signals that came close together give one picture.
    char buffer[64];
    // Ends when the pipe is empty, because its O_NONBLOCK read then fails instead of waiting.
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    emit taken(take());
}

QString PanelScreenshot::directory()
{
    const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
    return dir.isEmpty() ? QStringLiteral("/tmp") : dir;
}

QImage PanelScreenshot::upright(const QImage &drawn, qreal stackRotation)
{
    const qreal turns = stackRotation / 90.0;
    // An angle between quarter turns, such as 45 degrees (0.5 turns), leaves the picture as drawn.
    if (std::fabs(turns - std::round(turns)) > 1e-6)
        return drawn;
    // C++ keeps the sign in %, hence the added 4: -90 degrees gives -1, then 3, and turning by
    // -270 degrees equals +90.
    const int quarter = ((static_cast<int>(std::lround(turns)) % 4) + 4) % 4;
    if (quarter == 0)
        return drawn;
    return drawn.transformed(QTransform().rotate(-90.0 * quarter));
}

QString PanelScreenshot::take()
{
    const QString dir = directory();
    if (!m_window) {
        std::printf("Screenshot not saved: the panel has no window\r\n");
        std::fflush(stdout);
        return QString();
    }
    // The scene graph's own picture; where the platform cannot render one on demand (the
    // offscreen platform), the screen's copy of the window.
    QImage image = m_window->grabWindow();
    if (image.isNull() && m_window->screen())
        image = m_window->screen()->grabWindow(m_window->winId()).toImage();
    const QQuickItem *stack = findStack(m_window->contentItem());
    image = upright(image, stack ? stack->rotation() : 0);
    // The grab counts device pixels: at a pixel ratio of 2 an unrotated 800 x 480 window arrives
    // as 1600 x 960 and is reduced to 800 x 480.
    const QSize size(m_window->width(), m_window->height());
    if (!image.isNull() && image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString file = QDir(dir).filePath(QStringLiteral("corvane-%1.png").arg(stamp));
    // A name already in use gets -2, then -3, so an earlier picture is not overwritten.
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = QDir(dir).filePath(QStringLiteral("corvane-%1-%2.png").arg(stamp).arg(n));

    // Stays empty only on success; the first step that fails fills it.
    QString why;
    if (image.isNull()) {
        why = QStringLiteral("the window could not be grabbed");
    } else if (!QDir().mkpath(dir) || !QFileInfo(dir).isDir()) {
        why = QStringLiteral("the folder %1 cannot be made").arg(dir);
    } else {
        // Written under a temporary name and renamed: a reader never sees half a picture.
        QSaveFile out(file);
        // Without a successful commit() the temporary file is discarded and nothing appears under
        // the final name.
        if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG") || !out.commit())
            why = out.errorString().isEmpty() ? QStringLiteral("writing failed") : out.errorString();
    }
    if (!why.isEmpty()) {
        std::printf("Screenshot not saved: cannot write %s (%s); set CORVANE_SCREENSHOT_DIR to a writable folder\r\n",
                    qPrintable(file), qPrintable(why));
        std::fflush(stdout);
        return QString();
    }
    std::printf("Screenshot saved: %s\r\n", qPrintable(file));
    std::fflush(stdout);
    return file;
}
