#pragma once

// BaseQmlStatusCheck: the base of the QML status models. It calls the virtual onCheck() about
// 10 ms after construction and then every `interval` milliseconds, for as long as it lives.
//
// The periodic timer is a timer of the object's own thread, the GUI thread, so onCheck() always
// runs there, never concurrently with QML. The checks keep time even while the GUI thread is
// busy: when the timer comes late, every period that passed meanwhile is checked, one check after
// another, none dropped (up to MaxCatchUp checks at once).

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QTimer;

class BaseQmlStatusCheck : public QObject
{
    Q_OBJECT
    // Period of the checks in milliseconds; 1000 until QML sets it. Every assignment, also of the
    // current value, replaces the timer (restarting the period) and emits intervalChanged().
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)

public:
    explicit BaseQmlStatusCheck(QObject *parent = nullptr);
    ~BaseQmlStatusCheck() override;

    // The most checks one late timeout makes up for (a stall of the whole process, such as a
    // suspended board, is not worth a long burst of checks of a past nobody saw).
    static constexpr int MaxCatchUp = 40;

signals:
    void intervalChanged();
    // For derived models and QML; nothing here emits it.
    void onCheckFinished();

public slots:
    // One check; the base only logs. Derived models poll the device here.
    virtual void onCheck();
    int interval();
    void setInterval(int msec);

protected:
    // The current periodic timer (null only while it is being replaced).
    QTimer *checkTimer() const;
    // Stops the periodic checks (false) or starts them again with a full period (true); a new
    // interval keeps the timer stopped while it is. Running when constructed.
    void setTimerRunning(bool running);

private:
    void createTimer();
    void restartTimer();
    // A timeout: one check for each period that has passed since the last one.
    void onTimeout();

    QPointer<QTimer> m_timer;
    int m_interval;
    bool m_timerRunning = true;
    QElapsedTimer m_since;      // since the timer (re)started
    qint64 m_periodsChecked = 0;
};
