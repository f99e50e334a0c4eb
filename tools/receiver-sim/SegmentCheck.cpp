/*
 * Examines the eight segments, from a recording or live, for values the panel cannot show properly
 * and for requests left unanswered, and prints what it finds. command() chooses between
 * checkFile() and checkLive(); both feed one state after another to a Checker through look(),
 * print the new findings after each look, and end in summary(), whose result becomes the exit
 * status. The Checker remembers between looks what it has reported and since when each flag has
 * been raised. A run therefore needs a single Checker, and the times given to it must not go
 * backwards.
 */
#include "SegmentCheck.h"

#include "ReadOnlySegments.h"
#include "Replay.h"
#include "SimFields.h"
#include "SimProcess.h"

#include "platform/ShareMemory.h"

#include "core/FieldAccess.h"
#include "core/Languages.h"
#include "core/MainStatus.h"
#include "core/SegmentLayout.h"
#include "core/StatusCodes.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace SegmentCheck {

namespace {

using namespace Layout;
using FieldAccess::SegmentView;

constexpr double Pi = 3.14159265358979323846;

const SegmentView &viewOf(const SimFields::SegmentSet &set, const Field &f)
{
    return set[f.segment];
}

// Keeps a finding readable whatever the byte is: 0x41 becomes 'A' in quotes, 0x0a becomes \x0a.
QString charText(std::uint8_t c)
{
    if (c >= 0x20 && c < 0x7f)
        return QStringLiteral("'%1'").arg(QLatin1Char(char(c)));
    return QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
}

// The one-character codes with a documented set, and what the panel shows for any other code.
struct CodeRule
{
    const Field *field;
    const char *codes;
    const char *shown;
};

// Asks MainStatus about every possible code instead of keeping a second list here, so the check
// follows the panel's own table. Code 0 is left out because the result is used as a C string,
// which a 0 would end.
QByteArray workModeCodes()
{
    QByteArray codes;
    for (int c = 1; c < 256; ++c) {
        if (MainStatus::workModeStatus(quint8(c)))
            codes += char(c);
    }
    return codes;
}

QByteArray languageCodes()
{
    QByteArray codes;
    for (const Languages::LanguageFile &f : Languages::Files)
        codes += char(f.code);
    return codes;
}

bool solutionCodeKnown(std::int32_t code)
{
    if (code == 0)
        return true;    // no solution yet
    // Both ends of a row belong to it, and a code in a gap between two rows is unknown.
    for (const StatusCodes::SolutionRow &r : StatusCodes::SolutionRows) {
        if (code >= r.first && code <= r.last)
            return true;
    }
    return false;
}

// Numbers the panel shows, with the range outside which a value is absurd.
struct Range
{
    const Field *field;
    double low;
    double high;
    const char *unit;
};

// Both bounds are allowed values, and the upper limit for seconds leaves room for a leap second. A
// new row needs a field that readNumber() can decode: for any other encoding it returns 0, which
// lies inside all of these ranges, so the row would never report anything.
const Range Ranges[] = {
    { &TimeHour,         0,        23,       "" },
    { &TimeMinute,       0,        59,       "" },
    { &TimeSecond,       0,        60.999,   " s" },
    { &PDOP,             0,        1000,     "" },
    { &Latitude,         -Pi / 2,  Pi / 2,   " rad" },
    { &Longitude,        -Pi,      Pi,       " rad" },
    { &Height,           -2000,    20000,    " m" },
    { &SolutionSvCount,  0,        SatelliteEntryCount, "" },
    { &SvCount,          0,        SatelliteEntryCount, "" },
    { &BatteryVoltage,   0,        60,       " V" },
    { &ElectricQuantity, 0,        100,      " %" },
    { &ExtPowerVoltage,  0,        60,       " V" },
    { &TotalCapacity,    0,        1e7,      "" },
    { &FreeCapacity,     0,        1e7,      "" },
    { &MainTemperature,  -60,      150,      " °C" },
    { &OemTemperature,   -60,      150,      " °C" },
};

double readNumber(const SimFields::SegmentSet &set, const Field &f)
{
    switch (f.encoding) {
    case Encoding::Int32:   return set.readInt32(f);
    case Encoding::Float32: return set.readFloat32(f);
    case Encoding::Float64: return set.readFloat64(f);
    default:                return 0;
    }
}

// Whether a NUL lies inside the field (and inside the segment).
bool hasNul(const SegmentView &seg, int offset, int width)
{
    // The field is cut at the end of the segment, so a buffer shorter than the layout is not read
    // past its end.
    const int end = std::min(offset + width, seg.size);
    for (int i = offset; i < end; ++i) {
        if (seg.base[i] == 0)
            return true;
    }
    return false;
}

QString textStart(const SimFields::SegmentSet &set, const Field &f)
{
    // At most 24 bytes are quoted, and whatever is not printable ASCII becomes '?', so control
    // characters in a damaged text cannot break up the one-line finding.
    const QByteArray bytes = set.readText(f).left(24);
    return QString::fromLatin1(bytes).replace(QRegularExpression(QStringLiteral("[^ -~]")), QStringLiteral("?"));
}

} // namespace

