/*
 * Encodes successive states of a fixed set of segments as one byte stream and rebuilds a state
 * from it. The stream is a header, then full copies ('F') and byte-level changes ('D') in time
 * order, then one end record ('E'), each closed by its own CRC. The writing functions keep nothing
 * between calls, so their caller must put the pieces in that order, a full copy first. Reading
 * goes from readFile() to parse(), which checks every record once and keeps offsets into the
 * retained bytes; stateAt() then replays records through apply(), relying on those checks.
 */
#include "Recording.h"

#include <QFile>

#include <zlib.h>

#include <cstring>

namespace Recording {

namespace {

// Writes the low byte first, as getLe() expects. Only the low 16 bits are kept, so the value must
// be below 65536.
void putU16(QByteArray *out, std::uint32_t v)
{
    out->append(char(v & 0xff));
    out->append(char((v >> 8) & 0xff));
}

void putU32(QByteArray *out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out->append(char((v >> (8 * i)) & 0xff));
}

void putU64(QByteArray *out, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out->append(char((v >> (8 * i)) & 0xff));
}

// Reads from the highest byte down, so each step shifts the earlier bytes up: the bytes 34 12 give
// 0x12, then 0x1234. The caller must have checked that offset + width lies inside `b`.
std::uint64_t getLe(const QByteArray &b, int offset, int width)
{
    std::uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(b.at(offset + i));
    return v;
}

int totalSize()
{
    return stateSize();
}

// Wraps type, time and payload into a record with its CRC.
QByteArray record(char type, std::uint32_t timeMs, const QByteArray &payload)
{
    QByteArray out;
    out.reserve(RecordOverhead + payload.size());
    out.append(type);
    putU32(&out, timeMs);
    putU32(&out, static_cast<std::uint32_t>(payload.size()));
    out.append(payload);
    // The CRC covers type, time, length and payload, so damage to the length field is caught as
    // well as damage to the data.
    putU32(&out, crc32(out.constData(), out.size()));
    return out;
}

// Writes one run as segment (1 byte), offset (4), length (2) and the new bytes. The length field
// is 16 bits wide, so a longer stretch is split: if MaxRunLength were 100, 250 bytes at offset 10
// would become runs at 10, 110 and 210 of 100, 100 and 50 bytes.
void appendRun(QByteArray *payload, int segment, int offset, const char *bytes, int length)
{
    while (length > 0) {
        const int n = length < MaxRunLength ? length : MaxRunLength;
        payload->append(char(segment));
        putU32(payload, static_cast<std::uint32_t>(offset));
        putU16(payload, static_cast<std::uint32_t>(n));
        payload->append(bytes, n);
        offset += n;
        bytes += n;
        length -= n;
    }
}

QString at(qint64 offset, const QString &what)
{
    // The offset goes in first and `what` last, so a percent sign inside `what` is not taken for a
    // place marker.
    return QStringLiteral("offset %1: %2").arg(offset).arg(what);
}

// Checks go from the cheapest and most telling to the most detailed, and each one makes the next
// read valid. `*file` gets its two fields only when all have passed.
bool parseHeader(const QByteArray &b, File *file, QString *error)
{
    if (b.size() < static_cast<int>(sizeof Magic) || std::memcmp(b.constData(), Magic, sizeof Magic) != 0) {
        *error = at(0, QStringLiteral("not a segment recording (no \"CVSEGREC\" at the start)"));
        return false;
    }
    // Every fixed-offset read below depends on this length check.
    if (b.size() < HeaderSize) {
        *error = at(b.size(), QStringLiteral("the file ends inside its %1-byte header").arg(HeaderSize));
        return false;
    }
    // The CRC is checked before the fields are interpreted, so a damaged version number is
    // reported as corruption and not as another format version.
    const std::uint32_t crc = static_cast<std::uint32_t>(getLe(b, HeaderSize - 4, 4));
    if (crc != crc32(b.constData(), HeaderSize - 4)) {
        *error = at(HeaderSize - 4, QStringLiteral("header CRC mismatch: the header is corrupted"));
        return false;
    }
    const int version = static_cast<int>(getLe(b, 8, 2));
    if (version != Version) {
        *error = at(8, QStringLiteral("format version %1, this receiver-sim reads version %2")
                           .arg(version).arg(Version));
        return false;
    }
    const int count = static_cast<int>(getLe(b, 10, 2));
    if (count != Layout::SegmentCount) {
        *error = at(10, QStringLiteral("%1 segments, expected %2").arg(count).arg(Layout::SegmentCount));
        return false;
    }
    // The table starts at byte 24, after magic (8), version (2), count (2), interval (4) and start
    // time (8). Each entry is a 4-byte key and a 4-byte size, so the third entry (i = 2) sits at
    // 40. Both must match this build's table, because records name segments by index only.
    for (int i = 0; i < Layout::SegmentCount; ++i) {
        const Layout::Segment &s = Layout::SegmentTable[i];
        const int keyAt = 24 + 8 * i;
        const std::int32_t key = static_cast<std::int32_t>(getLe(b, keyAt, 4));
        const std::uint32_t size = static_cast<std::uint32_t>(getLe(b, keyAt + 4, 4));
        if (key != s.key || size != static_cast<std::uint32_t>(s.size)) {
            *error = at(keyAt, QStringLiteral("segment %1 is key %2 of %3 bytes, expected %4 (key %5, "
                                              "%6 bytes): a recording of other segments")
                                   .arg(i + 1).arg(key).arg(size)
                                   .arg(QLatin1String(s.name)).arg(s.key).arg(s.size));
            return false;
        }
    }
    file->intervalMs = static_cast<int>(getLe(b, 12, 4));
    file->startUtcMs = static_cast<std::int64_t>(getLe(b, 16, 8));
    return true;
}

// How a stream compares with the size asked for. TooShort covers both a stream that ends early and
// input that is cut off; Broken is left for data or set-up errors.
enum class Inflated { Exactly, TooLong, TooShort, Broken };

// Inflates a zlib stream into exactly `size` bytes at `out`. The output buffer is never grown: a
// stream that holds more than `size` bytes is refused as soon as it has filled the buffer, so a
// crafted stream (a "zip bomb") costs no more memory than the segments themselves.
Inflated inflateExactly(const char *stream, int length, char *out, int size)
{
    z_stream z {};
    if (inflateInit(&z) != Z_OK)
        return Inflated::Broken;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream));
    z.avail_in = static_cast<uInt>(length);
    z.next_out = reinterpret_cast<Bytef *>(out);
    z.avail_out = static_cast<uInt>(size);
    // Z_FINISH asks for the whole stream in one call, which works because all the input and the
    // whole output buffer are already there.
    int status = inflate(&z, Z_FINISH);
    Inflated result = Inflated::Broken;
    if (status == Z_STREAM_END) {
        // The stream ended properly, so the only question left is whether it filled the buffer. It
        // cannot have written more than avail_out allowed.
        result = z.total_out == static_cast<uLong>(size) ? Inflated::Exactly : Inflated::TooShort;
    } else if (z.avail_out == 0) {
        // The buffer is full and the stream goes on: one more byte tells whether it holds more.
        // No byte and no end means the input ended first (a stream cut before its checksum).
        unsigned char extra;
        // The extra byte goes to a local variable, so `out` is not written past its end while the
        // stream is probed.
        z.next_out = &extra;
        z.avail_out = 1;
        status = inflate(&z, Z_FINISH);
        if (status != Z_STREAM_END && status != Z_OK && status != Z_BUF_ERROR)
            result = Inflated::Broken;
        else if (z.avail_out == 0)
            result = Inflated::TooLong;
        else if (status == Z_STREAM_END)
            result = Inflated::Exactly;
        else if (status == Z_BUF_ERROR)
            result = Inflated::TooShort;
    } else if (status == Z_BUF_ERROR) {
        result = Inflated::TooShort;    // the input ended before the stream did
    }
    // Reached on every path after a successful inflateInit(), so zlib's internal state is released
    // whatever the result.
    inflateEnd(&z);
    return result;
}

