#pragma once

// BaseQmlStatusCheck: the base of the QML status models. It calls the virtual onCheck() about
// 10 ms after construction and then every `interval` milliseconds, for as long as it lives.
//
// The periodic timer lives in the application's check thread, so it keeps time while the GUI
// thread is busy; each timeout reaches onCheck() as a queued call, which therefore always runs on
// the GUI thread (the object's own thread), never concurrently with QML. Timeouts that fire while
// the GUI thread is busy queue up and are all delivered.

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
    // The current periodic timer (null only while it is being replaced, or after the check thread
    // has ended and deleted it).
    QTimer *checkTimer() const;
    // Stops the periodic checks (false) or starts them again with a full period (true); a new
    // interval keeps the timer stopped while it is. Running when constructed.
    void setTimerRunning(bool running);

private:
    void createTimer();

    QPointer<QTimer> m_timer;
    int m_interval;
    bool m_timerRunning = true;
};
