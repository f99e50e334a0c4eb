/*
 * Follows camera frames from the picture file through the provider's clock to a video surface.
 * TestPicture is checked on plain byte vectors; the provider is checked with a surface that
 * records its starts, stops and frames, or with a spy on newVideoFrame when none is attached. The
 * frames come from a running clock, so these tests wait for a number of them and then compare
 * contents. Starting and stopping a surface happens within the call and is checked without
 * waiting.
 */
#include "TestSupport.h"

#include "camera/TestPicture.h"
#include "camera/VideoFrameProvider.h"

#include <QAbstractVideoSurface>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QTemporaryFile>
#include <QVideoSurfaceFormat>

#include <vector>

namespace {

// A surface that takes NV12 and keeps what it is given: what a QML VideoOutput would show.
class RecordingSurface : public QAbstractVideoSurface
{
public:
    QList<QVideoFrame::PixelFormat> supportedPixelFormats(
        QAbstractVideoBuffer::HandleType type = QAbstractVideoBuffer::NoHandle) const override
    {
        // Frames are accepted in ordinary memory only; for other handle types the empty list means
        // that no format is supported.
        if (type != QAbstractVideoBuffer::NoHandle)
            return {};
        return { QVideoFrame::Format_NV12 };
    }

    bool start(const QVideoSurfaceFormat &format) override
    {
        // Counted before the base class is called, so that a refused start would be counted too.
        // The base call is still needed: it is what makes isActive() true.
        ++starts;
        startedWith = format;
        return QAbstractVideoSurface::start(format);
    }

    void stop() override
    {
        ++stops;
        // The base class clears the active state, which the test of a replaced surface reads.
        QAbstractVideoSurface::stop();
    }

    bool present(const QVideoFrame &frame) override
    {
        // map() is not const, so it needs a copy. Copies of a QVideoFrame share the buffer, and
        // the pixels are not duplicated.
        QVideoFrame copy(frame);
        if (!copy.map(QAbstractVideoBuffer::ReadOnly))
            return false;
        // The first bytes, enough to follow the picture.
        presented.append(QByteArray(reinterpret_cast<const char *>(copy.bits()), 4));
        // Appended together with the bytes above, so the same index in both lists means the same
        // frame. A frame that cannot be mapped appears in neither.
        sizes.append(copy.mappedBytes());
        copy.unmap();
        return true;
    }

    int starts = 0;
    int stops = 0;
    QVideoSurfaceFormat startedWith;
    QList<QByteArray> presented;
    QList<int> sizes;
};

// Takes values from 0 to 255; the cast spares the callers one for values above 127, which would be
// narrowed to char.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

} // namespace

class tst_VideoFrameProvider : public QObject
{
    Q_OBJECT

private slots:
    void metaObjectIsTheQmlContract();
    void testPictureAlternatesItsBrightness_data();
    void testPictureAlternatesItsBrightness();
    void providerPresentsTheFileDarkerAndRestoredByTurns();
    void colourBarsFillOneNv12Frame();
    void withoutAFileTheFramesKeepTheirZeroFilledContents();
    void withoutASurfaceTheClockStillRuns();
    void attachingASurfaceStartsItWithTheNearestFormat();
    void aDestroyedSurfaceIsNotUsed();
    void videoUrlSignalsOnlyOnAChange();
};

void tst_VideoFrameProvider::metaObjectIsTheQmlContract()
{
    const QMetaObject &mo = VideoFrameProvider::staticMetaObject;
    // The accessors appear here beside the signals, so they can be called by name as well as used
    // through the properties.
    QCOMPARE(TestSupport::ownMethods(mo), QStringList({ "newVideoFrame(QVideoFrame)", "videoUrlChanged()",
                                                        "onNewVideoFrameReceived(QVideoFrame)", "videoSurface()",
                                                        "setVideoSurface(QAbstractVideoSurface*)", "videoUrl()",
                                                        "setVideoUrl(QString)", "setFormat(int,int,QVideoFrame::PixelFormat)" }));
    QCOMPARE(mo.propertyCount() - mo.propertyOffset(), 2);
    const QMetaProperty surface = mo.property(mo.propertyOffset());
    QCOMPARE(surface.name(), "videoSurface");
    // A binding that reads videoSurface is not told when the surface changes.
    QVERIFY(!surface.hasNotifySignal());
    const QMetaProperty url = mo.property(mo.propertyOffset() + 1);
    QCOMPARE(url.name(), "videoUrl");
    QCOMPARE(url.notifySignal().name(), QByteArray("videoUrlChanged"));
}

