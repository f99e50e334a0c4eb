#include "NmeaParser.h"

#include <algorithm>
#include <cmath>

namespace Nmea {

namespace {

constexpr int DayMs = 86400000;

enum Source { FromGga = 0, FromGns = 1, FromRmc = 2 };

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A whole number of at most six digits, nothing else.
bool readInt(const QByteArray &s, int *v)
{
    if (s.isEmpty() || s.size() > 6)
        return false;
    int n = 0;
    for (char c : s) {
        if (!isDigit(c))
            return false;
        n = n * 10 + (c - '0');
    }
    *v = n;
    return true;
}

// A decimal number: an optional sign (when `signedOk`), digits, an optional point and digits;
// at least one digit. No exponent, no "nan" or "inf".
bool readDecimal(const QByteArray &s, double *v, bool signedOk = true)
{
    int i = 0;
    if (signedOk && !s.isEmpty() && (s.at(0) == '-' || s.at(0) == '+'))
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const char c = s.at(i);
        if (isDigit(c))
            ++digits;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    if (digits == 0 || digits > 20)
        return false;
    *v = s.toDouble();
    return std::isfinite(*v);
}

// hhmmss with an optional fraction, as milliseconds since midnight.
bool readTime(const QByteArray &s, int *ms)
{
    if (s.size() < 6 || (s.size() > 6 && s.at(6) != '.'))
        return false;
    int hms = 0;
    double fraction = 0;
    if (!readInt(s.left(6), &hms) || (s.size() > 7 && !readDecimal(s.mid(6), &fraction, false)))
        return false;
    const int h = hms / 10000, m = hms / 100 % 100, sec = hms % 100;
    if (h > 23 || m > 59 || sec > 60)       // 60: a leap second
        return false;
    const long long total = (h * 3600LL + m * 60LL + sec) * 1000LL + std::llround(fraction * 1000.0);
    *ms = static_cast<int>(std::min<long long>(total, DayMs - 1));
    return true;
}

// ddmmyy; false for anything that is not a calendar date (receivers send garbage after a reboot).
bool readDate(const QByteArray &s, int *y, int *mo, int *d)
{
    int v = 0;
    if (s.size() != 6 || !readInt(s, &v))
        return false;
    const int day = v / 10000, month = v / 100 % 100, yy = v % 100;
    static const int days[] = { 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month < 1 || month > 12 || day < 1 || day > days[month - 1])
        return false;
    const int year = yy >= 80 ? 1900 + yy : 2000 + yy;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && day == 29 && !leap)
        return false;
    *y = year;
    *mo = month;
    *d = day;
    return true;
}

// (d)ddmm.mmmm with its hemisphere letter, as signed degrees. No value: no position (true, with
// *present false; some receivers keep the letter); anything else that is not a coordinate: false.
bool readCoordinate(const QByteArray &value, const QByteArray &hemisphere, bool latitude,
                    double *degrees, bool *present)
{
    *present = false;
    if (value.isEmpty())
        return true;
    double v = 0;
    if (!readDecimal(value, &v, false))
        return false;
    const double whole = std::floor(v / 100.0);
    const double minutes = v - whole * 100.0;
    if (minutes >= 60.0 || whole > (latitude ? 90 : 180))
        return false;
    double result = whole + minutes / 60.0;
    if (result > (latitude ? 90.0 : 180.0))
        return false;
    const char positive = latitude ? 'N' : 'E';
    const char negative = latitude ? 'S' : 'W';
    if (hemisphere.size() != 1 || (hemisphere.at(0) != positive && hemisphere.at(0) != negative))
        return false;
    if (hemisphere.at(0) == negative)
        result = -result;
    *degrees = result;
    *present = true;
    return true;
}

// Latitude and longitude from four fields starting at `i`.
bool readPosition(const QList<QByteArray> &f, int i, Reader::Fix *fix)
{
    double lat = 0, lon = 0;
    bool hasLat = false, hasLon = false;
    if (!readCoordinate(f.value(i), f.value(i + 1), true, &lat, &hasLat)
            || !readCoordinate(f.value(i + 2), f.value(i + 3), false, &lon, &hasLon))
        return false;
    fix->hasPosition = hasLat && hasLon;
    fix->latitude = lat;
    fix->longitude = lon;
    return true;
}

// Altitude above the geoid and the geoid's separation: the height above the ellipsoid, or the
// altitude alone when the separation is empty.
bool readHeight(const QByteArray &altitude, const QByteArray &separation, Reader::Fix *fix)
{
    if (altitude.isEmpty())
        return true;
    double alt = 0, sep = 0;
    if (!readDecimal(altitude, &alt) || (!separation.isEmpty() && !readDecimal(separation, &sep)))
        return false;
    fix->hasHeight = true;
    fix->height = alt + sep;
    return true;
}

// The rank of a solution code, best first: fixed, float, differential, single, none.
int rank(int status)
{
    switch (status) {
    case 40: return 4;
    case 50: return 3;
    case 20: return 2;
    case 10: return 1;
    default: return 0;
    }
}

bool parseGga(const QList<QByteArray> &f, Reader::Fix *fix)
{
    if (f.size() < 7)
        return false;
    int quality = 0;
    if (!f.at(6).isEmpty() && (f.at(6).size() != 1 || !readInt(f.at(6), &quality)))
        return false;
    fix->status = statusForGgaQuality(quality);
    return readPosition(f, 2, fix) && readHeight(f.value(9), f.value(11), fix);
}

bool parseGns(const QList<QByteArray> &f, Reader::Fix *fix)
{
    if (f.size() < 7)
        return false;
    int best = 0;
    for (char c : f.at(6)) {
        if (c < 'A' || c > 'Z')
            return false;
        if (rank(statusForModeLetter(c)) > rank(best))
            best = statusForModeLetter(c);
    }
    fix->status = best;
    return readPosition(f, 2, fix) && readHeight(f.value(9), f.value(10), fix);
}

bool parseRmc(const QList<QByteArray> &f, Reader::Fix *fix)
{
    if (f.size() < 7)
        return false;
    const QByteArray &status = f.at(2);
    const QByteArray mode = f.value(12);
    if (status.size() > 1 || mode.size() > 1)
        return false;
    if (status == "A")
        fix->status = mode.isEmpty() ? 10 : statusForModeLetter(mode.at(0));
    else
        fix->status = 0;
    if (!readPosition(f, 3, fix))
        return false;
    readDate(f.value(9), &fix->year, &fix->month, &fix->day);
    return true;
}

void insertSorted(QVector<Satellite> *list, const Satellite &s)
{
    const auto it = std::lower_bound(list->begin(), list->end(), s);
    if (it == list->end() || !(*it == s))
        list->insert(it, s);
}

void mergeSorted(QVector<Satellite> *into, const QVector<Satellite> &from)
{
    for (const Satellite &s : from)
        insertSorted(into, s);
}

bool parseGsa(const QByteArray &talker, const QList<QByteArray> &f, Reader::Lists *lists)
{
    const int n = f.size();
    // The standard's 18 fields, 19 with the system id of NMEA 4.10; some receivers list more than
    // twelve satellites, so the three DOPs are found from the end.
    int systemId = 0;
    int dops = n - 3;
    if (n >= 19) {
        const QByteArray &last = f.at(n - 1);
        if (last.isEmpty() || readInt(last, &systemId)) {
            dops = n - 4;
            if (systemId > 6)
                systemId = 0;
        }
    }
    if (dops < 3)
        return false;
    int fixMode = 0;
    if (!f.at(2).isEmpty() && (f.at(2).size() != 1 || !readInt(f.at(2), &fixMode)))
        return false;
    double pdop = 0;
    const QByteArray &pdopField = f.at(dops);
    if (!pdopField.isEmpty() && !readDecimal(pdopField, &pdop, false))
        return false;
    QVector<Satellite> used;
    for (int i = 3; i < dops; ++i) {
        if (f.at(i).isEmpty())
            continue;
        int number = 0;
        if (!readInt(f.at(i), &number))
            return false;
        const Satellite s = identify(talker, systemId, number);
        if (s.number > 0)
            insertSorted(&used, s);
    }
    // Fix mode 1 (no fix) may still list satellites: none of them is used then.
    const bool fixed = fixMode == 2 || fixMode == 3;
    if (fixed)
        mergeSorted(&lists->used, used);
    if (fixed && !pdopField.isEmpty() && pdop > 0 && pdop < 99.0 && !lists->hasPdop) {
        lists->hasPdop = true;
        lists->pdop = pdop;
    }
    lists->sawGsa = true;
    return true;
}

bool parseGsv(const QByteArray &talker, const QList<QByteArray> &f, int *message, Reader::Lists *lists)
{
    if (f.size() < 4)
        return false;
    int header[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (!f.at(i + 1).isEmpty() && !readInt(f.at(i + 1), &header[i]))
            return false;
    }
    *message = header[1];
    // Groups of four (number, elevation, azimuth, SNR); a field left over is the signal id of
    // NMEA 4.11, which names no satellite of its own.
    QVector<Satellite> tracked, inView;
    for (int i = 4; i + 3 < f.size(); i += 4) {
        if (f.at(i).isEmpty())
            continue;   // padding
        int number = 0;
        if (!readInt(f.at(i), &number))
            return false;
        double snr = 0;
        const QByteArray &snrField = f.at(i + 3);
        if (!snrField.isEmpty() && !readDecimal(snrField, &snr, false))
            return false;
        const Satellite s = identify(talker, 0, number);
        if (s.number <= 0)
            continue;
        insertSorted(&inView, s);
        if (!snrField.isEmpty() && snr > 0)
            insertSorted(&tracked, s);
    }
    mergeSorted(&lists->tracked, tracked);
    mergeSorted(&lists->inView, inView);
    lists->sawGsv = true;
    return true;
}

// Milliseconds from `from` to `to`, over midnight when that is the shorter way forward.
int ageMs(int from, int to)
{
    int d = to - from;
    if (d < -DayMs / 2)
        d += DayMs;
    return d;
}

} // namespace

