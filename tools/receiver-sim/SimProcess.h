#pragma once

// What every receiver-sim command shares: its messages and exit codes, the clock, the stop
// signals and the attachment of the eight segments.

#include "Recording.h"
#include "SimFields.h"
#include "SimRules.h"

#include <QString>

#include <memory>

namespace SimProcess {

// "receiver-sim: MESSAGE" and the --help hint on standard error; returns exit status 2.
int usage(const QString &message);
// "receiver-sim: MESSAGE" on standard error; returns exit status 1.
int fail(const QString &message);

// Reads and checks the recording at `path` into `file`: 0 when it was read, else fail()'s status
// once the reason is said: the reason alone when the file cannot be read, "REFUSED: reason" when
// its content is refused.
int loadRecording(const QString &path, Recording::File *file, const QString &refused);

double monotonicSeconds();

// SIGINT and SIGTERM ask the command to stop (stopRequested() becomes true, a sleep is cut
// short), and the command gets SIGTERM when the process that started it ends. False when that
// process has already gone.
bool installStopSignals();
bool stopRequested();

// Sleeps `seconds` unless a stop signal comes first.
void pause(double seconds);

// Attaches the eight segments read-write through the panel's segment objects; with `create` false
// only segments that exist already (commands that read or write single fields must not make a
// receiver appear). Reports and returns false when any is missing or cannot be attached.
bool attach(bool create);
SimFields::SegmentSet currentSegments();

// Attaches the eight segments, creating them, and puts `live` on them with a receiver that answers
// the panel's requests there and holds still what it publishes (the command publishes the values);
// nullptr, reported, when they cannot be attached.
std::unique_ptr<SimRules::Receiver> attachStillReceiver(SimFields::SegmentSet *live);

} // namespace SimProcess