// These words are printed at the start of each finding and are also part of the key by which
// report() recognises repeats, so two kinds must not share one.
const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Code:           return "code";
    case Kind::Text:           return "text";
    case Kind::Number:         return "number";
    case Kind::SatelliteTable: return "satellite-table";
    case Kind::Flag:           return "flag";
    case Kind::Watchdog:       return "watchdog";
    case Kind::Size:           return "size";
    case Kind::Mode:           return "mode";
    case Kind::Missing:        return "missing";
    case Kind::Trust:          return "trust";
    }
    return "?";
}

// A PDOP of 1200 reads "number PDOP: 1200 is outside 0 to 1000".
QString Finding::line() const
{
    return QStringLiteral("%1 %2: %3").arg(QLatin1String(kindName(kind)), subject, message);
}

void Checker::report(Kind kind, const QString &subject, const QString &message)
{
    // The message is not part of the key. A field that is wrong in a new way at each look is thus
    // reported once, with its first value, and a fault that goes away and comes back is not
    // reported again.
    const QString key = QLatin1String(kindName(kind)) + QLatin1Char(' ') + subject;
    if (m_seen.contains(key))
        return;
    m_seen.insert(key);
    m_new.append(Finding { kind, subject, message });
}

QVector<Finding> Checker::takeNew()
{
    QVector<Finding> out;
    // The swap hands over the new findings and leaves the list empty, while m_seen keeps their
    // keys, so a finding is handed out once.
    out.swap(m_new);
    return out;
}

void Checker::look(double seconds, const Recording::State &state)
{
    // The views point into `state`, which must stay unchanged until the last of these checks
    // returns.
    const SimFields::SegmentSet set = Replay::viewsOf(state);
    lookAtCodes(set);
    lookAtTexts(set);
    lookAtNumbers(set);
    lookAtSatellites(set);
    lookAtFlags(seconds, set);
}

void Checker::lookAtCodes(const SimFields::SegmentSet &set)
{
    // Static because the rules below hold bare pointers into these arrays, and so that the tables
    // are built only at the first look.
    static const QByteArray workModes = workModeCodes();
    static const QByteArray languages = languageCodes();
    const CodeRule rules[] = {
        { &WorkMode, workModes.constData(), "the panel keeps showing the work mode it showed before" },
        { &DataLink, "0123456789ABC", "the panel keeps showing the data link it showed before" },
        { &Language, languages.constData(), "the panel shows English" },
    };
    for (const CodeRule &r : rules) {
        const SegmentView &seg = viewOf(set, *r.field);
        if (!seg.attached())
            continue;
        const std::uint8_t c = set.readByte(*r.field);
        // Zero needs its own test: strchr() also finds the NUL that ends the list and would accept
        // it as a listed code.
        if (c == 0 || !std::strchr(r.codes, c)) {
            // The three texts go into one arg() call, which fills all places at once, so a '%'
            // among the inserted characters is not taken for another place to fill.
            report(Kind::Code, QLatin1String(r.field->name),
                   QStringLiteral("%1 is not one of %2; %3").arg(charText(c), QString::fromLatin1(r.codes),
                                                                QLatin1String(r.shown)));
        }
    }
    const SegmentView &gnss = viewOf(set, SolutionStatus);
    if (gnss.attached()) {
        const std::int32_t code = set.readInt32(SolutionStatus);
        if (!solutionCodeKnown(code)) {
            report(Kind::Code, QLatin1String(SolutionStatus.name),
                   QStringLiteral("engine code %1 is in no documented range; the panel shows no solution").arg(code));
        }
    }
}