const char *countKey(int slot)
{
    static const char *const keys[CountSlots] = { "GPS", "GLONASS", "BDS", "GALILEO", "QZSS", "SBAS", "OTHER" };
    return slot >= 0 && slot < CountSlots ? keys[slot] : "OTHER";
}

int countSlot(Constellation c)
{
    switch (c) {
    case Constellation::Gps: return 0;
    case Constellation::Glonass: return 1;
    case Constellation::Bds: return 2;
    case Constellation::Galileo: return 3;
    case Constellation::Qzss: return 4;
    case Constellation::Sbas: return 5;
    default: return 6;
    }
}

const char *systemName(Constellation c)
{
    switch (c) {
    case Constellation::Gps: return "GPS";
    case Constellation::Glonass: return "GLONASS";
    case Constellation::Bds: return "BDS";
    case Constellation::Galileo: return "GALILEO";
    case Constellation::Qzss: return "QZSS";
    case Constellation::Sbas: return "SBAS";
    case Constellation::Navic: return "NAVIC";
    default: return "OTHER";
    }
}

namespace {

// How a satellite number reads, by the system whose list it stands in (Unknown: a GN list, another
// talker, or a number outside that system's own ranges): the first row of the list's system that
// holds the number, else the first row for any list. `shift` turns the number into the system's own.
struct NumberRange
{
    Constellation list;
    int low;
    int high;
    Constellation constellation;
    int shift;
};

constexpr NumberRange NumberRanges[] = {
    // The numbers each system's own lists use.
    { Constellation::Gps, 1, 32, Constellation::Gps, 0 },
    { Constellation::Gps, 33, 64, Constellation::Sbas, 87 },        // SBAS inside GPS lists, as PRN 120..151
    { Constellation::Gps, 120, 158, Constellation::Sbas, 0 },
    { Constellation::Glonass, 65, 96, Constellation::Glonass, -64 },
    { Constellation::Glonass, 1, 32, Constellation::Glonass, 0 },   // some receivers list GLONASS slots as they are
    { Constellation::Galileo, 1, 36, Constellation::Galileo, 0 },
    { Constellation::Bds, 1, 63, Constellation::Bds, 0 },
    { Constellation::Qzss, 1, 10, Constellation::Qzss, 0 },
    { Constellation::Qzss, 193, 202, Constellation::Qzss, -192 },
    { Constellation::Navic, 1, 14, Constellation::Navic, 0 },
    // Any list: the number's range.
    { Constellation::Unknown, 1, 32, Constellation::Gps, 0 },
    { Constellation::Unknown, 33, 64, Constellation::Sbas, 87 },
    { Constellation::Unknown, 65, 96, Constellation::Glonass, -64 },
    { Constellation::Unknown, 101, 136, Constellation::Galileo, -100 },
    { Constellation::Unknown, 193, 199, Constellation::Qzss, -192 },
    { Constellation::Unknown, 201, 263, Constellation::Bds, -200 },
    { Constellation::Unknown, 301, 336, Constellation::Galileo, -300 },
    { Constellation::Unknown, 401, 463, Constellation::Bds, -400 },
};

} // namespace

