#include "TestSupport.h"

#include <QGuiApplication>
#include <QProcess>

// The built program itself, started as on the board but on the offscreen platform, against the
// receiver simulator in this test's namespaces: it loads its main window and feeds the watchdog.
class tst_Program : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startsAndFeedsTheWatchdog();

private:
    QByteArray simOutput();

    QProcess m_sim;
    QByteArray m_simOutput;
};

QByteArray tst_Program::simOutput()
{
    m_simOutput += m_sim.readAllStandardOutput();
    return m_simOutput;
}

void tst_Program::initTestCase()
{
    if (const QString why = TestSupport::whyOwnProgramsCannotStart(); !why.isEmpty())
        QSKIP(qPrintable(why));
    TestSupport::removeAllSegments();
    m_sim.setProcessChannelMode(QProcess::SeparateChannels);
    m_sim.start(QStringLiteral(CORVANE_BINARY_DIR "/bin/receiver-sim"), { "run", "--still", "--seed", "1" });
    QVERIFY2(m_sim.waitForStarted(5000), qPrintable(m_sim.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(simOutput().contains("receiver-sim: running"), TestSupport::deadline(10000));
}

void tst_Program::cleanupTestCase()
{
    m_sim.terminate();
    m_sim.waitForFinished(5000);
}

void tst_Program::startsAndFeedsTheWatchdog()
{
    QProcess panel;
    panel.setProcessChannelMode(QProcess::MergedChannels);
    panel.start(QStringLiteral(CORVANE_BINARY_DIR "/bin/corvane"), { "-platform", "offscreen" });
    QVERIFY2(panel.waitForStarted(5000), qPrintable(panel.errorString()));
    // The first feed follows the main window's first second; under emulation start-up takes a few.
    QTRY_VERIFY2_WITH_TIMEOUT(simOutput().contains("watchdog -> the panel is feeding"),
                              panel.readAll().constData(), TestSupport::deadline(30000));
    QCOMPARE(panel.state(), QProcess::Running);
    panel.terminate();
    QVERIFY(panel.waitForFinished(TestSupport::deadline(10000)));
    QVERIFY2(!panel.readAll().contains("qrc:/"), "the main window reported QML errors");
}

CORVANE_TEST_MAIN_GUI(tst_Program)
#include "tst_program.moc"
