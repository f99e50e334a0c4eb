#include "TestSupport.h"
#include "support_freshreceiver.h"
#include "support_panel.h"

#include "device/AttachedSegments.h"
#include "process/Application.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

// The settings building blocks in the real window: a six-row setting page on SectionSetView
// (scrolling, editing, the save dialog), the wheel of ItemSettingView, a WarningInfoView that
// waits under another page and answers under its own progress page, and the one push every page
// uses, also when it fails.
class tst_SettingBlocks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void failedPushLeavesTheStackWorking_data();
    void failedPushLeavesTheStackWorking();
    void sixRowsScrollAndWrap_data();
    void sixRowsScrollAndWrap();
    void optionColumnHidesLinesAtTheEnds();
    void editingTakesOrDropsTheOption();
    void confirmRowUsesTheToggle();
    void saveDialogButtons_data();
    void saveDialogButtons();
    void itemWheel_data();
    void itemWheel();
    void dialogBelowAnotherPageWaits();
    void languageSwitchAfterTheSave_data();
    void languageSwitchAfterTheSave();

public slots:
    void recordLanguageAtSave() { m_languageAtSave = Application::instance()->languageType(); }

private:
    QObject *openFixture(const QString &file);
    QString titleText(int line) const;
    QStringList visibleOptions() const;
    PanelHarness m_panel;
    QObject *m_page = nullptr;
    int m_languageAtSave = 0;
};

namespace {

QString fixtureUrl(const QString &file)
{
    return QUrl::fromLocalFile(QStringLiteral(CORVANE_SOURCE_DIR "/tests/ui/fixtures/") + file).toString();
}

} // namespace

void tst_SettingBlocks::init()
{
    FreshReceiver(m_panel).workMode('1');
    m_page = nullptr;
}

void tst_SettingBlocks::cleanup()
{
    m_panel.stop();
    CHECK_NO_QML_WARNINGS(m_panel);
}

// Pushes a test page through the panel's own push, from the home screen.
QObject *tst_SettingBlocks::openFixture(const QString &file)
{
    m_panel.evaluate(QStringLiteral("Navigation.pushPage(stackView, \"%1\")").arg(fixtureUrl(file)));
    if (!QTest::qWaitFor([this] { return m_panel.stackIdle(); }))
        return nullptr;
    return m_panel.currentPage();
}

QString tst_SettingBlocks::titleText(int line) const
{
    return PanelHarness::text(m_panel.find(QStringLiteral("sectionTitleText%1").arg(line), m_page));
}

// The option column's five lines, top to bottom, "-" for a hidden line.
QStringList tst_SettingBlocks::visibleOptions() const
{
    QStringList lines;
    for (int k = 0; k < 5; ++k) {
        QObject *line = m_panel.find(QStringLiteral("sectionOption%1").arg(k), m_page);
        lines << (PanelHarness::visible(line) ? PanelHarness::text(line) : QStringLiteral("-"));
    }
    return lines;
}

void tst_SettingBlocks::failedPushLeavesTheStackWorking_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no such document") << QStringLiteral("qrc:/src/pages/settings/NoSuchPage.qml")
                                      << QStringLiteral("No such file or directory");
#if !defined(__SANITIZE_ADDRESS__)
    // StackView never frees an object it made that is no item, so the sanitizer build would report
    // this case as a leak of Qt's; the normal build checks that the stack is put right.
    QTest::newRow("document that cannot be made") << fixtureUrl(QStringLiteral("Unmakeable.qml"))
                                                   << QStringLiteral("could not be created");
#endif
}

// A page that cannot be opened is reported once and leaves nothing on the stack: the pages opened
// afterwards can be left with Esc and the ring still moves.
void tst_SettingBlocks::failedPushLeavesTheStackWorking()
{
    QFETCH(QString, url);
    QFETCH(QString, reason);
    QVERIFY(m_panel.start());
    QObject *stack = m_panel.item(QStringLiteral("stackView"));

    const QVariant page = m_panel.evaluate(QStringLiteral("Navigation.pushPage(stackView, \"%1\")").arg(url));
    QTRY_VERIFY(m_panel.stackIdle());
    QVERIFY(page.value<QObject *>() == nullptr);
    QCOMPARE(stack->property("depth").toInt(), 1);
    const QStringList warnings = m_panel.qmlWarnings();
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(QStringLiteral("Cannot open the page ") + url)
             && warnings.first().contains(reason), qPrintable(warnings.first()));
    m_panel.clearQmlWarnings();

    m_panel.pressAll({ Qt::Key_Down });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("systemInfoPage"));
    m_panel.pressAll({ Qt::Key_Escape });
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
    QCOMPARE(stack->property("depth").toInt(), 1);
    m_panel.pressAll({ Qt::Key_Right });
    QCOMPARE(m_panel.ringIndex(), 1);
}

