#include "TestSupport.h"
#include "support_panel.h"
#include "support_settingwrites.h"
#include "support_simulator.h"

#include "device/AttachedSegments.h"
#include "process/Application.h"

// End to end, against the receiver simulator in this test's IPC namespace: the operator opens the
// Ethernet settings from the home screen, changes the address and the HTTP port, and confirms the
// save. The values and then the flags reach the segments in order, the simulator takes them, and
// the Ethernet information page shows the new values.
class tst_EthernetSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void addressAndPortReachTheReceiver();

private:
    RunningSimulator m_sim { QProcess::MergedChannels };
    PanelHarness m_panel;
};

void tst_EthernetSave::initTestCase()
{
    if (const QString why = TestSupport::whyOwnProgramsCannotStart(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY2(m_sim.start({ QStringLiteral("run"), QStringLiteral("--seed"), QStringLiteral("1") }),
             qPrintable(m_sim.process().errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(AttachedSegments::readInt32(Layout::SvCount) > 0, TestSupport::deadline(10000));
    QTRY_COMPARE(AttachedSegments::readText(Layout::EthIP), QByteArray("192.168.1.120"));
    QCOMPARE(AttachedSegments::readText(Layout::EthHttpPort), QByteArray("80"));
    QCOMPARE(char(AttachedSegments::readByte(Layout::EthDhcp)), '0');
}

void tst_EthernetSave::cleanupTestCase()
{
    m_sim.stop();
}

void tst_EthernetSave::cleanup()
{
    m_panel.stop();
    CHECK_NO_QML_WARNINGS(m_panel);
}

void tst_EthernetSave::addressAndPortReachTheReceiver()
{
    const int left = Qt::Key_Left, right = Qt::Key_Right, down = Qt::Key_Down, enter = Qt::Key_Enter;
    m_panel.clearQmlWarnings();
    QVERIFY(m_panel.start());
    // The ring to the Ethernet information page, and Enter.
    m_panel.pressAll({ left, left, enter });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("EthernetSetting"));

    TestSupport::WriteRecorder recorder;
    // The address: its tens of the second octet (position 4, over the dot), Down: 168 -> 255.
    m_panel.pressAll({ down, right, right, right, right, down, enter });
    // The HTTP port: its tens (position 3), Down: 80 -> 90.
    m_panel.pressAll({ down, down, down, right, right, right, right, down, enter });
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("ethernetValue4"), m_panel.currentPage())), QStringLiteral("90"));
    // Save: Enter opens the question, Right highlights OK, Enter confirms.
    m_panel.pressAll({ enter, right, enter });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
    QCOMPARE(m_panel.ringIndex(), 4);

    QCOMPARE(settingWrites(recorder), QStringList({ "2001:9211=192.255.1.120\\x00", "2001:9748=90\\x00", "8004:18=1", "8004:0=2" }));

    // The simulator takes the request, lowers the flags and reports the new addressing.
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.output().contains("ethernet -> 192.255.1.120 mask 255.255.255.0 gateway 192.168.1.1, http 90, ftp 21"),
                             TestSupport::deadline(10000));
    QTRY_COMPARE(AttachedSegments::readFlag(Layout::ChangeSummary), '0');
    QCOMPARE(AttachedSegments::readFlag(Layout::ChangeEthernet), '0');

    QObject *info = m_panel.item(QStringLiteral("ethernetInfoPage"));
    QTRY_COMPARE(m_panel.item(QStringLiteral("infoRow1"), info)->property("detail").toString(), QStringLiteral("192.255.1.120"));
    m_panel.pressAll({ down, down });
    QCOMPARE(m_panel.item(QStringLiteral("infoRow2"), info)->property("detail").toString(), QStringLiteral("90"));
    QCOMPARE(m_panel.item(QStringLiteral("infoRow3"), info)->property("detail").toString(), QStringLiteral("21"));
}

CORVANE_TEST_MAIN_PANEL(tst_EthernetSave)
#include "tst_ethernetsave.moc"
