// receiver-sim: stands in for the receiver's main service on a desktop and in tests. It publishes a
// living receiver in the eight shared segments and answers the panel's flags; its other commands
// read and write single fields by name, and it records a receiver's segments to a file and plays
// them back. See --help and docs/receiver-sim.md.

#include "NmeaCommand.h"
#include "LayoutExport.h"
#include "RecordCommands.h"
#include "SegmentCheck.h"
#include "SimFields.h"
#include "SimProcess.h"
#include "SimRules.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace {

// Dispatches one command word to its handler and turns the handler's return value into the exit
// status. The run, get, set, dump and flags commands are handled here, while capture, replay,
// nmea, check and layout pass their arguments on to other modules. The handlers here share one
// order: arguments are checked in full first, then the segments are attached, and only then is
// anything read or published. A mistyped command line therefore ends through usage() before a
// segment is touched. Only run attaches with creation allowed; get, set, dump and flags need
// segments that exist already.
const char HelpText[] =
    "Usage: receiver-sim COMMAND [ARGUMENTS]\n"
    "\n"
    "Stands in for the receiver's main service: publishes a living receiver in the eight System V\n"
    "shared-memory segments (keys 2000, 2001, 2002, 2003, 2004, 1983, 8004, 8005) and answers the\n"
    "change, action and IPC flags the panel raises.\n"
    "\n"
    "Commands:\n"
    "  run [--seed N] [--still] [--self-check CODES]\n"
    "                             create the segments that do not exist yet, publish a receiver and\n"
    "                             answer the flags until SIGINT or SIGTERM (or until the process\n"
    "                             that started it ends); prints one line per request it consumes\n"
    "                             (\"work mode -> 2\"). The segments stay in place when it ends.\n"
    "        --seed N             choose the receiver (place, satellites, self-check results, ...);\n"
    "                             the same seed gives the same receiver. Default 1.\n"
    "        --still              publish once and hold every published value still (time, position,\n"
    "                             satellites, battery, ...); requests are still answered.\n"
    "        --self-check CODES   end every self-check with these seven codes (GNSS board, radio,\n"
    "                             cellular, Wi-Fi, Bluetooth, sensor, EEPROM; each 2 to 8), in\n"
    "                             place of the seed's: 3823382 gives passed, absent and failed.\n"
    "  capture FILE [--interval MS] [--for SECONDS] [--force]\n"
    "                             record the segments of a running main service (or simulator) to\n"
    "                             FILE: a full copy, then every MS milliseconds (default 500) what\n"
    "                             changed, until SIGINT (Ctrl-C), SIGTERM or SECONDS have passed.\n"
    "                             The segments are attached read-only: nothing is ever written to\n"
    "                             them and no flag is raised or lowered. FILE is made new and never\n"
    "                             through a link; an existing FILE is refused unless --force, which\n"
    "                             removes it (a link itself, not what it points to) first.\n"
    "  replay FILE [--speed X] [--loop]\n"
    "                             create the segments as run does and play FILE back in time (X\n"
    "                             times as fast, over and over with --loop); the panel's requests\n"
    "                             are answered and printed as run does, and the recorded state wins\n"
    "                             at its next recorded change. Without --loop the last state is held.\n"
    "  replay FILE --at SECONDS   publish the state SECONDS into the recording and hold it.\n"
    "                             replay refuses a damaged, truncated or foreign FILE with the\n"
    "                             offset of the fault (exit status 1) before anything is published.\n"
    "  nmea SOURCE [--speed X] [--loop] [--baud RATE]\n"
    "                             create the segments as run does and publish what a GNSS receiver's\n"
    "                             NMEA 0183 output says (solution, satellites, position, time);\n"
    "                             SOURCE is a serial device (--baud 4800 to 921600 sets its speed; it\n"
    "                             is opened again when it comes back), a log file (played in its own\n"
    "                             time, X times as fast, over and over with --loop) or - for\n"
    "                             standard input. Requests are answered as run answers them.\n"
    "  nmea SOURCE --epochs       print each epoch of SOURCE as one JSON line; creates no segment\n"
    "  check [--for SECONDS] [FILE]\n"
    "                             attach a running main service's segments read-only for SECONDS\n"
    "                             (default 10), or read the capture FILE (its first SECONDS), and\n"
    "                             name once each what the panel would show wrongly or what blocks\n"
    "                             it: a code outside its set, a text without its NUL, a NaN or\n"
    "                             absurd number, a satellite table without its end, a request flag\n"
    "                             not lowered within 3 s, a watchdog byte nobody reads, a missing\n"
    "                             segment or one of the wrong size or mode, or one the panel does\n"
    "                             not trust. Live, it first names each segment's owner, creator,\n"
    "                             mode and size. Ends with a summary line; exit status 1 when\n"
    "                             anything was found.\n"
    "  layout --c-header | --markdown\n"
    "                             print the segment layout as a C99 header for the main service's\n"
    "                             developers, or as the Markdown of docs/segments.md\n"
    "  get NAME                   print the value of one field or flag\n"
    "  set NAME VALUE             write one field or flag; nothing is written when NAME is unknown\n"
    "                             or VALUE does not fit the field\n"
    "  dump                       print every field of the layout with its value, as NAME = VALUE\n"
    "  flags                      print every IPC, change and action flag that is not '0' or zero\n"
    "  --help                     this text\n"
    "\n"
    "NAME is a field or flag name of the segment layout (WorkMode, DeviceSN, ChangeSummary,\n"
    "ActionSelfCheck, WatchdogFeed, ...), or a satellite entry field with its entry index 0..99\n"
    "(SatEntryValid[0], SatSystem[3], SatUsed[3]). `receiver-sim dump` lists them all.\n"
    "\n"
    "VALUE follows the field's encoding:\n"
    "  char, flag     one character (2, A), or \\xNN for any byte (\\x00 is the zero byte)\n"
    "  digit          one digit 0..9\n"
    "  byte           a decimal number 0..255\n"
    "  int32          a decimal 32-bit integer\n"
    "  float32/64     a decimal number (1.5, -2e-3, nan, inf)\n"
    "  text           the text (UTF-8), short enough to leave room for its NUL\n"
    "\n"
    "get, set, dump and flags never wait and never create a segment: they fail (exit status 1)\n"
    "when the segments do not exist yet. A wrong command, an unknown NAME or a VALUE that does not\n"
    "fit ends with exit status 2 and a message on standard error.\n"
    "\n"
    "Segments are created with permissions 0660 unless CORVANE_SHM_MODE gives another octal mode.\n"
    "A segment is used only when root, this user or CORVANE_SEGMENT_OWNER (the main service's\n"
    "user, from the environment or /etc/default/corvane) owns and created it, and others may\n"
    "not write it.\n";