void tst_SettingBlocks::sixRowsScrollAndWrap_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("top");
    QTest::addColumn<QString>("firstTitle");
    QTest::addColumn<bool>("upLit");
    QTest::addColumn<bool>("downLit");

    const int down = Qt::Key_Down;
    QTest::newRow("opened") << QList<int> {} << 0 << 0 << "Row A" << false << true;
    QTest::newRow("down to the fifth line") << QList<int> { down, down, down, down } << 4 << 0 << "Row A" << false << true;
    QTest::newRow("down past the fifth line") << QList<int> { down, down, down, down, down } << 5 << 1 << "Row B" << true << false;
    QTest::newRow("down from the last wraps") << QList<int> { down, down, down, down, down, down } << 0 << 0 << "Row A" << false << true;
    QTest::newRow("up from the first wraps") << QList<int> { Qt::Key_Up } << 5 << 1 << "Row B" << true << false;
}

// Six rows in five lines: the list scrolls to keep the current row in view and wraps at both ends;
// the current row's title is green, the arrow points at its line, the detail column follows.
void tst_SettingBlocks::sixRowsScrollAndWrap()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, row);
    QFETCH(int, top);
    QFETCH(QString, firstTitle);
    QFETCH(bool, upLit);
    QFETCH(bool, downLit);
    QVERIFY(m_panel.start());
    m_page = openFixture(QStringLiteral("SixRowSettings.qml"));
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("sixRowSettings"));

    m_panel.pressAll(keys);
    QCOMPARE(m_page->property("currentLabelIndex").toInt(), row);
    QCOMPARE(m_page->property("topIndex").toInt(), top);
    QCOMPARE(titleText(0), firstTitle);
    const char *const details[6] = { "A1", "Off", "C3", "D1", "E2", "F1" };
    for (int line = 0; line < 5; ++line) {
        QCOMPARE(PanelHarness::color(m_panel.item(QStringLiteral("sectionTitleText%1").arg(line), m_page)),
                 line == row - top ? QColor("#00ff00") : QColor("#b3ffffff"));
        QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("sectionDetail%1").arg(line), m_page)),
                 QString::fromLatin1(details[top + line]));
    }
    QCOMPARE(m_panel.item(QStringLiteral("sectionRowArrow"), m_page)->property("y").toInt(), (row - top) * 44 + 22);
    QObject *arrow = m_panel.item(QStringLiteral("sectionScrollArrow"), m_page);
    QCOMPARE(arrow->property("isUpMore").toBool(), upLit);
    QCOMPARE(arrow->property("isDownMore").toBool(), downLit);
    // The keys that do nothing while browsing.
    m_panel.pressAll({ Qt::Key_Left });
    QCOMPARE(m_page->property("currentLabelIndex").toInt(), row);
    QCOMPARE(m_page->property("inEditMode").toBool(), false);
}

// The highlighted option stands in the middle line; the lines above the first and below the last
// option stay empty.
void tst_SettingBlocks::optionColumnHidesLinesAtTheEnds()
{
    QVERIFY(m_panel.start());
    m_page = openFixture(QStringLiteral("SixRowSettings.qml"));
    QVERIFY(!PanelHarness::visible(m_panel.item(QStringLiteral("sectionOptionColumn"), m_page)));

    m_panel.pressAll({ Qt::Key_Right });
    QVERIFY(PanelHarness::visible(m_panel.item(QStringLiteral("sectionOptionColumn"), m_page)));
    QVERIFY(!PanelHarness::visible(m_panel.item(QStringLiteral("sectionDetailColumn"), m_page)));
    QCOMPARE(visibleOptions(), QStringList({ "-", "-", "A1", "A2", "A3" }));
    m_panel.pressAll({ Qt::Key_Down });
    QCOMPARE(visibleOptions(), QStringList({ "-", "A1", "A2", "A3", "-" }));
    m_panel.pressAll({ Qt::Key_Down });
    QCOMPARE(visibleOptions(), QStringList({ "A1", "A2", "A3", "-", "-" }));
    // Down on the last option highlights the first again.
    m_panel.pressAll({ Qt::Key_Down });
    QCOMPARE(visibleOptions(), QStringList({ "-", "-", "A1", "A2", "A3" }));

    // Five options, the middle one chosen: all five lines in use.
    m_panel.pressAll({ Qt::Key_Left, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right });
    QCOMPARE(visibleOptions(), QStringList({ "C1", "C2", "C3", "C4", "C5" }));
    QCOMPARE(PanelHarness::color(m_panel.item(QStringLiteral("sectionOption2"), m_page)), QColor("#00ff00"));
}