Satellite identify(const QByteArray &talker, int systemId, int number)
{
    using C = Constellation;
    if (number < 1 || number > 999)
        return {};

    C system = C::Unknown;
    static const C bySystemId[] = { C::Unknown, C::Gps, C::Glonass, C::Galileo, C::Bds, C::Qzss, C::Navic };
    if (systemId >= 1 && systemId <= 6)
        system = bySystemId[systemId];
    else if (talker == "GP")
        system = C::Gps;
    else if (talker == "GL")
        system = C::Glonass;
    else if (talker == "GA")
        system = C::Galileo;
    else if (talker == "GB" || talker == "BD")
        system = C::Bds;
    else if (talker == "GQ" || talker == "QZ")
        system = C::Qzss;
    else if (talker == "GI")
        system = C::Navic;

    for (const C list : { system, C::Unknown }) {
        for (const NumberRange &r : NumberRanges) {
            if (r.list == list && number >= r.low && number <= r.high)
                return { r.constellation, number + r.shift };
        }
        if (system == C::Unknown)
            break;
    }
    return { C::Unknown, number };
}

int statusForGgaQuality(int quality)
{
    switch (quality) {
    case 1: case 3: return 10;
    case 2: return 20;
    case 4: return 40;
    case 5: return 50;
    default: return 0;      // 0, 6 (estimated), 7 (manual), 8 (simulated)
    }
}

