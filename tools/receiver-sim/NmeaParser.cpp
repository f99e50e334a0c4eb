#include "NmeaParser.h"

#include "core/StatusCodes.h"

#include <algorithm>
#include <cmath>

namespace Nmea {

namespace {

constexpr int DayMs = 86400000;

enum Source { FromGga = 0, FromGns = 1, FromRmc = 2 };

// The solution codes published, from the receiver's own table of codes.
constexpr int NoSolution = StatusCodes::NoSolutionCode;
constexpr int Single = StatusCodes::codeFor(StatusCodes::SolutionSingle);
constexpr int Differential = StatusCodes::codeFor(StatusCodes::SolutionDif);
constexpr int RtkFixed = StatusCodes::codeFor(StatusCodes::SolutionFix);
constexpr int RtkFloat = StatusCodes::codeFor(StatusCodes::SolutionFloat);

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
// *present false; some receivers keep the letter). A number that is no coordinate (minutes of 60
// and more, degrees beyond the pole or the date line: the made-up position some chips send before
// their first fix) is no position either. Anything that cannot be read: false.
bool readCoordinate(const QByteArray &value, const QByteArray &hemisphere, bool latitude,
                    double *degrees, bool *present)
{
    *present = false;
    if (value.isEmpty())
        return true;
    double v = 0;
    if (!readDecimal(value, &v, false))
        return false;
    const char positive = latitude ? 'N' : 'E';
    const char negative = latitude ? 'S' : 'W';
    if (hemisphere.size() != 1 || (hemisphere.at(0) != positive && hemisphere.at(0) != negative))
        return false;
    const double whole = std::floor(v / 100.0);
    const double minutes = v - whole * 100.0;
    double result = whole + minutes / 60.0;
    if (minutes >= 60.0 || result > (latitude ? 90.0 : 180.0))
        return true;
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

} // namespace

// What one sentence says, as its handler reads it.
struct Parsed
{
    bool isFix = false;         // a fix sentence; else a satellite list
    int source = FromGga;
    bool hasTime = false;
    int utcMs = 0;
    Reader::Fix fix;
    Reader::Lists lists;        // of a GSA; a GSV's satellites are in `group`
    Reader::Group group;
    int total = 0, message = 0; // a GSV's place in its group
};

namespace {

// The solution codes, best first: fixed, float, differential, single.
int rank(int status)
{
    const QVector<int> &codes = solutionCodesBestFirst();
    const int i = codes.indexOf(status);
    return i < 0 ? 0 : codes.size() - i;
}

// The value of the last digit of a decimal number as written: 0.01 for "0.92", 1 for "2".
double lastDigit(const QByteArray &s)
{
    const int point = s.indexOf('.');
    return point < 0 ? 1.0 : std::pow(10.0, -(s.size() - point - 1));
}

// An optional decimal field; false only for one that is there and cannot be read.
bool readOptional(const QByteArray &s, bool *has, double *v)
{
    *has = false;
    if (s.isEmpty())
        return true;
    if (!readDecimal(s, v, false))
        return false;
    *has = true;
    return true;
}

// The fix time of field 1: none (a receiver without a time), or hhmmss.ss.
bool readFixTime(const QList<QByteArray> &f, Parsed *p)
{
    p->isFix = true;
    p->hasTime = !f.at(1).isEmpty();
    return !p->hasTime || readTime(f.at(1), &p->utcMs);
}

// The satellites used and the HDOP of GGA and GNS: not needed for an epoch, so a field that cannot
// be read is none.
void readUsedAndHdop(const QByteArray &count, const QByteArray &hdop, Reader::Fix *fix)
{
    int n = 0;
    if (readInt(count, &n))
        fix->usedCount = n;
    fix->hasHdop = readDecimal(hdop, &fix->hdop, false) && fix->hdop > 0;
    fix->hdopUnit = lastDigit(hdop);
}

bool parseGga(const QByteArray &, const QList<QByteArray> &f, Parsed *p)
{
    // $--GGA,hhmmss.ss,llll.ll,a,yyyyy.yy,a,q,nn,h.h,alt,M,sep,M,age,station
    //   0        1        2    3    4     5 6  7  8   9  10 11 12  13   14
    p->source = FromGga;
    int quality = 0;
    if (!readFixTime(f, p) || (!f.at(6).isEmpty() && (f.at(6).size() != 1 || !readInt(f.at(6), &quality))))
        return false;
    p->fix.status = statusForGgaQuality(quality);
    readUsedAndHdop(f.value(7), f.value(8), &p->fix);
    return readPosition(f, 2, &p->fix) && readHeight(f.value(9), f.value(11), &p->fix);
}

bool parseGns(const QByteArray &, const QList<QByteArray> &f, Parsed *p)
{
    // $--GNS,hhmmss.ss,llll.ll,a,yyyyy.yy,a,modes,nn,h.h,alt,sep,age,station,navstatus
    //   0        1        2    3    4     5   6    7  8   9   10  11    12      13
    // One mode letter per system; the best of them is the solution.
    p->source = FromGns;
    if (!readFixTime(f, p))
        return false;
    int best = NoSolution;
    for (char c : f.at(6)) {
        if (c < 'A' || c > 'Z')
            return false;
        if (rank(statusForModeLetter(c)) > rank(best))
            best = statusForModeLetter(c);
    }
    p->fix.status = best;
    readUsedAndHdop(f.value(7), f.value(8), &p->fix);
    return readPosition(f, 2, &p->fix) && readHeight(f.value(9), f.value(10), &p->fix);
}

bool parseRmc(const QByteArray &, const QList<QByteArray> &f, Parsed *p)
{
    // $--RMC,hhmmss.ss,status,llll.ll,a,yyyyy.yy,a,knots,course,ddmmyy,magvar,E/W,mode,navstatus
    //   0        1        2      3    4    5     6   7     8      9      10    11   12     13
    p->source = FromRmc;
    const QByteArray &status = f.at(2);
    const QByteArray mode = f.value(12);
    if (!readFixTime(f, p) || status.size() > 1 || mode.size() > 1)
        return false;
    if (status == "A")
        p->fix.status = mode.isEmpty() ? Single : statusForModeLetter(mode.at(0));
    else
        p->fix.status = NoSolution;
    if (!readPosition(f, 3, &p->fix))
        return false;
    readDate(f.value(9), &p->fix.year, &p->fix.month, &p->fix.day);
    return true;
}

bool parseGsa(const QByteArray &talker, const QList<QByteArray> &f, Parsed *p)
{
    // $--GSA,sel,mode,sv,sv,sv,sv,sv,sv,sv,sv,sv,sv,sv,sv,pdop,hdop,vdop,system
    //   0     1   2   3 ........................... 14  15   16   17    18
    // The DOPs stand at 15, 16 and 17; 18 is the system id of NMEA 4.10 when it is one (1 to 6)
    // and whatever follows (a fourth DOP, fields of later versions) is passed over. Receivers that
    // list more than twelve satellites go on with satellite numbers where the PDOP would stand:
    // whole numbers there are satellites, and the DOPs follow them.
    const int n = f.size();
    int dops = 15;
    int unused = 0;
    while (dops + 3 < n && readInt(f.at(dops), &unused))
        ++dops;
    if (dops + 3 > n)
        return false;
    int systemId = 0;
    if (dops + 3 < n && (!readInt(f.at(dops + 3), &systemId) || systemId > 6))
        systemId = 0;
    int fixMode = 0;
    if (!f.at(2).isEmpty() && (f.at(2).size() != 1 || !readInt(f.at(2), &fixMode)))
        return false;
    double pdop = 0, hdop = 0, vdop = 0;
    bool hasPdop = false, hasHdop = false, hasVdop = false;
    if (!readOptional(f.at(dops), &hasPdop, &pdop) || !readOptional(f.at(dops + 1), &hasHdop, &hdop)
            || !readOptional(f.at(dops + 2), &hasVdop, &vdop))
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
    Reader::Lists &lists = p->lists;
    // Fix mode 1 (no fix) may still list satellites: none of them is used then.
    const bool fixed = fixMode == 2 || fixMode == 3;
    if (fixed)
        lists.used = used;
    const auto usable = [](double dop) { return dop > 0 && dop < 99.0; };
    lists.hasPdop = fixed && hasPdop && usable(pdop);
    lists.pdop = lists.hasPdop ? pdop : 0;
    lists.hasHdop = fixed && hasHdop && usable(hdop);
    lists.hdop = lists.hasHdop ? hdop : 0;
    lists.hdopUnit = lastDigit(f.at(dops + 1));
    lists.sawGsa = true;
    return true;
}

bool parseGsv(const QByteArray &talker, const QList<QByteArray> &f, Parsed *p)
{
    // $--GSV,total,message,inview,sv,elev,azim,snr, ... (up to four satellites),signal
    //   0     1       2      3    4   5    6    7                                 4+4k
    // The signal id of NMEA 4.10, a field left over after the groups of four, names with the
    // talker the system whose satellites the group lists.
    int header[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (!f.at(i + 1).isEmpty() && !readInt(f.at(i + 1), &header[i]))
            return false;
    }
    p->total = header[0];
    p->message = header[1];
    int signal = 0;
    const bool hasSignal = (f.size() - 4) % 4 == 1 && f.last().size() == 1 && hexValue(f.last().at(0)) >= 0;
    if (hasSignal)
        signal = hexValue(f.last().at(0));
    p->group.key = talker + (hasSignal ? ':' + QByteArray::number(signal, 16) : QByteArray());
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
        insertSorted(&p->group.inView, s);
        if (!snrField.isEmpty() && snr > 0)
            insertSorted(&p->group.tracked, s);
    }
    return true;
}

// The sentences read: formatter, the fields (the address included) without which it says nothing,
// and its handler. Any other formatter is passed over.
struct SentenceType
{
    const char *formatter;
    int minFields;
    bool (*handler)(const QByteArray &talker, const QList<QByteArray> &fields, Parsed *parsed);
};
constexpr SentenceType SentenceTypes[] = {
    { "GGA", 7, parseGga },
    { "GNS", 7, parseGns },
    { "RMC", 7, parseRmc },
    { "GSA", 18, parseGsa },
    { "GSV", 4, parseGsv },
};

// The satellites `partial` lists replace those entries of `into`; the others stay.
void overlay(QVector<Satellite> *intoTracked, QVector<Satellite> *intoInView, const Reader::Group &partial)
{
    const auto listed = [&partial](const Satellite &s) {
        return std::binary_search(partial.inView.cbegin(), partial.inView.cend(), s);
    };
    intoTracked->erase(std::remove_if(intoTracked->begin(), intoTracked->end(), listed), intoTracked->end());
    mergeSorted(intoTracked, partial.tracked);
    mergeSorted(intoInView, partial.inView);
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
    case 1: case 3: return Single;      // 3: PPS
    case 2: return Differential;
    case 4: return RtkFixed;
    case 5: return RtkFloat;
    default: return NoSolution;         // 0, 6 (estimated), 7 (manual), 8 (simulated)
    }
}

int statusForModeLetter(char mode)
{
    switch (mode) {
    case 'A': case 'P': return Single;
    case 'D': return Differential;
    case 'R': return RtkFixed;
    case 'F': return RtkFloat;
    default: return NoSolution;         // N, E (estimated), M (manual), S (simulated), anything else
    }
}

const QVector<int> &solutionCodesBestFirst()
{
    static const QVector<int> codes { RtkFixed, RtkFloat, Differential, Single };
    return codes;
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
    QByteArray out = "{\"utc\":";
    if (e.hasTime)
        out += '"' + QByteArray::number(ms / 3600000).rightJustified(2, '0') + ':'
                + QByteArray::number(ms / 60000 % 60).rightJustified(2, '0') + ':'
                + QByteArray::number(ms / 1000 % 60).rightJustified(2, '0') + '.'
                + QByteArray::number(ms % 1000).rightJustified(3, '0') + '"';
    else
        out += "null";
    out += ",\"date\":";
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
    out += ",\"sv_count\":" + QByteArray::number(tracked) + ",\"sol_sv_count\":" + QByteArray::number(e.solutionSvCount()) + '}';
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

Reader::Group *Reader::Lists::group(const QByteArray &key)
{
    for (Group &g : groups) {
        if (g.key == key)
            return &g;
    }
    return nullptr;
}

void Reader::Lists::addGroup(const Group &g)
{
    if (Group *existing = group(g.key))
        *existing = g;
    else if (groups.size() < MaxHeldGroups)
        groups.append(g);
}

void Reader::Lists::merge(const Lists &other)
{
    if (empty()) {
        first = other.first;
        opensCleanly = other.opensCleanly;
    }
    mergeSorted(&used, other.used);
    if (!hasPdop && other.hasPdop) {
        hasPdop = true;
        pdop = other.pdop;
    }
    if (!hasHdop && other.hasHdop) {
        hasHdop = true;
        hdop = other.hdop;
        hdopUnit = other.hdopUnit;
    }
    // A later complete group of a system replaces the earlier; one cut short replaces what it lists.
    for (const Group &g : other.groups) {
        Group *existing = group(g.key);
        if (!existing || g.complete)
            addGroup(g);
        else
            overlay(&existing->tracked, &existing->inView, g);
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
    const auto type = std::find_if(std::begin(SentenceTypes), std::end(SentenceTypes),
                                   [&formatter](const SentenceType &t) { return formatter == t.formatter; });
    if (type == std::end(SentenceTypes))
        return;
    Parsed p;
    if (f.size() < type->minFields || !type->handler(talker, f, &p)) {
        ++m_stats.broken;
        return;
    }
    if (!p.isFix)
        listSentence(formatter, p);
    else if (p.hasTime || p.fix.status == NoSolution)
        fixSentence(p.hasTime, p.utcMs, p.source, p.fix, out);
    // A fix without a time belongs to no epoch; a "no fix" without one still ends the solution.
}

void Reader::listSentence(const QByteArray &formatter, const Parsed &p)
{
    Lists &block = m_open ? m_pending : m_before;
    Lists head = p.lists;
    head.first = formatter;
    head.opensCleanly = formatter == "GSA" || p.message == 1;
    if (formatter != "GSV") {
        block.merge(head);
        return;
    }
    head.sawGsv = true;
    block.merge(head);
    Group g = p.group;
    Group *open = block.group(g.key);
    if (p.message == 1) {
        // The first sentence of a group: a new list of that system.
        g.complete = p.total == 1;
        block.addGroup(g);
        m_gsvKey = g.key;
        m_gsvTotal = p.total;
        m_gsvNext = 2;
    } else if (open && !open->complete && g.key == m_gsvKey && p.message == m_gsvNext && p.total == m_gsvTotal) {
        overlay(&open->tracked, &open->inView, g);
        open->complete = p.message == p.total;
        ++m_gsvNext;
    } else {
        // A group cut short: what it lists replaces those satellites only.
        if (open) {
            overlay(&open->tracked, &open->inView, g);
            open->complete = false;
        } else {
            block.addGroup(g);
        }
        m_gsvKey = g.key;
        m_gsvNext = -1;     // nothing continues it
    }
}

void Reader::fixSentence(bool hasTime, int utcMs, int source, const Fix &fix, QVector<Epoch> *out)
{
    // The next epoch begins at another time, at a time after none or none after a time, and,
    // without a time, at a second sentence of a kind.
    if (m_open && (hasTime != m_timed || (hasTime && utcMs != m_utcMs) || (!hasTime && m_hasFix[source])))
        close(false, out);
    if (!m_open) {
        m_open = true;
        m_timed = hasTime;
        if (hasTime)
            m_utcMs = utcMs;
        for (bool &has : m_hasFix)
            has = false;
    } else {
        // Lists between two fix sentences of one epoch are that epoch's.
        m_inside.merge(m_pending);
        m_pending = Lists();
    }
    // The first of each kind counts (a receiver repeats a sentence only by mistake).
    if (!m_hasFix[source]) {
        m_hasFix[source] = true;
        m_fix[source] = fix;
    }
}

// Whether the lists after the open epoch's fix sentences are its own (> 0) or those before them
// (< 0), as the HDOP and the count of satellites used of its GGA (or GNS) tell: the block that
// agrees in all they both give, where the other does not; 0 when neither or both do.
int Reader::evidence() const
{
    const Fix *fix = m_hasFix[FromGga] ? &m_fix[FromGga] : m_hasFix[FromGns] ? &m_fix[FromGns] : nullptr;
    if (!fix || !m_timed || !m_before.sawGsa || !m_pending.sawGsa)
        return 0;
    const bool hdop = fix->hasHdop && m_before.hasHdop && m_pending.hasHdop;
    const bool count = fix->usedCount >= 0;
    if (!hdop && !count)
        return 0;
    // HDOPs agree to half the coarser of their last digits, as receivers round them.
    const auto agrees = [fix, hdop, count](const Lists &l) {
        return (!hdop || std::fabs(l.hdop - fix->hdop) <= std::max(l.hdopUnit, fix->hdopUnit) / 2 + 1e-9)
                && (!count || l.used.size() == fix->usedCount);
    };
    const bool before = agrees(m_before), after = agrees(m_pending);
    return before == after ? 0 : after ? 1 : -1;
}

bool Reader::listsComeFirst(bool atEnd) const
{
    return !m_before.empty() && m_before.opensCleanly
            && ((atEnd && m_pending.empty()) || (!m_pending.empty() && m_before.first == m_pending.first));
}

Reader::Order Reader::orderNow(bool atEnd) const
{
    const int e = evidence();
    if (e != 0)
        return e > 0 ? Order::ListsAfter : Order::ListsBefore;
    if (m_order != Order::Unknown)
        return m_order;
    return listsComeFirst(atEnd) ? Order::ListsBefore : Order::ListsAfter;
}

Reader::Lists Reader::listsOfOpenEpoch(Order order) const
{
    Lists lists;
    if (order == Order::ListsBefore)
        lists = m_before;
    lists.merge(m_inside);
    if (order == Order::ListsAfter)
        lists.merge(m_pending);
    return lists;
}

void Reader::close(bool atEnd, QVector<Epoch> *out)
{
    m_order = orderNow(atEnd);
    const Lists lists = listsOfOpenEpoch(m_order);
    out->append(assemble(lists, &m_held));
    if (lists.sawGsa) {
        m_lastGsa = lists;
        m_gsaMs = m_utcMs;
    }
    // Lists after these fix sentences: the next epoch's own, or only evidence for its order.
    m_before = m_pending;
    m_inside = m_pending = Lists();
    m_open = false;
}

QVector<Epoch> Reader::finish()
{
    QVector<Epoch> out;
    if (m_inSentence) {
        ++m_stats.noChecksum;
        m_inSentence = false;
    }
    if (m_open)
        close(true, &out);
    return out;
}

bool Reader::current(Epoch *epoch) const
{
    if (!m_open)
        return false;
    QVector<Held> held = m_held;
    *epoch = assemble(listsOfOpenEpoch(orderNow(true)), &held);
    return true;
}

Epoch Reader::assemble(Lists lists, QVector<Held> *held) const
{
    Epoch e;
    e.hasTime = m_timed;
    e.utcMs = m_utcMs;
    // GGA wins over GNS, GNS over RMC; the position and height come from the first that has them.
    const Fix *status = nullptr;
    const Fix *position = nullptr;
    const Fix *height = nullptr;
    const Fix *count = nullptr;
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
        if (!count && fix.usedCount >= 0)
            count = &fix;
    }
    e.status = status ? status->status : NoSolution;
    if (m_hasFix[FromRmc] && m_fix[FromRmc].year > 0) {
        e.year = m_fix[FromRmc].year;
        e.month = m_fix[FromRmc].month;
        e.day = m_fix[FromRmc].day;
    }

    // A GSA the epoch does not repeat is the last epoch's that had one, while recent. An epoch
    // without a time has no age to judge that by: it has its own lists only.
    const auto recent = [this](int fromMs) { return fromMs >= 0 && ageMs(fromMs, m_utcMs) >= 0 && ageMs(fromMs, m_utcMs) <= ListsCarryMs; };
    if (!lists.sawGsa && m_timed && recent(m_gsaMs)) {
        lists.used = m_lastGsa.used;
        lists.hasPdop = m_lastGsa.hasPdop;
        lists.pdop = m_lastGsa.pdop;
        lists.sawGsa = true;
    }

    // The satellites in view: each system's held group, renewed by the epoch's own.
    held->erase(std::remove_if(held->begin(), held->end(), [&recent](const Held &h) { return !recent(h.utcMs); }), held->end());
    for (const Group &g : lists.groups) {
        const auto h = std::find_if(held->begin(), held->end(), [&g](const Held &x) { return x.key == g.key; });
        if (h == held->end()) {
            if (held->size() >= MaxHeldGroups)
                held->removeFirst();
            held->append({ g.key, g.tracked, g.inView, m_utcMs });
        } else if (g.complete) {
            *h = { g.key, g.tracked, g.inView, m_utcMs };
        } else {
            overlay(&h->tracked, &h->inView, g);
        }
    }
    if (m_timed) {
        for (const Held &h : *held) {
            mergeSorted(&e.tracked, h.tracked);
            mergeSorted(&e.inView, h.inView);
        }
    } else {
        for (const Group &g : lists.groups) {
            mergeSorted(&e.tracked, g.tracked);
            mergeSorted(&e.inView, g.inView);
        }
    }

    // Without a solution nothing is used and there is neither a position nor a DOP, whatever the
    // sentences list (a position given without a fix is the last one, or an estimate).
    if (e.status != NoSolution) {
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
        // Without any GSA the receiver names no satellite used, but its GGA says how many.
        if (!lists.sawGsa && count)
            e.reportedUsed = count->usedCount;
    }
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

