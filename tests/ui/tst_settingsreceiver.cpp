#include "TestSupport.h"
#include "support_panel.h"
#include "support_simulator.h"

#include "device/AttachedSegments.h"
#include "process/Application.h"


// The system settings pages against the receiver simulator, which runs as a child process in this
// test's IPC namespace and answers the panel's flags as the receiver's main service would.
class tst_SettingsReceiver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void languageSwitchRetranslatesTheRing_data();
    void languageSwitchRetranslatesTheRing();
    void recordingStartedFromTheRecordPage();

private:
    // Waits until the simulator has printed `line`; everything it printed is kept in its output().
    bool simPrinted(const QByteArray &line, int timeoutMs = 5000);
    static QStringList languageWrites(const TestSupport::WriteRecorder &recorder);

    RunningSimulator m_sim { QProcess::SeparateChannels };
    PanelHarness m_panel;
};

void tst_SettingsReceiver::initTestCase()
{
    if (const QString why = TestSupport::whyOwnProgramsCannotStart(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY2(m_sim.start({ QStringLiteral("run"), QStringLiteral("--still") }),
             qPrintable(m_sim.process().errorString()));
    QVERIFY(simPrinted("receiver-sim: running"));
    // The simulator's receiver: English, rover, not recording.
    QTRY_COMPARE(char(AttachedSegments::readByte(Layout::Language)), '1');
    QCOMPARE(char(AttachedSegments::readByte(Layout::WorkMode)), '1');
    QCOMPARE(char(AttachedSegments::readByte(Layout::RecordStatus)), '0');
}

void tst_SettingsReceiver::cleanupTestCase()
{
    m_sim.stop();
}

void tst_SettingsReceiver::cleanup()
{
    m_panel.stop();
    CHECK_NO_QML_WARNINGS(m_panel);
}

bool tst_SettingsReceiver::simPrinted(const QByteArray &line, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!m_sim.output().contains(line) && timer.elapsed() < timeoutMs) {
        m_sim.process().waitForReadyRead(50);
        QCoreApplication::processEvents();
    }
    return m_sim.output().contains(line);
}

QStringList tst_SettingsReceiver::languageWrites(const TestSupport::WriteRecorder &recorder)
{
    QStringList out;
    for (const QString &write : recorder.describe()) {
        if (write.startsWith(QLatin1String("2001:19740=")) || write.startsWith(QLatin1String("8004:")))
            out << write;
    }
    return out;
}

void tst_SettingsReceiver::languageSwitchRetranslatesTheRing_data()
{
    QTest::addColumn<QList<int>>("toLanguage");     // in the picker, from English
    QTest::addColumn<QList<int>>("backToEnglish");  // in the picker, from the chosen language
    QTest::addColumn<char>("code");
    QTest::addColumn<QStringList>("ringTexts");     // the menu's title and entry, the ring's label 1

    QTest::newRow("Chinese") << QList<int> { Qt::Key_Up } << QList<int> { Qt::Key_Down } << '0'
        << QStringList { "系统配置", "其他配置", "工作模式设置" };
    QTest::newRow("Korean") << QList<int> { Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down }
        << QList<int> { Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up } << '5'
        << QStringList { "시스템 설정", "기타 설정", "작업 모드 설정" };
}

// A language chosen on the other settings page and saved with Enter: the receiver gets the
// language byte before its change flag and summary flag, and takes them; the ring's pages speak
// the language as soon as the stack is back on the ring.
void tst_SettingsReceiver::languageSwitchRetranslatesTheRing()
{
    QFETCH(QList<int>, toLanguage);
    QFETCH(QList<int>, backToEnglish);
    QFETCH(char, code);
    QFETCH(QStringList, ringTexts);
    QVERIFY(m_panel.start());
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Right, Qt::Key_Right });
    QObject *menu = m_panel.item(QStringLiteral("settingsView"));
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("titleText"), menu)), QStringLiteral("System Setup"));
    m_panel.pressAll({ Qt::Key_Down, Qt::Key_Enter });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("OtherSettings"));
    m_panel.pressAll(QList<int> { Qt::Key_Right } + toLanguage + QList<int> { Qt::Key_Enter, Qt::Key_Enter, Qt::Key_Right });

    m_sim.output().clear();
    TestSupport::WriteRecorder recorder;
    m_panel.press(Qt::Key_Enter);
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
    QCOMPARE(m_panel.ringIndex(), 3);
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("titleText"), menu)), ringTexts.at(0));
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("itemCurrent"), menu)), ringTexts.at(1));
    QCOMPARE(m_panel.find(QStringLiteral("MainItemView"))->property("ringLabels").toStringList().value(1),
             ringTexts.at(2));
    const QString stored = QStringLiteral("2001:19740=") + QLatin1Char(code);
    QCOMPARE(languageWrites(recorder), QStringList({ stored, "8004:74=1", "8004:0=1" }));

    QVERIFY2(simPrinted(QByteArray("language -> ") + code), m_sim.output().constData());
    QTRY_COMPARE(AttachedSegments::readFlag(Layout::ChangeSummary), '0');
    QCOMPARE(AttachedSegments::readFlag(Layout::ChangeLanguage), '0');
    QCOMPARE(char(AttachedSegments::readByte(Layout::Language)), code);
    QTRY_VERIFY(m_panel.stackIdle());
    CHECK_NO_QML_WARNINGS(m_panel);

    // Back to English for the next test, the same way.
    m_panel.pressAll({ Qt::Key_Enter });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("OtherSettings"));
    m_panel.pressAll(QList<int> { Qt::Key_Right } + backToEnglish
                     + QList<int> { Qt::Key_Enter, Qt::Key_Enter, Qt::Key_Right, Qt::Key_Enter });
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("titleText"), menu)), QStringLiteral("System Setup"));
    QVERIFY2(simPrinted("language -> 1"), m_sim.output().constData());
}

