#pragma once

// The self-check rules as pure functions and tables: the GNSS board's code folding, the module
// code to page state mapping and the progress percentage.
//
// Module codes as the main service writes them: '1' being tested, '2' failed, '3' passed,
// '8' not available. The GNSS board also reports '4' to '7'.

#include "models/SystemSelfCheckCallback.h"

#include <QtGlobal>

namespace SelfCheck {

struct Fold
{
    quint8 from;
    quint8 to;
};

// The GNSS board's extra codes: the even ones are failures, the odd ones passes.
inline constexpr Fold OemFolds[] = {
    { '4', '2' },
    { '6', '2' },
    { '5', '3' },
    { '7', '3' },
};

// The GNSS board's code as its reader returns it; codes outside OemFolds pass unchanged.
quint8 foldOemCode(quint8 code);

struct StateRow
{
    quint8 code;
    SystemSelfCheckCallback::State state;
};

// Every other code ('0', '1', '4' to '7', '9', ...) shows as S_CHECKING.
inline constexpr StateRow States[] = {
    { '2', SystemSelfCheckCallback::S_FAIL },
    { '3', SystemSelfCheckCallback::S_OK },
    { '8', SystemSelfCheckCallback::S_NONE },
};

SystemSelfCheckCallback::State stateForCode(quint8 code);

constexpr int ModuleCount = 7;
constexpr quint8 Testing = '1';

// Progress for the seven codes: 14 for each module no longer being tested (any code but '1',
// unknown codes included), 100 when all seven are.
int percentFor(const quint8 (&codes)[ModuleCount]);

} // namespace SelfCheck
