#include "BaseQmlStatusCheck.h"

#include "Utilities.h"

QUARVELIN_QUICK_CONTROL_REGISTER(BaseQmlStatusCheck)

#include "Application.h"

#include <QDebug>
#include <QThread>
#include <QTimer>

// Timer ownership. The periodic timer has no parent: it lives in the check thread while this
// object lives in the GUI thread, and a parent must share its child's thread. It is deleted in
// its own thread, through deleteLater(), when it is replaced or when this object goes.
//
// At exit the Application stops the check thread (and waits for it) after the QML engine, and
// with it every model, is gone. Should a model outlive the check thread all the same, the thread
// deletes the timers still living in it as it finishes (finished() -> deleteLater(), processed
// by the thread on its way out), and m_timer, a QPointer, then reads null, so the destructor
// touches nothing. Without an Application (or with its check thread not running) the timer stays
// in this object's thread: the checks still run, on the GUI thread's own timers.

BaseQmlStatusCheck::BaseQmlStatusCheck(QObject *parent)
    : QObject(parent),
      m_interval(1000)
{
    createTimer();
    // The first check comes at once rather than after a full period; the call is virtual, so it
    // reaches the derived model's onCheck() (construction is over by the time it runs).
    QTimer::singleShot(10, this, &BaseQmlStatusCheck::onCheck);
}

BaseQmlStatusCheck::~BaseQmlStatusCheck()
{
    // deleteLater() also where the timer shares this thread: this object may be going from
    // within a check that the timer's own timeout started.
    if (QTimer *timer = m_timer.data())
        timer->deleteLater();
}

void BaseQmlStatusCheck::onCheck()
{
    qDebug() << "BaseQmlStatusCheck::onCheck()";
}

int BaseQmlStatusCheck::interval()
{
    return m_interval;
}

void BaseQmlStatusCheck::setInterval(int msec)
{
    m_interval = msec;
    if (QTimer *old = m_timer.data()) {
        // No stray check from the replaced timer between now and its deletion.
        disconnect(old, nullptr, this, nullptr);
        old->deleteLater();
        m_timer.clear();
    }
    createTimer();
    emit intervalChanged();
}

QTimer *BaseQmlStatusCheck::checkTimer() const
{
    return m_timer.data();
}

void BaseQmlStatusCheck::setTimerRunning(bool running)
{
    if (running == m_timerRunning)
        return;
    m_timerRunning = running;
    QTimer *timer = m_timer.data();
    if (!timer)
        return;
    // The timer is started and stopped in its own thread.
    const auto apply = [timer, running]() {
        if (running)
            timer->start();
        else
            timer->stop();
    };
    if (timer->thread() == QThread::currentThread())
        apply();
    else
        QMetaObject::invokeMethod(timer, apply, Qt::QueuedConnection);
}

void BaseQmlStatusCheck::createTimer()
{
    auto *timer = new QTimer;
    timer->setInterval(m_interval);
    // Automatic connection: queued, since the timer lives in another thread; a virtual slot, so
    // the derived model's onCheck() runs.
    connect(timer, &QTimer::timeout, this, &BaseQmlStatusCheck::onCheck);
    if (m_timerRunning)
        timer->start();

    Application *app = Application::instance();
    QThread *checkThread = app ? app->checkThread() : nullptr;
    if (checkThread && checkThread->isRunning()) {
        // An active timer is stopped here and restarted by the check thread with its period.
        timer->moveToThread(checkThread);
        connect(checkThread, &QThread::finished, timer, &QObject::deleteLater);
    }
    m_timer = timer;
}
