#include "core/FontNames.h"

#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <vector>

namespace FontNames {

namespace {

constexpr int HeaderBytes = 12;             // sfnt version, table count, three search fields
constexpr int TableRecordBytes = 16;        // tag, checksum, offset, length
constexpr int NameHeaderBytes = 6;          // format, record count, offset of the strings
constexpr int NameRecordBytes = 12;         // platform, encoding, language, name id, length, offset
constexpr std::uint32_t FontChecksumTarget = 0xB1B0AFBAu;
constexpr int HeadAdjustmentOffset = 8;     // checkSumAdjustment inside the head table

constexpr std::uint16_t PlatformWindows = 3;
constexpr std::uint16_t EncodingUnicodeBmp = 1;
constexpr std::uint16_t NameIdFamily = 1;

std::uint32_t tag(const char (&t)[5])
{
    return std::uint32_t(std::uint8_t(t[0])) << 24 | std::uint32_t(std::uint8_t(t[1])) << 16
            | std::uint32_t(std::uint8_t(t[2])) << 8 | std::uint32_t(std::uint8_t(t[3]));
}

// Big-endian reads and writes; every caller has checked that the bytes lie inside the array.
std::uint16_t u16(const QByteArray &b, qint64 at)
{
    return std::uint16_t(std::uint8_t(b[int(at)]) << 8 | std::uint8_t(b[int(at + 1)]));
}

std::uint32_t u32(const QByteArray &b, qint64 at)
{
    return std::uint32_t(u16(b, at)) << 16 | u16(b, at + 2);
}

void put16(QByteArray &b, qint64 at, std::uint16_t v)
{
    b[int(at)] = char(v >> 8);
    b[int(at + 1)] = char(v & 0xff);
}

void put32(QByteArray &b, qint64 at, std::uint32_t v)
{
    put16(b, at, std::uint16_t(v >> 16));
    put16(b, at + 2, std::uint16_t(v & 0xffff));
}

void append16(QByteArray &b, std::uint16_t v)
{
    b.append(char(v >> 8));
    b.append(char(v & 0xff));
}

// The sfnt checksum: the sum of the big-endian 32-bit words, the last one padded with zeros.
std::uint32_t checksum(const QByteArray &b)
{
    const auto *p = reinterpret_cast<const std::uint8_t *>(b.constData());
    const qint64 n = b.size();
    std::uint32_t sum = 0;
    qint64 i = 0;
    // Whole words through one unaligned load each (the font is read once at every start).
    for (; i + 4 <= n; i += 4) {
        std::uint32_t word;
        std::memcpy(&word, p + i, sizeof word);
        sum += qFromBigEndian(word);
    }
    std::uint32_t last = 0;
    for (int k = 0; k < 4; ++k)
        last = last << 8 | (i + k < n ? p[i + k] : 0u);
    return n % 4 ? sum + last : sum;
}

struct NameRecord
{
    std::uint16_t platform, encoding, language, nameId, length, offset;
};

// The name table with `family` in place of any family name of `language`; empty when the table
// cannot be read or the result does not fit its 16-bit fields.
QByteArray rebuildNameTable(const QByteArray &table, const QString &family, std::uint16_t language)
{
    const qint64 size = table.size();
    if (size < NameHeaderBytes)
        return {};
    const std::uint16_t format = u16(table, 0);
    const qint64 count = u16(table, 2);
    const qint64 stringOffset = u16(table, 4);
    const qint64 recordsEnd = NameHeaderBytes + count * NameRecordBytes;
    if (format > 1 || recordsEnd > size)
        return {};
    // Format 1 carries language-tag records after the name records; they point into the strings
    // and are kept as they are.
    QByteArray langTags;
    if (format == 1) {
        if (recordsEnd + 2 > size)
            return {};
        const qint64 tagBytes = 2 + qint64(u16(table, recordsEnd)) * 4;
        if (recordsEnd + tagBytes > size)
            return {};
        langTags = table.mid(int(recordsEnd), int(tagBytes));
    }
    if (stringOffset < recordsEnd + langTags.size() || stringOffset > size)
        return {};
    const QByteArray strings = table.mid(int(stringOffset));

    std::vector<NameRecord> records;
    for (qint64 i = 0; i < count; ++i) {
        const qint64 at = NameHeaderBytes + i * NameRecordBytes;
        const NameRecord r { u16(table, at), u16(table, at + 2), u16(table, at + 4), u16(table, at + 6),
                             u16(table, at + 8), u16(table, at + 10) };
        if (qint64(r.offset) + r.length > strings.size())
            return {};
        if (r.platform == PlatformWindows && r.encoding == EncodingUnicodeBmp && r.language == language
                && r.nameId == NameIdFamily)
            continue;
        records.push_back(r);
    }

    const qint64 nameBytes = qint64(family.size()) * 2;
    if (family.isEmpty() || nameBytes > 0xffff || strings.size() > 0xffff)
        return {};
    records.push_back({ PlatformWindows, EncodingUnicodeBmp, language, NameIdFamily,
                        std::uint16_t(nameBytes), std::uint16_t(strings.size()) });
    // The records stay sorted by platform, encoding, language and name id, as readers expect.
    std::stable_sort(records.begin(), records.end(), [](const NameRecord &a, const NameRecord &b) {
        return std::tie(a.platform, a.encoding, a.language, a.nameId)
                < std::tie(b.platform, b.encoding, b.language, b.nameId);
    });
    const qint64 newStringOffset = NameHeaderBytes + qint64(records.size()) * NameRecordBytes + langTags.size();
    if (records.size() > 0xffff || newStringOffset > 0xffff)
        return {};

    QByteArray out;
    out.reserve(int(newStringOffset + strings.size() + nameBytes));
    append16(out, format);
    append16(out, std::uint16_t(records.size()));
    append16(out, std::uint16_t(newStringOffset));
    for (const NameRecord &r : records) {
        for (std::uint16_t v : { r.platform, r.encoding, r.language, r.nameId, r.length, r.offset })
            append16(out, v);
    }
    out.append(langTags);
    out.append(strings);
    for (QChar c : family)
        append16(out, c.unicode());
    return out;
}

} // namespace

QByteArray withFamilyAlias(const QByteArray &font, const QString &family, quint16 language)
{
    const qint64 size = font.size();
    if (size < HeaderBytes || u32(font, 0) == tag("ttcf"))
        return {};
    const qint64 numTables = u16(font, 4);
    const qint64 directoryEnd = HeaderBytes + numTables * TableRecordBytes;
    if (numTables == 0 || directoryEnd > size)
        return {};

    struct Table
    {
        std::uint32_t tag;
        QByteArray data;
    };
    std::vector<Table> tables;
    bool nameFound = false;
    for (qint64 i = 0; i < numTables; ++i) {
        const qint64 at = HeaderBytes + i * TableRecordBytes;
        const std::uint32_t t = u32(font, at);
        const qint64 offset = u32(font, at + 8);
        const qint64 length = u32(font, at + 12);
        if (offset + length > size)
            return {};
        QByteArray data = font.mid(int(offset), int(length));
        if (t == tag("name") && !nameFound) {
            data = rebuildNameTable(data, family, language);
            if (data.isEmpty())
                return {};
            nameFound = true;
        }
        tables.push_back({ t, data });
    }
    if (!nameFound)
        return {};

    // The same header and table order; each table starts on a four-byte boundary. The font's
    // checksum is that of the header and directory plus those of the tables (the head table's
    // with its adjustment as zero).
    QByteArray out = font.left(HeaderBytes);
    out.append(QByteArray(int(numTables * TableRecordBytes), '\0'));
    qint64 headOffset = -1;
    std::uint32_t tableSums = 0;
    for (qint64 i = 0; i < numTables; ++i) {
        Table &table = tables[size_t(i)];
        const qint64 offset = out.size();
        if (table.tag == tag("head") && table.data.size() >= HeadAdjustmentOffset + 4) {
            put32(table.data, HeadAdjustmentOffset, 0);
            headOffset = offset;
        }
        const std::uint32_t sum = checksum(table.data);
        tableSums += sum;
        out.append(table.data);
        out.append(QByteArray(int((4 - table.data.size() % 4) % 4), '\0'));
        const qint64 at = HeaderBytes + i * TableRecordBytes;
        put32(out, at, table.tag);
        put32(out, at + 4, sum);
        put32(out, at + 8, std::uint32_t(offset));
        put32(out, at + 12, std::uint32_t(table.data.size()));
    }
    if (headOffset >= 0)
        put32(out, headOffset + HeadAdjustmentOffset,
              FontChecksumTarget - (checksum(out.left(int(directoryEnd))) + tableSums));
    return out;
}

} // namespace FontNames
