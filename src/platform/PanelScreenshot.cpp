#include "platform/PanelScreenshot.h"

#include "platform/SafeFile.h"
#include "platform/SignalPipe.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QTransform>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// A temporary file of a picture untouched for this long is left over from a panel that stopped
// while writing it (a picture is written in well under a second).
constexpr int StaleAfterSeconds = 60;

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
    : QObject(parent), m_window(window), m_signal(new SignalPipe({ SIGUSR1 }, this))
{
    if (!m_signal->isListening()) {
        std::printf("Screenshots on SIGUSR1 are not available: %s\r\n", qPrintable(m_signal->whyNotListening()));
        return;
    }
    // Signals that came close together give one picture.
    connect(m_signal, &SignalPipe::received, this, &PanelScreenshot::request);
    m_waiting = new QTimer(this);
    m_waiting->setSingleShot(true);
    m_waiting->setTimerType(Qt::PreciseTimer);  // a coarse timer may fire a little early
    connect(m_waiting, &QTimer::timeout, this, &PanelScreenshot::request);
}

void PanelScreenshot::holdSignalUntilListening()
{
    SignalPipe::hold({ SIGUSR1 });
}

PanelScreenshot::~PanelScreenshot() = default;

void PanelScreenshot::setWindow(QQuickWindow *window)
{
    m_signal->drain();
    m_window = window;
}

bool PanelScreenshot::isListening() const
{
    return m_signal->isListening();
}

bool PanelScreenshot::hasWaitingRequest() const
{
    return m_waiting && m_waiting->isActive();
}

void PanelScreenshot::request()
{
    if (hasWaitingRequest())
        return;     // answered with the one already waiting
    const qint64 since = m_lastAnswer.isValid() ? m_lastAnswer.elapsed() : RequestSpacingMs;
    if (since < RequestSpacingMs) {
        // Asked again when the second is over (the timer comes back here, so it cannot be early).
        m_waiting->start(static_cast<int>(RequestSpacingMs - since));
        return;
    }
    answer();
}

void PanelScreenshot::answer()
{
    // Timed from the start: a picture that takes long to write does not hold the next one back
    // further, and the signals that come meanwhile wait in the pipe and count as one.
    m_lastAnswer.start();
    emit taken(take());
}

QString PanelScreenshot::directory()
{
    const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
    return dir.isEmpty() ? QFile::decodeName(SafeFile::privateFolderPath().c_str()) : dir;
}

QImage PanelScreenshot::upright(const QImage &drawn, qreal stackRotation)
{
    const qreal turns = stackRotation / 90.0;
    if (std::fabs(turns - std::round(turns)) > 1e-6)
        return drawn;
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
    const QSize size(m_window->width(), m_window->height());
    if (!image.isNull() && image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const auto nameFor = [&stamp](int n) {
        return n == 1 ? QStringLiteral("corvane-%1.png").arg(stamp) : QStringLiteral("corvane-%1-%2.png").arg(stamp).arg(n);
    };
    // A few names in a row may be taken (pictures in the same millisecond, or whatever someone else
    // put in a shared folder); beyond that the folder is not one to write to.
    constexpr int Names = 100;
    QString file = QDir(dir).filePath(nameFor(1));
    std::string why;
    QByteArray png;
    QBuffer buffer(&png);
    SafeFile::Folder folder;
    const bool ownFolder = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR").isEmpty();
    if (image.isNull()) {
        why = "the window could not be grabbed";
    } else if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        why = "the picture could not be encoded";
    } else if (SafeFile::openFolder(QFile::encodeName(dir).toStdString(),
                                    ownFolder ? SafeFile::Trust::Private : SafeFile::Trust::Shared, true, &folder, &why)) {
        SafeFile::removeStaleTemporaries(folder, "corvane-", StaleAfterSeconds);
        SafeFile::Saved saved = SafeFile::Saved::NameTaken;
        for (int n = 1; n <= Names && saved == SafeFile::Saved::NameTaken; ++n) {
            const QString name = nameFor(n);
            saved = SafeFile::saveNew(folder, QFile::encodeName(name).toStdString(), png.constData(),
                                      static_cast<std::size_t>(png.size()), 0644, &why);
            if (saved != SafeFile::Saved::NameTaken)
                file = QDir(dir).filePath(name);
        }
        if (saved == SafeFile::Saved::Yes)
            why.clear();
        else if (saved == SafeFile::Saved::NameTaken)
            why = "the names for this moment are all taken";
    }
    if (!why.empty()) {
        std::printf("Screenshot not saved: cannot write %s (%s); set CORVANE_SCREENSHOT_DIR to a writable folder\r\n",
                    qPrintable(file), why.c_str());
        std::fflush(stdout);
        return QString();
    }
    std::printf("Screenshot saved: %s\r\n", qPrintable(file));
    std::fflush(stdout);
    return file;
}
