#pragma once

// SystemSelfCheckCallback: starts the receiver's self-check and follows it for the self-check
// page. onCallback() raises the self-check request and starts a 1000 ms update timer; every
// update reads the seven module codes the main service writes, publishes the progress percentage
// and one state per module, and the check counts as complete on the fifth update that finds
// every module finished.

#include "models/BaseQmlCallback.h"

class QTimer;

class SystemSelfCheckCallback : public BaseQmlCallback
{
    Q_OBJECT

public:
    enum State : int {
        S_CHECKING = 0,     // still being tested
        S_NONE = 1,         // module not available
        S_OK = 2,           // passed
        S_FAIL = 3,         // failed
    };
    Q_ENUM(State)

    // Each writer stores its value and always emits, also when unchanged: the page's handlers
    // run on every update.

    // GNSS board.
    Q_PROPERTY(State oemState READ oemState WRITE setOemState NOTIFY oemStateChanged)
    // Cellular module.
    Q_PROPERTY(State r4gState READ r4gState WRITE setR4gState NOTIFY r4gStateChanged)
    // Internal radio.
    Q_PROPERTY(State uhfState READ uhfState WRITE setUhfState NOTIFY uhfStateChanged)
    Q_PROPERTY(State wifiState READ wifiState WRITE setWifiState NOTIFY wifiStateChanged)
    Q_PROPERTY(State btState READ btState WRITE setBtState NOTIFY btStateChanged)
    Q_PROPERTY(State sensorState READ sensorState WRITE setSensorState NOTIFY sensorStateChanged)
    Q_PROPERTY(State eepromState READ eepromState WRITE setEepromState NOTIFY eepromStateChanged)
    // Progress in percent: 14 per finished module, 100 when all seven are finished.
    Q_PROPERTY(int percent READ percent WRITE setPercent NOTIFY percentChanged)

public:
    explicit SystemSelfCheckCallback(QObject *parent = nullptr);

    State oemState() const { return oemState_; }
    State r4gState() const { return r4gState_; }
    State uhfState() const { return uhfState_; }
    State wifiState() const { return wifiState_; }
    State btState() const { return btState_; }
    State sensorState() const { return sensorState_; }
    State eepromState() const { return eepromState_; }
    int percent() const { return percent_; }

    void setOemState(State state);
    void setR4gState(State state);
    void setUhfState(State state);
    void setWifiState(State state);
    void setBtState(State state);
    void setSensorState(State state);
    void setEepromState(State state);
    void setPercent(int percent);

signals:
    void oemStateChanged();
    void r4gStateChanged();
    void uhfStateChanged();
    void wifiStateChanged();
    void btStateChanged();
    void sensorStateChanged();
    void eepromStateChanged();
    void percentChanged();

public slots:
    // One update, run by the timer every 1000 ms while a check runs.
    void selfCheckUpdate();

public:
    // Starts a check, unless one is running (then nothing happens and no flag is raised).
    Q_INVOKABLE void onCallback() override;

private:
    State oemState_;
    State r4gState_;
    State uhfState_;
    State wifiState_;
    State btState_;
    State sensorState_;
    State eepromState_;
    int percent_;
    QTimer *timer_;         // child of this object, created by the first onCallback()
};
