#include "RecordCommands.h"

#include "ReadOnlySegments.h"
#include "Recording.h"
#include "Replay.h"
#include "SimProcess.h"
#include "SimRules.h"
#include "platform/SafeFile.h"
#include "platform/ShareMemory.h"

#include <QDateTime>
#include <QFile>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

using SimProcess::fail;
using SimProcess::usage;

namespace RecordCommands {

namespace {

// Why capture cannot attach segment `s` as `a` found it.
QString whyNotAttached(const Layout::Segment &s, const ReadOnlySegments::Attempt &a)
{
    if (a.step == ReadOnlySegments::Step::NotAttached) {
        return QStringLiteral("segment %1 (key %2) cannot be attached read-only: %3")
                .arg(QLatin1String(s.name)).arg(s.key).arg(QString::fromLocal8Bit(std::strerror(a.error)));
    }
    if (a.step == ReadOnlySegments::Step::Untrusted) {
        return QStringLiteral("segment %1 (key %2) is not trusted (%3: %4); it is not recorded")
                .arg(QLatin1String(s.name)).arg(s.key)
                .arg(QString::fromStdString(CShareMemory::describe(a.ds.shm_perm)), QLatin1String(IpcTrust::reason(a.verdict)));
    }
    return QStringLiteral("segment %1 (key %2) is smaller than the %3 bytes of the layout")
            .arg(QLatin1String(s.name)).arg(s.key).arg(s.size);
}

// Attaches all eight or reports the first that cannot be attached.
bool attachAll(ReadOnlySegments *segments)
{
    for (const Layout::Segment &s : Layout::SegmentTable) {
        const ReadOnlySegments::Attempt a = segments->attach(s);
        if (a.step == ReadOnlySegments::Step::NotFound) {
            fail(QStringLiteral("segment %1 (key %2) does not exist: no main service (or `receiver-sim "
                                "run`) publishes the segments here")
                     .arg(QLatin1String(s.name)).arg(s.key));
            return false;
        }
        if (a.step != ReadOnlySegments::Step::Attached) {
            fail(whyNotAttached(s, a));
            return false;
        }
    }
    return true;
}

// A main service that restarts removes its segments and creates new ones; the capture would
// otherwise keep the removed ones alive and go on recording values nobody updates. A removed
// segment is let go at once; the new segment of the same key is attached as soon as it exists.
// Returns what changed, a line each.
QStringList followRemoved(ReadOnlySegments *segments)
{
    QStringList lines;
    for (const Layout::Segment &s : Layout::SegmentTable) {
        if (segments->detachRemoved(s)) {
            lines << QStringLiteral("segment %1 (key %2) was removed; nothing is recorded until it "
                                    "exists again")
                         .arg(QLatin1String(s.name)).arg(s.key);
        }
        if (segments->isAttached(s))
            continue;
        const int segmentId = shmget(s.key, 0, 0);
        // A segment that could not be attached is said once; a later segment of the key is tried again.
        if (segmentId < 0 || segmentId == segments->segmentId(s))
            continue;
        const ReadOnlySegments::Attempt a = segments->attach(s, segmentId);
        if (a.step == ReadOnlySegments::Step::Attached) {
            lines << QStringLiteral("segment %1 (key %2) exists again; recording the new one")
                         .arg(QLatin1String(s.name)).arg(s.key);
        } else {
            lines << whyNotAttached(s, a);
        }
    }
    return lines;
}

class Output
{
public:
    ~Output()
    {
        if (m_file)
            std::fclose(m_file);
    }

