/*
 * Translates between command-line text and the bytes of the shared layout, in both directions. A
 * name goes through resolve() to a Layout::Field, encode() turns a value into the bytes that field
 * stores, and store() writes them; decode() goes the other way and feeds the dump and flag
 * listings. Nothing is kept between calls: the values live behind the SegmentSet, and reasons for
 * a refusal come back through `error`. encode() touches no segment, so a refused value leaves the
 * field as it was when the caller stops on false.
 */
#include "SimFields.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <limits>

namespace SimFields {

namespace {

using Layout::Encoding;

const Layout::Field *entryFieldByName(const QString &name)
{
    for (const Layout::Field *f : Layout::SatelliteEntryFields) {
        if (name == QLatin1String(f->name))
            return f;
    }
    return nullptr;
}

// Gives the right spelling when only the letter case differs, else an empty string, which
// resolve() takes as having no hint. An entry field comes back with an index, so "satsystem"
// yields "SatSystem[0]", a name resolve() accepts as it stands.
QString suggestion(const QString &name)
{
    for (const Layout::Field *f : Layout::Fields) {
        if (name.compare(QLatin1String(f->name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(f->name);
    }
    for (const Layout::Field *f : Layout::SatelliteEntryFields) {
        if (name.compare(QLatin1String(f->name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(f->name) + QStringLiteral("[0]");
    }
    return QString();
}

// One byte written as a character or as \xNN.
bool parseCharacter(const QString &value, char *out)
{
    // Exactly two hex digits must follow: "\x4" does not match, goes on to the single-byte test
    // below and is refused there because it has three bytes.
    static const QRegularExpression hex(QStringLiteral("^\\\\x([0-9A-Fa-f]{2})$"));
    const QRegularExpressionMatch m = hex.match(value);
    if (m.hasMatch()) {
        *out = static_cast<char>(m.captured(1).toInt(nullptr, 16));
        return true;
    }
    // The length counts UTF-8 bytes, so an accented letter (two bytes) is refused, as is an empty
    // value.
    const QByteArray utf8 = value.toUtf8();
    if (utf8.size() != 1)
        return false;
    *out = utf8.at(0);
    return true;
}

QString showCharacter(std::uint8_t c)
{
    // A space falls outside the range and shows as \x20, so it stays visible in a dump. The
    // backslash is escaped as \x5c, which keeps it apart from the start of an escape.
    if (c > 0x20 && c < 0x7f && c != '\\')
        return QString(QChar(c));
    return QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
}

// The shortest decimal text that reads back as the same float.
QString showFloat32(float v)
{
    // NaN is unequal to itself, so the comparison in the loop below could not recognise it.
    if (std::isnan(v))
        return QStringLiteral("nan");
    // Tries one more digit at a time until the text reads back equal: 0.1f stops at once with
    // "0.1". Nine significant digits are enough to identify a 32-bit float, hence the fixed 9
    // after the loop.
    for (int precision = 1; precision < 10; ++precision) {
        const QString text = QString::number(static_cast<double>(v), 'g', precision);
        if (text.toFloat() == v)
            return text;
    }
    return QString::number(static_cast<double>(v), 'g', 9);
}

QString showFloat64(double v)
{
    if (std::isnan(v))
        return QStringLiteral("nan");
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

bool parseDouble(const QString &value, double *out)
{
    // The words for NaN and infinity are matched before the number is parsed, because the finite
    // test at the end refuses an infinite result. Infinity is thus accepted when it is spelled
    // out, not when a number overflows to it.
    const QString t = value.trimmed().toLower();
    if (t == QLatin1String("nan")) {
        *out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (t == QLatin1String("inf") || t == QLatin1String("+inf")) {
        *out = std::numeric_limits<double>::infinity();
        return true;
    }
    if (t == QLatin1String("-inf")) {
        *out = -std::numeric_limits<double>::infinity();
        return true;
    }
    bool ok = false;
    *out = t.toDouble(&ok);
    // "1e999" reads as infinity: a number too large for a double does not fit either.
    return ok && std::isfinite(*out);
}

// Texts that use the whole field without a NUL (the radio channel's documented form).
bool mayFillWidth(const Layout::Field &field)
{
    // Compares segment and offset rather than addresses, because resolve() hands out a copy of the
    // table's field.
    return field.segment == Layout::RadioChannel.segment && field.offset == Layout::RadioChannel.offset;
}

} // namespace

const char *encodingName(Layout::Encoding encoding)
{
    switch (encoding) {
    case Encoding::Char:    return "char";
    case Encoding::Byte:    return "byte";
    case Encoding::Digit:   return "digit";
    case Encoding::Int32:   return "int32";
    case Encoding::Float32: return "float32";
    case Encoding::Float64: return "float64";
    case Encoding::Text:    return "text";
    case Encoding::Flag:    return "flag";
    case Encoding::Table:   return "table";
    }
    // Reached when the value is none of the enumerators above. The switch has no default, so a
    // compiler can warn when a new encoding lacks its case.
    return "?";
}

bool resolve(const QString &name, Layout::Field *field, QString *error)
{
    // At most three digits match, so the index is at most 999 and its conversion cannot overflow.
    // A longer index such as "SatSystem[1000]" does not match and ends as an unknown field.
    static const QRegularExpression indexed(QStringLiteral("^([A-Za-z]+)\\[([0-9]{1,3})\\]$"));
    const QRegularExpressionMatch m = indexed.match(name);
    if (m.hasMatch()) {
        const Layout::Field *entry = entryFieldByName(m.captured(1));
        if (!entry) {
            *error = QStringLiteral("unknown satellite entry field '%1' (the entry fields are "
                                    "SatEntryValid, SatSystem and SatUsed)").arg(m.captured(1));
            return false;
        }
        const int index = m.captured(2).toInt();
        if (index >= Layout::SatelliteEntryCount) {
            *error = QStringLiteral("satellite entry index %1 out of range (0 to %2)")
                         .arg(index).arg(Layout::SatelliteEntryCount - 1);
            return false;
        }
        *field = Layout::satelliteField(*entry, index);
        return true;
    }
    // A bare entry name is caught before the table lookup, so that the message asks for the index
    // instead of calling the name unknown.
    if (entryFieldByName(name)) {
        *error = QStringLiteral("%1 is a field of a satellite entry: give the entry index, "
                                "for example %1[0]").arg(name);
        return false;
    }
    // Kept in a variable because constData() points into it and has to stay valid during the
    // lookup.
    const QByteArray latin = name.toLatin1();
    if (const Layout::Field *f = Layout::fieldByName(latin.constData())) {
        *field = *f;
        return true;
    }
    const QString hint = suggestion(name);
    *error = hint.isEmpty()
            ? QStringLiteral("unknown field '%1' (receiver-sim dump lists every field)").arg(name)
            : QStringLiteral("unknown field '%1' (did you mean %2?)").arg(name, hint);
    return false;
}

bool encode(const Layout::Field &field, const QString &value, QByteArray *bytes, QString *error)
{
    const QString name = QString::fromLatin1(field.name);
    switch (field.encoding) {
    case Encoding::Char:
    case Encoding::Flag: {
        char c;
        if (!parseCharacter(value, &c)) {
            *error = QStringLiteral("%1 holds one character (or \\xNN), not '%2'").arg(name, value);
            return false;
        }
        *bytes = QByteArray(1, c);
        return true;
    }
    case Encoding::Digit: {
        const QByteArray utf8 = value.toUtf8();
        if (utf8.size() != 1 || utf8.at(0) < '0' || utf8.at(0) > '9') {
            *error = QStringLiteral("%1 holds one digit 0 to 9, not '%2'").arg(name, value);
            return false;
        }
        *bytes = utf8;
        return true;
    }
    case Encoding::Byte: {
        bool ok = false;
        // The base is fixed at 10, so "0x10" is refused rather than read as 16.
        const int n = value.toInt(&ok, 10);
        if (!ok || n < 0 || n > 255) {
            *error = QStringLiteral("%1 holds a byte 0 to 255, not '%2'").arg(name, value);
            return false;
        }
        *bytes = QByteArray(1, static_cast<char>(n));
        return true;
    }
    case Encoding::Int32: {
        bool ok = false;
        // Parsed 64 bits wide and then held against the 32-bit limits: 2147483648 parses and fails
        // the upper limit. Text beyond even 64 bits leaves `ok` false.
        const qlonglong n = value.toLongLong(&ok, 10);
        if (!ok || n < std::numeric_limits<std::int32_t>::min()
                || n > std::numeric_limits<std::int32_t>::max()) {
            *error = QStringLiteral("%1 holds a 32-bit integer, not '%2'").arg(name, value);
            return false;
        }
        // Shifting the unsigned form gives the two's complement bytes, lowest first: -2 becomes
        // 0xFFFFFFFE and is stored as FE FF FF FF.
        const std::uint32_t u = static_cast<std::uint32_t>(static_cast<std::int32_t>(n));
        bytes->resize(4);
        for (int i = 0; i < 4; ++i)
            (*bytes)[i] = static_cast<char>(u >> (8 * i));
        return true;
    }
    case Encoding::Float32:
    case Encoding::Float64: {
        double d;
        if (!parseDouble(value, &d)) {
            *error = QStringLiteral("%1 holds a number, not '%2'").arg(name, value);
            return false;
        }
        if (field.encoding == Encoding::Float32) {
            const float f = static_cast<float>(d);
            // 1e39 is finite as a double but too large for a float, so it is refused. A typed
            // "inf" is already infinite before the conversion and passes.
            if (std::isinf(f) && std::isfinite(d)) {
                *error = QStringLiteral("%1 is a float32: %2 is out of its range").arg(name, value);
                return false;
            }
            std::uint32_t bits;
            // Copies the bit pattern without reading the float through a pointer of another type,
            // which the language does not allow.
            std::memcpy(&bits, &f, sizeof bits);
            bytes->resize(4);
            for (int i = 0; i < 4; ++i)
                (*bytes)[i] = static_cast<char>(bits >> (8 * i));
        } else {
            std::uint64_t bits;
            std::memcpy(&bits, &d, sizeof bits);
            bytes->resize(8);
            for (int i = 0; i < 8; ++i)
                (*bytes)[i] = static_cast<char>(bits >> (8 * i));
        }
        return true;
    }
    case Encoding::Text: {
        const QByteArray utf8 = value.toUtf8();
        // Normally one byte is kept for the NUL: a field 16 bytes wide takes 15 bytes of text.
        const int room = mayFillWidth(field) ? field.width : field.width - 1;
        // A NUL inside the text would end it early for a reader that stops at the first one.
        if (utf8.contains('\0')) {
            *error = QStringLiteral("%1: a text cannot hold a NUL").arg(name);
            return false;
        }
        if (utf8.size() > room) {
            *error = QStringLiteral("%1 takes at most %2 bytes of text, '%3' has %4")
                         .arg(name).arg(room).arg(value).arg(utf8.size());
            return false;
        }
        *bytes = utf8;
        // The result has the full field width whatever the text's length. A text that fills the
        // width gets no padding at all.
        bytes->append(QByteArray(field.width - utf8.size(), '\0'));
        return true;
    }
    case Encoding::Table:
        *error = QStringLiteral("%1 is a table: set its entry fields, for example SatSystem[0] "
                                "or SatEntryValid[0]").arg(name);
        return false;
    }
    *error = QStringLiteral("%1 cannot be set").arg(name);
    return false;
}

int satelliteCount(const SegmentSet &segments)
{
    // Counts the unbroken run at the start of the table: entries marked 1, 1, 0, 1 give 2. The
    // bound keeps the reads inside the table when no entry ends it.
    int n = 0;
    while (n < Layout::SatelliteEntryCount) {
        const Layout::Field valid = Layout::satelliteField(Layout::SatEntryValid, n);
        if (segments.readInt32(valid) == 0)
            break;
        ++n;
    }
    return n;
}

QString decode(const Layout::Field &field, const SegmentSet &segments)
{
    switch (field.encoding) {
    case Encoding::Char:
    case Encoding::Flag:
    case Encoding::Digit:
        // Digits are shown as the raw character too, so a byte outside '0' to '9' stays visible,
        // for example as \x00.
        return showCharacter(segments.readByte(field));
    case Encoding::Byte:
        return QString::number(segments.readByte(field));
    case Encoding::Int32:
        return QString::number(segments.readInt32(field));
    case Encoding::Float32:
        return showFloat32(segments.readFloat32(field));
    case Encoding::Float64:
        return showFloat64(segments.readFloat64(field));
    case Encoding::Text:
        return segments.readString(field);
    case Encoding::Table:
        // This count is for display: encode() refuses a value for a table.
        return QString::number(satelliteCount(segments));
    }
    return QString();
}

bool store(const Layout::Field &field, const QByteArray &bytes, const SegmentSet &segments)
{
    return segments.writeBytes(field, bytes);
}

QStringList dumpLines(const SegmentSet &segments)
{
    QStringList lines;
    // The shown name is passed apart from the field, because entry fields are printed with their
    // index.
    auto line = [&](const Layout::Field &f, const QString &shownName) {
        QString value = decode(f, segments);
        if (f.encoding == Encoding::Text)
            value = QLatin1Char('"') + value + QLatin1Char('"');
        lines << QStringLiteral("%1 = %2").arg(shownName, value);
    };
    for (const Layout::Field *f : Layout::Fields) {
        line(*f, QString::fromLatin1(f->name));
        if (f->encoding != Encoding::Table)
            continue;
        // Counted again after the table's own line was made. On live segments the table may change
        // in between, so the number printed and the entries listed can differ.
        const int count = satelliteCount(segments);
        for (int i = 0; i < count; ++i) {
            for (const Layout::Field *entry : Layout::SatelliteEntryFields)
                line(Layout::satelliteField(*entry, i),
                     QStringLiteral("%1[%2]").arg(QLatin1String(entry->name)).arg(i));
        }
    }
    return lines;
}

QStringList raisedFlagLines(const SegmentSet &segments)
{
    QStringList lines;
    for (const Layout::Field *f : Layout::Fields) {
        if (f->encoding != Encoding::Flag)
            continue;
        const char c = static_cast<char>(segments.readByte(*f));
        if (isRaised(c))
            lines << QStringLiteral("%1 = %2").arg(QLatin1String(f->name), decode(*f, segments));
    }
    return lines;
}

} // namespace SimFields
