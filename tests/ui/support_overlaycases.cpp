#include "support_overlaycases.h"

#include "support_panel.h"
#include "support_settingwrites.h"

#include <QtTest>

void addOverlayCases()
{
    QTest::addColumn<QString>("page");          // pushed over the home ring first, or none
    QTest::addColumn<QList<int>>("before");     // keys that bring it to the state under test
    QTest::addColumn<QList<int>>("keys");       // the keys under test
    QTest::addColumn<QStringList>("stack");     // the stack's pages afterwards, first to front

    const QString settings = QStringLiteral("qrc:/src/pages/settings/");
    const QString ring = QStringLiteral("MainItemView");
    const QString choice = QStringLiteral("ShutdownConfirmPage");
    const QString question = QStringLiteral("SaveSettingConfirm");
    const QList<int> none;

    // Right and Enter on the shutdown choice open the reboot question, not the board reset.
    QTest::newRow("board reset under the shutdown choice")
        << settings + "ResetOEM.qml" << none << QList<int> { Qt::Key_PowerOff, Qt::Key_Right, Qt::Key_Enter }
        << QStringList { ring, QStringLiteral("ResetOEM"), choice, QStringLiteral("RebootDevice") };
    // ... and not the OK of a save question.
    QTest::newRow("save question under the shutdown choice, Right and Enter")
        << settings + "OtherSetting.qml" << QList<int> { Qt::Key_Escape }
        << QList<int> { Qt::Key_PowerOff, Qt::Key_Right, Qt::Key_Enter }
        << QStringList { ring, QStringLiteral("OtherSetting"), question, choice, QStringLiteral("RebootDevice") };
    // Esc closes the choice only: the save question, and the address taken before it, stay.
    QTest::newRow("save question under the shutdown choice, Esc")
        << settings + "EthernetSetting.qml"
        << QList<int> { Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Enter, Qt::Key_Escape }
        << QList<int> { Qt::Key_PowerOff, Qt::Key_Escape }
        << QStringList { ring, QStringLiteral("EthernetSetting"), question };
    // Enter opens the power-off question; the SIM card stays as it was.
    QTest::newRow("SIM card question under the shutdown choice")
        << settings + "MobileNetSettings.qml" << none << QList<int> { Qt::Key_PowerOff, Qt::Key_Enter }
        << QStringList { ring, QStringLiteral("MobileNetSettings"), choice, QStringLiteral("PowerOff") };
    // The power key over a confirmation of the choice opens no second choice, so the Enter that
    // follows is the confirmation's Cancel.
    QTest::newRow("power key over the reboot question")
        << QString() << none << QList<int> { Qt::Key_PowerOff, Qt::Key_Right, Qt::Key_Enter, Qt::Key_PowerOff, Qt::Key_Enter }
        << QStringList { ring, choice };
    QTest::newRow("power key over the power-off question, Esc")
        << QString() << none << QList<int> { Qt::Key_PowerOff, Qt::Key_Enter, Qt::Key_PowerOff, Qt::Key_Escape }
        << QStringList { ring, choice };
}

void playOverlayCase(PanelHarness &panel, std::unique_ptr<TestSupport::WriteRecorder> &writes)
{
    QFETCH(QString, page);
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, stack);
    if (!page.isEmpty()) {
        QVERIFY(panel.push(page));
        QTRY_VERIFY(panel.stackIdle());
    }
    panel.pressAll(before);
    writes = std::make_unique<TestSupport::WriteRecorder>();
    panel.pressAll(keys);

    QCOMPARE(panel.stackPageTypes(), stack);
    QCOMPARE(settingWrites(*writes), QStringList());
    QCOMPARE(actionWrites(*writes), QStringList());
}