int statusForModeLetter(char mode)
{
    switch (mode) {
    case 'A': case 'P': return 10;
    case 'D': return 20;
    case 'R': return 40;
    case 'F': return 50;
    default: return 0;      // N, E (estimated), M (manual), S (simulated), anything else
    }
}

std::array<int, CountSlots> countsBySystem(const QVector<Satellite> &satellites)
{
    std::array<int, CountSlots> counts {};
    for (const Satellite &s : satellites)
        ++counts[static_cast<std::size_t>(countSlot(s.constellation))];
    return counts;
}

QByteArray toJson(const Epoch &e)
{
    const auto number = [](double v) { return QByteArray::number(v, 'g', 15); };
    const auto counts = [](const std::array<int, CountSlots> &c, int *sum) {
        QByteArray out = "{";
        *sum = 0;
        for (int i = 0; i < CountSlots; ++i) {
            out += (i ? ",\"" : "\"") + QByteArray(countKey(i)) + "\":" + QByteArray::number(c[static_cast<std::size_t>(i)]);
            *sum += c[static_cast<std::size_t>(i)];
        }
        return out + "}";
    };
    const int ms = e.utcMs;
    QByteArray out = "{\"utc\":\"";
    out += QByteArray::number(ms / 3600000).rightJustified(2, '0') + ':'
            + QByteArray::number(ms / 60000 % 60).rightJustified(2, '0') + ':'
            + QByteArray::number(ms / 1000 % 60).rightJustified(2, '0') + '.'
            + QByteArray::number(ms % 1000).rightJustified(3, '0') + "\",\"date\":";
    if (e.year > 0)
        out += '"' + QByteArray::number(e.year) + '-' + QByteArray::number(e.month).rightJustified(2, '0') + '-'
                + QByteArray::number(e.day).rightJustified(2, '0') + '"';
    else
        out += "null";
    out += ",\"lat\":" + (e.hasPosition ? number(e.latitude) : QByteArray("null"));
    out += ",\"lon\":" + (e.hasPosition ? number(e.longitude) : QByteArray("null"));
    out += ",\"height\":" + (e.hasHeight ? number(e.height) : QByteArray("null"));
    out += ",\"pdop\":" + (e.hasPdop ? number(e.pdop) : QByteArray("null"));
    out += ",\"status\":" + QByteArray::number(e.status);
    int used = 0, tracked = 0;
    out += ",\"used\":" + counts(countsBySystem(e.used), &used);
    out += ",\"tracked\":" + counts(countsBySystem(e.tracked), &tracked);
    out += ",\"sv_count\":" + QByteArray::number(tracked) + ",\"sol_sv_count\":" + QByteArray::number(used) + '}';
    return out;
}

