#pragma once

// Reading a GNSS receiver's NMEA 0183 output into epochs: a pure function of the bytes.
//
// The bytes may come from a serial port, a log or a pipe and are untrusted: sentences are
// split at '$' and at line ends, anything between them (text, JSON, binary) is passed over, a
// sentence longer than MaxSentence bytes is dropped, and a sentence without a good checksum or with
// a field that cannot be read is skipped and counted. Nothing grows without bound.
//
// An epoch is the group of sentences that share one UTC time of day. Only the timed fix sentences
// (GGA, GNS, RMC) carry that time; the satellite lists (GSA, GSV) carry none and join the epoch
// before or after them, as the receiver sends them (learnt at the first change of time: see
// Reader). Proprietary ($P...) and other sentences never define an epoch.

#include <QByteArray>
#include <QList>
#include <QVector>

#include <array>

namespace Nmea {

// The satellite systems a satellite can belong to.
enum class Constellation { Gps, Glonass, Bds, Galileo, Qzss, Sbas, Navic, Unknown };

// The counts an epoch reports, in this order: GPS, GLONASS, BDS, GALILEO, QZSS, SBAS, OTHER (NavIC
// and unknown numbers).
constexpr int CountSlots = 7;
const char *countKey(int slot);
int countSlot(Constellation c);
// The name a satellite entry of the segments carries: "GPS", "GLONASS", "BDS", "GALILEO", "QZSS",
// "SBAS", "NAVIC" or "OTHER".
const char *systemName(Constellation c);

struct Satellite
{
    Constellation constellation = Constellation::Unknown;
    int number = 0;     // within its system (GPS PRN, GLONASS slot, Galileo and BDS PRN, ...)
    bool operator==(const Satellite &o) const { return constellation == o.constellation && number == o.number; }
    bool operator<(const Satellite &o) const
    {
        return constellation != o.constellation ? constellation < o.constellation : number < o.number;
    }
};

// The satellite a list names: by the GSA system id when there is one (1 GPS, 2 GLONASS, 3 Galileo,
// 4 BDS, 5 QZSS, 6 NavIC; 0 for none), else by the talker; for GN, another talker or a number
// outside the system's range, by the number's range. An invalid number (0, negative, beyond 999)
// gives Unknown with number 0.
Satellite identify(const QByteArray &talker, int systemId, int number);

// The solution code of GGA's fix quality, of GNS's mode letters (the best of its systems) and of
// RMC's status and mode: 0 none, 10 single, 20 differential, 40 RTK fixed, 50 RTK float.
int statusForGgaQuality(int quality);
int statusForModeLetter(char mode);

struct Epoch
{
    int utcMs = 0;                  // milliseconds since midnight
    int year = 0, month = 0, day = 0;   // 0: no date
    bool hasPosition = false;
    double latitude = 0;            // degrees, negative south
    double longitude = 0;           // degrees, negative west
    bool hasHeight = false;
    double height = 0;              // metres above the ellipsoid
    bool hasPdop = false;
    double pdop = 0;
    int status = 0;
    QVector<Satellite> used;        // sorted, each once
    QVector<Satellite> tracked;     // listed with a signal-to-noise value
    QVector<Satellite> inView;      // every satellite a GSV lists, tracked or not
};

// How many of `satellites` each count slot holds.
std::array<int, CountSlots> countsBySystem(const QVector<Satellite> &satellites);

// One JSON object on one line, with the keys utc, date, lat, lon, height, pdop, status, used,
// tracked, sv_count, sol_sv_count (no line end).
QByteArray toJson(const Epoch &e);

struct Stats
{
    int sentences = 0;      // sentences that began with '$'
    int noChecksum = 0;     // ended without "*hh"
    int badChecksum = 0;
    int broken = 0;         // good checksum, but a field that matters cannot be read
    int tooLong = 0;        // longer than MaxSentence, or cut off by binary bytes
    int skipped() const { return noChecksum + badChecksum + broken + tooLong; }
};
// "N sentences read, M skipped (...)" for the summary line.
QByteArray summary(const Stats &s);

constexpr int MaxSentence = 256;
// Lists not repeated in an epoch (receivers that send GSA or GSV every few epochs only) are taken
// over from the epoch before for this long.
constexpr int ListsCarryMs = 5000;

// The streaming reader: bytes in, epochs out, in any pieces. feed() returns the epochs completed
// by those bytes; finish() the last one. Feeding the same bytes in any split gives the same epochs.
//
// Where a receiver puts its satellite lists is learnt at the first change of time: when the
// stream opened with a block of lists that starts like the block before that change (a GSA, or the
// first GSV of a group, of the same formatter), the receiver sends its lists before its fix
// sentences; otherwise after them, and lists before the first fix sentence belong to an epoch the
// stream does not hold (dropped).
class Reader
{
public:
    QVector<Epoch> feed(const char *data, int size);
    QVector<Epoch> finish();
    // The open epoch as finish() would give it now, changing nothing: for a live receiver that
    // has gone quiet after its epoch, whose end shows only when the next one begins. False when no
    // epoch is open.
    bool current(Epoch *epoch) const;
    const Stats &stats() const { return m_stats; }

    // Satellite lists of one or more GSA and GSV sentences.
    struct Lists
    {
        QVector<Satellite> used, tracked, inView;   // sorted, each once
        bool hasPdop = false;
        double pdop = 0;
        bool sawGsa = false, sawGsv = false;
        QByteArray first;           // the formatter that opened the block ("GSA", "GSV")
        bool opensCleanly = false;  // it opened with a GSA or with the first GSV of a group
        bool empty() const { return !sawGsa && !sawGsv; }
        void merge(const Lists &other);
    };
    // What one fix sentence says.
    struct Fix
    {
        int status = 0;
        bool hasPosition = false;
        double latitude = 0, longitude = 0;
        bool hasHeight = false;
        double height = 0;
        int year = 0, month = 0, day = 0;
    };

private:
    enum class Order { Unknown, ListsAfter, ListsBefore };

    void sentence(const QByteArray &body, QVector<Epoch> *out);
    void timed(int utcMs, int source, const Fix &fix, QVector<Epoch> *out);
    bool listsComeFirst(bool atEnd) const;
    void decideOrder(bool atEnd);
    void close(const Lists &lists, QVector<Epoch> *out);
    Epoch assemble(Lists lists) const;

    Stats m_stats;
    QByteArray m_buffer;        // the sentence being read, after its '$'
    bool m_inSentence = false;

    Order m_order = Order::Unknown;
    bool m_open = false;
    int m_utcMs = 0;
    Fix m_fix[3];               // of the open epoch: GGA, GNS, RMC
    bool m_hasFix[3] = {};
    Lists m_leading;            // lists before the first fix sentence of the stream
    Lists m_lists;              // lists that belong to the open epoch for certain
    Lists m_pending;            // lists after its last fix sentence, whose epoch is not known yet
    // The last GSA and GSV lists seen, and the epoch time they came with (-1: none).
    Lists m_lastGsa, m_lastGsv;
    int m_gsaMs = -1, m_gsvMs = -1;
};

// The seconds a log waits between two epochs: the difference of their times (over midnight too);
// a jump backwards (a reboot) or forwards by more than MaxGapSeconds waits one second.
double secondsBetween(const Epoch &from, const Epoch &to);
constexpr double MaxGapSeconds = 10.0;

// All epochs of a whole input.
QVector<Epoch> readAll(const QByteArray &bytes, Stats *stats = nullptr);

// The NMEA checksum: the XOR of the bytes between '$' and '*'.
int checksum(const QByteArray &body);

} // namespace Nmea