void Checker::lookAtTexts(const SimFields::SegmentSet &set)
{
    for (const Field *f : Fields) {
        // The radio channel's documented form may use all four bytes without a NUL.
        if (f->encoding != Encoding::Text || f == &RadioChannel)
            continue;
        const SegmentView &seg = viewOf(set, *f);
        if (seg.attached() && !hasNul(seg, f->offset, f->width)) {
            // The quoted text is inserted last, so a '%1' inside it is not replaced by the width.
            report(Kind::Text, QLatin1String(f->name),
                   QStringLiteral("no NUL within its %1 bytes; the panel shows the first %1 bytes (\"%2...\")")
                       .arg(f->width).arg(textStart(set, *f)));
        }
    }
}

void Checker::lookAtNumbers(const SimFields::SegmentSet &set)
{
    for (const Range &r : Ranges) {
        const SegmentView &seg = viewOf(set, *r.field);
        if (!seg.attached())
            continue;
        const double v = readNumber(set, *r.field);
        // NaN has to be tested by itself, since both comparisons are false for it and it would
        // pass as in range.
        if (std::isnan(v) || std::isinf(v) || v < r.low || v > r.high) {
            // Each arg() fills the lowest place number left, everywhere it occurs, so the unit
            // appears after the value and after the upper bound: 120 gives "120 % is outside 0 to
            // 100 %".
            report(Kind::Number, QLatin1String(r.field->name),
                   QStringLiteral("%1%2 is outside %3 to %4%2").arg(v, 0, 'g', 9).arg(QString::fromUtf8(r.unit))
                       .arg(r.low, 0, 'g', 6).arg(r.high, 0, 'g', 6));
        }
    }
    const SegmentView &acc = viewOf(set, FreeCapacity);
    if (acc.attached()) {
        const double total = readNumber(set, TotalCapacity);
        const double free = readNumber(set, FreeCapacity);
        // This has the same kind and subject as the range check on FreeCapacity, so when both
        // apply only the one reported first is kept.
        if (free > total) {
            report(Kind::Number, QLatin1String(FreeCapacity.name),
                   QStringLiteral("%1 is above TotalCapacity %2").arg(free, 0, 'g', 9).arg(total, 0, 'g', 9));
        }
    }
}

void Checker::lookAtSatellites(const SimFields::SegmentSet &set)
{
    const SegmentView &seg = viewOf(set, SatelliteTable);
    if (!seg.attached())
        return;
    // Counts the entries before the first one whose valid field is 0; entries after that one are
    // not examined, whatever they hold.
    int valid = 0;
    for (; valid < SatelliteEntryCount; ++valid) {
        if (set.readInt32(satelliteField(SatEntryValid, valid)) == 0)
            break;
        const Field system = satelliteField(SatSystem, valid);
        // The subject is the field and not the entry, so with several such entries only the first
        // one found is named.
        if (!hasNul(seg, system.offset, system.width)) {
            report(Kind::Text, QLatin1String(SatSystem.name),
                   QStringLiteral("entry %1 has no NUL within its %2 bytes; the satellite is counted in no "
                                  "constellation").arg(valid).arg(system.width));
        }
    }
    // Reached only when the loop ran out without meeting an ending entry; a table with one entry
    // fewer in use is in order.
    if (valid == SatelliteEntryCount) {
        report(Kind::SatelliteTable, QLatin1String(SatelliteTable.name),
               QStringLiteral("all %1 entries are valid and none ends the table; the panel counts %1 satellites")
                   .arg(SatelliteEntryCount));
    }
}