QByteArray summary(const Stats &s)
{
    QByteArray out = QByteArray::number(s.sentences) + " sentences read, " + QByteArray::number(s.skipped()) + " skipped";
    QList<QByteArray> parts;
    if (s.badChecksum)
        parts << QByteArray::number(s.badChecksum) + " with a wrong checksum";
    if (s.noChecksum)
        parts << QByteArray::number(s.noChecksum) + " without a checksum";
    if (s.broken)
        parts << QByteArray::number(s.broken) + " with a broken field";
    if (s.tooLong)
        parts << QByteArray::number(s.tooLong) + " too long or garbled";
    if (!parts.isEmpty())
        out += " (" + parts.join(", ") + ')';
    return out;
}

int checksum(const QByteArray &body)
{
    int x = 0;
    for (char c : body)
        x ^= static_cast<unsigned char>(c);
    return x;
}

void Reader::Lists::merge(const Lists &other)
{
    if (empty()) {
        first = other.first;
        opensCleanly = other.opensCleanly;
    }
    mergeSorted(&used, other.used);
    mergeSorted(&tracked, other.tracked);
    mergeSorted(&inView, other.inView);
    if (!hasPdop && other.hasPdop) {
        hasPdop = true;
        pdop = other.pdop;
    }
    sawGsa = sawGsa || other.sawGsa;
    sawGsv = sawGsv || other.sawGsv;
}

QVector<Epoch> Reader::feed(const char *data, int size)
{
    QVector<Epoch> out;
    for (int i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '$') {
            if (m_inSentence)
                ++m_stats.noChecksum;       // cut off by the next sentence
            ++m_stats.sentences;
            m_inSentence = true;
            m_buffer.clear();
            continue;
        }
        if (!m_inSentence)
            continue;                       // text, JSON or binary between sentences
        if (c == '\r' || c == '\n') {
            ++m_stats.noChecksum;
            m_inSentence = false;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7e || m_buffer.size() >= MaxSentence) {
            ++m_stats.tooLong;
            m_inSentence = false;
            continue;
        }
        m_buffer += c;
        const int n = m_buffer.size();
        if (n >= 3 && m_buffer.at(n - 3) == '*' && hexValue(m_buffer.at(n - 2)) >= 0 && hexValue(m_buffer.at(n - 1)) >= 0) {
            m_inSentence = false;
            const int given = hexValue(m_buffer.at(n - 2)) * 16 + hexValue(m_buffer.at(n - 1));
            const QByteArray body = m_buffer.left(n - 3);
            if (checksum(body) != given)
                ++m_stats.badChecksum;
            else
                sentence(body, &out);
        }
    }
    return out;
}

