#include "TestSupport.h"

#include "Startup.h"
#include "core/BoardEnvironment.h"

#include <cstdlib>

// The board environment: applied with overwrite, checked line by line on standard output.
class tst_Environment : public QObject
{
    Q_OBJECT

private slots:
    void replacesExistingValuesAndPrintsTheCheck();
};

void tst_Environment::replacesExistingValuesAndPrintsTheCheck()
{
    // A developer's shell may already choose another platform plugin.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QMLSCENE_DEVICE", "opengl");

    TestSupport::StdoutCapture capture;
    SetDefEnv();
    const QByteArray out = capture.take();

    for (const BoardEnvironment::Variable &v : BoardEnvironment::Table)
        QCOMPARE(qgetenv(v.name), QByteArray(v.value));

    const QList<QByteArray> lines = out.split('\n');
    // Seven numbered lines between the two framing lines, then the blank line of the closing frame.
    QCOMPARE(lines.size(), 1 + 7 + 1 + 2);
    QCOMPARE(lines.first(), QByteArray("QT env check:\r"));
    for (int i = 0; i < 7; ++i) {
        const BoardEnvironment::Variable &v = BoardEnvironment::Table[i];
        QCOMPARE(lines.at(1 + i), QByteArray::number(i) + ": " + v.name + '=' + v.value + '\r');
    }
    QCOMPARE(lines.at(8), QByteArray("QT env check done.\r"));
    QCOMPARE(lines.at(9), QByteArray("\r"));
    QVERIFY(lines.at(1 + 2).startsWith("2: QT_QPA_PLATFORM=linuxfb:tty=/dev/fb0"));
}

CORVANE_TEST_MAIN_APPLESS(tst_Environment)
#include "tst_environment.moc"