using SimProcess::attach;
using SimProcess::currentSegments;
using SimProcess::fail;
using SimProcess::usage;

// Parses the options, attaches the segments, publishes a receiver once and then polls it until a
// stop is requested. Options are read left to right, so when one is repeated the last value wins.
// An error in any of them returns before signals are installed or a segment is created.
int runCommand(const QStringList &args)
{
    // Starts from the defaults in Config: seed 1, living values, and an empty code list, which
    // leaves the self-check results to the seed.
    SimRules::Config config;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--still")) {
            config.still = true;
        } else if (a == QLatin1String("--seed")) {
            // ok stays false when --seed is the last argument, because the conversion is then not
            // called. A missing value and a malformed one thus take the same error path.
            bool ok = false;
            const qulonglong seed = i + 1 < args.size() ? args.at(i + 1).toULongLong(&ok) : 0;
            // The value is parsed as 64 bits so that one too large for the seed is still seen as
            // such: 4294967296 parses well but would become 0 in the cast below.
            if (!ok || seed > 0xFFFFFFFFull)
                return usage(QStringLiteral("--seed takes a number 0 to 4294967295"));
            config.seed = static_cast<std::uint32_t>(seed);
            // Steps over the value just used; otherwise the next round would take it for an option
            // and refuse it as unknown.
            ++i;
        } else if (a == QLatin1String("--self-check")) {
            // A missing value becomes an empty array, which the length test below refuses.
            const QByteArray codes = i + 1 < args.size() ? args.at(i + 1).toLatin1() : QByteArray();
            // The length is tested first because all_of is true for an empty range. 3823382 passes
            // with seven characters, all from 2 to 8; 382338 fails on its length and 3823392 on
            // the 9.
            const bool valid = codes.size() == SimRules::SelfCheckModules
                    && std::all_of(codes.cbegin(), codes.cend(), [](char c) { return c >= '2' && c <= '8'; });
            if (!valid)
                return usage(QStringLiteral("--self-check takes seven codes 2 to 8, one per module"));
            // Position matters: the first character is the code of module 0, the last that of
            // module 6.
            config.selfCheckResults = codes;
            ++i;
        } else {
            return usage(QStringLiteral("unknown option for run: %1").arg(a));
        }
    }

    // Comes before the attach and the first publish, so that a signal arriving during either
    // already finds the handling in place. When it returns false the command ends with status 0
    // and no segment has been attached.
    if (!SimProcess::installStopSignals())
        return 0;

    // true lets missing segments be created. This has to succeed before currentSegments() is
    // handed to the receiver below.
    if (!attach(true))
        return 1;

    // The receiver counts seconds from its own start, so this reading is the zero of its clock.
    // publishInitial(0) and the differences passed to step() must use the same origin, or the
    // times since acquisition and since the last watchdog feed would be wrong.
    const double start = SimProcess::monotonicSeconds();
    SimRules::Receiver receiver(currentSegments(), config);
    receiver.publishInitial(0);
    std::printf("receiver-sim: running (seed %u%s); stop with Ctrl-C or SIGTERM\n", config.seed,
                config.still ? ", held still" : "");

    // The condition is checked once per poll, so a step that has begun is finished and its lines
    // are printed before the loop ends.
    while (!SimProcess::stopRequested()) {
        // Polling is much faster than the living values change: step() looks for flags on each
        // call, but refreshes those values only once a second, and not at all with --still.
        const QStringList lines = receiver.step(SimProcess::monotonicSeconds() - start);
        for (const QString &line : lines)
            std::printf("%s\n", line.toLocal8Bit().constData());
        // The panel's requests are answered within 50 ms; a signal cuts the sleep short.
        SimProcess::pause(0.05);
    }
    // Nothing is lowered, cleared or detached here, so a panel that is still attached goes on
    // reading the last published values.
    std::printf("receiver-sim: stopped; the segments stay in place\n");
    return 0;
}

