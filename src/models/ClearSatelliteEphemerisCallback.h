#pragma once

// ClearSatelliteEphemerisCallback: asks the receiver to clear its stored satellite ephemeris and
// reports the end with callbackFinished() a fixed five seconds later (the receiver gives no
// answer to wait for).

#include "models/BaseQmlCallback.h"

class ClearSatelliteEphemerisCallback : public BaseQmlCallback
{
    Q_OBJECT

public:
    explicit ClearSatelliteEphemerisCallback(QObject *parent = nullptr);

    // Raises the clear-ephemeris request; callbackFinished() follows 5000 ms later unless this
    // object is destroyed first.
    Q_INVOKABLE void onCallback() override;
};
