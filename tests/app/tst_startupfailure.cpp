#include "TestSupport.h"

#include "process/Startup.h"

#include <QElapsedTimer>

// A main window that cannot be created ends start-up with -1 before the event loop runs (were
// the loop entered, runPanel would never return and the test would time out).
class tst_StartupFailure : public QObject
{
    Q_OBJECT

private slots:
    void missingMainWindowReturnsMinusOne();
};

void tst_StartupFailure::missingMainWindowReturnsMinusOne()
{
    int argc = 1;
    char name[] = "corvane";
    char *argv[] = { name, nullptr };
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("qrc:/src/no-such-window.qml"));
    QElapsedTimer clock;
    clock.start();
    const int result = runPanel(argc, argv, QUrl(QStringLiteral("qrc:/src/no-such-window.qml")));
    QCOMPARE(result, -1);
    QVERIFY(clock.elapsed() < TestSupport::deadline(30000));
}

CORVANE_TEST_MAIN_APPLESS(tst_StartupFailure)
#include "tst_startupfailure.moc"