// qCompress() puts the uncompressed length before its stream in big-endian order, unlike the
// little-endian numbers in the rest of the format. Four readable bytes are required.
std::uint32_t bigEndian32(const char *p)
{
    return (std::uint32_t(std::uint8_t(p[0])) << 24) | (std::uint32_t(std::uint8_t(p[1])) << 16)
            | (std::uint32_t(std::uint8_t(p[2])) << 8) | std::uint32_t(std::uint8_t(p[3]));
}

// A full copy's payload inflated into `out`, the eight segments one after another.
Inflated inflateFull(const char *payload, int length, char *out)
{
    // Skips the 4-byte length that qCompress() writes, as zlib's inflate() wants the bare stream.
    // `length` must be at least 4, and `out` must hold totalSize() bytes.
    return inflateExactly(payload + 4, length - 4, out, totalSize());
}

// Proves that a full copy can be restored, by inflating it into `scratch` and dropping the result.
// The buffer belongs to the caller, so one allocation can serve all the full copies of a file.
bool checkFull(const char *payload, int length, qint64 payloadAt, QByteArray *scratch, QString *error)
{
    const int expected = totalSize();
    const std::uint32_t claimed = length >= 4 ? bigEndian32(payload) : 0;
    // The prefix must equal the expected size, and at least one stream byte must follow it. A
    // payload under 4 bytes has no readable prefix and is reported as a claim of 0 bytes.
    if (length < 5 || claimed != static_cast<std::uint32_t>(expected)) {
        *error = at(payloadAt, QStringLiteral("full copy of %1 bytes, expected the %2 bytes of the eight segments")
                                   .arg(claimed).arg(expected));
        return false;
    }
    scratch->resize(expected);
    switch (inflateFull(payload, length, scratch->data())) {
    case Inflated::Exactly:
        return true;
    case Inflated::TooLong:
        *error = at(payloadAt, QStringLiteral("full copy inflates past the %1 bytes it claims").arg(expected));
        return false;
    case Inflated::TooShort:
    case Inflated::Broken:
        break;
    }
    *error = at(payloadAt, QStringLiteral("full copy does not decompress"));
    return false;
}