    // A new file, made through SafeFile: never through a link planted at the name, and never over
    // an existing file unless `replace` (--force) says so; then what is at the name (a link
    // itself, not what it points to) is removed first. Readable by its owner only: it holds what
    // the segments hold, and they are not for every user (an NTRIP password, for one).
    bool open(const QString &path, bool replace)
    {
        m_path = path;
        std::string folderPath;
        std::string name;
        std::string why;
        SafeFile::Folder folder;
        int fd = -1;
        bool exists = false;
        if (!SafeFile::splitPath(QFile::encodeName(path).toStdString(), &folderPath, &name)) {
            why = "it names no file";
        } else if (SafeFile::openFolder(folderPath, SafeFile::Trust::Shared, false, &folder, &why)) {
            fd = SafeFile::createNew(folder, name, 0600,
                                     replace ? SafeFile::Existing::Remove : SafeFile::Existing::Refuse, &why);
            // With --force the entry was removed already: one found now was put there meanwhile,
            // and --force would meet it again.
            exists = fd < 0 && errno == EEXIST && !replace;
        }
        if (fd >= 0 && !(m_file = fdopen(fd, "wb"))) {
            why = std::strerror(errno);
            ::close(fd);
        }
        if (!m_file) {
            fail(QStringLiteral("cannot write %1: %2%3").arg(path, QString::fromLocal8Bit(why.c_str()),
                                                             exists ? QStringLiteral(" (--force replaces it)")
                                                                    : QString()));
            return false;
        }
        return true;
    }

    // Each record reaches the file at once, so a capture cut short by a power loss keeps all
    // records but the last (replay refuses such a file, naming where it ends).
    bool write(const QByteArray &bytes)
    {
        if (std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), m_file) != static_cast<size_t>(bytes.size())
                || std::fflush(m_file) != 0) {
            fail(QStringLiteral("cannot write %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
            return false;
        }
        m_written += bytes.size();
        return true;
    }

    bool finish()
    {
        const bool synced = fsync(fileno(m_file)) == 0 || errno == EINVAL;
        const bool closed = std::fclose(m_file) == 0;
        m_file = nullptr;
        if (!synced || !closed) {
            fail(QStringLiteral("cannot write %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
            return false;
        }
        return true;
    }

    qint64 written() const { return m_written; }

private:
    QString m_path;
    std::FILE *m_file = nullptr;
    qint64 m_written = 0;
};

// What an option handler of readArguments() answers for an argument that is none of its options.
constexpr int NotAnOption = -1;

// The arguments of a command that takes options and one file. `option(a, &i)` handles the
// argument `a` at i when it is one of the command's options (moving i past its value) and answers
// 0, usage()'s status for a bad value, or NotAnOption; any other option, or a second file, is
// refused. Returns 0 with *path set, or usage()'s status.
int readArguments(const QStringList &args, const char *command, const QString &file, QString *path,
                  const std::function<int(const QString &, int *)> &option)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const int status = option(a, &i);
        if (status != NotAnOption) {
            if (status != 0)
                return status;
        } else if (a.startsWith(QLatin1String("--")) || !path->isEmpty()) {
            return usage(QStringLiteral("unknown argument for %1: %2").arg(QLatin1String(command), a));
        } else {
            *path = a;
        }
    }
    if (path->isEmpty())
        return usage(QStringLiteral("%1 takes %2").arg(QLatin1String(command), file));
    return 0;
}

bool parseNumber(const QStringList &args, int *i, double low, double high, double *out)
{
    if (*i + 1 >= args.size())
        return false;
    bool ok = false;
    const double v = args.at(*i + 1).toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < low || v > high)
        return false;
    *out = v;
    ++*i;
    return true;
}

std::uint32_t millisecondsSince(double start)
{
    return static_cast<std::uint32_t>(std::llround((SimProcess::monotonicSeconds() - start) * 1000.0));
}

QString seconds(std::uint32_t ms)
{
    return QString::number(ms / 1000.0, 'f', 1);
}

} // namespace

