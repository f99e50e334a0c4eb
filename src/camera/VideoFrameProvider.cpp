#include "camera/VideoFrameProvider.h"

#include "camera/TestPicture.h"

#include <QAbstractVideoSurface>
#include <QFile>
#include <QPointer>
#include <QSharedPointer>
#include <QTimer>
#include <QVideoSurfaceFormat>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Ticks of the frame clock, shared by every provider: it decides whether a tick darkens or
// restores the picture.
int count = 0;

} // namespace

struct VideoFrameProvider::Private
{
    // Guarded: a VideoOutput that goes away leaves a null surface here, not a dangling one.
    QPointer<QAbstractVideoSurface> surface;
    QVideoSurfaceFormat format;
    QString url;
    QSharedPointer<QVideoFrame> frame;
    std::vector<std::uint8_t> bytes;
    QTimer *timer = nullptr;
};

VideoFrameProvider::VideoFrameProvider(QObject *parent)
    : VideoFrameProvider(QString::fromLatin1(TestFramePath), parent)
{
}

VideoFrameProvider::VideoFrameProvider(const QString &testFramePath, QObject *parent)
    : QObject(parent),
      d(new Private)
{
    setFormat(TestPicture::Width, TestPicture::Height, QVideoFrame::Format_NV12);

    d->frame = QSharedPointer<QVideoFrame>::create(TestPicture::FrameBytes,
                                                   QSize(TestPicture::Width, TestPicture::Height),
                                                   TestPicture::BytesPerLine,
                                                   QVideoFrame::Format_NV12);
    // A new frame's memory is uninitialised; start from zeros so that, without a test file, the
    // frames show a defined picture.
    if (d->frame->map(QAbstractVideoBuffer::WriteOnly)) {
        std::memset(d->frame->bits(), 0, static_cast<size_t>(d->frame->mappedBytes()));
        d->frame->unmap();
    }

    d->timer = new QTimer(this);

    QFile file(testFramePath);
    if (file.open(QIODevice::ReadOnly)) {
        // Never more than one frame: a larger file cannot make the provider hold more.
        const QByteArray data = file.read(TestPicture::FrameBytes);
        d->bytes.assign(data.cbegin(), data.cend());
        file.close();
    }

    connect(d->timer, &QTimer::timeout, this, &VideoFrameProvider::onFrameClock);
    connect(this, &VideoFrameProvider::newVideoFrame, this, &VideoFrameProvider::onNewVideoFrameReceived);
    d->timer->start(200);
}

VideoFrameProvider::~VideoFrameProvider()
{
    // The surface is left as it is: it belongs to its VideoOutput.
    delete d;
}

void VideoFrameProvider::onFrameClock()
{
    ++count;
    TestPicture::applyTick(d->bytes, count);

    QVideoFrame &frame = *d->frame;
    if (!frame.map(QAbstractVideoBuffer::WriteOnly))
        return;
    const size_t n = std::min(d->bytes.size(), static_cast<size_t>(std::max(frame.mappedBytes(), 0)));
    if (n > 0)
        std::memcpy(frame.bits(), d->bytes.data(), n);
    frame.unmap();
    emit newVideoFrame(frame);
}

void VideoFrameProvider::onNewVideoFrameReceived(QVideoFrame frame)
{
    if (d->surface)
        d->surface->present(frame);
}

QAbstractVideoSurface *VideoFrameProvider::videoSurface()
{
    return d->surface.data();
}

void VideoFrameProvider::setVideoSurface(QAbstractVideoSurface *surface)
{
    if (d->surface && d->surface != surface && d->surface->isActive())
        d->surface->stop();
    d->surface = surface;
    if (!surface || !d->format.isValid())
        return;
    d->format = surface->nearestFormat(d->format);
    surface->start(d->format);
}

QString VideoFrameProvider::videoUrl() const
{
    return d->url;
}

void VideoFrameProvider::setVideoUrl(const QString &url)
{
    if (url == d->url)
        return;
    d->url = url;
    emit videoUrlChanged();
}

void VideoFrameProvider::setFormat(int width, int heigth, QVideoFrame::PixelFormat pixFormat)
{
    d->format = QVideoSurfaceFormat(QSize(width, heigth), pixFormat, QAbstractVideoBuffer::NoHandle);
    if (QAbstractVideoSurface *surface = d->surface.data()) {
        if (surface->isActive())
            surface->stop();
        d->format = surface->nearestFormat(d->format);
        surface->start(d->format);
    }
}