// Enter takes the highlighted option, Left drops it; started again, editing shows the option last
// highlighted rather than the chosen one.
void tst_SettingBlocks::editingTakesOrDropsTheOption()
{
    QVERIFY(m_panel.start());
    m_page = openFixture(QStringLiteral("SixRowSettings.qml"));
    QObject *detail0 = m_panel.item(QStringLiteral("sectionDetail0"), m_page);

    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Down, Qt::Key_Left });
    QCOMPARE(m_page->property("inEditMode").toBool(), false);
    QCOMPARE(PanelHarness::text(detail0), QStringLiteral("A1"));
    m_panel.pressAll({ Qt::Key_Right });
    QCOMPARE(m_page->property("currentOptionIndex").toInt(), 1);
    m_panel.pressAll({ Qt::Key_Down, Qt::Key_Enter });
    QCOMPARE(m_page->property("inEditMode").toBool(), false);
    QCOMPARE(PanelHarness::text(detail0), QStringLiteral("A3"));
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("sixRowSettings"));

    // Moving to another row and back starts from the row's chosen option.
    m_panel.pressAll({ Qt::Key_Down, Qt::Key_Up });
    QCOMPARE(m_page->property("currentOptionIndex").toInt(), 2);
}

// A confirm row is edited with the two stacked buttons, labelled with its two options.
void tst_SettingBlocks::confirmRowUsesTheToggle()
{
    QVERIFY(m_panel.start());
    m_page = openFixture(QStringLiteral("SixRowSettings.qml"));
    QObject *toggle = m_panel.item(QStringLiteral("sectionToggle"), m_page);

    m_panel.pressAll({ Qt::Key_Down });
    QVERIFY(!PanelHarness::visible(toggle));
    m_panel.pressAll({ Qt::Key_Right });
    QVERIFY(PanelHarness::visible(toggle));
    QVERIFY(!PanelHarness::visible(m_panel.item(QStringLiteral("sectionOptionColumn"), m_page)));
    QCOMPARE(toggle->property("topLabel").toString(), QStringLiteral("On"));
    QCOMPARE(toggle->property("bottomLabel").toString(), QStringLiteral("Off"));
    QCOMPARE(toggle->property("position").toInt(), 1);
    QCOMPARE(PanelHarness::source(m_panel.item(QStringLiteral("toggleBottom"), toggle)),
             QStringLiteral("qrc:/res/icons/select.png"));
    m_panel.pressAll({ Qt::Key_Up });
    QCOMPARE(toggle->property("position").toInt(), 0);
    QCOMPARE(PanelHarness::source(m_panel.item(QStringLiteral("toggleTop"), toggle)),
             QStringLiteral("qrc:/res/icons/select.png"));
    QCOMPARE(PanelHarness::color(m_panel.item(QStringLiteral("toggleTopText"), toggle)), QColor("#00ff00"));
    m_panel.pressAll({ Qt::Key_Enter });
    QVERIFY(!PanelHarness::visible(toggle));
    QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("sectionDetail1"), m_page)), QStringLiteral("On"));
}

void tst_SettingBlocks::saveDialogButtons_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("saved");

    const QStringList unchanged { "0:A1", "1:Off", "2:C3", "0:D1", "1:E2", "0:F1" };
    const QStringList previousChoice = unchanged;
    QTest::newRow("Enter at once cancels") << QList<int> { Qt::Key_Enter, Qt::Key_Enter } << QStringList();
    QTest::newRow("Esc cancels") << QList<int> { Qt::Key_Escape, Qt::Key_Right, Qt::Key_Escape } << QStringList();
    QTest::newRow("Right then Enter saves") << QList<int> { Qt::Key_Enter, Qt::Key_Right, Qt::Key_Enter } << unchanged;
    QTest::newRow("Left wraps to OK") << QList<int> { Qt::Key_Escape, Qt::Key_Left, Qt::Key_Enter } << unchanged;
    QTest::newRow("a taken option is saved")
        << QList<int> { Qt::Key_Right, Qt::Key_Down, Qt::Key_Enter, Qt::Key_Enter, Qt::Key_Right, Qt::Key_Enter }
        << QStringList { "1:A2", "1:Off", "2:C3", "0:D1", "1:E2", "0:F1" };
    QTest::newRow("Esc while editing saves the previous choice")
        << QList<int> { Qt::Key_Right, Qt::Key_Down, Qt::Key_Escape, Qt::Key_Right, Qt::Key_Enter } << previousChoice;
}