int capture(const QStringList &args)
{
    QString path;
    double interval = 500;
    double forSeconds = 0;
    bool force = false;
    const int status = readArguments(args, "capture", QStringLiteral("the file to record to"), &path,
                                     [&](const QString &a, int *i) {
        if (a == QLatin1String("--force")) {
            force = true;
        } else if (a == QLatin1String("--interval")) {
            if (!parseNumber(args, i, 10, 3600000, &interval) || interval != std::floor(interval))
                return usage(QStringLiteral("--interval takes a whole number of milliseconds, 10 to 3600000"));
        } else if (a == QLatin1String("--for")) {
            if (!parseNumber(args, i, 0.001, 31 * 86400.0, &forSeconds))
                return usage(QStringLiteral("--for takes a number of seconds above 0"));
        } else {
            return NotAnOption;
        }
        return 0;
    });
    if (status)
        return status;

    if (!SimProcess::installStopSignals())
        return 0;
    ReadOnlySegments segments;
    if (!attachAll(&segments))
        return 1;
    Output out;
    if (!out.open(path, force))
        return 1;

    const int intervalMs = static_cast<int>(interval);
    const double start = SimProcess::monotonicSeconds();
    Recording::State last = segments.snapshot();
    std::uint32_t records = 1;
    if (!out.write(Recording::header(intervalMs, QDateTime::currentMSecsSinceEpoch()))
            || !out.write(Recording::fullRecord(0, last)))
        return 1;
    std::printf("receiver-sim: capturing the eight segments into %s every %d ms; stop with Ctrl-C or SIGTERM\n",
                qPrintable(path), intervalMs);

    double next = start + intervalMs / 1000.0;
    const double end = forSeconds > 0 ? start + forSeconds : 0;
    while (!SimProcess::stopRequested()) {
        const double now = SimProcess::monotonicSeconds();
        if (end > 0 && now >= end)
            break;
        if (now < next) {
            SimProcess::pause(std::min(next, end > 0 ? end : next) - now);
            continue;
        }
        next += intervalMs / 1000.0;
        if (next < now)
            next = now + intervalMs / 1000.0;   // a late wake-up skips the intervals it missed
        for (const QString &line : followRemoved(&segments))
            std::printf("receiver-sim: %s\n", line.toLocal8Bit().constData());
        if (!segments.allAttached())
            continue;
        const Recording::State current = segments.snapshot();
        const QByteArray changes = Recording::changeRecord(millisecondsSince(start), last, current);
        if (!changes.isEmpty()) {
            // What replay reads has a limit; the file ends, complete, before it would pass it.
            if (out.written() + changes.size() + Recording::RecordOverhead + 4 > Recording::MaxFileSize) {
                std::printf("receiver-sim: the recording has reached the %lld MiB a recording may have; it ends here\n",
                            static_cast<long long>(Recording::MaxFileSize / (1024 * 1024)));
                break;
            }
            if (records >= static_cast<std::uint32_t>(Recording::MaxRecords)) {
                std::printf("receiver-sim: the recording has reached the %d records a recording may hold; it ends here\n",
                            Recording::MaxRecords);
                break;
            }
            if (!out.write(changes))
                return 1;
            ++records;
            last = current;
        }
    }

    const std::uint32_t duration = millisecondsSince(start);
    if (!out.write(Recording::endRecord(duration, records)) || !out.finish())
        return 1;
    const double minutes = duration / 60000.0;
    std::printf("receiver-sim: captured %s s into %s: %u records, %lld bytes (%lld bytes a minute)\n",
                qPrintable(seconds(duration)), qPrintable(path), records, static_cast<long long>(out.written()),
                static_cast<long long>(minutes > 0 ? std::llround(out.written() / minutes) : 0));
    return 0;
}

