#include "TestSupport.h"
#include "support_freshreceiver.h"
#include "support_panel.h"

#include "process/Application.h"

#include <QFile>
#include <QMouseEvent>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// Whether a library of this file name is mapped into this program.
bool libraryLoaded(const char *fileName)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/maps");
    return maps.readAll().contains('/' + QByteArray(fileName));
}

} // namespace

// The camera page, which no page opens: pushed onto the stack as a page would be, it plays the
// configured stream address, and its return strip brings the ring back.
class tst_Camera : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // First: a library, once loaded, stays for the rest of the program.
    void multimediaComesWithTheCameraPageOnly();
    void pageLoadsWithTheConfiguredStream_data();
    void pageLoadsWithTheConfiguredStream();
    void returnStripPopsThePage();

private:
    QObject *pushCamera();
    void tap(QObject *item);
    PanelHarness m_panel;
};

void tst_Camera::init()
{
    FreshReceiver(m_panel).workMode('1').language('1');
}

void tst_Camera::cleanup()
{
    m_panel.stop();
    qunsetenv("CORVANE_CAMERA_URL");
    CHECK_NO_QML_WARNINGS(m_panel);
}

QObject *tst_Camera::pushCamera()
{
    QObject *stack = m_panel.item(QStringLiteral("stackView"));
    QQmlExpression push(qmlContext(stack), stack,
                        QStringLiteral("push(\"qrc:/src/pages/settings/CameraView.qml\", { \"stackView\": stackView })"));
    push.evaluate();
    if (push.hasError())
        qWarning() << push.error();
    for (int i = 0; i < 100 && !m_panel.stackIdle(); ++i)
        QTest::qWait(20);
    return m_panel.currentPage();
}

void tst_Camera::tap(QObject *item)
{
    auto *quickItem = qobject_cast<QQuickItem *>(item);
    QVERIFY(quickItem);
    const QPointF centre = quickItem->mapToScene(QPointF(quickItem->width() / 2, quickItem->height() / 2));
    // A press and release delivered to the window, as the touch panel's events arrive (QTest's
    // mouse helpers assume a widget application).
    for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        QMouseEvent event(type, centre, centre, m_panel.window()->mapToGlobal(centre.toPoint()),
                          Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(m_panel.window(), &event);
    }
}

// The panel starts without Qt Multimedia and the camera's module; the camera page brings both, and
// with them the video frame provider among the panel's types.
void tst_Camera::multimediaComesWithTheCameraPageOnly()
{
    QVERIFY(m_panel.start());
    QVERIFY(!libraryLoaded("libQt5Multimedia.so.5"));
    QVERIFY(!libraryLoaded("libcorvanecameraplugin.so"));

    QObject *page = pushCamera();
    QVERIFY(page);
    QCOMPARE(page->objectName(), QStringLiteral("cameraView"));
    QVERIFY(libraryLoaded("libQt5Multimedia.so.5"));
    QVERIFY(libraryLoaded("libcorvanecameraplugin.so"));

    QQmlComponent component(m_panel.engine());
    component.setData("import Quarvelin.Quick.Controls 1.0 as GNSS10\nGNSS10.VideoFrameProvider {}\n", QUrl());
    QScopedPointer<QObject> provider(component.create());
    QVERIFY2(provider, qPrintable(component.errorString()));
    QCOMPARE(provider->metaObject()->className(), "VideoFrameProvider");
}

void tst_Camera::pageLoadsWithTheConfiguredStream_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QString>("source");
    QTest::newRow("unset: the stream port on this machine") << QByteArray() << "rtsp://127.0.0.1:8554/camera";
    QTest::newRow("configured") << QByteArray("rtsp://127.0.0.2/cam") << "rtsp://127.0.0.2:8554/cam";
    QTest::newRow("not RTSP: refused") << QByteArray("file:///etc/hostname") << "rtsp://127.0.0.1:8554/camera";
}

// The page draws its two strips over a picture that plays at once, full size, with sound.
void tst_Camera::pageLoadsWithTheConfiguredStream()
{
    QFETCH(QByteArray, setting);
    QFETCH(QString, source);
    if (!setting.isEmpty())
        qputenv("CORVANE_CAMERA_URL", setting);
    QVERIFY(m_panel.start());
    QObject *page = pushCamera();
    QVERIFY(page);
    QCOMPARE(page->objectName(), QStringLiteral("cameraView"));

    QObject *video = m_panel.item(QStringLiteral("cameraVideo"), page);
    QCOMPARE(video->property("source").toUrl().toString(), source);
    QCOMPARE(video->property("autoPlay").toBool(), true);
    QCOMPARE(video->property("muted").toBool(), false);
    QCOMPARE(video->property("width").toInt(), 454);
    QCOMPARE(video->property("height").toInt(), 238);

    QObject *returnStrip = m_panel.item(QStringLiteral("cameraReturn"), page);
    QObject *photoStrip = m_panel.item(QStringLiteral("cameraPhoto"), page);
    QCOMPARE(returnStrip->property("y").toInt(), 0);
    QCOMPARE(photoStrip->property("y").toInt() + photoStrip->property("height").toInt(), 240);
    QVERIFY(PanelHarness::visible(m_panel.item(QStringLiteral("itemButtonReturnMark"), returnStrip)));
    QVERIFY(!PanelHarness::visible(m_panel.item(QStringLiteral("itemButtonReturnMark"), photoStrip)));
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("itemButtonText"), photoStrip)), QStringLiteral("Photo"));
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("itemButtonText"), returnStrip)), QStringLiteral("Back"));

    // The keys do nothing here: the page is worked by touch.
    m_panel.press(Qt::Key_Escape);
    QTRY_VERIFY(m_panel.stackIdle());
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("cameraView"));
}

// A tap on the photo strip does nothing; a tap on the return strip pops the page with the
// sideways transition, and the ring is in front again.
void tst_Camera::returnStripPopsThePage()
{
    QVERIFY(m_panel.start());
    QObject *page = pushCamera();
    QVERIFY(page);
    tap(m_panel.item(QStringLiteral("cameraPhoto"), page));
    QTRY_VERIFY(m_panel.stackIdle());
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("cameraView"));

    tap(m_panel.item(QStringLiteral("cameraReturn"), page));
    QTRY_VERIFY(m_panel.stackIdle());
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
    QObject *stack = m_panel.item(QStringLiteral("stackView"));
    QQmlExpression transitions(qmlContext(stack), stack, QStringLiteral("popEnter === leftEnter && popExit === rightExit"));
    QCOMPARE(transitions.evaluate().toBool(), true);
}

CORVANE_TEST_MAIN_PANEL(tst_Camera)
#include "tst_camera.moc"