// Recording switched on from the record page reaches the receiver, and the home screen's
// recording icon follows the receiver's recording state; switched off again, it goes out.
void tst_SettingsReceiver::recordingStartedFromTheRecordPage()
{
    QVERIFY(m_panel.start());
    QObject *icon = m_panel.item(QStringLiteral("archiveIcon"));
    QTRY_VERIFY(PanelHarness::source(icon).endsWith(QLatin1String("norec.png")));

    m_panel.pressAll({ Qt::Key_Enter });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainSettings"));
    m_sim.output().clear();
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Up, Qt::Key_Enter, Qt::Key_Enter, Qt::Key_Right, Qt::Key_Enter });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
    QVERIFY2(simPrinted("recording -> start"), m_sim.output().constData());
    QTRY_COMPARE(char(AttachedSegments::readByte(Layout::RecordStatus)), '1');
    QTRY_VERIFY_WITH_TIMEOUT(!PanelHarness::source(icon).endsWith(QLatin1String("norec.png")),
                             TestSupport::deadline(5000));

    // The page now opens with recording on; switching it off stops the receiver's recording.
    m_panel.pressAll({ Qt::Key_Enter });
    QObject *page = m_panel.currentPage();
    QCOMPARE(page->property("labelList").toList().value(0).toMap().value(QStringLiteral("cur_position")).toInt(), 0);
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Down, Qt::Key_Enter, Qt::Key_Enter, Qt::Key_Right, Qt::Key_Enter });
    QVERIFY2(simPrinted("recording -> stop"), m_sim.output().constData());
    QTRY_COMPARE(char(AttachedSegments::readByte(Layout::RecordStatus)), '0');
    QTRY_VERIFY_WITH_TIMEOUT(PanelHarness::source(icon).endsWith(QLatin1String("norec.png")),
                             TestSupport::deadline(5000));
}

CORVANE_TEST_MAIN_PANEL(tst_SettingsReceiver)
#include "tst_settingsreceiver.moc"
