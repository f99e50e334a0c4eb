#pragma once

// The recording file of `receiver-sim capture` and `replay`: the eight segments of a receiver over
// time, as a first full copy followed by only the bytes that changed, with time stamps.
//
// Layout (all numbers little-endian; docs/receiver-sim.md has the same table):
//
//   header   0   8  magic "CVSEGREC"
//            8   2  format version (1)
//           10   2  number of segments (8)
//           12   4  capture interval in ms
//           16   8  wall-clock time of the first record, ms since 1970-01-01 UTC (int64)
//           24  8x8 per segment, in the layout table's order: key (int32), size (uint32)
//           88   4  CRC-32 of bytes 0..87
//   records, from offset 92, each:
//            0   1  type: 'F' full copy, 'D' changes, 'E' end
//            1   4  time in ms since the first record (uint32, never decreasing)
//            5   4  payload length n (uint32)
//            9   n  payload
//          9+n   4  CRC-32 of bytes 0..8+n of the record
//   'F' payload: the eight segments one after another, zlib-compressed (qCompress form: the
//       uncompressed length as a big-endian uint32, then the zlib stream).
//   'D' payload: runs, each: segment index (uint8), offset (uint32), length (uint16, 1..65535),
//       then that many bytes, which replace the segment's bytes from that offset.
//   'E' payload: the number of 'F' and 'D' records before it (uint32); its time is the length of
//       the capture. It is the last record; without it the file is incomplete.
//
// Reading checks every length and offset against the file and the segment sizes before it uses
// them, and every CRC; a file that fails any check is refused as a whole with a message naming
// the offset, so nothing of it is ever published.
//
// What a recording may cost in memory is bounded: a file is read only up to MaxFileSize bytes (its
// header first, so that something that is not a recording is refused after 92 bytes), a full copy
// is inflated into a buffer of exactly the eight segments' size and refused when its stream holds
// more, and the parsed file keeps the file's bytes and one index entry per record (12 bytes, less
// than the smallest record) rather than a decoded copy of every record. A parsed recording thus
// takes less than twice its file's size.
//
// What a recording may cost in work is bounded too: a file of more than MaxRecords records, or
// more than MaxFullCopies full copies, is refused after a walk over its record headers, before
// any record is checked, inflated or applied. Replaying or checking a recording then inflates at
// most MaxFullCopies full copies and applies at most MaxRecords records.

#include "core/SegmentLayout.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>

namespace Recording {

constexpr char Magic[8] = { 'C', 'V', 'S', 'E', 'G', 'R', 'E', 'C' };
constexpr int Version = 1;
constexpr int HeaderSize = 92;
constexpr int RecordOverhead = 13;      // type, time, length and CRC around each payload
constexpr int RunOverhead = 7;          // segment index, offset and length before a run's bytes
constexpr int MaxRunLength = 65535;
// Unchanged bytes between two changed ones that are sent along rather than starting a new run
// (a new run costs RunOverhead bytes).
constexpr int MergeGap = RunOverhead;
// The largest recording that is read (and that a capture writes): 256 MiB, several days of a
// receiver that changes its segments as often as the simulator does.
constexpr qint64 MaxFileSize = qint64(256) * 1024 * 1024;
// The most full copies and changes a recording may hold: 2^20, twelve days of a receiver that
// changes its segments once a second (as the simulator does), and the most `check` goes through
// within seconds.
constexpr int MaxRecords = 1 << 20;
// The most full copies: each one is inflated to the eight segments' 95 KB whenever it is checked
// or applied. A capture writes one.
constexpr int MaxFullCopies = 256;

// The caps a file is read under; smaller ones make small files that pass them (for tests).
struct Limits
{
    int records = MaxRecords;
    int fullCopies = MaxFullCopies;
};

// One snapshot of the eight segments, indexed by Layout::SegmentId, each of its table size.
using State = QVector<QByteArray>;
State emptyState();

// ---- writing

QByteArray header(int intervalMs, std::int64_t startUtcMs);
QByteArray fullRecord(std::uint32_t timeMs, const State &state);
// The changes from `before` to `after` as a 'D' record; empty when nothing changed.
QByteArray changeRecord(std::uint32_t timeMs, const State &before, const State &after);
QByteArray endRecord(std::uint32_t timeMs, std::uint32_t recordCount);

// ---- reading

// Where a record's payload lies in the file's bytes; it was checked by parse() and is decoded
// again each time it is applied.
struct Record
{
    std::uint32_t timeMs;
    int payloadAt;
    std::uint32_t payloadLength : 31;   // a file is far shorter than 2^31 bytes
    std::uint32_t full : 1;             // a full copy of the eight segments, else a list of changes
};
static_assert(sizeof(Record) == 12, "an index entry is smaller than the smallest record");

// The bytes of one full copy inflated: the eight segments at their table sizes.
constexpr int stateSize()
{
    int total = 0;
    for (const Layout::Segment &s : Layout::SegmentTable)
        total += s.size;
    return total;
}
// What a recording within the caps may cost, bounded by the caps alone whatever the file claims:
// the index of its records and the full copies it inflates.
static_assert(qint64(sizeof(Record)) * MaxRecords <= MaxFileSize / 16, "the index of MaxRecords records is small beside the largest file");
static_assert(qint64(stateSize()) * MaxFullCopies <= qint64(32) << 20, "MaxFullCopies full copies inflate to at most 32 MiB");

struct File
{
    int intervalMs = 0;
    std::int64_t startUtcMs = 0;
    QByteArray bytes;           // the whole file, which the records point into
    QVector<Record> records;    // the first one is a full copy
    std::uint32_t durationMs = 0;   // the length of the capture (the end record's time)
};

// Reads a recording from `path` (a file, or anything that can be read: a pipe, a device), its
// header first, and at most MaxFileSize bytes. CannotRead with `error` saying why ("cannot read
// PATH: ..."); Refused with `error` naming the offset when it does not start like a recording or
// is longer than MaxFileSize. The rest is checked by parse().
enum class ReadResult { Read, CannotRead, Refused };
ReadResult readFile(const QString &path, QByteArray *bytes, QString *error);

// Parses and checks a whole file. False, with `error` naming the offset and what is wrong there
// ("offset 120: record CRC mismatch", ...), when the file is truncated, corrupted, not a
// recording of this receiver's eight segments, or holds more records or full copies than
// `limits` allow (refused before any of its records is checked).
bool parse(const QByteArray &bytes, File *file, QString *error, const Limits &limits = Limits());

// readFile() and parse() in one: Read with the checked file, CannotRead with readFile()'s
// `error`, Refused with the offset and the fault when the file is not a whole, sound recording.
ReadResult load(const QString &path, File *file, QString *error);

// Applies one of the file's records to a state (the record was checked by parse()).
void apply(const File &file, const Record &record, State *state);
// The state at `timeMs`: every record up to and including that time applied in order.
State stateAt(const File &file, std::uint32_t timeMs);

// CRC-32 (the zlib / PNG polynomial), exposed for the tests.
std::uint32_t crc32(const char *data, int length);

} // namespace Recording
