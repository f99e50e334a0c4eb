#include "TestSupport.h"
#include "support_panel.h"
#include "support_simulator.h"

#include "device/AttachedSegments.h"
#include "process/Application.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTimer>

// The home screen's data arrow against the living receiver simulator, which raises the data flag
// with each publication of its living state (once a second) while a data link runs: with every
// page of the ring alive (each with its own status model), the arrow blinks once for every flag
// raised, and it is the home screen's model that lowers each one.
class tst_DataArrowSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void theArrowBlinksForEveryFlagTheReceiverRaises();

private:
    RunningSimulator m_sim;
    PanelHarness m_panel;
};

void tst_DataArrowSim::initTestCase()
{
    if (const QString why = TestSupport::whyOwnProgramsCannotStart(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY2(m_sim.start({ QStringLiteral("run"), QStringLiteral("--seed"), QStringLiteral("1") }),
             qPrintable(m_sim.process().errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.output().contains("receiver-sim: running"), TestSupport::deadline(10000));
}

void tst_DataArrowSim::cleanupTestCase()
{
    m_panel.stop();
    m_sim.stop();
}

void tst_DataArrowSim::theArrowBlinksForEveryFlagTheReceiverRaises()
{
    // A rover on the radio link (the simulator's own state): the arrow points down.
    QVERIFY(m_panel.start());
    // Once round the ring and home again, so that every page's model has run in view too.
    m_panel.pressAll({ Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right });
    QCOMPARE(m_panel.ringIndex(), 0);
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("MainItemView"));

    QObject *arrow = m_panel.item(QStringLiteral("dataArrow"));
    const QString off = QStringLiteral("qrc:/res/icons/statusbar/datatran.png");
    const QString down = QStringLiteral("qrc:/res/icons/statusbar/datadownload.png");
    // Every new picture of the arrow, in order (the image signals its new source).
    const QMetaProperty source = arrow->metaObject()->property(arrow->metaObject()->indexOfProperty("source"));
    QSignalSpy pictures(arrow, source.notifySignal());
    QVERIFY(pictures.isValid());
    TestSupport::WriteRecorder writes;
    // The raises the simulator makes: it raises the flag with each publication of its living
    // state, which writes the receiver's seconds (with their milliseconds) anew, once a second on
    // its own clock; so each new value seen is one raise, whatever time either process keeps.
    int raises = 0;
    double stamp = AttachedSegments::readFloat64(Layout::TimeSecond);
    QTimer look;
    connect(&look, &QTimer::timeout, this, [&raises, &stamp]() {
        const double now = AttachedSegments::readFloat64(Layout::TimeSecond);
        if (now != stamp) {
            stamp = now;
            ++raises;
        }
    });
    look.start(20);
    constexpr int Raises = 8;
    QTRY_VERIFY_WITH_TIMEOUT(raises >= Raises, TestSupport::deadline(Raises * 1000 + 4000));
    look.stop();

    int blinks = 0;
    QString last = off;
    for (const QList<QVariant> &args : qAsConst(pictures)) {
        const QString now = args.at(0).toUrl().toString();
        QVERIFY2(now == off || now == down, qPrintable(now));
        if (now == down && last == off)
            ++blinks;
        last = now;
    }
    int lowered = 0;
    for (const QString &w : writes.describe())
        lowered += w == QStringLiteral("2002:45=0") ? 1 : 0;
    const QString figures = QStringLiteral("%1 blinks, %2 flags lowered, %3 raises").arg(blinks).arg(lowered).arg(raises);
    qInfo("%s", qPrintable(figures));
    // One blink for each raise, give or take the raise at either end of the window.
    QVERIFY2(qAbs(blinks - raises) <= 1, qPrintable(figures));
    // Each blink ends with the home screen's model lowering the flag, and nothing else lowers it.
    QVERIFY2(qAbs(lowered - blinks) <= 1, qPrintable(figures));
}

CORVANE_TEST_MAIN_PANEL(tst_DataArrowSim)
#include "tst_dataarrowsim.moc"