// Enter or Esc on the page opens the save question with Cancel highlighted. Either button returns
// to the ring; only OK saves, and it saves what the rows hold.
void tst_SettingBlocks::saveDialogButtons()
{
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, saved);
    QVERIFY(m_panel.start());
    m_panel.press(Qt::Key_Left);
    m_page = openFixture(QStringLiteral("SixRowSettings.qml"));
    QPointer<QObject> page(m_page);
    QSignalSpy saves(m_page, SIGNAL(saveDone(QString)));

    for (int key : keys) {
        const bool opensDialog = key == Qt::Key_Escape
                || (key == Qt::Key_Enter && page && !page->property("inEditMode").toBool());
        const bool onPage = page && m_panel.currentPage() == page;
        m_panel.pressAll({ key });
        if (onPage && opensDialog) {
            QCOMPARE(m_panel.currentPageName(), QStringLiteral("saveSettingConfirm"));
            QCOMPARE(m_panel.currentPage()->property("position").toInt(), 0);
            QCOMPARE(PanelHarness::text(m_panel.item(QStringLiteral("warningInfomation"), m_panel.currentPage())),
                     QStringLiteral("Sure to save configuration?"));
        }
    }
    QCOMPARE(saves.count(), saved.isEmpty() ? 0 : 1);
    if (!saved.isEmpty())
        QCOMPARE(saves.first().first().toString().split(QLatin1Char(',')), saved);
    // The setting page went with the dialog.
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
    QCOMPARE(m_panel.ringIndex(), 5);
    QCOMPARE(m_panel.item(QStringLiteral("stackView"))->property("depth").toInt(), 1);
    QTRY_VERIFY(!page);
}

void tst_SettingBlocks::itemWheel_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("one choice on all three lines") << 1 << 0 << QStringList { "L0", "L0", "L0" };
    QTest::newRow("first of three wraps up") << 3 << 0 << QStringList { "L2", "L0", "L1" };
    QTest::newRow("last of three wraps down") << 3 << 2 << QStringList { "L1", "L2", "L0" };
    QTest::newRow("no choice shows nothing") << 0 << 0 << QStringList { "", "", "" };
}

// The wheel shows the previous, current and next choices, wrapping round, with the current
// choice's icon.
void tst_SettingBlocks::itemWheel()
{
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QStringList, lines);
    QVERIFY(m_panel.start());
    QQmlComponent component(m_panel.engine());
    component.setData("import QtQuick 2.9\n"
                      "import \"qrc:/src/pages/base\"\n"
                      "ItemSettingView { property int count: 0\n"
                      "  itemList: { var l = []; for (var i = 0; i < count; ++i)\n"
                      "    l.push({ \"label\": \"L\" + i, \"icon\": \"qrc:/res/icons/rover.png\" }); return l } }\n",
                      QUrl(QStringLiteral("qrc:/tests/ItemWheel.qml")));
    QScopedPointer<QObject> view(component.beginCreate(qmlContext(m_panel.window())));
    QVERIFY2(view, qPrintable(component.errorString()));
    view->setProperty("count", count);
    view->setProperty("index", index);
    component.completeCreate();
    qobject_cast<QQuickItem *>(view.data())->setParentItem(m_panel.window()->contentItem());

    QCOMPARE(view->property("listlength").toInt(), count);
    const QStringList shown { PanelHarness::text(m_panel.item(QStringLiteral("itemPrevious"), view.data())),
                              PanelHarness::text(m_panel.item(QStringLiteral("itemCurrent"), view.data())),
                              PanelHarness::text(m_panel.item(QStringLiteral("itemNext"), view.data())) };
    QCOMPARE(shown, lines);
    QCOMPARE(PanelHarness::source(m_panel.item(QStringLiteral("itemIcon"), view.data())),
             count > 0 ? QStringLiteral("qrc:/res/icons/rover.png") : QString());
}