// Calls `run(segment, offset, bytes, length)` for each run of a changes payload; false, with
// `error`, at the first run that does not lie inside its segment or its record.
template<typename RunFunction>
bool forEachRun(const char *p, int size, qint64 payloadAt, QString *error, RunFunction run)
{
    int pos = 0;
    while (pos < size) {
        // The fixed fields are read below without further checks, so a whole run header must
        // remain.
        if (size - pos < RunOverhead) {
            *error = at(payloadAt + pos, QStringLiteral("change run cut short"));
            return false;
        }
        const int segment = static_cast<std::uint8_t>(p[pos]);
        std::uint32_t offset = 0;
        for (int i = 3; i >= 0; --i)
            offset = (offset << 8) | static_cast<std::uint8_t>(p[pos + 1 + i]);
        const int length = static_cast<std::uint8_t>(p[pos + 5]) | (static_cast<std::uint8_t>(p[pos + 6]) << 8);
        if (segment >= Layout::SegmentCount) {
            *error = at(payloadAt + pos, QStringLiteral("change run names segment %1 of %2")
                                            .arg(segment).arg(Layout::SegmentCount));
            return false;
        }
        const int segmentSize = Layout::SegmentTable[segment].size;
        // Comparing the length with the room left avoids adding two values from the file, which
        // could wrap. In a 100-byte segment, offset 90 leaves 10, so a length of 20 is refused;
        // the first comparison keeps the subtraction from going below zero. A zero length is
        // refused too.
        if (length == 0 || offset > static_cast<std::uint32_t>(segmentSize)
                || static_cast<std::uint32_t>(length) > static_cast<std::uint32_t>(segmentSize) - offset) {
            *error = at(payloadAt + pos, QStringLiteral("change run of %1 bytes at %2 does not lie inside "
                                                        "segment %3 (%4 bytes)")
                                            .arg(length).arg(offset)
                                            .arg(QLatin1String(Layout::SegmentTable[segment].name)).arg(segmentSize));
            return false;
        }
        if (length > size - pos - RunOverhead) {
            *error = at(payloadAt + pos, QStringLiteral("change run of %1 bytes passes the end of its record").arg(length));
            return false;
        }
        // `run` is called as the walk goes, so the runs before a faulty one have already been
        // handed over when false is returned.
        run(segment, static_cast<int>(offset), p + pos + RunOverhead, length);
        pos += RunOverhead + length;
    }
    return true;
}

