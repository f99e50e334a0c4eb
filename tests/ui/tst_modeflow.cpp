#include "TestSupport.h"
#include "support_panel.h"
#include "support_settingwrites.h"
#include "support_simulator.h"

#include "device/AttachedSegments.h"
#include "process/Application.h"

#include <QCoreApplication>

// The operator's requests end to end, against the receiver simulator standing in for the main
// service (a child process in this test's IPC namespace): the keys on the panel, the bytes the
// panel writes in their order, and the home screen once the simulator has applied the change.
class tst_ModeFlow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void switchToBaseFromTheRing();
    void radioLinkThenRadioSave();

private:
    QString homeText(const char *name);
    // The home screen's text for `source` in the language the receiver runs.
    static QString inForce(const char *source) { return QCoreApplication::translate("MainPage", source); }

    RunningSimulator m_sim { QProcess::ForwardedChannels };
    PanelHarness m_panel;
};

void tst_ModeFlow::initTestCase()
{
    if (const QString why = TestSupport::whyOwnProgramsCannotStart(); !why.isEmpty())
        QSKIP(qPrintable(why));
    PanelHarness::clearSegments();
    QVERIFY2(m_sim.start({ QStringLiteral("run"), QStringLiteral("--still"), QStringLiteral("--seed"), QStringLiteral("1") }),
             qPrintable(m_sim.process().errorString()));
    // The simulator's receiver is in the segments: a rover on the radio link, in English.
    QTRY_VERIFY_WITH_TIMEOUT(AttachedSegments::readInt32(Layout::SvCount) > 0, TestSupport::deadline(10000));
    QCOMPARE(AttachedSegments::readByte(Layout::WorkMode), quint8('1'));
    QCOMPARE(AttachedSegments::readByte(Layout::DataLink), quint8('1'));
    m_panel.clearQmlWarnings();
    QVERIFY(m_panel.start());
}

void tst_ModeFlow::cleanupTestCase()
{
    m_panel.stop();
    m_sim.stop();
    CHECK_NO_QML_WARNINGS(m_panel);
}

QString tst_ModeFlow::homeText(const char *name)
{
    return PanelHarness::text(m_panel.item(QLatin1String(name), m_panel.item(QStringLiteral("home"))));
}

// From the home screen Right, Down, Enter: the work mode '2', then its change flag, then the
// summary flag; the ring moves on to the data link page, and once the receiver has switched the
// home screen says base station.
void tst_ModeFlow::switchToBaseFromTheRing()
{
    QTRY_COMPARE(homeText("workModeText"), inForce("移动站"));
    TestSupport::WriteRecorder recorder;
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Down, Qt::Key_Enter });
    QCOMPARE(settingWrites(recorder), QStringList({ "2001:19591=2", "8004:1=1", "8004:0=1" }));
    QCOMPARE(m_panel.ringIndex(), 2);
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));

    // The simulator consumes the request and lowers the flags; back on it, the home screen follows.
    QTRY_COMPARE_WITH_TIMEOUT(AttachedSegments::readFlag(Layout::ChangeSummary), '0', TestSupport::deadline(5000));
    m_panel.pressAll({ Qt::Key_Escape });
    QTRY_COMPARE_WITH_TIMEOUT(homeText("workModeText"), inForce("基准站"), TestSupport::deadline(5000));
    QCOMPARE(homeText("workModeText"),
             AttachedSegments::readByte(Layout::Language) == '1' ? QStringLiteral("Base") : QStringLiteral("基准站"));
}

// The data link page set to the radio link opens the radio settings; saving them writes the five
// radio fields in order (the data baud rate always "115200") and then the radio change.
void tst_ModeFlow::radioLinkThenRadioSave()
{
    // The receiver has moved to the cellular network meanwhile; leaving the data link page reads
    // it again.
    m_panel.pressAll({ Qt::Key_Escape, Qt::Key_Right, Qt::Key_Right });
    QCOMPARE(m_panel.ringIndex(), 2);
    PanelHarness::setChar(Layout::DataLink, '2');
    m_panel.pressAll({ Qt::Key_Left });
    QObject *view = m_panel.item(QStringLiteral("dataLinkView"));
    QTRY_COMPARE(view->property("currentIndex").toInt(), 1);
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Up });

    TestSupport::WriteRecorder recorder;
    m_panel.pressAll({ Qt::Key_Enter });
    QCOMPARE(settingWrites(recorder), QStringList({ "2001:19592=1", "8004:1=1", "8004:0=1" }));
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("radioSettings"));
    QTRY_COMPARE_WITH_TIMEOUT(homeText("dataLinkText"), inForce("内置电台"), TestSupport::deadline(5000));

    recorder.clear();
    m_panel.pressAll({ Qt::Key_Enter, Qt::Key_Right, Qt::Key_Enter });
    QCOMPARE(settingWrites(recorder), radioWrites("Zentrek", "high", "5", "9600"));
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
    QTRY_COMPARE_WITH_TIMEOUT(AttachedSegments::readFlag(Layout::ChangeSummary), '0', TestSupport::deadline(5000));
}

CORVANE_TEST_MAIN_PANEL(tst_ModeFlow)
#include "tst_modeflow.moc"
