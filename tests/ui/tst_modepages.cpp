#include "TestSupport.h"
#include "support_freshreceiver.h"
#include "support_panel.h"
#include "support_settingwrites.h"

#include "device/AttachedSegments.h"
#include "process/Application.h"

#include <QSignalSpy>

using Codes = QList<int>;
Q_DECLARE_METATYPE(Codes)

// The work mode and data link pages of the home ring as the operator uses them: which choices the
// wheels offer and where the highlight stands, what Enter writes and where the ring goes next,
// and the pages each data link opens.
class tst_ModePages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void workModeWheel();
    void workModeEnter_data();
    void workModeEnter();
    void workModeHighlightReturnsWhenLeaving();
    void dataLinkChoices_data();
    void dataLinkChoices();
    void dataLinkNotOfferedKeepsHighlight();
    void dataLinkEnter_data();
    void dataLinkEnter();
    void dataLinkKeysMakeTransitionsImmediate();
    void choicesFollowTheLanguage();

private:
    QObject *page(const char *name) { return m_panel.item(QLatin1String(name)); }
    static Codes choiceCodes(QObject *page);

    PanelHarness m_panel;
};

void tst_ModePages::init()
{
    FreshReceiver(m_panel).language('0').workMode('1').dataLink('1');
}

void tst_ModePages::cleanup()
{
    m_panel.stop();
    CHECK_NO_QML_WARNINGS(m_panel);
}

Codes tst_ModePages::choiceCodes(QObject *page)
{
    Codes codes;
    const QVariantList list = page->property("itemListAll").toList();
    for (const QVariant &entry : list)
        codes << entry.toMap().value(QStringLiteral("index")).toInt();
    return codes;
}

// The work mode wheel shows the three modes in the receiver's order with the highlight on the
// current mode, its title from the ring and the satellite counts of its own model; Up and Down
// wrap round it.
void tst_ModePages::workModeWheel()
{
    PanelHarness::setChar(Layout::WorkMode, '0');
    QVERIFY(m_panel.start());
    m_panel.pressAll({ Qt::Key_Right });
    QObject *view = page("workModeView");
    QCOMPARE(choiceCodes(view), Codes({ '1', '2', '0' }));
    QCOMPARE(view->property("currentIndex").toInt(), 2);
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("titleText"), view)), QStringLiteral("工作模式设置"));
    QObject *wheel = m_panel.item(QStringLiteral("workModeWheel"), view);
    QCOMPARE(wheel->property("index").toInt(), 2);

    const int steps[] = { Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up };
    const int expected[] = { 0, 1, 0, 2, 1 };
    for (int i = 0; i < 5; ++i) {
        m_panel.press(steps[i]);
        QCOMPARE(view->property("currentIndex").toInt(), expected[i]);
        QCOMPARE(wheel->property("index").toInt(), expected[i]);
    }
    QCOMPARE(m_panel.ringIndex(), 1);
    QCOMPARE(AttachedSegments::readFlag(Layout::ChangeSummary), '\0');
}

void tst_ModePages::workModeEnter_data()
{
    QTest::addColumn<int>("downs");
    QTest::addColumn<char>("mode");
    QTest::addColumn<int>("ringAfter");

    QTest::newRow("rover moves on to the data link page") << 0 << '1' << 2;
    QTest::newRow("base moves on to the data link page") << 1 << '2' << 2;
    QTest::newRow("static returns home") << 2 << '0' << 0;
}

// Enter writes the highlighted mode, then the work mode change, then the summary flag, and moves
// the ring: on to the data link page, or home for static mode. The key goes no further.
void tst_ModePages::workModeEnter()
{
    QFETCH(int, downs);
    QFETCH(char, mode);
    QFETCH(int, ringAfter);
    QVERIFY(m_panel.start());
    m_panel.pressAll({ Qt::Key_Right });
    for (int i = 0; i < downs; ++i)
        m_panel.press(Qt::Key_Down);

    TestSupport::WriteRecorder recorder;
    m_panel.pressAll({ Qt::Key_Enter });
    QCOMPARE(settingWrites(recorder),
             QStringList({ QStringLiteral("2001:19591=%1").arg(QLatin1Char(mode)), "8004:1=1", "8004:0=1" }));
    QCOMPARE(m_panel.ringIndex(), ringAfter);
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
}