void Checker::lookAtFlags(double seconds, const SimFields::SegmentSet &set)
{
    for (const FlagUse &u : FlagUses) {
        // The main service's own requests are the panel's to read; WatchdogEvent only follows
        // WatchdogFeed, which stands for both.
        if (u.writer != FlagWriter::Panel || u.flag == &WatchdogEvent)
            continue;
        const SegmentView &seg = viewOf(set, *u.flag);
        // A flag in a segment that is not attached counts as lowered, which also forgets the time
        // it was raised.
        const std::uint8_t c = seg.attached() ? set.readByte(*u.flag) : 0;
        if (!SimFields::isRaised(char(c))) {
            m_raisedSince.erase(u.flag);
            continue;
        }
        // emplace() stores the time only when the flag has no entry yet and otherwise returns the
        // old one. A flag first seen raised at 5.0 s still has 5.0 at the look at 5.1 s, and is
        // reported once more than `limit` seconds have passed since then. Lowering it erases the
        // entry, so the next request starts a new count.
        const double since = m_raisedSince.emplace(u.flag, seconds).first->second;
        const bool watchdog = u.flag == &WatchdogFeed;
        const double limit = watchdog ? WatchdogReadSeconds : FlagAnswerSeconds;
        if (seconds - since <= limit)
            continue;
        if (watchdog) {
            report(Kind::Watchdog, QLatin1String(u.flag->name),
                   QStringLiteral("raised (%1) for more than %2 s: nobody reads the panel's watchdog feed")
                       .arg(charText(c)).arg(limit));
        } else {
            report(Kind::Flag, QLatin1String(u.flag->name),
                   QStringLiteral("raised (%1) for more than %2 s: the main service is not answering")
                       .arg(charText(c)).arg(limit));
        }
    }
}

// ---- the command

