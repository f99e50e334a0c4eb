#include "platform/Utilities.h"

QuickControlsRegisterHelper::QuickControlsRegisterHelper()
{
    registerQuickControl(this);
}

QSet<const QuickControlsRegisterHelper *> registerQuickControl(const QuickControlsRegisterHelper *helper)
{
    // Function-local so that it exists before the first static helper is constructed, whatever
    // the order in which the translation units are initialised.
    static QSet<const QuickControlsRegisterHelper *> staticRegisterSet;
    if (helper)
        staticRegisterSet.insert(helper);
    return staticRegisterSet;
}

void registerAllQuickContols()
{
    const QSet<const QuickControlsRegisterHelper *> helpers = registerQuickControl(nullptr);
    for (const QuickControlsRegisterHelper *helper : helpers) {
        if (helper)
            helper->realRegister();
    }
}