int replay(const QStringList &args)
{
    QString path;
    double speed = 1;
    double atSeconds = -1;
    bool loop = false;
    bool speedGiven = false;
    const int status = readArguments(args, "replay", QStringLiteral("the file to play back"), &path,
                                     [&](const QString &a, int *i) {
        if (a == QLatin1String("--speed")) {
            if (!parseNumber(args, i, 0.01, 1000, &speed))
                return usage(QStringLiteral("--speed takes a factor from 0.01 to 1000"));
            speedGiven = true;
        } else if (a == QLatin1String("--at")) {
            if (!parseNumber(args, i, 0, 4294967.0, &atSeconds))
                return usage(QStringLiteral("--at takes a number of seconds into the recording, 0 or more"));
        } else if (a == QLatin1String("--loop")) {
            loop = true;
        } else {
            return NotAnOption;
        }
        return 0;
    });
    if (status)
        return status;
    if (atSeconds >= 0 && (loop || speedGiven))
        return usage(QStringLiteral("--at holds one instant; it takes neither --speed nor --loop"));

    // The whole file is read and checked before any segment is created or written.
    Recording::File file;
    if (const int status = SimProcess::loadRecording(
                path, &file, QStringLiteral("%1 is refused, nothing was published").arg(path)))
        return status;
    const std::uint32_t atMs = atSeconds >= 0 ? static_cast<std::uint32_t>(std::llround(atSeconds * 1000)) : 0;
    if (atSeconds >= 0 && atMs > file.durationMs)
        return usage(QStringLiteral("--at %1 lies beyond the end of the recording (%2 s)")
                         .arg(atSeconds).arg(seconds(file.durationMs)));

    if (!SimProcess::installStopSignals())
        return 0;
    SimFields::SegmentSet live;
    const std::unique_ptr<SimRules::Receiver> receiver = SimProcess::attachStillReceiver(&live);
    if (!receiver)
        return 1;
    SimRules::Receiver &answers = *receiver;

    const QString recorded = QDateTime::fromMSecsSinceEpoch(file.startUtcMs, Qt::UTC)
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'"));
    Replay::Player player(file);
    const bool playing = atSeconds < 0;
    const Recording::State held = playing ? Recording::State() : Recording::stateAt(file, atMs);
    // Puts `state` into the segments and lets the answers start from its settings; returns how
    // many bytes changed.
    const auto publishAndAdopt = [&live, &answers](const Recording::State &state) {
        const int changed = Replay::publish(state, live);
        answers.adoptSettingsFrom(Replay::viewsOf(state));
        return changed;
    };
    if (!playing) {
        publishAndAdopt(held);
        std::printf("receiver-sim: replaying %s held at %s s (recorded %s); stop with Ctrl-C or SIGTERM\n",
                    qPrintable(path), qPrintable(seconds(atMs)), qPrintable(recorded));
    } else {
        publishAndAdopt(player.state());
        std::printf("receiver-sim: replaying %s (%s s recorded %s, speed %s%s); stop with Ctrl-C or SIGTERM\n",
                    qPrintable(path), qPrintable(seconds(file.durationMs)), qPrintable(recorded),
                    qPrintable(QString::number(speed)), loop ? ", looped" : "");
    }

    double start = SimProcess::monotonicSeconds();
    double lastHold = start;
    bool endAnnounced = false;
    while (!SimProcess::stopRequested()) {
        const double now = SimProcess::monotonicSeconds();
        // A held state (--at, or the end of the recording) is published again once a second, as a
        // receiver refreshes its state: what the panel or an answer changed goes back to it.
        if ((!playing || endAnnounced) && now - lastHold >= 1.0) {
            lastHold = now;
            const Recording::State &state = playing ? player.state() : held;
            if (Replay::publish(state, live) > 0)
                answers.adoptSettingsFrom(Replay::viewsOf(state));
        }
        if (playing) {
            const double clock = (now - start) * speed * 1000.0;
            const std::uint32_t clockMs = static_cast<std::uint32_t>(std::min(clock, 4294967295.0));
            if (player.advanceTo(clockMs))
                publishAndAdopt(player.state());
            if (player.atEnd() && clock >= double(file.durationMs)) {
                if (loop && file.durationMs > 0) {
                    start = now;
                    player.restart();
                    publishAndAdopt(player.state());
                    std::printf("receiver-sim: the recording starts again\n");
                } else if (!endAnnounced) {
                    endAnnounced = true;
                    std::printf("receiver-sim: end of the recording (%s s); holding its last state\n",
                                qPrintable(seconds(file.durationMs)));
                }
            }
        }
        for (const QString &line : answers.answerRequests(now))
            std::printf("%s\n", line.toLocal8Bit().constData());
        SimProcess::pause(0.02);
    }
    std::printf("receiver-sim: stopped; the segments stay in place\n");
    return 0;
}

} // namespace RecordCommands
