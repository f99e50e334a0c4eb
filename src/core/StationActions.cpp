/*
 * Compares the state it is given with the wanted settings and returns the difference as an ordered
 * plan; no segment is touched here. Both commands compare texts through storedForm(), so a text
 * too long for its field still matches what an earlier store left there.
 */
#include "core/StationActions.h"

#include "core/FieldAccess.h"
#include "core/RadioSettings.h"

namespace StationActions {

QByteArray storedForm(const Layout::Field &field, const QByteArray &text)
{
    QByteArray bytes = FieldAccess::fitText(text, field.width, FieldAccess::TextFit::Terminated);
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    return bytes;
}

WritePlan recordAction(const RecordState &state, int flag, const QByteArray &sample, int fileType,
                       int fileInterval)
{
    WritePlan plan;
    plan.result = false;
    bool changed = false;
    const auto restartIfRecording = [&]() {
        if (state.recording) {
            plan.flag(Layout::ActionRecord, '2');
            changed = true;
        }
    };

    if (storedForm(Layout::RecordSampleInterval, sample) != state.sampleInterval) {
        plan.text(Layout::RecordSampleInterval, sample);
        restartIfRecording();
    }
    // Compared as int, so a byte that is no digit counts as different: an unset 0 gives -48, while
    // '2' (50) gives 2.
    if (int(state.fileType) - '0' != fileType) {
        plan.byte(Layout::RecordFileType, static_cast<quint8>('0' + fileType));
        restartIfRecording();
    }
    const QByteArray interval(RadioSettings::textFor(RadioSettings::FileInterval, fileInterval));
    if (interval != state.fileInterval) {
        plan.text(Layout::RecordFileInterval, interval);
        restartIfRecording();
    }

    if (state.recording && flag == 1) {
        plan.byte(Layout::RecordStartFlag, '0').action(Layout::ActionRecord, '1');
        plan.result = true;
    } else if (!state.recording && flag == 0) {
        plan.byte(Layout::RecordStartFlag, '1').action(Layout::ActionRecord, '2');
        plan.result = true;
    } else if (changed) {
        // Reached only when a parameter of a running recording changed. While idle, new values are
        // stored but the result stays false.
        plan.flag(Layout::ActionSummary, '1');
        plan.result = true;
    }
    return plan;
}

WritePlan baseAction(const BaseState &state, int flag, const QByteArray &diffType)
{
    WritePlan plan;
    bool r = false;
    if (state.active) {
        if (flag == 1) {
            plan.byte(Layout::BaseStartFlag, '0')
                .change(ChangeGroups::Group::WorkMode)
                .pause(StopPauseMs)
                .action(Layout::ActionBase, '1');
        } else {
            r = true;
        }
    } else if (flag == 0) {
        plan.byte(Layout::BaseStartFlag, '1').action(Layout::ActionBase, '2');
    }

    if (storedForm(Layout::DiffType, diffType) != state.diffType) {
        plan.text(Layout::DiffType, diffType).change(ChangeGroups::Group::WorkMode);
        // r is true only if the station was active and is not being stopped; a new format then
        // needs a restart, otherwise the change flag is enough.
        if (r)
            plan.action(Layout::ActionBase, '2');
    }
    plan.result = r;
    return plan;
}

} // namespace StationActions
