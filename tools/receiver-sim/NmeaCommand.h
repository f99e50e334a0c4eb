#pragma once

// `receiver-sim nmea SOURCE ...`: a real receiver's NMEA 0183 output (a serial device, a log, or
// standard input) printed as epochs or published in the segments as the main service would.

#include "NmeaParser.h"
#include "SimFields.h"

#include <QStringList>

namespace NmeaCommand {

int nmea(const QStringList &args);

// Writes what the panel reads of an epoch: solution, position (radians), height, PDOP, the
// satellite table, the counts and the time of day. Without an epoch (nullptr): no solution, no
// satellites, no position, time 00:00:00.
void publishEpoch(const Nmea::Epoch *epoch, const SimFields::SegmentSet &segments);

} // namespace NmeaCommand