void tst_VideoFrameProvider::testPictureAlternatesItsBrightness_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("afterOdd");      // tick 1, 3, ...
    QTest::addColumn<int>("afterEven");     // the tick after it

    // An odd tick halves in whole numbers and an even one doubles, so an odd value loses its
    // lowest bit: 201 gives 100, then 200. From then on the value is even and the pair of ticks
    // repeats exactly.
    QTest::newRow("200") << 200 << 100 << 200;
    QTest::newRow("201 comes back one lower") << 201 << 100 << 200;
    QTest::newRow("0") << 0 << 0 << 0;
    QTest::newRow("1") << 1 << 0 << 0;
    QTest::newRow("255") << 255 << 127 << 254;
}

void tst_VideoFrameProvider::testPictureAlternatesItsBrightness()
{
    QFETCH(int, before);
    QFETCH(int, afterOdd);
    QFETCH(int, afterEven);

    // A single byte is enough, as the tick treats the picture as a plain run of bytes.
    std::vector<std::uint8_t> picture { static_cast<std::uint8_t>(before) };
    TestPicture::applyTick(picture, 1);
    QCOMPARE(int(picture[0]), afterOdd);
    TestPicture::applyTick(picture, 2);
    QCOMPARE(int(picture[0]), afterEven);

    // An even tick on its own doubles modulo 256.
    picture = { static_cast<std::uint8_t>(before) };
    TestPicture::applyTick(picture, 4);
    // For 201 this is 402 - 256 = 146, and for 255 it is 510 - 256 = 254.
    QCOMPARE(int(picture[0]), (2 * before) % 256);
}

// Runs first: the frame clock's tick count is shared by every provider of the process, and here
// the first tick must be tick 1.
void tst_VideoFrameProvider::providerPresentsTheFileDarkerAndRestoredByTurns()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    QByteArray frame(TestPicture::FrameBytes, '\0');
    // The first four luma bytes are what RecordingSurface keeps, so the odd, zero and highest
    // values go there.
    frame.replace(0, 4, bytes({ 200, 201, 0, 255 }));
    QVERIFY(file.write(frame) == frame.size());
    // Closing flushes the data for the provider to read. The file stays on disk until the
    // QTemporaryFile object is destroyed.
    file.close();

    RecordingSurface surface;
    VideoFrameProvider provider(file.fileName());
    provider.setVideoSurface(&surface);

    QTRY_VERIFY(surface.presented.size() >= 3);
    QCOMPARE(surface.presented[0], bytes({ 100, 100, 0, 127 }));
    QCOMPARE(surface.presented[1], bytes({ 200, 200, 0, 254 }));
    // The third frame halves the second: 200 gives 100 and 254 gives 127, the same bytes as the
    // first frame.
    QCOMPARE(surface.presented[2], bytes({ 100, 100, 0, 127 }));
    QCOMPARE(surface.sizes[0], TestPicture::FrameBytes);
}

// The frame the test-frame tool writes: luma bars left to right, chroma pairs beneath at half
// resolution, nothing past the frame.
void tst_VideoFrameProvider::colourBarsFillOneNv12Frame()
{
    const std::vector<std::uint8_t> frame = TestPicture::colourBars();
    // NV12 has one luma byte per pixel and a chroma pair per 2 x 2 block, which makes 1382400
    // bytes.
    QCOMPARE(int(frame.size()), 1280 * 720 * 3 / 2);
    const int lumaBytes = 1280 * 720;
    QCOMPARE(int(frame[0]), 180);                   // white
    QCOMPARE(int(frame[1279]), 16);                 // black
    QCOMPARE(int(frame[719 * 1280 + 160]), 162);    // yellow, last row
    QCOMPARE(int(frame[lumaBytes + 0]), 128);       // white: neutral Cb, Cr
    QCOMPARE(int(frame[lumaBytes + 1]), 128);
    // Pixel 160 belongs to chroma pair 80. At two bytes a pair it starts at byte 160 of the row,
    // and Cr is the second byte.
    QCOMPARE(int(frame[lumaBytes + 2 * 80 + 1]), 142);              // yellow Cr (x = 160)
    // Chroma has 360 rows, so 359 is the last. Its bytes 1278 and 1279 form the final pair, and
    // this offset is the last but one in the frame.
    QCOMPARE(int(frame[lumaBytes + 359 * 1280 + 1278]), 128);       // black, last chroma pair
}

