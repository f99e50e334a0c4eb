#include "models/SystemSelfCheckCallback.h"

#include "platform/Utilities.h"

QUARVELIN_QUICK_CONTROL_REGISTER(SystemSelfCheckCallback)

#include "core/SelfCheck.h"
#include "process/Application.h"

#include <QDebug>
#include <QTimer>

SystemSelfCheckCallback::SystemSelfCheckCallback(QObject *parent)
    : BaseQmlCallback(parent),
      oemState_(S_CHECKING),
      r4gState_(S_CHECKING),
      uhfState_(S_CHECKING),
      wifiState_(S_CHECKING),
      btState_(S_CHECKING),
      sensorState_(S_CHECKING),
      eepromState_(S_CHECKING),
      percent_(0),
      timer_(nullptr)
{
}

void SystemSelfCheckCallback::setOemState(State state)
{
    oemState_ = state;
    emit oemStateChanged();
}

void SystemSelfCheckCallback::setR4gState(State state)
{
    r4gState_ = state;
    emit r4gStateChanged();
}

void SystemSelfCheckCallback::setUhfState(State state)
{
    uhfState_ = state;
    emit uhfStateChanged();
}

void SystemSelfCheckCallback::setWifiState(State state)
{
    wifiState_ = state;
    emit wifiStateChanged();
}

void SystemSelfCheckCallback::setBtState(State state)
{
    btState_ = state;
    emit btStateChanged();
}

void SystemSelfCheckCallback::setSensorState(State state)
{
    sensorState_ = state;
    emit sensorStateChanged();
}

void SystemSelfCheckCallback::setEepromState(State state)
{
    eepromState_ = state;
    emit eepromStateChanged();
}

void SystemSelfCheckCallback::setPercent(int percent)
{
    percent_ = percent;
    emit percentChanged();
}

void SystemSelfCheckCallback::onCallback()
{
    qDebug() << "SystemSelfCheckCallback";
    if (!timer_) {
        timer_ = new QTimer(this);
        connect(timer_, SIGNAL(timeout()), this, SLOT(selfCheckUpdate()));
    }
    // While a check runs, a second request neither restarts it nor raises the flag again.
    Application *app = Application::instance();
    if (timer_->isActive() || !app)
        return;
    app->getDeviceController()->startSelfCheck();
    timer_->start(1000);
}

void SystemSelfCheckCallback::selfCheckUpdate()
{
    // Shared by every instance and kept between checks: updates at 100 percent seen by a check
    // whose page was closed count towards the next check's completion.
    static quint8 l_Statue[SelfCheck::ModuleCount] = {};
    static int l_Count = 0;

    Application *app = Application::instance();
    if (!app)
        return;
    DeviceController *device = app->getDeviceController();
    // Reader order: GNSS board, radio, Bluetooth, Wi-Fi, cellular, sensor, EEPROM.
    l_Statue[0] = device->getOEMSelfCheckStatus();
    l_Statue[1] = device->getRadioSelfCheckStatus();
    l_Statue[2] = device->getBTSelfCheckStatus();
    l_Statue[3] = device->getWifiSelfCheckStatus();
    l_Statue[4] = device->getGPRSSelfCheckStatus();
    l_Statue[5] = device->getSensorSelfCheckStatus();
    l_Statue[6] = device->getEEPROMSelfCheckStatus();

    const int percent = SelfCheck::percentFor(l_Statue);
    setPercent(percent);
    qDebug() << "SelfCheck Percent:" << percent;

    if (percent == 100) {
        ++l_Count;
        // Complete on the fifth update that finds every module finished.
        if (l_Count > 4) {
            l_Count = 0;
            if (timer_)
                timer_->stop();
        }
    }

    // Also in the update that completes the check: its states stay published.
    setOemState(SelfCheck::stateForCode(l_Statue[0]));
    setUhfState(SelfCheck::stateForCode(l_Statue[1]));
    setBtState(SelfCheck::stateForCode(l_Statue[2]));
    setWifiState(SelfCheck::stateForCode(l_Statue[3]));
    setR4gState(SelfCheck::stateForCode(l_Statue[4]));
    setSensorState(SelfCheck::stateForCode(l_Statue[5]));
    setEepromState(SelfCheck::stateForCode(l_Statue[6]));
}
