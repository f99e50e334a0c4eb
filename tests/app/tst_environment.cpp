#include "TestSupport.h"

#include "core/BoardEnvironment.h"
#include "process/Startup.h"

#include <QStringList>

#include <cstdlib>
#include <iterator>

// The board environment: applied with overwrite, checked line by line on standard output.
class tst_Environment : public QObject
{
    Q_OBJECT

private slots:
    void replacesExistingValuesAndPrintsTheCheck();
    void inputComesThroughTheEvdevSettings();
};

void tst_Environment::replacesExistingValuesAndPrintsTheCheck()
{
    // A developer's shell may already choose another platform plugin, or libinput.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QMLSCENE_DEVICE", "opengl");
    qputenv("QT_QPA_FB_NO_LIBINPUT", "0");

    TestSupport::StdoutCapture capture;
    SetDefEnv();
    const QByteArray out = capture.take();

    for (const BoardEnvironment::Variable &v : BoardEnvironment::Table)
        QCOMPARE(qgetenv(v.name), QByteArray(v.value));

    // One numbered line per row between the two framing lines, then the blank line of the closing
    // frame: the seven Qt settings and the one that puts the evdev ones in force.
    constexpr int Rows = int(std::size(BoardEnvironment::Table));
    QCOMPARE(Rows, 8);
    const QList<QByteArray> lines = out.split('\n');
    QCOMPARE(lines.size(), 1 + Rows + 1 + 2);
    QCOMPARE(lines.first(), QByteArray("QT env check:\r"));
    for (int i = 0; i < Rows; ++i) {
        const BoardEnvironment::Variable &v = BoardEnvironment::Table[i];
        QCOMPARE(lines.at(1 + i), QByteArray::number(i) + ": " + v.name + '=' + v.value + '\r');
    }
    QCOMPARE(lines.at(1 + Rows), QByteArray("QT env check done.\r"));
    QCOMPARE(lines.at(2 + Rows), QByteArray("\r"));
    QVERIFY(lines.at(1 + 2).startsWith("2: QT_QPA_PLATFORM=linuxfb:tty=/dev/fb0"));
    QCOMPARE(lines.at(1 + 7), QByteArray("7: QT_QPA_FB_NO_LIBINPUT=1\r"));
}

// The panel's keys are the four evdev key devices and its touch panel is turned by 180 degrees.
// Qt's framebuffer platform honours those settings only when it does not read input through
// libinput, which it skips only for a non-zero number in QT_QPA_FB_NO_LIBINPUT (read as Qt reads
// it: "yes" or "true" would leave libinput in charge, with every device and no rotation).
void tst_Environment::inputComesThroughTheEvdevSettings()
{
    qunsetenv("QT_QPA_FB_NO_LIBINPUT");
    TestSupport::StdoutCapture capture;
    SetDefEnv();
    capture.take();

    QVERIFY(qgetenv("QT_QPA_PLATFORM").startsWith("linuxfb:"));
    bool isNumber = false;
    QVERIFY(qEnvironmentVariableIntValue("QT_QPA_FB_NO_LIBINPUT", &isNumber) != 0);
    QVERIFY(isNumber);

    const QStringList keyDevices = QString::fromLocal8Bit(qgetenv("QT_QPA_EVDEV_KEYBOARD_PARAMETERS")).split(QLatin1Char(':'));
    QCOMPARE(keyDevices, (QStringList { "/dev/input/event0", "/dev/input/event1", "/dev/input/event2", "/dev/input/event3" }));
    const QStringList touch = QString::fromLocal8Bit(qgetenv("QT_QPA_EVDEV_TOUCHSCREEN_PARAMETERS")).split(QLatin1Char(':'));
    QCOMPARE(touch, (QStringList { "/dev/input/event1", "rotate=180" }));
}

CORVANE_TEST_MAIN_APPLESS(tst_Environment)
#include "tst_environment.moc"
