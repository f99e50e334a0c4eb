#include "core/StationActions.h"

#include "core/FieldAccess.h"
#include "core/RadioSettings.h"

namespace StationActions {

namespace {

void store(Plan &plan, const Layout::Field &field, const QByteArray &value)
{
    plan.steps.append(Step { &field, value, 0 });
}

void flag(Plan &plan, const Layout::Field &field, char value)
{
    plan.steps.append(Step { &field, QByteArray(1, value), 0 });
}

void pause(Plan &plan, int ms)
{
    plan.steps.append(Step { nullptr, QByteArray(), ms });
}

} // namespace

QByteArray storedForm(const Layout::Field &field, const QByteArray &text)
{
    QByteArray bytes = FieldAccess::fitText(text, field.width, FieldAccess::TextFit::Terminated);
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    return bytes;
}

Plan recordAction(const RecordState &state, int flag, const QByteArray &sample, int fileType,
                  int fileInterval)
{
    Plan plan;
    bool changed = false;
    const auto restartIfRecording = [&]() {
        if (state.recording) {
            StationActions::flag(plan, Layout::ActionRecord, '2');
            changed = true;
        }
    };

    if (storedForm(Layout::RecordSampleInterval, sample) != state.sampleInterval) {
        store(plan, Layout::RecordSampleInterval, sample);
        restartIfRecording();
    }
    if (int(state.fileType) - '0' != fileType) {
        store(plan, Layout::RecordFileType, QByteArray(1, static_cast<char>('0' + fileType)));
        restartIfRecording();
    }
    const QByteArray interval(RadioSettings::textFor(RadioSettings::FileInterval, fileInterval));
    if (interval != state.fileInterval) {
        store(plan, Layout::RecordFileInterval, interval);
        restartIfRecording();
    }

    if (state.recording && flag == 1) {
        store(plan, Layout::RecordStartFlag, "0");
        StationActions::flag(plan, Layout::ActionRecord, '1');
        StationActions::flag(plan, Layout::ActionSummary, '1');
        plan.result = true;
    } else if (!state.recording && flag == 0) {
        store(plan, Layout::RecordStartFlag, "1");
        StationActions::flag(plan, Layout::ActionRecord, '2');
        StationActions::flag(plan, Layout::ActionSummary, '1');
        plan.result = true;
    } else if (changed) {
        StationActions::flag(plan, Layout::ActionSummary, '1');
        plan.result = true;
    }
    return plan;
}

Plan baseAction(const BaseState &state, int flag, const QByteArray &diffType)
{
    Plan plan;
    bool r = false;
    if (state.active) {
        if (flag == 1) {
            store(plan, Layout::BaseStartFlag, "0");
            StationActions::flag(plan, Layout::ChangeWorkMode, '1');
            StationActions::flag(plan, Layout::ChangeSummary, '1');
            pause(plan, StopPauseMs);
            StationActions::flag(plan, Layout::ActionBase, '1');
            StationActions::flag(plan, Layout::ActionSummary, '1');
        } else {
            r = true;
        }
    } else if (flag == 0) {
        store(plan, Layout::BaseStartFlag, "1");
        StationActions::flag(plan, Layout::ActionBase, '2');
        StationActions::flag(plan, Layout::ActionSummary, '1');
    }

    if (storedForm(Layout::DiffType, diffType) != state.diffType) {
        store(plan, Layout::DiffType, diffType);
        StationActions::flag(plan, Layout::ChangeWorkMode, '1');
        StationActions::flag(plan, Layout::ChangeSummary, '1');
        if (r) {
            StationActions::flag(plan, Layout::ActionBase, '2');
            StationActions::flag(plan, Layout::ActionSummary, '1');
        }
    }
    plan.result = r;
    return plan;
}

} // namespace StationActions
