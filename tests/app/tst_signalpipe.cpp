#include "TestSupport.h"

#include "platform/SignalPipe.h"

#include <QSignalSpy>

#include <pthread.h>

#include <csignal>

// Unix signals answered on the event loop: what came before the loop read the pipe, one listener
// per signal, and what a listener leaves behind.
class tst_SignalPipe : public QObject
{
    Q_OBJECT

private slots:
    void signalsThatCameTogetherAreGivenOncePerNumber();
    void aSignalThatHasAListenerIsNotTakenByAnother();
    void destroyedItHoldsItsSignalsAndPutsTheirPreviousActionsBack();
};

namespace {

QList<int> numbers(const QSignalSpy &spy)
{
    QList<int> result;
    for (const QList<QVariant> &call : spy)
        result.append(call.at(0).toInt());
    return result;
}

void (*handlerOf(int signalNumber))(int)
{
    struct sigaction now;
    sigaction(signalNumber, nullptr, &now);
    return now.sa_handler;
}

} // namespace

// Three SIGUSR2 and one SIGHUP before the loop runs: each number once, none of them ending the test.
void tst_SignalPipe::signalsThatCameTogetherAreGivenOncePerNumber()
{
    SignalPipe pipe({ SIGUSR2, SIGHUP });
    QVERIFY2(pipe.isListening(), qPrintable(pipe.whyNotListening()));
    QSignalSpy spy(&pipe, &SignalPipe::received);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(::raise(SIGUSR2), 0);
    QCOMPARE(::raise(SIGHUP), 0);
    QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 2, TestSupport::deadline(5000));
    pipe.drain();
    QCOMPARE(numbers(spy), QList<int>({ SIGUSR2, SIGHUP }));

    // A later signal is given again.
    QCOMPARE(::raise(SIGHUP), 0);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 3, TestSupport::deadline(5000));
    QCOMPARE(numbers(spy).last(), int(SIGHUP));
}

// A second listener for a signal that has one listens for none of its signals (the other one's
// handler stays as it was) and the first one keeps it.
void tst_SignalPipe::aSignalThatHasAListenerIsNotTakenByAnother()
{
    SignalPipe first({ SIGUSR2 });
    QVERIFY(first.isListening());
    QSignalSpy spy(&first, &SignalPipe::received);
    const auto hupBefore = handlerOf(SIGHUP);
    {
        SignalPipe second({ SIGHUP, SIGUSR2 });
        QVERIFY(!second.isListening());
        QCOMPARE(second.whyNotListening(), QStringLiteral("already taken care of"));
        QVERIFY(handlerOf(SIGHUP) == hupBefore);
    }
    QCOMPARE(::raise(SIGUSR2), 0);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, TestSupport::deadline(5000));
}

// Once the listener is gone, its signals wait in its thread instead of meeting the previous action
// (here: ignored), which is back for when they are let through.
void tst_SignalPipe::destroyedItHoldsItsSignalsAndPutsTheirPreviousActionsBack()
{
    std::signal(SIGUSR2, SIG_IGN);
    {
        SignalPipe pipe({ SIGUSR2 });
        QVERIFY(pipe.isListening());
        QVERIFY(handlerOf(SIGUSR2) != SIG_IGN);
    }
    QVERIFY(handlerOf(SIGUSR2) == SIG_IGN);
    sigset_t held;
    QCOMPARE(pthread_sigmask(SIG_BLOCK, nullptr, &held), 0);
    QCOMPARE(sigismember(&held, SIGUSR2), 1);

    // A new listener takes the signal again and lets it through.
    {
        SignalPipe again({ SIGUSR2 });
        QVERIFY(again.isListening());
        QCOMPARE(pthread_sigmask(SIG_BLOCK, nullptr, &held), 0);
        QCOMPARE(sigismember(&held, SIGUSR2), 0);
    }
    std::signal(SIGUSR2, SIG_DFL);
    sigset_t usr2;
    sigemptyset(&usr2);
    sigaddset(&usr2, SIGUSR2);
    pthread_sigmask(SIG_UNBLOCK, &usr2, nullptr);
}

CORVANE_TEST_MAIN_GUI(tst_SignalPipe)
#include "tst_signalpipe.moc"