// Walks the records' headers only (type and length, no CRC, nothing inflated) and counts the
// records and the full copies, to refuse a file over the caps before any work is done on it. A
// record that does not fit the file ends the walk: parse() names that fault itself.
bool withinLimits(const QByteArray &b, const Limits &limits, int *records, QString *error)
{
    // Counts 'F' and 'D' records together. An 'E' ends the walk, and an unknown type is stepped
    // over uncounted, since parse() reports it.
    int count = 0;
    int fullCopies = 0;
    for (qint64 pos = HeaderSize; b.size() - pos >= RecordOverhead;) {
        const char type = b.at(static_cast<int>(pos));
        if (type == 'E')
            break;
        if (type == 'F' || type == 'D') {
            // Tested before counting, so exactly limits.records records pass: with a limit of 3,
            // the fourth one is refused.
            if (count == limits.records) {
                *error = at(pos, QStringLiteral("more than %1 records, the most a recording may hold").arg(limits.records));
                return false;
            }
            ++count;
        }
        if (type == 'F' && ++fullCopies > limits.fullCopies) {
            *error = at(pos, QStringLiteral("more than %1 full copies, the most a recording may hold")
                                 .arg(limits.fullCopies));
            return false;
        }
        const std::uint64_t length = getLe(b, static_cast<int>(pos) + 5, 4);
        if (length > static_cast<std::uint64_t>(b.size() - pos - RecordOverhead))
            break;
        pos += RecordOverhead + static_cast<qint64>(length);
    }
    *records = count;
    return true;
}

} // namespace

// One zero-filled array per segment, in table order. Other functions index a State by segment id,
// so a segment's id must equal its position in SegmentTable. apply() copies without checking sizes
// and needs arrays of at least these lengths.
State emptyState()
{
    State s;
    for (const Layout::Segment &seg : Layout::SegmentTable)
        s.append(QByteArray(seg.size, '\0'));
    return s;
}

