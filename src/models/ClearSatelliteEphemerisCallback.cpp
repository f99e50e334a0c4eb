#include "models/ClearSatelliteEphemerisCallback.h"

#include "platform/Utilities.h"

// The registration keeps line 6: its helper's name carries it (ClearSatelliteEphemerisCallback6).
QUARVELIN_QUICK_CONTROL_REGISTER(ClearSatelliteEphemerisCallback)

#include "process/Application.h"

#include <QDebug>
#include <QTimer>

ClearSatelliteEphemerisCallback::ClearSatelliteEphemerisCallback(QObject *parent)
    : BaseQmlCallback(parent)
{
}

void ClearSatelliteEphemerisCallback::onCallback()
{
    qDebug() << QStringLiteral("ClearSatelliteEphemerisCallback");
    Application *app = Application::instance();
    if (!app)
        return;
    app->getDeviceController()->cleanEphemeris();
    // This object is the timer's context: destroyed first, it emits nothing.
    QTimer::singleShot(5000, this, [this]() { emit callbackFinished(); });
}
