#pragma once

// `receiver-sim check`: looks at a main service's segments (attached read-only, or a capture file)
// and names, once each, what the panel would show wrongly or what blocks it.
//
// The Checker is the pure part: it is shown the segments at successive instants and collects
// findings; the command feeds it from the live segments or from a recording.

#include "Recording.h"
#include "SimFields.h"

#include <QSet>
#include <QString>
#include <QVector>

#include <map>

namespace SegmentCheck {

enum class Kind {
    Code,           // a code outside its documented set
    Text,           // a text without its NUL inside its width
    Number,         // NaN, infinite or absurd
    SatelliteTable, // a satellite table without its ending entry
    Flag,           // a request flag raised and not lowered: the main service is not answering
    Watchdog,       // the watchdog byte raised and never read
    Size,           // a segment whose size is not the layout's
    Mode,           // a segment the panel cannot read and write
    Missing,        // a segment that does not exist
    Trust,          // a segment the panel does not obey (its owner, creator or mode)
};

const char *kindName(Kind kind);

struct Finding
{
    Kind kind;
    QString subject;    // the field, flag or segment
    QString message;

    QString line() const;   // "code WorkMode: ..." as the command prints it
};

// How long a raised flag may stay raised before the main service counts as not answering, and
// the watchdog byte before it counts as unread (the panel feeds once a second).
constexpr double FlagAnswerSeconds = 3.0;
constexpr double WatchdogReadSeconds = 3.0;

class Checker
{
public:
    // One look at the eight segments `seconds` after the check began (never decreasing). A
    // segment of `state` that is empty is not examined.
    void look(double seconds, const Recording::State &state);
    // A finding about a segment itself (size, mode, missing), from the live attachment.
    void report(Kind kind, const QString &subject, const QString &message);

    // Findings not handed out yet, in the order they were made; each kind and subject only once.
    QVector<Finding> takeNew();
    int count() const { return m_seen.size(); }

private:
    void lookAtCodes(const SimFields::SegmentSet &set);
    void lookAtTexts(const SimFields::SegmentSet &set);
    void lookAtNumbers(const SimFields::SegmentSet &set);
    void lookAtSatellites(const SimFields::SegmentSet &set);
    void lookAtFlags(double seconds, const SimFields::SegmentSet &set);

    QSet<QString> m_seen;
    QVector<Finding> m_new;
    std::map<const void *, double> m_raisedSince;   // flag -> first look that saw it raised
};

// check [--for SECONDS] [FILE]
int command(const QStringList &args);

} // namespace SegmentCheck