// Leaving the page without Enter (Esc, Left, Right) puts the highlight back on the receiver's mode.
void tst_ModePages::workModeHighlightReturnsWhenLeaving()
{
    PanelHarness::setChar(Layout::WorkMode, '2');
    QVERIFY(m_panel.start());
    QObject *view = page("workModeView");
    const int leaving[] = { Qt::Key_Escape, Qt::Key_Left, Qt::Key_Right };
    for (int key : leaving) {
        m_panel.pressAll({ Qt::Key_Right });
        QCOMPARE(m_panel.ringIndex(), 1);
        QCOMPARE(view->property("currentIndex").toInt(), 1);
        m_panel.press(Qt::Key_Down);
        QCOMPARE(view->property("currentIndex").toInt(), 2);
        m_panel.pressAll({ key });
        QVERIFY(m_panel.ringIndex() != 1);
        QTRY_COMPARE(view->property("currentIndex").toInt(), 1);
        m_panel.pressAll({ Qt::Key_Escape });
    }
    QCOMPARE(AttachedSegments::readFlag(Layout::ChangeSummary), '\0');
}

void tst_ModePages::dataLinkChoices_data()
{
    QTest::addColumn<QByteArray>("offered");
    QTest::addColumn<char>("current");
    QTest::addColumn<Codes>("choices");
    QTest::addColumn<int>("highlight");

    const Codes defaults { '1', '2', '3', '5', '6', '9', '0' };
    QTest::newRow("default capabilities") << QByteArray() << '6' << defaults << 4;
    QTest::newRow("a short list means the defaults") << QByteArray("UHF|WIFI") << '0' << defaults << 6;
    QTest::newRow("every data link, in the page's order") << QByteArray("DUET|NO_DATALINK|ETHERNET|DUAL|WIFI|BLUETOOTH|EXT|CELLULAR_NET|UHF")
                                                          << 'C' << Codes { '1', '2', '3', '5', '6', '4', '9', 'C', '0' } << 7;
    QTest::newRow("unknown words are left out") << QByteArray("ETHERNET|LORA|UHF") << '9' << Codes { '1', '9' } << 1;
}

// The data link page offers the receiver's links in its own order, whatever order the receiver
// lists them in, with the highlight on the current link.
void tst_ModePages::dataLinkChoices()
{
    QFETCH(QByteArray, offered);
    QFETCH(char, current);
    QFETCH(Codes, choices);
    QFETCH(int, highlight);
    PanelHarness::setText(Layout::DataLinkList, offered);
    PanelHarness::setChar(Layout::DataLink, current);
    QVERIFY(m_panel.start());
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Right });
    QCOMPARE(m_panel.ringIndex(), 2);
    QObject *view = page("dataLinkView");
    QCOMPARE(choiceCodes(view), choices);
    QCOMPARE(view->property("currentIndex").toInt(), highlight);
    QObject *wheel = m_panel.item(QStringLiteral("dataLinkWheel"), view);
    QCOMPARE(wheel->property("index").toInt(), highlight);
    QCOMPARE(wheel->property("itemList").toList().size(), choices.size());
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("titleText"), view)), QStringLiteral("数据链设置"));
}

// The list is read again after the ring leaves the page. A current link that is not offered
// leaves the highlight where it was; an offered one takes it.
void tst_ModePages::dataLinkNotOfferedKeepsHighlight()
{
    PanelHarness::setChar(Layout::DataLink, '5');
    QVERIFY(m_panel.start());
    QObject *view = page("dataLinkView");
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Right, Qt::Key_Down });
    QCOMPARE(view->property("currentIndex").toInt(), 4);

    PanelHarness::setChar(Layout::DataLink, 'C');
    // The same offer read again leaves the wheel's choices alone.
    QSignalSpy rebuilt(m_panel.item(QStringLiteral("dataLinkWheel"), view), SIGNAL(itemListChanged()));
    m_panel.pressAll({ Qt::Key_Left });
    QCOMPARE(m_panel.ringIndex(), 1);
    QTest::qWait(400);
    QCOMPARE(choiceCodes(view), Codes({ '1', '2', '3', '5', '6', '9', '0' }));
    QCOMPARE(view->property("currentIndex").toInt(), 4);
    QCOMPARE(rebuilt.count(), 0);

    // The receiver now offers fewer links and runs the Ethernet one.
    PanelHarness::setText(Layout::DataLinkList, "ETHERNET|UHF|NO_DATALINK");
    PanelHarness::setChar(Layout::DataLink, '9');
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Right });
    QCOMPARE(m_panel.ringIndex(), 3);
    QTRY_COMPARE(choiceCodes(view), Codes({ '1', '9', '0' }));
    QCOMPARE(view->property("currentIndex").toInt(), 1);
    QCOMPARE(rebuilt.count(), 1);
}

