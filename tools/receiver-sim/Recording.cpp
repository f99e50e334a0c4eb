#include "Recording.h"

#include <cstring>

namespace Recording {

namespace {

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

std::uint64_t getLe(const QByteArray &b, int offset, int width)
{
    std::uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(b.at(offset + i));
    return v;
}

int totalSize()
{
    int total = 0;
    for (const Layout::Segment &s : Layout::Segments)
        total += s.size;
    return total;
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
    putU32(&out, crc32(out.constData(), out.size()));
    return out;
}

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
    return QStringLiteral("offset %1: %2").arg(offset).arg(what);
}

bool parseHeader(const QByteArray &b, File *file, QString *error)
{
    if (b.size() < static_cast<int>(sizeof Magic) || std::memcmp(b.constData(), Magic, sizeof Magic) != 0) {
        *error = at(0, QStringLiteral("not a segment recording (no \"CVSEGREC\" at the start)"));
        return false;
    }
    if (b.size() < HeaderSize) {
        *error = at(b.size(), QStringLiteral("the file ends inside its %1-byte header").arg(HeaderSize));
        return false;
    }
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
    for (int i = 0; i < Layout::SegmentCount; ++i) {
        const Layout::Segment &s = Layout::Segments[i];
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

bool parseFull(const QByteArray &payload, qint64 payloadAt, Record *r, QString *error)
{
    const int expected = totalSize();
    const std::uint32_t claimed = payload.size() >= 4
            ? (std::uint32_t(std::uint8_t(payload[0])) << 24) | (std::uint32_t(std::uint8_t(payload[1])) << 16)
              | (std::uint32_t(std::uint8_t(payload[2])) << 8) | std::uint32_t(std::uint8_t(payload[3]))
            : 0;
    // The length is checked before qUncompress sees it, so a bad file never asks for a huge buffer.
    if (payload.size() < 5 || claimed != static_cast<std::uint32_t>(expected)) {
        *error = at(payloadAt, QStringLiteral("full copy of %1 bytes, expected the %2 bytes of the eight segments")
                                   .arg(claimed).arg(expected));
        return false;
    }
    const QByteArray all = qUncompress(payload);
    if (all.size() != expected) {
        *error = at(payloadAt, QStringLiteral("full copy does not decompress"));
        return false;
    }
    int offset = 0;
    for (const Layout::Segment &s : Layout::Segments) {
        r->runs.append(Run { static_cast<int>(s.id), 0, all.mid(offset, s.size) });
        offset += s.size;
    }
    return true;
}

bool parseChanges(const QByteArray &p, qint64 payloadAt, Record *r, QString *error)
{
    int pos = 0;
    while (pos < p.size()) {
        if (p.size() - pos < RunOverhead) {
            *error = at(payloadAt + pos, QStringLiteral("change run cut short"));
            return false;
        }
        const int segment = static_cast<std::uint8_t>(p.at(pos));
        const std::uint32_t offset = static_cast<std::uint32_t>(getLe(p, pos + 1, 4));
        const int length = static_cast<int>(getLe(p, pos + 5, 2));
        if (segment >= Layout::SegmentCount) {
            *error = at(payloadAt + pos, QStringLiteral("change run names segment %1 of %2")
                                            .arg(segment).arg(Layout::SegmentCount));
            return false;
        }
        const int size = Layout::Segments[segment].size;
        if (length == 0 || offset > static_cast<std::uint32_t>(size)
                || static_cast<std::uint32_t>(length) > static_cast<std::uint32_t>(size) - offset) {
            *error = at(payloadAt + pos, QStringLiteral("change run of %1 bytes at %2 does not lie inside "
                                                        "segment %3 (%4 bytes)")
                                            .arg(length).arg(offset)
                                            .arg(QLatin1String(Layout::Segments[segment].name)).arg(size));
            return false;
        }
        if (length > p.size() - pos - RunOverhead) {
            *error = at(payloadAt + pos, QStringLiteral("change run of %1 bytes passes the end of its record").arg(length));
            return false;
        }
        r->runs.append(Run { segment, static_cast<int>(offset), p.mid(pos + RunOverhead, length) });
        pos += RunOverhead + length;
    }
    return true;
}

} // namespace

State emptyState()
{
    State s;
    for (const Layout::Segment &seg : Layout::Segments)
        s.append(QByteArray(seg.size, '\0'));
    return s;
}

std::uint32_t crc32(const char *data, int length)
{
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

QByteArray header(int intervalMs, std::int64_t startUtcMs)
{
    QByteArray out(Magic, sizeof Magic);
    putU16(&out, Version);
    putU16(&out, Layout::SegmentCount);
    putU32(&out, static_cast<std::uint32_t>(intervalMs));
    putU64(&out, static_cast<std::uint64_t>(startUtcMs));
    for (const Layout::Segment &s : Layout::Segments) {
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
    for (const Layout::Segment &s : Layout::Segments)
        all.append(state.value(static_cast<int>(s.id)).leftJustified(s.size, '\0', true));
    return record('F', timeMs, qCompress(all, 9));
}

QByteArray changeRecord(std::uint32_t timeMs, const State &before, const State &after)
{
    QByteArray payload;
    for (const Layout::Segment &s : Layout::Segments) {
        const int i = static_cast<int>(s.id);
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
            while (end < s.size && end - lastChanged <= MergeGap) {
                if (a.at(end) != b.at(end))
                    lastChanged = end;
                ++end;
            }
            appendRun(&payload, i, pos, b.constData() + pos, lastChanged + 1 - pos);
            pos = lastChanged + 1;
        }
    }
    if (payload.isEmpty())
        return QByteArray();
    return record('D', timeMs, payload);
}

QByteArray endRecord(std::uint32_t timeMs, std::uint32_t recordCount)
{
    QByteArray payload;
    putU32(&payload, recordCount);
    return record('E', timeMs, payload);
}

bool parse(const QByteArray &b, File *file, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    File out;
    if (!parseHeader(b, &out, error))
        return false;

    qint64 pos = HeaderSize;
    std::uint32_t lastTime = 0;
    bool ended = false;
    while (pos < b.size()) {
        if (ended) {
            *error = at(pos, QStringLiteral("bytes after the end record"));
            return false;
        }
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
        const int payloadAt = static_cast<int>(pos) + 9;
        const int crcAt = payloadAt + static_cast<int>(length);
        if (getLe(b, crcAt, 4) != crc32(b.constData() + pos, crcAt - static_cast<int>(pos))) {
            *error = at(pos, QStringLiteral("record CRC mismatch: the record is corrupted"));
            return false;
        }
        const QByteArray payload = b.mid(payloadAt, static_cast<int>(length));
        if ((type == 'F' || type == 'D' || type == 'E') && time < lastTime) {
            *error = at(pos + 1, QStringLiteral("time %1 ms goes back from %2 ms").arg(time).arg(lastTime));
            return false;
        }
        if (type == 'E') {
            if (length != 4 || getLe(payload, 0, 4) != static_cast<std::uint64_t>(out.records.size())) {
                *error = at(pos, QStringLiteral("end record does not match the %1 records before it")
                                     .arg(out.records.size()));
                return false;
            }
            ended = true;
            out.durationMs = time;
        } else if (type == 'F' || type == 'D') {
            if (out.records.isEmpty() && type != 'F') {
                *error = at(pos, QStringLiteral("the first record is not a full copy"));
                return false;
            }
            Record r { time, type == 'F', {} };
            if (!(type == 'F' ? parseFull(payload, payloadAt, &r, error)
                              : parseChanges(payload, payloadAt, &r, error)))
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
    *file = out;
    return true;
}

void apply(const Record &record, State *state)
{
    for (const Run &run : record.runs) {
        QByteArray &seg = (*state)[run.segment];
        std::memcpy(seg.data() + run.offset, run.bytes.constData(), static_cast<size_t>(run.bytes.size()));
    }
}

State stateAt(const File &file, std::uint32_t timeMs)
{
    State state = emptyState();
    for (const Record &r : file.records) {
        if (r.timeMs > timeMs)
            break;
        apply(r, &state);
    }
    return state;
}

} // namespace Recording