namespace {

// Attaches the live segments read-only and prints the owner, creator and mode of each; findings
// about the segments themselves go to the checker, and a segment smaller than the layout, or one
// the panel would not trust, is not attached. False when no segment exists at all:
// nothing publishes here.
bool attachLive(ReadOnlySegments *segments, Checker *checker)
{
    using Step = ReadOnlySegments::Step;
    // Counts the segments that exist, including those this user may not read or that are refused
    // below, so that lack of access is not mistaken for a machine without any segments.
    int present = 0;
    for (const Segment &s : SegmentTable) {
        const QString name = QLatin1String(s.name);
        const ReadOnlySegments::Attempt a = segments->attach(s);
        if (a.step == Step::NotFound) {
            // EACCES means that the key is in use but closed to this user, which is a finding
            // about its mode and not a missing segment.
            if (a.error == EACCES) {
                ++present;
                checker->report(Kind::Mode, name, QStringLiteral("key %1 cannot be read by this user").arg(s.key));
            } else {
                checker->report(Kind::Missing, name, QStringLiteral("no segment with key %1").arg(s.key));
            }
            continue;
        }
        ++present;
        if (a.step == Step::NotExamined) {
            checker->report(Kind::Mode, name, QStringLiteral("key %1 cannot be examined: %2").arg(s.key)
                            .arg(QString::fromLocal8Bit(std::strerror(a.error))));
            continue;
        }
        std::printf("segment %s (key %d): %s, %llu bytes\n", s.name, s.key,
                    CShareMemory::describe(a.ds.shm_perm).c_str(), static_cast<unsigned long long>(a.ds.shm_segsz));
        // No `continue` here: the mode and size of an untrusted segment are still examined, so one
        // run shows everything that is wrong with it.
        if (a.step == Step::Untrusted) {
            checker->report(Kind::Trust, name,
                            QStringLiteral("%1: %2; the panel treats it as missing")
                                .arg(QString::fromStdString(CShareMemory::describe(a.ds.shm_perm)),
                                     QLatin1String(IpcTrust::reason(a.verdict))));
        }
        // Only the permission bits are kept, because the kernel also stores status bits in this
        // field.
        const int mode = a.ds.shm_perm.mode & 0777;
        // All four bits must be set: 0666 passes, while 0600 leaves 0600 after the mask and is
        // reported.
        if ((mode & 0660) != 0660) {
            checker->report(Kind::Mode, name,
                            QStringLiteral("mode %1 lacks read and write for owner and group (0660); a panel "
                                           "that is not the owner cannot attach it")
                                .arg(mode, 4, 8, QLatin1Char('0')));
        }
        // A larger segment is reported too, but only a smaller one gets the remark that the panel
        // cannot attach it.
        if (a.ds.shm_segsz != static_cast<size_t>(s.size)) {
            const bool smaller = a.ds.shm_segsz < static_cast<size_t>(s.size);
            checker->report(Kind::Size, name,
                            QStringLiteral("%1 bytes, the layout has %2%3").arg(a.ds.shm_segsz).arg(s.size)
                                .arg(smaller ? QStringLiteral("; the panel cannot attach it") : QString()));
        }
        if (a.step == Step::NotAttached) {
            checker->report(Kind::Mode, name, QStringLiteral("cannot be attached read-only: %1")
                            .arg(QString::fromLocal8Bit(std::strerror(a.error))));
        }
    }
    return present > 0;
}

void print(Checker *checker)
{
    for (const Finding &f : checker->takeNew())
        std::printf("%s\n", f.line().toUtf8().constData());
    // Output to a pipe or file is buffered in blocks; the flush makes findings appear while a live
    // check is still running.
    std::fflush(stdout);
}

// The result is the exit status of the command: 0 when nothing was found, 1 when there was at
// least one finding.
int summary(const Checker &checker, double seconds, const QString &what)
{
    if (checker.count() == 0) {
        std::printf("receiver-sim check: nothing found in %.1f s of %s\n", seconds, qPrintable(what));
        return 0;
    }
    std::printf("receiver-sim check: %d found in %.1f s of %s\n", checker.count(), seconds, qPrintable(what));
    return 1;
}

int checkFile(const QString &path, double forSeconds)
{
    Recording::File recording;
    // Any status other than 0 means the recording was not loaded, and it is passed on as the exit
    // status.
    if (const int status = SimProcess::loadRecording(path, &recording, path))
        return status;

    // A `forSeconds` of 0 stands for the whole recording. The conversion to milliseconds fits 32
    // bits because command() allows at most 31 days: 2,678,400 s are 2,678,400,000 ms, below
    // 4,294,967,295.
    const std::uint32_t endMs = forSeconds > 0
            ? std::min<std::uint32_t>(recording.durationMs, static_cast<std::uint32_t>(forSeconds * 1000))
            : recording.durationMs;
    Checker checker;
    Recording::State state = Recording::emptyState();
    for (const Recording::Record &r : recording.records) {
        if (r.timeMs > endMs)
            break;
        Recording::apply(recording, r, &state);
        // The recorded time is used instead of a clock, so flag durations are those of the capture
        // however fast the file is gone through. Between two records the state does not change, so
        // one look after each is enough.
        checker.look(r.timeMs / 1000.0, state);
        print(&checker);
    }
    // The last state lasts to the end of what is examined.
    checker.look(endMs / 1000.0, state);
    print(&checker);
    return summary(checker, endMs / 1000.0, path);
}

int checkLive(double forSeconds)
{
    if (!SimProcess::installStopSignals())
        return 0;
    Checker checker;
    ReadOnlySegments segments;
    // Findings about the segments themselves are made once, here, before the first look; the loop
    // below only examines their contents.
    if (!attachLive(&segments, &checker))
        return SimProcess::fail(QStringLiteral("no segment exists: no main service (or `receiver-sim run`) publishes "
                                               "the segments here"));
    print(&checker);
    const double start = SimProcess::monotonicSeconds();
    double now = 0;
    while (true) {
        // The look comes before the test for the end, so there is at least one even if a stop is
        // requested at once, and one more after the last pause. What snapshot() returns lives
        // until look() is done, which the views into it need.
        checker.look(now, segments.snapshot());
        print(&checker);
        if (now >= forSeconds || SimProcess::stopRequested())
            break;
        // The last pause is cut to the time left: at 9.95 s of 10 it lasts 0.05 s. It is above 0
        // because the test before it has ended the loop otherwise.
        SimProcess::pause(std::min(0.1, forSeconds - now));
        now = SimProcess::monotonicSeconds() - start;
    }
    return summary(checker, now, QStringLiteral("the live segments"));
}

} // namespace

int command(const QStringList &args)
{
    QString path;
    double forSeconds = 0;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--for")) {
            bool ok = false;
            // With no argument after --for, `ok` stays false and the usage message follows.
            forSeconds = i + 1 < args.size() ? args.at(i + 1).toDouble(&ok) : 0;
            if (!ok || !std::isfinite(forSeconds) || forSeconds <= 0 || forSeconds > 31 * 86400.0)
                return SimProcess::usage(QStringLiteral("--for takes a number of seconds above 0"));
            // Steps over the number, which would otherwise be taken for the path.
            ++i;
        } else if (a.startsWith(QLatin1String("--")) || !path.isEmpty()) {
            return SimProcess::usage(QStringLiteral("unknown argument for check: %1").arg(a));
        } else {
            path = a;
        }
    }
    if (!path.isEmpty())
        return checkFile(path, forSeconds);
    // Live segments have no end of their own, so without --for the check stops after 10 s.
    return checkLive(forSeconds > 0 ? forSeconds : 10.0);
}

} // namespace SegmentCheck
