#include "models/BaseQmlCallback.h"
#include "platform/Utilities.h"

QUARVELIN_QUICK_CONTROL_REGISTER(BaseQmlCallback)

BaseQmlCallback::BaseQmlCallback(QObject *parent)
    : QObject(parent)
{
}

void BaseQmlCallback::onCallback()
{
    // A one-off action of its own would start here; the base has none.
}
