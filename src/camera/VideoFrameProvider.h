#pragma once

// VideoFrameProvider: hands video frames to a QAbstractVideoSurface (what a QML VideoOutput
// offers as its source's surface). Here it shows a test picture: one raw 1280 x 720 NV12 frame
// read from TestFramePath at construction, presented every 200 ms with its brightness
// alternating. Without the file the frames keep their initial, zero-filled contents.

#include <QObject>
#include <QString>
#include <QVideoFrame>

class QAbstractVideoSurface;

class VideoFrameProvider : public QObject
{
    Q_OBJECT
    // The surface the frames go to; not owned. Attaching starts it with the nearest format.
    Q_PROPERTY(QAbstractVideoSurface *videoSurface READ videoSurface WRITE setVideoSurface)
    // Address of the stream to show; stored only, nothing is fetched from it.
    Q_PROPERTY(QString videoUrl READ videoUrl WRITE setVideoUrl NOTIFY videoUrlChanged)

public:
    // The raw test frame (1 382 400 bytes, NV12, 1280 bytes per line) on the receiver.
    static constexpr const char *TestFramePath = "/usr/share/corvane/camera-test-1280x720.nv12";

    explicit VideoFrameProvider(QObject *parent = nullptr);
    // The same with the test frame read from testFramePath.
    explicit VideoFrameProvider(const QString &testFramePath, QObject *parent = nullptr);
    ~VideoFrameProvider() override;

signals:
    void newVideoFrame(QVideoFrame frame);
    void videoUrlChanged();

public slots:
    // Presents frame on the attached surface, if any.
    void onNewVideoFrameReceived(QVideoFrame frame);

public:
    Q_INVOKABLE virtual QAbstractVideoSurface *videoSurface();
    Q_INVOKABLE virtual void setVideoSurface(QAbstractVideoSurface *surface);
    Q_INVOKABLE virtual QString videoUrl() const;
    Q_INVOKABLE virtual void setVideoUrl(const QString &url);
    Q_INVOKABLE virtual void setFormat(int width, int heigth, QVideoFrame::PixelFormat pixFormat);

private:
    void onFrameClock();

    struct Private;
    Private *d;
};
