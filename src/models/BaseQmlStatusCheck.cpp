#include "models/BaseQmlStatusCheck.h"

#include "platform/Utilities.h"

QUARVELIN_QUICK_CONTROL_REGISTER(BaseQmlStatusCheck)

#include <QDebug>
#include <QTimer>

// Timer ownership. The periodic timer has no parent and lives in this object's thread; it is
// deleted through deleteLater() when it is replaced or when this object goes (a check that the
// timer's own timeout started may be what destroys this object).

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
    // deleteLater(): this object may be going from within a check that the timer's own timeout
    // started.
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
    if (!m_timer)
        return;
    if (running)
        restartTimer();
    else
        m_timer->stop();
}

void BaseQmlStatusCheck::createTimer()
{
    auto *timer = new QTimer;
    timer->setInterval(m_interval);
    connect(timer, &QTimer::timeout, this, &BaseQmlStatusCheck::onTimeout);
    m_timer = timer;
    if (m_timerRunning)
        restartTimer();
}

void BaseQmlStatusCheck::restartTimer()
{
    m_timer->start();
    m_since.start();
    m_periodsChecked = 0;
}

void BaseQmlStatusCheck::onTimeout()
{
    QTimer *const timer = m_timer.data();
    // Periods passed, rounded: a coarse timer may fire a little early or late.
    const qint64 period = qMax(1, m_interval);
    const qint64 due = qMax(m_periodsChecked + 1, (m_since.elapsed() + period / 2) / period);
    const qint64 checks = qMin<qint64>(due - m_periodsChecked, MaxCatchUp);
    m_periodsChecked = due;
    const QPointer<BaseQmlStatusCheck> self(this);
    for (qint64 i = 0; i < checks; ++i) {
        onCheck();
        // A check may replace the timer (a new interval) or destroy this object.
        if (!self || m_timer.data() != timer || !timer->isActive())
            return;
    }
}
