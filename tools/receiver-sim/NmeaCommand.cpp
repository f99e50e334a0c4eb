#include "NmeaCommand.h"

#include "SimProcess.h"
#include "SimRules.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <algorithm>

namespace NmeaCommand {

namespace {

using SimProcess::fail;
using SimProcess::usage;

constexpr double Pi = 3.14159265358979323846;
// Silence after which a live receiver's epoch counts as sent whole.
constexpr double QuietSeconds = 0.15;

struct Baud
{
    int rate;
    speed_t speed;
};
const Baud BaudRates[] = {
    { 4800, B4800 }, { 9600, B9600 }, { 19200, B19200 }, { 38400, B38400 }, { 57600, B57600 },
    { 115200, B115200 }, { 230400, B230400 }, { 460800, B460800 }, { 921600, B921600 },
};

// The source of the sentences: a log file, standard input (or a pipe), or a serial device.
class Input
{
public:
    enum Kind { File, Stream, Serial };
    enum Result { Data, Nothing, End, HungUp };

    Input(const QString &path, int baud) : m_path(path), m_baud(baud) {}
    ~Input() { close(); }

    bool open(QString *error)
    {
        if (m_path == QLatin1String("-")) {
            m_fd = STDIN_FILENO;
        } else {
            // Looked at before it is opened (opening some devices changes their lines), and again
            // once it is open, as the name can change between the two.
            struct stat before;
            if (m_identified && ::stat(m_path.toLocal8Bit().constData(), &before) == 0 && !isFirstDevice(before))
                return refuseOtherDevice(error);
            m_fd = ::open(m_path.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            if (m_fd < 0) {
                *error = QStringLiteral("cannot read %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
                return false;
            }
        }
        struct stat st;
        if (fstat(m_fd, &st) != 0)
            std::memset(&st, 0, sizeof st);
        // A device that hung up is opened again only if the path still leads to it: after an
        // unplugging, the name may be given to another device (another user's terminal, say),
        // which must be neither set raw nor read.
        if (m_identified && !isFirstDevice(st)) {
            ::close(m_fd);
            m_fd = -1;
            return refuseOtherDevice(error);
        }
        m_elsewhere = false;
        if (!m_identified) {
            m_identified = true;
            m_device = st.st_dev;
            m_node = st.st_rdev;
            m_inode = st.st_ino;
            m_owner = st.st_uid;
            m_changed = st.st_ctim;
        }
        // Standard input is read as it comes, whatever it is (a terminal is never set raw).
        if (m_fd == STDIN_FILENO)
            m_kind = Stream;
        else
            m_kind = S_ISREG(st.st_mode) ? File : isatty(m_fd) ? Serial : Stream;
        m_fifo = m_fd != STDIN_FILENO && S_ISFIFO(st.st_mode);
        m_heard = false;
        if (m_kind != Serial)
            return true;
        // The line raw: every byte as it comes, no echo, no line editing, no flow control.
        termios t;
        if (tcgetattr(m_fd, &t) != 0) {
            *error = QStringLiteral("cannot read the line settings of %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        cfmakeraw(&t);
        t.c_cflag |= CLOCAL | CREAD;
        t.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        for (const Baud &b : BaudRates) {
            if (b.rate == m_baud) {
                cfsetispeed(&t, b.speed);
                cfsetospeed(&t, b.speed);
            }
        }
        if (tcsetattr(m_fd, TCSANOW, &t) != 0) {
            *error = QStringLiteral("cannot set the line of %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        tcflush(m_fd, TCIFLUSH);
        return true;
    }

    void close()
    {
        if (m_fd > STDIN_FILENO)
            ::close(m_fd);
        m_fd = -1;
    }

    bool isOpen() const { return m_fd >= 0; }
    // The last open found another device at the path than the first one.
    bool leadsElsewhere() const { return m_elsewhere; }
    Kind kind() const { return m_kind; }
    const QString &path() const { return m_path; }
    int baud() const { return m_baud; }

    // Waits up to `ms` for bytes and appends what is there (at most 64 KB).
    Result read(QByteArray *bytes, int ms, QString *why)
    {
        pollfd p { m_fd, POLLIN, 0 };
        const int ready = poll(&p, 1, ms);
        if (ready < 0)
            return errno == EINTR ? Nothing : failed(why);
        if (ready == 0)
            return Nothing;
        char buffer[65536];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes->append(buffer, static_cast<int>(n));
            m_heard = true;
            return Data;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return Nothing;
        if (n < 0)
            return failed(why);
        // A named pipe opened before its writer reads nothing until the writer comes: not its end.
        if (m_fifo && !m_heard) {
            poll(nullptr, 0, ms);
            return Nothing;
        }
        // The end of a file or a pipe; a serial line that reads nothing after poll has hung up.
        if (m_kind == Serial) {
            *why = QStringLiteral("hung up");
            return HungUp;
        }
        return End;
    }

    bool rewind() { return lseek(m_fd, 0, SEEK_SET) == 0; }

private:
    bool isFirstDevice(const struct stat &st) const
    {
        // A new pseudo-terminal given a freed number has the same file system, device number and
        // node as the old one; it was made (chowned to its user) later, so its change time tells.
        return st.st_dev == m_device && st.st_rdev == m_node && st.st_ino == m_inode && st.st_uid == m_owner
                && st.st_ctim.tv_sec == m_changed.tv_sec && st.st_ctim.tv_nsec == m_changed.tv_nsec;
    }

    bool refuseOtherDevice(QString *error)
    {
        m_elsewhere = true;
        *error = QStringLiteral("%1 now leads to another device; it is not opened (only the device first "
                                "opened there is read again)").arg(m_path);
        return false;
    }

    Result failed(QString *why)
    {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return m_kind == Serial ? HungUp : End;
    }

    QString m_path;
    int m_baud = 0;
    int m_fd = -1;
    Kind m_kind = Stream;
    bool m_fifo = false;    // a named pipe given by its path
    bool m_heard = false;   // a byte has come since it was opened
    // What the first open found: the file system, device number, node, owner and change time of
    // the device.
    bool m_identified = false;
    dev_t m_device = 0;
    dev_t m_node = 0;
    ino_t m_inode = 0;
    uid_t m_owner = 0;
    timespec m_changed {};
    bool m_elsewhere = false;
};

void printSummary(const Nmea::Reader &reader)
{
    std::fprintf(stderr, "receiver-sim: %s\n", Nmea::summary(reader.stats()).constData());
}

int printEpochs(Input &input)
{
    Nmea::Reader reader;
    QString why;
    while (!SimProcess::stopRequested()) {
        QByteArray bytes;
        const Input::Result r = input.read(&bytes, 200, &why);
        for (const Nmea::Epoch &e : reader.feed(bytes.constData(), bytes.size()))
            std::printf("%s\n", Nmea::toJson(e).constData());
        if (r == Input::End || r == Input::HungUp)
            break;
    }
    for (const Nmea::Epoch &e : reader.finish())
        std::printf("%s\n", Nmea::toJson(e).constData());
    printSummary(reader);
    return 0;
}

// The panel's requests answered as `run` answers them, printed.
void answer(SimRules::Receiver &answers, double now)
{
    for (const QString &line : answers.answerRequests(now))
        std::printf("%s\n", line.toLocal8Bit().constData());
}

// A log played in its own time: each epoch after the difference of its time to the one before.
int playFile(Input &input, const SimFields::SegmentSet &live, SimRules::Receiver &answers, double speed, bool loop)
{
    Nmea::Reader reader;
    QVector<Nmea::Epoch> queue;
    bool atEnd = false, holding = false, summarised = false;
    bool published = false;
    Nmea::Epoch last;
    double lastAt = 0;      // when the last epoch was due
    int laps = 1;
    QString why;
    while (!SimProcess::stopRequested()) {
        const double now = SimProcess::monotonicSeconds();
        answer(answers, now);
        while (queue.isEmpty() && !atEnd) {
            QByteArray bytes;
            const Input::Result r = input.read(&bytes, 0, &why);
            queue += reader.feed(bytes.constData(), bytes.size());
            if (r == Input::End || r == Input::HungUp) {
                queue += reader.finish();
                atEnd = true;
                if (!summarised)
                    printSummary(reader);
                summarised = true;
            }
        }
        if (!queue.isEmpty()) {
            const Nmea::Epoch &next = queue.first();
            const double due = published ? lastAt + Nmea::secondsBetween(last, next) / speed : now;
            if (now >= due) {
                publishEpoch(&next, live);
                last = next;
                published = true;
                // A late wake-up does not hurry the epochs that follow.
                lastAt = due < now - 1.0 ? now : due;
                queue.removeFirst();
                continue;
            }
        } else if (atEnd && loop && published) {
            reader = Nmea::Reader();
            if (!input.rewind())
                return fail(QStringLiteral("cannot read %1 again").arg(input.path()));
            // The first epoch follows the last after a second, as after a jump backwards.
            atEnd = false;
            // Said once: at a high speed a short log starts again many times a second.
            if (++laps == 2)
                std::printf("receiver-sim: the log starts again; its laps are counted from here\n");
            continue;
        } else if (atEnd && !holding) {
            holding = true;
            std::printf(published ? "receiver-sim: end of the log; holding its last epoch\n"
                            : "receiver-sim: the log holds no epoch; publishing no solution\n");
        }
        SimProcess::pause(0.02);
    }
    if (laps > 1)
        std::printf("receiver-sim: the log played %d laps\n", laps);
    return 0;
}

// Standard input, a pipe or a serial device: each epoch as it completes. A serial device that
// hangs up (a receiver unplugged) is opened again when it is back.
int playStream(Input &input, const SimFields::SegmentSet &live, SimRules::Receiver &answers)
{
    Nmea::Reader reader;
    QString why;
    double nextTry = 0;
    double lastData = 0;
    bool shown = true;
    bool anyEpoch = false;
    QString refusal;    // why the last attempt to open the device again failed, once said
    while (!SimProcess::stopRequested()) {
        const double now = SimProcess::monotonicSeconds();
        answer(answers, now);
        if (!input.isOpen()) {
            if (input.kind() == Input::Serial && now >= nextTry) {
                QString error;
                if (input.open(&error)) {
                    std::printf("receiver-sim: %s is back; reading it again\n", qPrintable(input.path()));
                    reader = Nmea::Reader();
                    refusal.clear();
                } else {
                    input.close();
                    nextTry = now + 0.5;
                    // Said once; a missing device (still unplugged) is not worth a line.
                    if (input.leadsElsewhere() && error != refusal)
                        std::printf("receiver-sim: %s\n", qPrintable(error));
                    refusal = error;
                }
            }
            SimProcess::pause(0.02);
            continue;
        }
        QByteArray bytes;
        const Input::Result r = input.read(&bytes, 20, &why);
        for (const Nmea::Epoch &e : reader.feed(bytes.constData(), bytes.size())) {
            publishEpoch(&e, live);
            anyEpoch = true;
        }
        // A receiver sends each epoch in one burst: once it has gone quiet, the epoch it sent is
        // shown without waiting for the next one to begin.
        Nmea::Epoch sent;
        if (r == Input::Data) {
            lastData = now;
            shown = false;
        } else if (!shown && now - lastData >= QuietSeconds && reader.current(&sent)) {
            publishEpoch(&sent, live);
            shown = true;
            anyEpoch = true;
        }
        if (r == Input::HungUp) {
            // The receiver is gone: no solution until it is back.
            input.close();
            publishEpoch(nullptr, live);
            std::printf("receiver-sim: %s %s; publishing no solution until it is back\n",
                        qPrintable(input.path()), qPrintable(why));
            printSummary(reader);
            nextTry = now + 0.5;
        } else if (r == Input::End) {
            for (const Nmea::Epoch &e : reader.finish()) {
                publishEpoch(&e, live);
                anyEpoch = true;
            }
            input.close();
            printSummary(reader);
            std::printf(anyEpoch ? "receiver-sim: end of %s; holding its last epoch\n"
                                 : "receiver-sim: end of %s; it holds no epoch; publishing no solution\n",
                        input.path() == QLatin1String("-") ? "standard input" : qPrintable(input.path()));
        }
    }
    return 0;
}

} // namespace

void publishEpoch(const Nmea::Epoch *epoch, const SimFields::SegmentSet &seg)
{
    using namespace Layout;
    const Nmea::Epoch none;
    const Nmea::Epoch &e = epoch ? *epoch : none;
    // A receiver that has lost its time with its fix leaves the clock where it was.
    if (e.hasTime) {
        seg.writeInt32(TimeHour, e.utcMs / 3600000);
        seg.writeInt32(TimeMinute, e.utcMs / 60000 % 60);
        seg.writeFloat64(TimeSecond, (e.utcMs % 60000) / 1000.0);
    }
    seg.writeInt32(SolutionStatus, e.status);
    seg.writeFloat64(Latitude, e.hasPosition ? e.latitude * Pi / 180.0 : 0.0);
    seg.writeFloat64(Longitude, e.hasPosition ? e.longitude * Pi / 180.0 : 0.0);
    seg.writeFloat64(Height, e.hasHeight ? e.height : 0.0);
    seg.writeFloat32(PDOP, e.hasPdop ? static_cast<float>(e.pdop) : 0.0f);

    // One entry per satellite in view or used; the used ones first, then the tracked ones, so that
    // the table's hundred entries keep what the panel counts.
    QVector<QPair<Nmea::Satellite, bool>> entries;
    for (const Nmea::Satellite &s : e.used)
        entries.append({ s, true });
    for (const QVector<Nmea::Satellite> *list : { &e.tracked, &e.inView }) {
        for (const Nmea::Satellite &s : *list) {
            const bool listed = std::any_of(entries.cbegin(), entries.cend(), [&s](const QPair<Nmea::Satellite, bool> &p) { return p.first == s; });
            if (!listed)
                entries.append({ s, false });
        }
    }
    for (int i = 0; i < SatelliteEntryCount; ++i) {
        const bool valid = i < entries.size();
        const QByteArray name = valid ? QByteArray(Nmea::systemName(entries.at(i).first.constellation)) : QByteArray();
        seg.fillText(satelliteField(SatSystem, i), name);
        seg.writeByte(satelliteField(SatUsed, i), valid && entries.at(i).second ? 1 : 0);
        seg.writeInt32(satelliteField(SatEntryValid, i), valid ? 1 : 0);
    }
    // The counts as far as the table goes: more than its entries is a count the panel calls absurd.
    seg.writeInt32(SvCount, std::min(e.tracked.size(), SatelliteEntryCount));
    // Without a GSA the GGA's count stands alone: the table marks no satellite used, as the
    // receiver names none (an entry made up for one would read as a real satellite).
    seg.writeInt32(SolutionSvCount, std::min(e.solutionSvCount(), SatelliteEntryCount));
}

int nmea(const QStringList &args)
{
    QString source;
    bool epochs = false, loop = false, speedGiven = false;
    double speed = 1;
    int baud = 0;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        bool ok = false;
        if (a == QLatin1String("--epochs")) {
            epochs = true;
        } else if (a == QLatin1String("--loop")) {
            loop = true;
        } else if (a == QLatin1String("--speed")) {
            speed = i + 1 < args.size() ? args.at(++i).toDouble(&ok) : 0;
            if (!ok || !(speed >= 0.01 && speed <= 1000))
                return usage(QStringLiteral("--speed takes a factor from 0.01 to 1000"));
            speedGiven = true;
        } else if (a == QLatin1String("--baud")) {
            baud = i + 1 < args.size() ? args.at(++i).toInt(&ok) : 0;
            if (!ok || std::none_of(std::begin(BaudRates), std::end(BaudRates), [baud](const Baud &b) { return b.rate == baud; }))
                return usage(QStringLiteral("--baud takes 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800 or 921600"));
        } else if ((a.startsWith(QLatin1String("--")) || !source.isEmpty()) ) {
            return usage(QStringLiteral("unknown argument for nmea: %1").arg(a));
        } else {
            source = a;
        }
    }
    if (source.isEmpty())
        return usage(QStringLiteral("nmea takes a serial device, a log file or - for standard input"));
    if (epochs && (loop || speedGiven))
        return usage(QStringLiteral("--epochs prints the epochs once; it takes neither --speed nor --loop"));

    Input input(source, baud);
    QString error;
    if (!input.open(&error))
        return fail(error);
    if (input.kind() != Input::File && (loop || speedGiven))
        return usage(QStringLiteral("--speed and --loop play a log file; %1 is read as it comes").arg(source));
    if (input.kind() != Input::Serial && baud != 0)
        return usage(QStringLiteral("--baud sets a serial device; %1 is none").arg(source));

    if (!SimProcess::installStopSignals())
        return 0;
    if (epochs)
        return printEpochs(input);

    SimFields::SegmentSet live;
    const std::unique_ptr<SimRules::Receiver> receiver = SimProcess::attachStillReceiver(&live);
    if (!receiver)
        return 1;
    SimRules::Receiver &answers = *receiver;
    answers.publishInitial(SimProcess::monotonicSeconds());
    publishEpoch(nullptr, live);

    const char *what = input.kind() == Input::File ? "log" : input.kind() == Input::Serial ? "serial device" : "stream";
    QString detail;
    if (input.kind() == Input::File)
        detail = QStringLiteral(", speed %1%2").arg(speed).arg(loop ? QStringLiteral(", looped") : QString());
    else if (input.kind() == Input::Serial)
        detail = baud ? QStringLiteral(", %1 baud").arg(baud) : QStringLiteral(", at the line's own speed");
    std::printf("receiver-sim: publishing the NMEA %s %s%s; stop with Ctrl-C or SIGTERM\n", what,
                source == QLatin1String("-") ? "on standard input" : qPrintable(source), qPrintable(detail));

    const int status = input.kind() == Input::File ? playFile(input, live, answers, speed, loop)
                                                   : playStream(input, live, answers);
    std::printf("receiver-sim: stopped; the segments stay in place\n");
    return status;
}

} // namespace NmeaCommand