void Reader::sentence(const QByteArray &body, QVector<Epoch> *out)
{
    const QList<QByteArray> f = body.split(',');
    const QByteArray &address = f.at(0);
    // Proprietary sentences ($P...) and addresses that are not a talker and a formatter never
    // define an epoch, whatever time they carry.
    if (address.size() != 5 || address.at(0) == 'P')
        return;
    for (char c : address) {
        if (!((c >= 'A' && c <= 'Z') || isDigit(c)))
            return;
    }
    const QByteArray talker = address.left(2);
    const QByteArray formatter = address.mid(2);

    if (formatter == "GGA" || formatter == "GNS" || formatter == "RMC") {
        const int source = formatter == "GGA" ? FromGga : formatter == "GNS" ? FromGns : FromRmc;
        Fix fix;
        int utcMs = 0;
        const QByteArray &time = f.value(1);
        const bool ok = (time.isEmpty() || readTime(time, &utcMs))
                && (source == FromGga ? parseGga(f, &fix) : source == FromGns ? parseGns(f, &fix) : parseRmc(f, &fix));
        if (!ok)
            ++m_stats.broken;
        else if (!time.isEmpty())
            timed(utcMs, source, fix, out);
        // A fix sentence without a time (a receiver that has not found one yet) belongs to no epoch.
        return;
    }
    if (formatter == "GSA" || formatter == "GSV") {
        Lists lists;
        int message = 1;
        const bool ok = formatter == "GSA" ? parseGsa(talker, f, &lists) : parseGsv(talker, f, &message, &lists);
        if (!ok) {
            ++m_stats.broken;
            return;
        }
        lists.first = formatter;
        lists.opensCleanly = formatter == "GSA" || message == 1;
        (m_open ? m_pending : m_leading).merge(lists);
    }
}

bool Reader::listsComeFirst(bool atEnd) const
{
    return !m_leading.empty() && m_leading.opensCleanly
            && ((atEnd && m_pending.empty()) || (!m_pending.empty() && m_leading.first == m_pending.first));
}

void Reader::decideOrder(bool atEnd)
{
    if (m_order != Order::Unknown)
        return;
    const bool before = listsComeFirst(atEnd);
    m_order = before ? Order::ListsBefore : Order::ListsAfter;
    if (before) {
        Lists lists = m_leading;
        lists.merge(m_lists);
        m_lists = lists;
    }
    m_leading = Lists();
}

void Reader::timed(int utcMs, int source, const Fix &fix, QVector<Epoch> *out)
{
    if (m_open && utcMs != m_utcMs) {
        decideOrder(false);
        if (m_order == Order::ListsBefore) {
            close(m_lists, out);
            m_lists = m_pending;
        } else {
            m_lists.merge(m_pending);
            close(m_lists, out);
            m_lists = Lists();
        }
        m_pending = Lists();
        m_open = false;
    }
    if (!m_open) {
        m_open = true;
        m_utcMs = utcMs;
        for (bool &has : m_hasFix)
            has = false;
    } else {
        // Lists between two fix sentences of one time are that epoch's.
        m_lists.merge(m_pending);
        m_pending = Lists();
    }
    // The first of each kind counts (a receiver repeats a sentence only by mistake).
    if (!m_hasFix[source]) {
        m_hasFix[source] = true;
        m_fix[source] = fix;
    }
}

