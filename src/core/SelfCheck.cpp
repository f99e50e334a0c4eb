/*
 * Looks codes up in the small tables of the header, where a code without a row falls through to
 * the default behind the loop.
 */
#include "core/SelfCheck.h"

namespace SelfCheck {

quint8 foldOemCode(quint8 code)
{
    for (const Fold &fold : OemFolds) {
        if (fold.from == code)
            return fold.to;
    }
    return code;
}

SystemSelfCheckCallback::State stateForCode(quint8 code)
{
    for (const StateRow &row : States) {
        if (row.code == code)
            return row.state;
    }
    return SystemSelfCheckCallback::S_CHECKING;
}

int percentFor(const quint8 (&codes)[ModuleCount])
{
    int finished = 0;
    for (quint8 code : codes) {
        if (code != Testing)
            ++finished;
    }
    // Six finished modules give 84, but seven would give only 98, hence the separate 100.
    return finished == ModuleCount ? 100 : 14 * finished;
}

} // namespace SelfCheck
