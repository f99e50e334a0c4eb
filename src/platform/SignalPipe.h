#pragma once

// SignalPipe: Unix signals answered on the thread of an event loop. The handler only writes the
// signal's number into a pipe (async-signal-safe); a QSocketNotifier on the pipe's other end
// emits received() on the thread that made the object, so no Qt code ever runs inside a handler.
// Signals of the same number that came close together (before the pipe was read) are given once.
//
// The handler is installed when the object is made, over whatever handler the signal had (Qt's
// platform plugins install their own, so the object is made after the application object). When
// it is destroyed the signals are held (blocked) in its thread and their previous actions are back.

#include <QObject>
#include <QString>
#include <QVector>

#include <csignal>
#include <initializer_list>

class QSocketNotifier;

class SignalPipe : public QObject
{
    Q_OBJECT

public:
    // Listens for `signalNumbers` until destroyed. A signal has one listener at a time: when one
    // of them already has one (or no pipe can be made) this object listens for none of them.
    explicit SignalPipe(std::initializer_list<int> signalNumbers, QObject *parent = nullptr);
    ~SignalPipe() override;

    bool isListening() const { return m_notifier != nullptr; }
    // Why the object does not listen; empty when it does.
    QString whyNotListening() const { return m_whyNot; }

    // Blocks `signalNumbers` in the calling thread and in the threads it starts from now on, until
    // a SignalPipe listens for them (it unblocks them in its own thread): main calls it first, so
    // that a signal that comes before the handler is installed waits for it instead of meeting the
    // default action (or a platform's own).
    static void hold(std::initializer_list<int> signalNumbers);

    // Empties the pipe now and emits received() for what it held.
    void drain();

signals:
    void received(int signalNumber);

private:
    static void onSignal(int signalNumber);

    struct Taken
    {
        int signalNumber;
        struct sigaction previous;
    };
    QVector<Taken> m_taken;
    QSocketNotifier *m_notifier = nullptr;
    int m_pipe[2] = { -1, -1 };
    QString m_whyNot;
};