// The common reflected CRC-32, the same function as zlib's: the text "123456789" gives 0xcbf43926.
// Writer and reader both use it, so a change here makes existing recordings unreadable.
std::uint32_t crc32(const char *data, int length)
{
    // Built once, on the first call. Entry n holds the effect of pushing the byte n through eight
    // single-bit steps, which lets the loop below take a whole byte at a time.
    static const struct Table
    {
        std::uint32_t v[256];
        Table()
        {
            for (std::uint32_t n = 0; n < 256; ++n) {
                std::uint32_t c = n;
                for (int k = 0; k < 8; ++k)
                    c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
                v[n] = c;
            }
        }
    } table;
    std::uint32_t c = 0xffffffffu;
    for (int i = 0; i < length; ++i)
        c = table.v[(c ^ static_cast<std::uint8_t>(data[i])) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// Writes the fields in the order and widths that parseHeader() reads at fixed offsets, so the two
// must change together, along with HeaderSize.
QByteArray header(int intervalMs, std::int64_t startUtcMs)
{
    QByteArray out(Magic, sizeof Magic);
    putU16(&out, Version);
    putU16(&out, Layout::SegmentCount);
    putU32(&out, static_cast<std::uint32_t>(intervalMs));
    putU64(&out, static_cast<std::uint64_t>(startUtcMs));
    for (const Layout::Segment &s : Layout::SegmentTable) {
        putU32(&out, static_cast<std::uint32_t>(s.key));
        putU32(&out, static_cast<std::uint32_t>(s.size));
    }
    putU32(&out, crc32(out.constData(), out.size()));
    return out;
}

QByteArray fullRecord(std::uint32_t timeMs, const State &state)
{
    QByteArray all;
    all.reserve(totalSize());
    // Segments are joined with no separators, so each must have exactly its table size for apply()
    // to split them again. A missing or short one is padded with zeros and a long one is cut.
    for (const Layout::Segment &s : Layout::SegmentTable)
        all.append(state.value(static_cast<int>(s.id)).leftJustified(s.size, '\0', true));
    return record('F', timeMs, qCompress(all, 9));
}

// Compares two states byte by byte and stores only the new values from `after`, so the record
// makes sense only on top of `before`. Returns an empty array when nothing differs, in which case
// there is no record to write or count.
QByteArray changeRecord(std::uint32_t timeMs, const State &before, const State &after)
{
    QByteArray payload;
    for (const Layout::Segment &s : Layout::SegmentTable) {
        const int i = static_cast<int>(s.id);
        // Brings both sides to the table size, so that at() stays in range and a missing segment
        // compares as zeros.
        const QByteArray a = before.value(i).leftJustified(s.size, '\0', true);
        const QByteArray b = after.value(i).leftJustified(s.size, '\0', true);
        if (a == b)
            continue;
        int pos = 0;
        while (pos < s.size) {
            if (a.at(pos) == b.at(pos)) {
                ++pos;
                continue;
            }
            // A run goes on over short unchanged stretches and ends at the first longer one.
            int end = pos + 1;
            int lastChanged = pos;
            // A run costs RunOverhead bytes of its own, so bridging a short gap can be cheaper
            // than starting another. If MergeGap were 4, a change at 10 would take in one at 14
            // (distance 4), while one at 15 would start a new run.
            while (end < s.size && end - lastChanged <= MergeGap) {
                if (a.at(end) != b.at(end))
                    lastChanged = end;
                ++end;
            }
            // Stops at the last changed byte, so the unchanged bytes scanned after it are not
            // stored. The next search starts right behind it.
            appendRun(&payload, i, pos, b.constData() + pos, lastChanged + 1 - pos);
            pos = lastChanged + 1;
        }
    }
    if (payload.isEmpty())
        return QByteArray();
    return record('D', timeMs, payload);
}

// `recordCount` is the number of 'F' and 'D' records written before this one, not counting the end
// record itself. parse() refuses the file if it differs. The time given here becomes the duration
// of the recording.
QByteArray endRecord(std::uint32_t timeMs, std::uint32_t recordCount)
{
    QByteArray payload;
    putU32(&payload, recordCount);
    return record('E', timeMs, payload);
}

// Checks the whole recording before anything is handed out: on failure `*file` keeps its old
// contents and `error`, which may be null, gets the first fault found.
bool parse(const QByteArray &b, File *file, QString *error, const Limits &limits)
{
    QString ignored;
    if (!error)
        error = &ignored;
    File out;
    if (!parseHeader(b, &out, error))
        return false;
    // Positions are cast to int further down, so this cap has to stay within the range of int.
    if (b.size() > MaxFileSize) {
        *error = at(MaxFileSize, QStringLiteral("the recording is longer than the %1 MiB a recording may have")
                                     .arg(MaxFileSize / (1024 * 1024)));
        return false;
    }
    int records = 0;
    if (!withinLimits(b, limits, &records, error))
        return false;
    out.records.reserve(records);   // exactly: the index never grows past what the file holds
    QByteArray scratch;     // one full copy at a time, inflated to check it

    qint64 pos = HeaderSize;
    std::uint32_t lastTime = 0;
    bool ended = false;
    while (pos < b.size()) {
        if (ended) {
            *error = at(pos, QStringLiteral("bytes after the end record"));
            return false;
        }
        // Written as a subtraction from the bytes left, so that no sum can overflow. It also
        // ensures that the type, time and length can be read.
        if (b.size() - pos < RecordOverhead) {
            *error = at(pos, QStringLiteral("the file ends inside a record (truncated)"));
            return false;
        }
        const char type = b.at(static_cast<int>(pos));
        const std::uint32_t time = static_cast<std::uint32_t>(getLe(b, static_cast<int>(pos) + 1, 4));
        const std::uint32_t length = static_cast<std::uint32_t>(getLe(b, static_cast<int>(pos) + 5, 4));
        if (length > static_cast<std::uint64_t>(b.size() - pos - RecordOverhead)) {
            *error = at(pos, QStringLiteral("record of %1 bytes passes the end of the file (truncated or corrupted)")
                                 .arg(length));
            return false;
        }
        // The payload follows type (1), time (4) and length (4). For a record at 100 with 20
        // payload bytes, the payload is at 109, the CRC at 129 and the next record at 133.
        const int payloadAt = static_cast<int>(pos) + 9;
        const int crcAt = payloadAt + static_cast<int>(length);
        if (getLe(b, crcAt, 4) != crc32(b.constData() + pos, crcAt - static_cast<int>(pos))) {
            *error = at(pos, QStringLiteral("record CRC mismatch: the record is corrupted"));
            return false;
        }
        const char *payload = b.constData() + payloadAt;
        // Equal times are allowed, only a step back is refused. stateAt() depends on this order to
        // stop at the first later record. An unknown type is left out here, so that it is reported
        // as such below.
        if ((type == 'F' || type == 'D' || type == 'E') && time < lastTime) {
            *error = at(pos + 1, QStringLiteral("time %1 ms goes back from %2 ms").arg(time).arg(lastTime));
            return false;
        }
        if (type == 'E') {
            if (length != 4 || getLe(b, payloadAt, 4) != static_cast<std::uint64_t>(out.records.size())) {
                *error = at(pos, QStringLiteral("end record does not match the %1 records before it")
                                     .arg(out.records.size()));
                return false;
            }
            ended = true;
            out.durationMs = time;
        } else if (type == 'F' || type == 'D') {
            // Changes need a state to build on, so a recording has to open with a full copy.
            if (out.records.isEmpty() && type != 'F') {
                *error = at(pos, QStringLiteral("the first record is not a full copy"));
                return false;
            }
            const Record r { time, payloadAt, length, type == 'F' };
            // The runs of a change record are walked with a callback that does nothing, purely for
            // the checks inside forEachRun().
            const bool good = type == 'F'
                    ? checkFull(payload, static_cast<int>(length), payloadAt, &scratch, error)
                    : forEachRun(payload, static_cast<int>(length), payloadAt, error, [](int, int, const char *, int) {});
            if (!good)
                return false;
            out.records.append(r);
            lastTime = time;
        } else {
            *error = at(pos, QStringLiteral("unknown record type 0x%1").arg(std::uint8_t(type), 2, 16, QLatin1Char('0')));
            return false;
        }
        pos = crcAt + 4;
    }
    if (!ended) {
        *error = at(b.size(), QStringLiteral("the file ends without its end record (truncated: the "
                                             "capture did not finish)"));
        return false;
    }
    if (out.records.isEmpty()) {
        *error = at(HeaderSize, QStringLiteral("the recording holds no state"));
        return false;
    }
    // The records hold offsets and not pointers, so they stay valid with this array and any copy
    // of the File.
    out.bytes = b;
    out.records.squeeze();
    *file = out;
    return true;
}

// Reads the header first and checks it, so a file of another kind is refused before the rest is
// read. `*bytes` is set only on success; the records themselves are left to parse().
ReadResult readFile(const QString &path, QByteArray *bytes, QString *error)
{
    QFile in(path);
    // Unbuffered: QFile's buffer would read ahead past the header.
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, in.errorString());
        return ReadResult::CannotRead;
    }
    const QString tooLong = at(MaxFileSize, QStringLiteral("the recording is longer than the %1 MiB a recording may have")
                                                .arg(MaxFileSize / (1024 * 1024)));
    // Reads until `want` bytes are there or the input ends (a pipe gives what it has); false on a
    // read error.
    QByteArray b;
    const auto fill = [&in, &b](qint64 want) {
        while (b.size() < want) {
            const QByteArray more = in.read(qMin<qint64>(want - b.size(), 1 << 20));
            // An empty read means either the end of the input or an error, and only the error
            // state tells them apart. A file that ends early therefore counts as success, and
            // parseHeader() or parse() reports what is missing.
            if (more.isEmpty())
                return in.error() == QFileDevice::NoError;
            b.append(more);
        }
        return true;
    };
    if (fill(HeaderSize)) {
        File header;
        if (!parseHeader(b, &header, error))
            return ReadResult::Refused;
        if (in.size() > MaxFileSize) {
            *error = tooLong;
            return ReadResult::Refused;
        }
        // A pipe reports size 0, so nothing is reserved for it and its length is limited only by
        // the read below.
        if (in.size() > 0)
            b.reserve(static_cast<int>(in.size()));
        // One byte more than allowed tells a file that is too long from one that is just long enough.
        if (fill(MaxFileSize + 1)) {
            if (b.size() > MaxFileSize) {
                *error = tooLong;
                return ReadResult::Refused;
            }
            *bytes = b;
            return ReadResult::Read;
        }
    }
    *error = QStringLiteral("cannot read %1: %2").arg(path, in.errorString());
    return ReadResult::CannotRead;
}

