#pragma once

// What a page asked of the main service, in order: the stores a WriteRecorder saw in the static
// parameter segment and in the change-flag segment, as "key:offset=bytes" (the watchdog feed,
// the key events and the other segments left out).

#include "TestSupport.h"
#include "core/SegmentLayout.h"

#include <QStringList>

QStringList settingWrites(const TestSupport::WriteRecorder &recorder);

// What saving the radio settings writes for these values, in order, with the radio change flag
// and the summary flag after them; an empty protocol leaves the protocol out.
QStringList radioWrites(const QByteArray &protocol, const char *power, const QByteArray &channel, const char *air);

// The stores into the action segment (power and maintenance requests), as "offset=bytes".
QStringList actionWrites(const TestSupport::WriteRecorder &recorder);
// The "offset=1" that raises the flag `field` in actionWrites().
QString offsetWrite(const Layout::Field &field);
