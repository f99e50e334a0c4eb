#pragma once

// The write plans of the two station commands, static recording and base station: the ordered
// field stores, flag bytes and pauses a command performs for the state it finds (WritePlan.h).
// The device controller carries a plan out step by step; the plans themselves are pure.

#include "core/SegmentLayout.h"
#include "core/WritePlan.h"

#include <QByteArray>

namespace StationActions {

// ---- Static recording

struct RecordState
{
    QByteArray sampleInterval;  // stored RecordSampleInterval
    quint8 fileType = 0;        // stored RecordFileType byte
    QByteArray fileInterval;    // stored RecordFileInterval
    bool recording = false;     // RecordStatus is '1'
};

// flag: 0 recording on, 1 off (the page's list position); fileInterval: a row of the file-interval
// list (any other value means "1"). Each parameter that differs is stored, and a running
// recording is restarted (action '2') for each; then recording is stopped or started when asked
// and its state differs, and the action summary flag is raised once when anything was requested.
// Result: true when an action was requested.
WritePlan recordAction(const RecordState &state, int flag, const QByteArray &sample, int fileType,
                  int fileInterval);

// ---- Base station

struct BaseState
{
    bool active = false;        // BaseStatus is '1' or '2'
    QByteArray diffType;        // stored DiffType
};

constexpr int StopPauseMs = 50;

// flag: 0 start, 1 stop. Stopping an active base station writes the stop, raises the work-mode
// change, pauses 50 ms and then requests action 1 '1'; starting an inactive one requests action 1
// '2'. A new differential format is stored with its change flag afterwards, and restarts a base
// station that stays active. Result: true only when the base station was active and not stopped.
WritePlan baseAction(const BaseState &state, int flag, const QByteArray &diffType);

// The text a field keeps when `text` is stored into it (cut to the field, without its NUL):
// what the commands compare with the stored text.
QByteArray storedForm(const Layout::Field &field, const QByteArray &text);

} // namespace StationActions