// The field that the first of `args` names, for a command that takes `count` arguments (`takes`
// says which when there are more or fewer). Returns 0 with *field set, or usage()'s status.
int fieldArgument(const QStringList &args, int count, const QString &takes, Layout::Field *field)
{
    // The count is checked before args.at(0) is read, since at() must not be called with an index
    // outside the list.
    if (args.size() != count)
        return usage(takes);
    QString error;
    if (!SimFields::resolve(args.at(0), field, &error))
        return usage(error);
    return 0;
}

// Resolves the name before attaching, so an unknown name is reported as a usage error even when no
// segments exist.
int getCommand(const QStringList &args)
{
    Layout::Field field;
    // Any status other than 0 means the error has been reported already and is passed on as it is.
    // field may be used only after a 0.
    if (const int status = fieldArgument(args, 1, QStringLiteral("get takes one field name"), &field))
        return status;
    if (!attach(false))
        return 1;
    std::printf("%s\n", SimFields::decode(field, currentSegments()).toLocal8Bit().constData());
    return 0;
}

// Works in three stages: resolve the name, encode the value into bytes, then attach and store. The
// first two need no segments, so a value that does not fit is refused before there is anything to
// write to.
int setCommand(const QStringList &args)
{
    Layout::Field field;
    if (const int status = fieldArgument(args, 2, QStringLiteral("set takes a field name and a value"), &field))
        return status;
    QString error;
    QByteArray bytes;
    // The bytes depend on the field's encoding, which is why the field has to be resolved first:
    // the same argument 2 is one character for a char field and a four-byte number for an int32
    // field.
    if (!SimFields::encode(field, args.at(1), &bytes, &error))
        return usage(error);
    if (!attach(false))
        return 1;
    // A refused write is a failure at run time, not a wrong command line, so it goes through
    // fail() instead of usage().
    if (!SimFields::store(field, bytes, currentSegments()))
        return fail(QStringLiteral("%1 could not be written").arg(args.at(0)));
    return 0;
}

// Serves both dump and flags, which differ only in the lines they ask for and in the name used in
// the error message.
int listCommand(const QStringList &args, bool flagsOnly)
{
    if (!args.isEmpty())
        return usage(QStringLiteral("%1 takes no arguments").arg(flagsOnly ? "flags" : "dump"));
    if (!attach(false))
        return 1;
    const SimFields::SegmentSet segments = currentSegments();
    const QStringList lines = flagsOnly ? SimFields::raisedFlagLines(segments)
                                        : SimFields::dumpLines(segments);
    // An empty list prints nothing and still ends with status 0, so flags without output means
    // that no flag is raised.
    for (const QString &line : lines)
        std::printf("%s\n", line.toUtf8().constData());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // One line at a time, also into a pipe: whoever watches the simulator sees each request as
    // it is consumed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    QStringList args;
    // Starts at 1 to leave out the program name.
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // takeFirst() below must not be called on an empty list.
    if (args.isEmpty())
        return usage(QStringLiteral("no command given"));
    // Removes the command word, so each handler sees only its own arguments: "set WorkMode 2"
    // leaves two, the count setCommand asks for.
    const QString command = args.takeFirst();
    // Help that was asked for goes to standard output and counts as success. Further arguments
    // after it are ignored.
    if (command == QLatin1String("--help") || command == QLatin1String("-h")
            || command == QLatin1String("help")) {
        std::fputs(HelpText, stdout);
        return 0;
    }
    if (command == QLatin1String("run"))
        return runCommand(args);
    if (command == QLatin1String("get"))
        return getCommand(args);
    if (command == QLatin1String("set"))
        return setCommand(args);
    if (command == QLatin1String("dump"))
        return listCommand(args, false);
    if (command == QLatin1String("flags"))
        return listCommand(args, true);
    if (command == QLatin1String("capture"))
        return RecordCommands::capture(args);
    if (command == QLatin1String("replay"))
        return RecordCommands::replay(args);
    if (command == QLatin1String("nmea"))
        return NmeaCommand::nmea(args);
    if (command == QLatin1String("check"))
        return SegmentCheck::command(args);
    if (command == QLatin1String("layout"))
        return LayoutExport::command(args);
    // Reached only when no comparison above matched. They are exact and case-sensitive, so "Run"
    // ends here too.
    return usage(QStringLiteral("unknown command '%1'").arg(command));
}