void tst_ModePages::dataLinkEnter_data()
{
    QTest::addColumn<char>("link");
    QTest::addColumn<QString>("pageInFront");

    QTest::newRow("radio opens the radio settings") << '1' << QStringLiteral("radioSettings");
    QTest::newRow("network opens the SIM card choice") << '2' << QStringLiteral("mobileNetSettings");
    QTest::newRow("wifi opens the Wi-Fi settings") << '6' << QStringLiteral("WifiSettings");
    QTest::newRow("external returns home") << '3' << QString();
    QTest::newRow("bluetooth returns home") << '5' << QString();
    QTest::newRow("dual returns home") << '4' << QString();
    QTest::newRow("ethernet returns home") << '9' << QString();
    QTest::newRow("slink returns home") << 'C' << QString();
    QTest::newRow("none returns home") << '0' << QString();
}

// Enter writes the highlighted link at once, then opens its settings page or returns the ring
// home. The page opened does not take the Enter that opened it.
void tst_ModePages::dataLinkEnter()
{
    QFETCH(char, link);
    QFETCH(QString, pageInFront);
    PanelHarness::setText(Layout::DataLinkList, "NO_DATALINK|UHF|CELLULAR_NET|EXT|DUAL|BLUETOOTH|WIFI|ETHERNET|DUET");
    PanelHarness::setChar(Layout::DataLink, '0');
    QVERIFY(m_panel.start());
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Right });
    QObject *view = page("dataLinkView");
    const Codes codes = choiceCodes(view);
    QVERIFY(codes.contains(link));
    while (choiceCodes(view).value(view->property("currentIndex").toInt()) != link)
        m_panel.press(Qt::Key_Down);

    TestSupport::WriteRecorder recorder;
    m_panel.pressAll({ Qt::Key_Enter });
    QCOMPARE(settingWrites(recorder),
             QStringList({ QStringLiteral("2001:19592=%1").arg(QLatin1Char(link)), "8004:1=1", "8004:0=1" }));
    if (pageInFront.isEmpty()) {
        QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
        QCOMPARE(m_panel.ringIndex(), 0);
    } else {
        QCOMPARE(m_panel.currentPageName(), pageInFront);
        QCOMPARE(m_panel.ringIndex(), 2);
        // Leaving the page without saving keeps the data link written.
        m_panel.pressAll({ Qt::Key_Escape });
        if (m_panel.currentPageName() == QLatin1String("saveSettingConfirm"))
            m_panel.pressAll({ Qt::Key_Enter });
        QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
        QCOMPARE(AttachedSegments::readByte(Layout::DataLink), quint8(link));
    }
}

// From the first key on, whichever page is in front, the stack pushes and pops without animation:
// the data link page's own transitions replace the stack's.
void tst_ModePages::dataLinkKeysMakeTransitionsImmediate()
{
    QVERIFY(m_panel.start());
    QObject *stack = m_panel.item(QStringLiteral("stackView"));
    QObject *view = page("dataLinkView");
    const QObject *immediate = m_panel.item(QStringLiteral("immediatePushEnter"), view);
    QVERIFY(stack->property("pushEnter").value<QObject *>() != immediate);

    // A key on the home screen, far from the data link page, is enough.
    m_panel.pressAll({ Qt::Key_Down });
    QCOMPARE(stack->property("pushEnter").value<QObject *>(), immediate);
    QCOMPARE(stack->property("pushExit").value<QObject *>(), m_panel.item(QStringLiteral("immediatePushExit"), view));
    QCOMPARE(stack->property("popEnter").value<QObject *>(), m_panel.item(QStringLiteral("immediatePopEnter"), view));
    QCOMPARE(stack->property("popExit").value<QObject *>(), m_panel.item(QStringLiteral("immediatePopExit"), view));
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("systemInfoPage"));
    m_panel.pressAll({ Qt::Key_Escape });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
    QCOMPARE(stack->property("popExit").value<QObject *>(), m_panel.item(QStringLiteral("immediatePopExit"), view));
}

// A language switch gives both wheels their new labels and leaves their highlights in place.
void tst_ModePages::choicesFollowTheLanguage()
{
    PanelHarness::setChar(Layout::DataLink, '2');
    QVERIFY(m_panel.start());
    QObject *workModes = page("workModeView");
    QObject *dataLinks = page("dataLinkView");
    QCOMPARE(workModes->property("itemListAll").toList().value(1).toMap().value("label").toString(),
             QStringLiteral("基准站模式"));

    Application::instance()->setLanguageType('1');
    QCOMPARE(workModes->property("itemListAll").toList().value(1).toMap().value("label").toString(),
             QStringLiteral("Base Mode"));
    QCOMPARE(dataLinks->property("itemListAll").toList().value(1).toMap().value("label").toString(),
             QStringLiteral("Network"));
    QCOMPARE(dataLinks->property("currentIndex").toInt(), 1);
    QCOMPARE(workModes->property("currentIndex").toInt(), 0);
    Application::instance()->setLanguageType('0');
}

CORVANE_TEST_MAIN_PANEL(tst_ModePages)
#include "tst_modepages.moc"