// A question that lies under another page waits: the keys are the page on top's, and none of them
// presses a button. Under the progress page of its own request, and only under that one, it goes
// on answering.
void tst_SettingBlocks::dialogBelowAnotherPageWaits()
{
    QVERIFY(m_panel.start());
    QObject *dialog = openFixture(QStringLiteral("CountingDialog.qml"));
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("countingDialog"));
    const auto counts = [dialog] {
        return QList<int> { dialog->property("position").toInt(), dialog->property("lefts").toInt(),
                            dialog->property("rights").toInt() };
    };
    m_panel.evaluate(QStringLiteral("Navigation.pushPage(stackView, \"qrc:/src/pages/main/PositionPage.qml\")"));
    QTRY_VERIFY(m_panel.stackIdle());
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Enter, Qt::Key_Up, Qt::Key_Down, Qt::Key_Escape });
    // The Esc was the position page's: it closed, the question is in front again, untouched.
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("countingDialog"));
    QCOMPARE(counts(), QList<int>({ 0, 0, 0 }));

    // A progress page that is not the question's own: still waiting.
    m_panel.evaluate(QStringLiteral("Navigation.pushPage(stackView, \"qrc:/src/pages/base/OperationInProgress.qml\")"));
    QTRY_VERIFY(m_panel.stackIdle());
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Enter, Qt::Key_Escape });
    QCOMPARE(counts(), QList<int>({ 0, 0, 0 }));
    m_panel.evaluate(QStringLiteral("stackView.pop()"));
    QTRY_VERIFY(m_panel.stackIdle());
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("countingDialog"));

    // The progress page of its own request: Left and Right wrap its highlight, Enter presses the
    // highlighted button, Esc the left one; Up, Down and the power key do nothing.
    m_panel.evaluate(QStringLiteral("Navigation.pushProgress(stackView.currentItem, \"...\")"));
    QTRY_VERIFY(m_panel.stackIdle());
    QCOMPARE(PanelHarness::pageType(m_panel.currentPage()), QStringLiteral("OperationInProgress"));
    m_panel.pressAll({ Qt::Key_Up, Qt::Key_Down, Qt::Key_Right });
    QCOMPARE(counts(), QList<int>({ 1, 0, 0 }));
    m_panel.pressAll({ Qt::Key_Enter });
    QCOMPARE(counts(), QList<int>({ 1, 0, 1 }));
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Enter });
    QCOMPARE(counts(), QList<int>({ 0, 1, 1 }));
    m_panel.pressAll({ Qt::Key_Left, Qt::Key_Left, Qt::Key_Escape });
    QCOMPARE(counts(), QList<int>({ 0, 2, 1 }));
}

void tst_SettingBlocks::languageSwitchAfterTheSave_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("ringLabel");
    QTest::newRow("Enter asks with the language") << int(Qt::Key_Enter) << 49 << QStringLiteral("Ethernet Information");
    QTest::newRow("Esc asks without it") << int(Qt::Key_Escape) << 48 << QStringLiteral("以太网信息");
}

// A page can have the save switch the language: the settings are saved in the old language, the
// stack returns to the ring, and then the ring speaks the new one.
void tst_SettingBlocks::languageSwitchAfterTheSave()
{
    QFETCH(int, key);
    QFETCH(int, language);
    QFETCH(QString, ringLabel);
    PanelHarness::setChar(Layout::Language, '0');
    QVERIFY(m_panel.start());
    QCOMPARE(Application::instance()->languageType(), 48);
    m_page = openFixture(QStringLiteral("SixRowSettings.qml"));
    m_page->setProperty("languageChoice", 49);
    m_languageAtSave = 0;
    connect(m_page, SIGNAL(saveDone(QString)), this, SLOT(recordLanguageAtSave()));

    m_panel.pressAll({ key, Qt::Key_Right, Qt::Key_Enter });
    QCOMPARE(m_languageAtSave, 48);
    QCOMPARE(Application::instance()->languageType(), language);
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));
    QTRY_COMPARE(m_panel.item(QStringLiteral("MainItemView"))->property("ringLabels").toStringList().value(4), ringLabel);
}

CORVANE_TEST_MAIN_PANEL(tst_SettingBlocks)
#include "tst_settingblocks.moc"