// Keeps two kinds of failure apart: CannotRead when the input could not be opened or read, Refused
// when its contents failed a check.
ReadResult load(const QString &path, File *file, QString *error)
{
    QByteArray bytes;
    const ReadResult read = readFile(path, &bytes, error);
    if (read != ReadResult::Read)
        return read;
    return parse(bytes, file, error) ? ReadResult::Read : ReadResult::Refused;
}

// Changes `*state` in place. A full copy overwrites every segment, while a change record touches
// only its runs and so must follow the records before it in order. `*state` must have the shape
// emptyState() gives.
void apply(const File &file, const Record &record, State *state)
{
    const char *payload = file.bytes.constData() + record.payloadAt;
    if (record.full) {
        // Inflated into a separate buffer first, so a stream that fails leaves `*state` as it was.
        QByteArray all(totalSize(), Qt::Uninitialized);
        if (inflateFull(payload, static_cast<int>(record.payloadLength), all.data()) != Inflated::Exactly)
            return;     // checked by parse(); a File not made by parse() changes nothing
        int offset = 0;
        for (const Layout::Segment &s : Layout::SegmentTable) {
            std::memcpy((*state)[static_cast<int>(s.id)].data(), all.constData() + offset, static_cast<size_t>(s.size));
            offset += s.size;
        }
        return;
    }
    QString ignored;
    forEachRun(payload, static_cast<int>(record.payloadLength), 0, &ignored, [state](int segment, int offset, const char *bytes, int length) {
        std::memcpy((*state)[segment].data() + offset, bytes, static_cast<size_t>(length));
    });
}

// Rebuilds the state from scratch on each call. With full copies at 0 and 200 ms and changes at
// 100 and 300 ms, asking for 250 ms gives from = 2 and end = 3, so only the copy at 200 is
// applied. A time before the first record gives the all-zero state.
State stateAt(const File &file, std::uint32_t timeMs)
{
    // From the last full copy at or before `timeMs` on: it replaces everything before it.
    int from = 0;
    int end = 0;
    while (end < file.records.size() && file.records.at(end).timeMs <= timeMs) {
        if (file.records.at(end).full)
            from = end;
        ++end;
    }
    State state = emptyState();
    for (int i = from; i < end; ++i)
        apply(file, file.records.at(i), &state);
    return state;
}

} // namespace Recording
