/*
 * Table-driven check of CameraAddress::streamUrl: each row gives the raw bytes of a setting, the
 * URL expected back and whether the setting itself was taken, and one test body compares both
 * results.
 */
#include "TestSupport.h"

#include "core/CameraAddress.h"

// The camera stream's address setting: only an RTSP address with a host is played, on the camera
// port when it names none; anything else falls back to the stream port on this machine.
class tst_CameraAddress : public QObject
{
    Q_OBJECT

private slots:
    void streamUrl_data();
    void streamUrl();
};

void tst_CameraAddress::streamUrl_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("accepted");
    // Shared by the refused rows, where the URL alone must not pass for an accepted setting; the
    // accepted column tells the two apart.
    const QString fallback = QStringLiteral("rtsp://127.0.0.1:8554/camera");
    QTest::newRow("unset") << QByteArray() << fallback << false;
    QTest::newRow("blanks only") << QByteArray("  ") << fallback << false;
    QTest::newRow("full address") << QByteArray("rtsp://10.1.2.3:8554/live") << "rtsp://10.1.2.3:8554/live" << true;
    QTest::newRow("no port: the camera port") << QByteArray("rtsp://cam.local/stream") << "rtsp://cam.local:8554/stream" << true;
    QTest::newRow("other port kept") << QByteArray("rtsp://127.0.0.1:9000/x") << "rtsp://127.0.0.1:9000/x" << true;
    // Two rewrites at once: the scheme comes back in lower case, and 8554 is inserted because the
    // address names no port.
    QTest::newRow("scheme in capitals") << QByteArray("RTSP://127.0.0.1/x") << "rtsp://127.0.0.1:8554/x" << true;
    QTest::newRow("surrounding blanks") << QByteArray(" rtsp://127.0.0.1:8554/x\n") << "rtsp://127.0.0.1:8554/x" << true;
    QTest::newRow("local file") << QByteArray("file:///etc/passwd") << fallback << false;
    QTest::newRow("plain path") << QByteArray("/dev/video0") << fallback << false;
    QTest::newRow("http") << QByteArray("http://127.0.0.1:8554/x") << fallback << false;
    QTest::newRow("no host") << QByteArray("rtsp:///x") << fallback << false;
    // The bracket opens an IPv6 host and is never closed, so the text cannot be parsed as a URL.
    QTest::newRow("not a URL") << QByteArray("rtsp://[bad") << fallback << false;
}

void tst_CameraAddress::streamUrl()
{
    QFETCH(QByteArray, setting);
    QFETCH(QString, url);
    QFETCH(bool, accepted);
    // Starts as the opposite of the expected flag, so a streamUrl that never wrote it would fail
    // the second comparison in each row.
    bool taken = !accepted;
    QCOMPARE(CameraAddress::streamUrl(setting, &taken), url);
    QCOMPARE(taken, accepted);
}

CORVANE_TEST_MAIN_APPLESS(tst_CameraAddress)
#include "tst_cameraaddress.moc"