QVector<Epoch> Reader::finish()
{
    QVector<Epoch> out;
    if (m_inSentence) {
        ++m_stats.noChecksum;
        m_inSentence = false;
    }
    if (!m_open)
        return out;
    decideOrder(true);
    if (m_order == Order::ListsAfter)
        m_lists.merge(m_pending);
    close(m_lists, &out);
    m_lists = m_pending = Lists();
    m_open = false;
    return out;
}

bool Reader::current(Epoch *epoch) const
{
    if (!m_open)
        return false;
    Lists lists = m_lists;
    const bool before = m_order == Order::ListsBefore || (m_order == Order::Unknown && listsComeFirst(true));
    if (m_order == Order::Unknown && before) {
        lists = m_leading;
        lists.merge(m_lists);
    }
    if (!before)
        lists.merge(m_pending);
    *epoch = assemble(lists);
    return true;
}

void Reader::close(const Lists &lists, QVector<Epoch> *out)
{
    out->append(assemble(lists));
    if (lists.sawGsa) {
        m_lastGsa = lists;
        m_gsaMs = m_utcMs;
    }
    if (lists.sawGsv) {
        m_lastGsv = lists;
        m_gsvMs = m_utcMs;
    }
}

Epoch Reader::assemble(Lists lists) const
{
    Epoch e;
    e.utcMs = m_utcMs;
    // GGA wins over GNS, GNS over RMC; the position and height come from the first that has them.
    const Fix *status = nullptr;
    const Fix *position = nullptr;
    const Fix *height = nullptr;
    for (int s = FromGga; s <= FromRmc; ++s) {
        if (!m_hasFix[s])
            continue;
        const Fix &fix = m_fix[s];
        if (!status)
            status = &fix;
        if (!position && fix.hasPosition)
            position = &fix;
        if (!height && fix.hasHeight)
            height = &fix;
    }
    e.status = status ? status->status : 0;
    if (m_hasFix[FromRmc] && m_fix[FromRmc].year > 0) {
        e.year = m_fix[FromRmc].year;
        e.month = m_fix[FromRmc].month;
        e.day = m_fix[FromRmc].day;
    }

    // Lists the epoch does not repeat are those of the last epoch that had them, while recent.
    const auto recent = [this](int fromMs) { return fromMs >= 0 && ageMs(fromMs, m_utcMs) >= 0 && ageMs(fromMs, m_utcMs) <= ListsCarryMs; };
    if (!lists.sawGsa && recent(m_gsaMs)) {
        lists.used = m_lastGsa.used;
        lists.hasPdop = m_lastGsa.hasPdop;
        lists.pdop = m_lastGsa.pdop;
    }
    if (!lists.sawGsv && recent(m_gsvMs)) {
        lists.tracked = m_lastGsv.tracked;
        lists.inView = m_lastGsv.inView;
    }

    // Without a solution nothing is used and there is neither a position nor a DOP, whatever the
    // sentences list (a position given without a fix is the last one, or an estimate).
    if (e.status != 0) {
        e.hasPosition = position != nullptr;
        if (position) {
            e.latitude = position->latitude;
            e.longitude = position->longitude;
        }
        e.hasHeight = height != nullptr;
        e.height = height ? height->height : 0;
        e.hasPdop = lists.hasPdop;
        e.pdop = lists.pdop;
        e.used = lists.used;
    }
    e.tracked = lists.tracked;
    e.inView = lists.inView;
    return e;
}

double secondsBetween(const Epoch &from, const Epoch &to)
{
    const int ms = ageMs(from.utcMs, to.utcMs);
    if (ms <= 0 || ms > MaxGapSeconds * 1000)
        return 1.0;
    return ms / 1000.0;
}

QVector<Epoch> readAll(const QByteArray &bytes, Stats *stats)
{
    Reader reader;
    QVector<Epoch> epochs = reader.feed(bytes.constData(), bytes.size());
    epochs += reader.finish();
    if (stats)
        *stats = reader.stats();
    return epochs;
}

} // namespace Nmea
