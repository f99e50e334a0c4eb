#include "TestSupport.h"

#include "device/AttachedSegments.h"
#include "process/Application.h"

#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

// A living simulator captured for a few seconds and then replayed: the home screen's status model
// follows the replay through the same values, in the same order, as it followed the receiver.
class tst_CaptureReplay : public QObject
{
    Q_OBJECT

private slots:
    void replayShowsWhatTheReceiverShowed();

private:
    static QString simulator() { return QStringLiteral(CORVANE_BINARY_DIR "/bin/receiver-sim"); }
};

namespace {

// Samples `property` of `root` every 10 ms while `running` holds, keeping each new value once.
QStringList follow(QObject *root, const char *property, const std::function<bool()> &running)
{
    QStringList seen;
    while (running()) {
        const QString value = root->property(property).toString();
        if (!value.isEmpty() && (seen.isEmpty() || seen.last() != value))
            seen << value;
        QTest::qWait(10);
    }
    return seen;
}

// Waits until `status` (a home screen's status model) has read the receiver again since the
// call: its next time check, which reads the clock, the satellites and the solution together and
// signals the time on every look.
void waitForANewLook(QObject *status)
{
    QSignalSpy time(status, SIGNAL(timeStringChanged()));
    QVERIFY(time.isValid());
    QTRY_VERIFY_WITH_TIMEOUT(time.count() > 0, TestSupport::deadline(3000));
}

} // namespace

void tst_CaptureReplay::replayShowsWhatTheReceiverShowed()
{
    if (const QString why = TestSupport::whyOwnProgramsCannotStart(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.path() + QStringLiteral("/living.rec");

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml 2.0
        import Quarvelin.Quick.Controls 1.0 as GNSS10

        QtObject {
            id: root

            property QtObject status: GNSS10.MainPageStatusCheck { interval: 100 }
            // Empty while no receiver is published (no satellites, no charge yet).
            property string seen: root.status.svNum === 0 || root.status.bttValue === 0 ? ""
                : [root.status.timeString, root.status.svNum, root.status.svNumInUse,
                   root.status.stStatus, root.status.bttValue].join(" ")
        }
    )", QUrl());
    QScopedPointer<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));

    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(simulator(), { QStringLiteral("run"), QStringLiteral("--seed"), QStringLiteral("2") });
    QVERIFY(sim.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(!root->property("seen").toString().isEmpty(), TestSupport::deadline(10000));
    QTest::qWait(300);

    QProcess capture;
    capture.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    capture.start(simulator(), { QStringLiteral("capture"), file, QStringLiteral("--interval"), QStringLiteral("100"),
                                 QStringLiteral("--for"), QStringLiteral("4") });
    QVERIFY(capture.waitForStarted(5000));
    QStringList live = follow(root.data(), "seen", [&capture]() { return capture.state() != QProcess::NotRunning; });
    QCOMPARE(capture.exitCode(), 0);
    // The capture's last look may have caught a state the model had not shown yet when the capture
    // ended; the model's next checks show it (the clock moves once a second, so no later one).
    QObject *status = root->property("status").value<QObject *>();
    QVERIFY(status);
    waitForANewLook(status);
    if (QTest::currentTestFailed())
        return;
    if (live.last() != root->property("seen").toString())
        live << root->property("seen").toString();
    sim.terminate();
    QVERIFY(sim.waitForFinished(TestSupport::deadline(5000)));
    // The segments stay as the simulator left them: zero them, so that the model shows no receiver
    // until the replay publishes its first state.
    for (const Layout::Segment &s : Layout::SegmentTable) {
        const QByteArray zeros(s.size, '\0');
        FieldAccess::storeBytes(AttachedSegments::view(s.id), 0, zeros.constData(), zeros.size());
    }
    QTRY_VERIFY(root->property("seen").toString().isEmpty());

    QProcess replay;
    replay.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    replay.start(simulator(), { QStringLiteral("replay"), file });
    QVERIFY(replay.waitForStarted(5000));
    QByteArray said;
    const QStringList replayed = follow(root.data(), "seen", [&replay, &said]() {
        said += replay.readAllStandardOutput();
        return !said.contains("end of the recording") && replay.state() != QProcess::NotRunning;
    });
    // The last recorded state stays; the model's next check shows it.
    waitForANewLook(status);
    if (QTest::currentTestFailed())
        return;
    QStringList all = replayed;
    if (all.last() != root->property("seen").toString())
        all << root->property("seen").toString();
    replay.terminate();
    QVERIFY(replay.waitForFinished(TestSupport::deadline(5000)));

    // Four seconds of a living receiver are several states (the clock moves every second), and the
    // replay walks through a run of them exactly, without a value of its own or one left out.
    QVERIFY2(all.size() >= 4, qPrintable(all.join(QLatin1String(" / "))));
    const int first = live.indexOf(all.first());
    QVERIFY2(first >= 0, qPrintable(QStringLiteral("%1 not among %2").arg(all.first(), live.join(QLatin1String(" / ")))));
    QVERIFY2(live.mid(first, all.size()) == all, qPrintable(live.join(QLatin1String(" / ")) + QLatin1String("\n") + all.join(QLatin1String(" / "))));
}

CORVANE_TEST_MAIN_PANEL(tst_CaptureReplay)
#include "tst_capturereplay.moc"