void tst_VideoFrameProvider::withoutAFileTheFramesKeepTheirZeroFilledContents()
{
    RecordingSurface surface;
    VideoFrameProvider provider(QStringLiteral("/nonexistent/camera-test.nv12"));
    provider.setVideoSurface(&surface);
    QTRY_VERIFY(surface.presented.size() >= 2);
    // Zero stays zero whether halved or doubled, so the result does not depend on how many ticks
    // earlier tests have used up.
    QCOMPARE(surface.presented[0], QByteArray(4, '\0'));
    QCOMPARE(surface.presented[1], QByteArray(4, '\0'));
}

void tst_VideoFrameProvider::withoutASurfaceTheClockStillRuns()
{
    VideoFrameProvider provider(QStringLiteral("/nonexistent/camera-test.nv12"));
    // The signal is sent with or without a surface, which makes it the way to watch the clock
    // here.
    QSignalSpy frames(&provider, &VideoFrameProvider::newVideoFrame);
    QTRY_VERIFY(frames.count() >= 2);
    const QVideoFrame frame = frames.at(0).at(0).value<QVideoFrame>();
    QCOMPARE(frame.size(), QSize(1280, 720));
    QCOMPARE(frame.pixelFormat(), QVideoFrame::Format_NV12);
    QVideoFrame mapped(frame);
    QVERIFY(mapped.map(QAbstractVideoBuffer::ReadOnly));
    QCOMPARE(mapped.bytesPerLine(), 1280);
    QCOMPARE(mapped.mappedBytes(), 1382400);
    mapped.unmap();
    QVERIFY(provider.videoSurface() == nullptr);
}

void tst_VideoFrameProvider::attachingASurfaceStartsItWithTheNearestFormat()
{
    RecordingSurface surface;
    VideoFrameProvider provider(QStringLiteral("/nonexistent/camera-test.nv12"));
    provider.setVideoSurface(&surface);
    QCOMPARE(provider.videoSurface(), &surface);
    // No event loop has run since the call, so the start must have happened inside
    // setVideoSurface().
    QCOMPARE(surface.starts, 1);
    QCOMPARE(surface.startedWith.frameSize(), QSize(1280, 720));
    QCOMPARE(surface.startedWith.pixelFormat(), QVideoFrame::Format_NV12);

    // The same surface again: not stopped, started again.
    provider.setVideoSurface(&surface);
    QCOMPARE(surface.stops, 0);
    QCOMPARE(surface.starts, 2);

    // A new format restarts the attached surface.
    provider.setFormat(640, 480, QVideoFrame::Format_NV12);
    QCOMPARE(surface.stops, 1);
    QCOMPARE(surface.starts, 3);
    QCOMPARE(surface.startedWith.frameSize(), QSize(640, 480));

    // Another surface: the old one is stopped, the new one started.
    RecordingSurface other;
    provider.setVideoSurface(&other);
    const int presentedBefore = surface.presented.size();
    // One stop came from the format change and the second from the replacement.
    QCOMPARE(surface.stops, 2);
    QVERIFY(!surface.isActive());
    QCOMPARE(other.starts, 1);
    QTRY_VERIFY(other.presented.size() >= 2);
    // The count was taken after the switch, so it would grow if frames still went to the old
    // surface while the new one receives two.
    QCOMPARE(surface.presented.size(), presentedBefore);
}

void tst_VideoFrameProvider::aDestroyedSurfaceIsNotUsed()
{
    VideoFrameProvider provider(QStringLiteral("/nonexistent/camera-test.nv12"));
    QSignalSpy frames(&provider, &VideoFrameProvider::newVideoFrame);
    {
        RecordingSurface surface;
        // The surface is destroyed at the end of this block while still attached. The provider has
        // to forget it by itself, and its clock must go on producing frames.
        provider.setVideoSurface(&surface);
    }
    QVERIFY(provider.videoSurface() == nullptr);
    QTRY_VERIFY(frames.count() >= 2);
}

void tst_VideoFrameProvider::videoUrlSignalsOnlyOnAChange()
{
    VideoFrameProvider provider(QStringLiteral("/nonexistent/camera-test.nv12"));
    QSignalSpy changed(&provider, &VideoFrameProvider::videoUrlChanged);
    const QString url = QStringLiteral("rtsp://192.168.10.1:8554/live");
    provider.setVideoUrl(url);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(provider.videoUrl(), url);
    provider.setVideoUrl(url);
    QCOMPARE(changed.count(), 1);
    // Set by name, as QML would do it. setProperty() returns true only for a declared, writable
    // property, so this also proves that the setter is reachable that way.
    QVERIFY(provider.setProperty("videoUrl", QString()));
    QCOMPARE(changed.count(), 2);
}

CORVANE_TEST_MAIN_GUI(tst_VideoFrameProvider)
#include "tst_videoframeprovider.moc"
