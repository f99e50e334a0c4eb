#pragma once

// `receiver-sim capture` and `receiver-sim replay` (see --help and docs/receiver-sim.md).

#include <QStringList>

namespace RecordCommands {

// capture FILE [--interval MS] [--for SECONDS]
int capture(const QStringList &args);
// replay FILE [--speed X] [--loop] | replay FILE --at SECONDS
int replay(const QStringList &args);

} // namespace RecordCommands
