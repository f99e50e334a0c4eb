#include "TestSupport.h"

#include "device/AttachedSegments.h"
#include "models/MainPageStatusCheck.h"
#include "models/SystemSelfCheckCallback.h"
#include "process/Application.h"

#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedPointer>

// The status types in a QML document, following the receiver simulator as they would follow the
// receiver's main service: the simulator runs as a child process in this test's IPC namespace.
class tst_ReceiverSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mainPageModelFollowsTheReceiver();
    void selfCheckFollowsTheReceiversModules();

private:
    static QString simulator() { return QStringLiteral(CORVANE_BINARY_DIR "/bin/receiver-sim"); }
    // The document's root object, destroyed (with its models) at the end of the test that made it.
    QObject *create(const QByteArray &qml);

    QProcess m_sim;
    QQmlEngine m_engine;
};

void tst_ReceiverSim::initTestCase()
{
    if (const QString why = TestSupport::whyOwnProgramsCannotStart(); !why.isEmpty())
        QSKIP(qPrintable(why));
    m_sim.setProcessChannelMode(QProcess::ForwardedChannels);
    m_sim.start(simulator(), { QStringLiteral("run") });
    QVERIFY2(m_sim.waitForStarted(5000), qPrintable(m_sim.errorString()));
    // The simulator publishes its receiver into the segments the Application attached.
    QTRY_VERIFY_WITH_TIMEOUT(AttachedSegments::readInt32(Layout::SvCount) > 0, TestSupport::deadline(10000));
}

void tst_ReceiverSim::cleanupTestCase()
{
    m_sim.terminate();
    m_sim.waitForFinished(5000);
}

QObject *tst_ReceiverSim::create(const QByteArray &qml)
{
    QQmlComponent component(&m_engine);
    component.setData(qml, QUrl());
    QObject *object = component.create();
    if (!object)
        qWarning() << component.errorString();
    return object;
}

void tst_ReceiverSim::mainPageModelFollowsTheReceiver()
{
    QScopedPointer<QObject> root(create(R"(
        import QtQml 2.0
        import Quarvelin.Quick.Controls 1.0 as GNSS10

        QtObject {
            id: root

            property QtObject status: GNSS10.MainPageStatusCheck { interval: 100 }
            property int workMode: root.status.wmStatus
            property int tracked: root.status.svNum
            property int used: root.status.svNumInUse
            property string time: root.status.timeString
        }
    )"));
    QVERIFY(root);
    auto *model = qobject_cast<MainPageStatusCheck *>(root->property("status").value<QObject *>());
    QVERIFY(model);
    QVector<int> arrows;
    connect(model, &MainPageStatusCheck::dtsStatusChanged, this, [&arrows, model]() { arrows << model->dtsStatus(); });

    QTRY_VERIFY(root->property("tracked").toInt() > 0);
    QVERIFY(root->property("used").toInt() <= root->property("tracked").toInt());
    QCOMPARE(root->property("workMode").toInt(), int(MainPageStatusCheck::WM_ROVER));

    // The receiver's clock runs on, and so does the text.
    QTRY_VERIFY(!root->property("time").toString().isEmpty());
    const QString first = root->property("time").toString();
    QTRY_VERIFY_WITH_TIMEOUT(root->property("time").toString() != first, TestSupport::deadline(3000));

    // The rover receives corrections: its arrow points down for two checks, then the model clears
    // the flag and the arrow goes out until the receiver raises it again.
    QTRY_VERIFY_WITH_TIMEOUT(arrows.indexOf(MainPageStatusCheck::DTS_DOWN) >= 0, TestSupport::deadline(5000));
    QTRY_VERIFY_WITH_TIMEOUT(arrows.size() > arrows.indexOf(MainPageStatusCheck::DTS_DOWN) + 3,
                             TestSupport::deadline(3000));
    const int down = arrows.indexOf(MainPageStatusCheck::DTS_DOWN);
    QCOMPARE(arrows.mid(down, 3), QVector<int>({ MainPageStatusCheck::DTS_DOWN, MainPageStatusCheck::DTS_DOWN,
                                                 MainPageStatusCheck::DTS_OFF }));

    // The operator's setting reaches the page through the receiver.
    QCOMPARE(QProcess::execute(simulator(), { QStringLiteral("set"), QStringLiteral("WorkMode"), QStringLiteral("2") }), 0);
    QTRY_COMPARE(root->property("workMode").toInt(), int(MainPageStatusCheck::WM_BASE));
    QCOMPARE(QProcess::execute(simulator(), { QStringLiteral("set"), QStringLiteral("WorkMode"), QStringLiteral("0") }), 0);
    QTRY_COMPARE(root->property("workMode").toInt(), int(MainPageStatusCheck::WM_STATIC));
}

void tst_ReceiverSim::selfCheckFollowsTheReceiversModules()
{
    QScopedPointer<QObject> root(create(R"(
        import QtQml 2.0
        import Quarvelin.Quick.Controls 1.0 as GNSS10

        QtObject {
            id: root

            property QtObject check: GNSS10.SystemSelfCheckCallback {}
            property int percent: root.check.percent
            property bool gnssDone: root.check.oemState !== GNSS10.SystemSelfCheckCallback.S_CHECKING
        }
    )"));
    QVERIFY(root);
    auto *check = qobject_cast<SystemSelfCheckCallback *>(root->property("check").value<QObject *>());
    QVERIFY(check);
    QVector<int> percents;
    connect(check, &SystemSelfCheckCallback::percentChanged, this, [&percents, check]() { percents << check->percent(); });

    QVERIFY(QMetaObject::invokeMethod(check, "onCallback"));
    // The receiver tests its modules for one to five seconds each; the check is complete on the
    // fifth update that finds them all finished.
    QTRY_COMPARE_WITH_TIMEOUT(percents.count(100), 5, TestSupport::deadline(15000));
    QVERIFY2(percents.first() < 100, qPrintable(QString::number(percents.first())));
    for (int i = 1; i < percents.size(); ++i)
        QVERIFY(percents[i] >= percents[i - 1]);
    QVERIFY(root->property("gnssDone").toBool());
    for (SystemSelfCheckCallback::State s : { check->oemState(), check->uhfState(), check->r4gState(),
                                              check->wifiState(), check->btState(), check->sensorState(),
                                              check->eepromState() })
        QVERIFY(s != SystemSelfCheckCallback::S_CHECKING);

    const int updates = percents.size();
    QTest::qWait(1500);
    QCOMPARE(percents.size(), updates);
}

CORVANE_TEST_MAIN_PANEL(tst_ReceiverSim)
#include "tst_receiversim.moc"
