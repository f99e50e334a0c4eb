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
// before or after them, as the receiver sends them (learnt from the stream and corrected as it
// goes: see Reader). A fix sentence that says "no fix" without a time (receivers that have lost
// the fix and their time with it) makes an epoch without a time. Proprietary ($P...) and other
// sentences never define an epoch.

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
// RMC's status and mode, from the receiver's table of solution codes: none, single,
// differential, RTK fixed or RTK float.
int statusForGgaQuality(int quality);
int statusForModeLetter(char mode);
// The codes these give, best first.
const QVector<int> &solutionCodesBestFirst();

struct Epoch
{
    bool hasTime = true;            // false: a "no fix" without a time; utcMs is the last time read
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
    // Satellites the GGA (or GNS) says are used, for an epoch without any GSA that would name
    // them; -1 where none is given or `used` names them.
    int reportedUsed = -1;
    // The number of satellites used: those `used` names, else the count reported.
    int solutionSvCount() const { return used.isEmpty() && reportedUsed > 0 ? reportedUsed : used.size(); }
};

// How many of `satellites` each count slot holds.
std::array<int, CountSlots> countsBySystem(const QVector<Satellite> &satellites);

// One JSON object on one line, with the keys utc (null for an epoch without a time), date, lat, lon, height, pdop, status, used,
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
// A GSA not repeated in an epoch (receivers that send it every few epochs only) is taken over from
// the epoch before for this long, and each system's satellites in view are held for this long.
constexpr int ListsCarryMs = 5000;

struct Parsed;      // one sentence, as its handler read it

// The streaming reader: bytes in, epochs out, in any pieces. feed() returns the epochs completed
// by those bytes; finish() the last one. Feeding the same bytes in any split gives the same epochs.
//
// Where a receiver puts its satellite lists (before or after its fix sentences) shows in the
// stream: a block of lists carries the HDOP and the number of satellites used of the epoch it
// belongs to, and the GGA (or GNS) says them too. Each time an epoch closes, the blocks on either
// side of its fix sentences are held against them; the block that agrees where the other does not
// decides, and the order follows the latest such evidence. Until there is any, it is guessed from
// how the stream opens: a block of lists that opens cleanly (a GSA, or the first GSV of a group)
// and starts like the block before the first change of time means lists before; otherwise lists
// after, and lists before the first fix sentence belong to an epoch the stream does not hold.
//
// The satellites in view of a system (a talker and a signal) are those of its last complete GSV
// group, held for ListsCarryMs and replaced only by a newer group of the same system; a group cut
// short (a sentence of it lost) replaces only the satellites it lists.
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

    // The satellites one GSV group lists: of one talker and signal.
    struct Group
    {
        QByteArray key;             // talker and signal id
        QVector<Satellite> tracked, inView;
        bool complete = false;      // every sentence of it, in order
    };
    // Satellite lists of one or more GSA and GSV sentences.
    struct Lists
    {
        QVector<Satellite> used;    // sorted, each once
        bool hasPdop = false;
        double pdop = 0;
        bool hasHdop = false;       // of the first GSA with a fix
        double hdop = 0;
        double hdopUnit = 0;        // the value of its last digit
        bool sawGsa = false, sawGsv = false;
        QVector<Group> groups;
        QByteArray first;           // the formatter that opened the block ("GSA", "GSV")
        bool opensCleanly = false;  // it opened with a GSA or with the first GSV of a group
        bool empty() const { return !sawGsa && !sawGsv; }
        void merge(const Lists &other);
        Group *group(const QByteArray &key);
        void addGroup(const Group &g);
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
        int usedCount = -1;         // GGA's and GNS's satellites used
        bool hasHdop = false;
        double hdop = 0;
        double hdopUnit = 0;
    };
    // The satellites in view of one system, as its last group listed them.
    struct Held
    {
        QByteArray key;
        QVector<Satellite> tracked, inView;
        int utcMs = 0;              // of the epoch its last complete group came with
    };

private:
    enum class Order { Unknown, ListsAfter, ListsBefore };

    void sentence(const QByteArray &body, QVector<Epoch> *out);
    void fixSentence(bool hasTime, int utcMs, int source, const Fix &fix, QVector<Epoch> *out);
    void listSentence(const QByteArray &formatter, const Parsed &parsed);
    int evidence() const;
    bool listsComeFirst(bool atEnd) const;
    Order orderNow(bool atEnd) const;
    Lists listsOfOpenEpoch(Order order) const;
    void close(bool atEnd, QVector<Epoch> *out);
    Epoch assemble(Lists lists, QVector<Held> *held) const;

    Stats m_stats;
    QByteArray m_buffer;        // the sentence being read, after its '$'
    bool m_inSentence = false;

    Order m_order = Order::Unknown;
    bool m_open = false;
    bool m_timed = false;       // the open epoch has a time
    int m_utcMs = 0;            // of the open epoch, or the last time read
    Fix m_fix[3];               // of the open epoch: GGA, GNS, RMC
    bool m_hasFix[3] = {};
    Lists m_before;             // lists before the open epoch's first fix sentence
    Lists m_inside;             // lists between its fix sentences: its own for certain
    Lists m_pending;            // lists after its last fix sentence so far
    // The last GSA lists seen, and the epoch time they came with (-1: none).
    Lists m_lastGsa;
    int m_gsaMs = -1;
    QVector<Held> m_held;
    // The GSV group being read.
    QByteArray m_gsvKey;
    int m_gsvTotal = 0, m_gsvNext = 0;
};

// Systems whose satellites in view are held at most (a stream naming more drops the oldest).
constexpr int MaxHeldGroups = 64;

// The seconds a log waits between two epochs: the difference of their times (over midnight too);
// a jump backwards (a reboot) or forwards by more than MaxGapSeconds waits one second.
double secondsBetween(const Epoch &from, const Epoch &to);
constexpr double MaxGapSeconds = 10.0;

// All epochs of a whole input.
QVector<Epoch> readAll(const QByteArray &bytes, Stats *stats = nullptr);

// The NMEA checksum: the XOR of the bytes between '$' and '*'.
int checksum(const QByteArray &body);

} // namespace Nmea
