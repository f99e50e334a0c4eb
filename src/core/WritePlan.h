#pragma once

// What a command sends the main service: the ordered list of its field stores and flag bytes,
// with a pause where the main service needs time between two of them, and a line the command
// prints on standard output at its place among them. A command's rules build the plan from the
// values it is given and the state it read (CommandPlans.h); the device controller then carries
// the plan out, step by step, in its order. Plans hold no segment and are compared in tests as
// they stand.
//
// The order is the protocol: a settings command stores its values, then raises its group's change
// flag, then the summary flag of the change-flag segment; an action writes its action byte, then
// the action summary flag. The main service looks at the summary flag only, so it finds the value
// and the group flag in place when it sees the summary.

#include "core/ChangeGroups.h"
#include "core/SegmentLayout.h"

#include <QByteArray>
#include <QVector>

#include <cstdint>

struct WritePlan
{
    enum class Kind : std::uint8_t {
        Byte,       // one byte at the field (its first and only byte)
        Text,       // a text cut to the field with its NUL (FieldAccess::TextFit::Terminated)
        Bytes,      // exactly these bytes from the field's start, at most its width
        Flag,       // one flag character, written through the segment object
        Pause,      // a wait of pauseMs milliseconds; no field
        Print,      // this text on standard output, flushed; no field
    };

    struct Step
    {
        Kind kind = Kind::Pause;
        const Layout::Field *target = nullptr;  // null: a pause or a print
        QByteArray value;                       // the byte, text, bytes, flag character or line
        int pauseMs = 0;
    };

    QVector<Step> steps;
    // What the command answers once the plan is carried out (a failed store answers false).
    bool result = true;

    WritePlan &byte(const Layout::Field &field, std::uint8_t value);
    WritePlan &text(const Layout::Field &field, const QByteArray &text);
    WritePlan &bytes(const Layout::Field &field, const QByteArray &bytes);
    WritePlan &flag(const Layout::Field &flag, char value);
    WritePlan &pause(int ms);
    WritePlan &print(const QByteArray &line);
    // The group's change flag '1', then the change summary with the group's character.
    WritePlan &change(ChangeGroups::Group group);
    // The action's character, then the action summary '1'.
    WritePlan &action(const Layout::Field &action, char value);

    // A plan that writes nothing and answers `answer`.
    static WritePlan none(bool answer);
};
