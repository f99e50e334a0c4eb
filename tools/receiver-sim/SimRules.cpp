/*
 * Plays a receiver on the shared segments: it publishes settings, identity and living values, and
 * answers the requests raised there as flags. The remembered work mode, data link and format have
 * to be set first, by publishInitial() or adoptSettingsFrom(), because later changes are found by
 * comparing with them. After that step() is called repeatedly with a time that does not go back;
 * it answers requests, moves the self-check and the watchdog on, and then refreshes the living
 * values when they are due. Positions, satellites and signal levels are functions of seed and
 * time, so a seed can be replayed.
 */
#include "SimRules.h"

#include "core/ChangeGroups.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace SimRules {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double EarthRadius = 6378137.0;

// A small deterministic mix of the seed and a salt (splitmix64 finaliser).
std::uint64_t mix(std::uint32_t seed, std::uint64_t salt)
{
    // The seed fills the upper half, and the multiplication spreads the salt over all 64 bits.
    // Unsigned overflow wraps by definition, so the result is the same on every platform.
    std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32) ^ (salt * 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A value in [0, 1) from the seed and a salt.
double unit(std::uint32_t seed, std::uint64_t salt)
{
    // Keeps the top 53 bits, which a double holds exactly, and divides by 2 to the power 53, so
    // the result stays below 1.
    return static_cast<double>(mix(seed, salt) >> 11) / 9007199254740992.0;
}

// Latitude and longitude are in degrees here; positionAt() turns them into radians.
const Place Places[] = {
    { "Greenwich", 51.476852, -0.000500, 46.0 },
    { "Sydney", -33.856784, 151.215297, 12.5 },
    { "Boulder", 40.014986, -105.270546, 1624.0 },
    { "Cape Town", -33.924870, 18.424055, 25.0 },
};

struct Constellation
{
    const char *system;
    int count;
    int firstPrn;
};

// `count` satellites are numbered upwards from `firstPrn`, so the first row covers 2 to 10.
// satellitesAt() derives its salts from the running position over all rows, so changing a count or
// the order changes the pattern of the satellites that follow.
const Constellation Constellations[] = {
    { "GPS", 9, 2 },
    { "GLONASS", 6, 1 },
    { "BDS", 10, 6 },
    { "GALILEO", 6, 3 },
    { "QZSS", 2, 193 },
};

// The position in this array is the module number. selfCheckResult() treats module 0 as the GNSS
// board, so that entry has to stay first, and SelfCheckNames has to keep the same order.
const Layout::Field *const SelfCheckFields[SelfCheckModules] = {
    &Layout::OemSelfCheck, &Layout::RadioSelfCheck, &Layout::GprsSelfCheck, &Layout::WifiSelfCheck,
    &Layout::BtSelfCheck, &Layout::SensorSelfCheck, &Layout::EepromSelfCheck,
};

const char *const SelfCheckNames[SelfCheckModules] = {
    "GNSS board", "radio", "cellular module", "Wi-Fi", "Bluetooth", "sensor", "EEPROM",
};

const char *resultName(char code)
{
    // Two codes each for passed and failed: selfCheckResult() gives the GNSS board '5' or '4', and
    // the other modules '3' or '2'.
    switch (code) {
    case '3': case '5': return "passed";
    case '2': case '4': return "failed";
    case '8': return "not available";
    default: return "?";
    }
}

QString onOff(char c) { return c == '1' ? QStringLiteral("on") : QStringLiteral("off"); }

} // namespace

// ---- value generators

const Place &placeFor(std::uint32_t seed)
{
    const std::size_t count = sizeof Places / sizeof Places[0];
    // Seeds 0 and 1 both give the first place, 2 the second, and 5 starts over, since (5 - 1) % 4
    // is 0. Without the test for 0, the unsigned subtraction would wrap and pick the last place.
    return Places[(seed == 0 ? 0 : seed - 1) % count];
}

Position positionAt(std::uint32_t seed, double t)
{
    const Place &p = placeFor(seed);
    const double phase = unit(seed, 1) * 2 * Pi;
    // Slow wander of up to 2 cm plus a faster centimetre, north and east independently.
    const double north = 0.02 * std::sin(t / 47.0 + phase) + 0.01 * std::sin(t / 7.3);
    const double east = 0.02 * std::cos(t / 53.0 + phase) + 0.01 * std::sin(t / 5.9 + 1.0);
    const double up = 0.02 * std::sin(t / 31.0 + phase) + 0.01 * std::cos(t / 4.1);
    const double lat = p.latitudeDeg * Pi / 180.0;
    Position pos;
    // Metres become radians when divided by the radius; 1 cm north is about 1.57e-9 rad.
    pos.latitude = lat + north / EarthRadius;
    // Circles of latitude shrink towards the poles, hence the cosine: at 40 degrees, 1 cm east is
    // about 2.05e-9 rad. A place at a pole would make the divisor vanish.
    pos.longitude = p.longitudeDeg * Pi / 180.0 + east / (EarthRadius * std::cos(lat));
    pos.height = p.height + up;
    return pos;
}

int solutionStatusAt(double sinceAcquisition, bool baseRunning)
{
    // Tested first, so a running base shows its own status however recent the acquisition is.
    if (baseRunning)
        return SolutionBase;
    if (sinceAcquisition < 8)
        return SolutionSingle;
    if (sinceAcquisition < 20)
        return SolutionFloat;
    // Fixed, with a short loss of the fix every two minutes.
    const double inCycle = std::fmod(sinceAcquisition - 20, 120.0);
    // The first loss lasts from 120 s to 126 s after acquisition (100 to 106 in the cycle), the
    // next one from 240 s to 246 s.
    return inCycle >= 100 && inCycle < 106 ? SolutionFloat : SolutionFixed;
}

QVector<Satellite> satellitesAt(std::uint32_t seed, double t)
{
    QVector<Satellite> sats;
    int index = 0;
    for (const Constellation &c : Constellations) {
        // `index` also advances for a satellite that is skipped below, so each satellite keeps its
        // own salts while others rise and set.
        for (int i = 0; i < c.count; ++i, ++index) {
            // Each satellite is below the horizon for a stretch of its own ten-minute cycle; the
            // first three of every constellation stay up.
            const double period = 600.0;
            const double phase = unit(seed, 100 + index) * period;
            // The time below the horizon is 0, 60 or 120 s of each 600 s, by index % 3. In the
            // first row, satellite 4 is down for 60 s, satellite 5 for 120 s, and satellite 3 not
            // at all.
            const bool down = i >= 3 && std::fmod(t + phase, period) < 60.0 * (index % 3);
            if (down)
                continue;
            // Low satellites (about one in five) are tracked but not used.
            const bool used = unit(seed, 300 + index) >= 0.2;
            sats.append(Satellite { c.system, c.firstPrn + i, used });
        }
    }
    return sats;
}

double chargeAfter(double charge, bool external, double seconds)
{
    const double next = external ? charge + ChargePercentPerSecond * seconds
                                 : charge - DrainPercentPerSecond * seconds;
    // Without the limits a long run would drift past full or below empty.
    return std::clamp(next, 0.0, 100.0);
}

float batteryVoltageFor(double charge)
{
    // Linear from 6.6 V when empty to 8.4 V when full; 50 percent gives 7.5 V.
    return static_cast<float>(6.6 + 1.8 * std::clamp(charge, 0.0, 100.0) / 100.0);
}

char signalLevelAt(std::uint32_t seed, double t, int salt, char top)
{
    const int levels = top - '0';
    const double wave = 0.5 + 0.5 * std::sin(t / 23.0 + unit(seed, 500 + salt) * 2 * Pi);
    // The lowest level is 1, not 0. With top '4', a wave of 0.5 gives 1 + 2 = 3, and a wave of
    // exactly 1 would give 5 without the min().
    const int level = 1 + std::min(levels - 1, static_cast<int>(wave * levels));
    return static_cast<char>('0' + level);
}

const Layout::Field &selfCheckField(int module)
{
    return *SelfCheckFields[module];
}

char selfCheckResult(std::uint32_t seed, int module)
{
    // At most one module has a problem: seven seeds in ten pick one, which then fails or is not
    // available (the GNSS board is always present, so it fails).
    const bool gnss = module == 0;
    // The draw is 0 to 9; 7, 8 and 9 match no module, so with those everything passes.
    const int problem = static_cast<int>(mix(seed, 77) % 10);
    if (problem != module)
        return gnss ? '5' : '3';
    // A separate draw decides between failed and not available, so the kind of problem does not
    // depend on which module was picked.
    if (gnss || (mix(seed, 78) & 1))
        return gnss ? '4' : '2';
    return '8';
}

double selfCheckDuration(std::uint32_t seed, int module)
{
    // Whole seconds from 1 to 5: a draw of 0.99 gives 1 + floor(4.95) = 5.
    return 1.0 + std::floor(unit(seed, 800 + module) * 5.0);
}

// ---- the receiver

Receiver::Receiver(const SimFields::SegmentSet &segments, const Config &config)
    : m_seg(segments), m_config(config)
{
}

bool Receiver::takeFlag(const Layout::Field &f, char *value)
{
    // `value` is set only when the flag was raised, so callers may read it only after true. The
    // flag goes back to '0' and not to the zero byte; isRaised() counts both as lowered.
    const char c = m_seg.readChar(f);
    if (!SimFields::isRaised(c))
        return false;
    m_seg.writeChar(f, '0');
    *value = c;
    return true;
}

void Receiver::lowerAllFlags()
{
    for (const Layout::Field *f : Layout::Fields) {
        if (f->encoding == Layout::Encoding::Flag)
            m_seg.writeChar(*f, '0');
    }
}

void Receiver::publishSettings()
{
    using namespace Layout;
    m_seg.writeChar(NtripServerStatus, '4');
    m_seg.fillText(SampleIntervalList, "0.05|0.1|0.2|0.5|1|2|5|10|15|30|60");
    m_seg.writeChar(BtEnable, '1');
    m_seg.writeChar(BtMode, '1');
    m_seg.writeChar(BtConnected, '1');
    m_seg.writeChar(EthDhcp, '0');
    m_seg.writeChar(EthDhcpCopy, '0');
    m_seg.fillText(EthIP, "192.168.1.120");
    m_seg.fillText(EthMask, "255.255.255.0");
    m_seg.fillText(EthGateway, "192.168.1.1");
    m_seg.fillText(EthHttpPort, "80");
    m_seg.fillText(EthFtpPort, "21");
    m_seg.writeChar(GprsEnable, '1');
    m_seg.writeChar(SimCardSelect, '1');
    m_seg.writeChar(WifiEnable, '1');
    m_seg.writeChar(WifiMode, '1');
    m_seg.fillText(WifiSSID, "survey-office");
    m_seg.fillText(WifiIP, "192.168.43.27");
    m_seg.writeChar(WifiConnectStatus, '2');
    m_seg.writeChar(WifiSignalLevel, '3');
    m_seg.writeChar(RadioEnable, '1');
    m_seg.fillText(RadioAirBaudRate, "9600");
    m_seg.fillText(RadioDataBaudRate, "115200");
    m_seg.fillText(RadioChannel, "5");
    m_seg.fillText(RadioPower, "high");
    m_seg.fillText(RadioProtocol, "Zentrek");
    m_seg.fillText(RadioModel, "UR-460 UHF");
    m_seg.fillText(RadioProtocolList, "Zentrek|VQL310|TRANSPARENT");
    m_seg.writeChar(BaseStartFlag, '0');
    m_seg.fillText(DiffType, "RTCM32");
    m_seg.fillText(DiffTypeList, "RTCM23|RTCM30|RTCM32|RTCM33|CMR");
    m_seg.writeChar(BaseStatus, '0');
    m_seg.writeChar(WorkMode, '1');
    m_seg.writeChar(DataLink, '1');
    m_seg.writeChar(Language, '1');
    m_seg.writeChar(SafeFlag, '0');
    m_seg.fillText(RecordSampleInterval, "1");
    m_seg.fillText(RecordFileInterval, "1");
    m_seg.writeChar(RecordFileType, '0');
    m_seg.writeChar(RecordStartFlag, '0');
    m_seg.writeChar(RecordStatus, '0');
    m_seg.writeChar(UsbMode, '0');
    m_seg.fillText(DataLinkList, "NO_DATALINK|UHF|CELLULAR_NET|EXT|DUAL|BLUETOOTH|WIFI|ETHERNET");
    m_seg.writeChar(PowerSaveEnable, '0');
    m_seg.fillText(TimeZone, "+8.0");
    m_seg.writeChar(SolFixFlag, '1');
    m_seg.writeChar(ScreenOffTime, '2');
    // The self-check fields start with finished results, the same ones a later check gives unless
    // the configuration sets others.
    for (int m = 0; m < SelfCheckModules; ++m)
        m_seg.writeChar(selfCheckField(m), selfCheckResult(m_config.seed, m));

    m_seg.writeChar(PowerSource, '0');
    m_seg.writeChar(DifferDataStatus, '0');
    m_seg.writeChar(DataRecordStatus, '0');
    m_seg.writeChar(UsbDiskStatus, '0');
    m_seg.writeFloat32(TotalCapacity, 7456.0f);
    m_seg.writeFloat32(FreeCapacity, 5120.5f);

    m_seg.writeChar(GprsStatus, '2');

    // Makes the values just published the known ones. A factory reset comes through here too;
    // without this, the next work mode flag would report its defaults as changes.
    adoptSettingsFrom(m_seg);
}

void Receiver::adoptSettingsFrom(const SimFields::SegmentSet &from)
{
    using namespace Layout;
    // These three values share one group flag, so consumeChangeGroups() needs the former ones to
    // tell which of them changed. They are read from `from`, which need not be the receiver's own
    // segments.
    m_workMode = from.readChar(WorkMode);
    m_dataLink = from.readChar(DataLink);
    m_diffType = from.readString(DiffType);
}

void Receiver::publishIdentity()
{
    // 8th and 9th characters "56" would mark a single-BDS model; this one is a full receiver.
    const QByteArray sn = "CV240618" + QByteArray::number(1000 + m_config.seed % 9000);
    // The number has four digits for any seed, 1000 to 9999: seed 1 gives CV2406181001.
    m_seg.fillText(Layout::DeviceSN, sn);
    m_seg.fillText(Layout::OemVersion, "OEM 7.08.2 build 2217");
    m_seg.fillText(Layout::FirmwareVersion, "2.4.18 (2026-11-30)");
}

void Receiver::publishInitial(double now)
{
    // Starts between 60 and 90 percent.
    m_charge = 60 + 30 * unit(m_config.seed, 2);
    publishSettings();
    publishIdentity();
    // Requests raised before this point are dropped without an answer.
    lowerAllFlags();
    // Held still, the receiver shows its settled state: a fixed solution, every satellite up.
    m_acquisitionStart = m_config.still ? now - 60 : now;
    // A negative time means that no living values were published yet, so the call below counts no
    // elapsed time.
    m_lastLiving = -1;
    publishLiving(now);
}

void Receiver::restartAcquisition(double now)
{
    m_acquisitionStart = now;
}

void Receiver::publishLiving(double now)
{
    using namespace Layout;
    const std::uint32_t seed = m_config.seed;
    // The elapsed time drives the battery and the free capacity; on the first call it is 0 and
    // neither moves.
    const double dt = m_lastLiving < 0 ? 0 : now - m_lastLiving;
    m_lastLiving = now;

    if (m_config.still) {
        m_seg.writeInt32(TimeHour, 10);
        m_seg.writeInt32(TimeMinute, 8);
        m_seg.writeFloat64(TimeSecond, 30.0);
    } else {
        const QTime utc = QDateTime::currentDateTimeUtc().time();
        m_seg.writeInt32(TimeHour, utc.hour());
        m_seg.writeInt32(TimeMinute, utc.minute());
        m_seg.writeFloat64(TimeSecond, utc.second() + utc.msec() / 1000.0);
    }

    // A fixed 0 keeps the position, satellites, temperatures and signal levels unchanged between
    // calls in still mode.
    const double t = m_config.still ? 0 : now;
    const Position pos = positionAt(seed, t);
    m_seg.writeFloat64(Latitude, pos.latitude);
    m_seg.writeFloat64(Longitude, pos.longitude);
    m_seg.writeFloat64(Height, pos.height);
    m_seg.writeFloat32(PDOP, static_cast<float>(1.4 + 0.3 * std::sin(t / 41.0)));

    // Uses the real time even in still mode. publishInitial() sets the start 60 s back there,
    // which falls 40 s into the cycle of solutionStatusAt(), well clear of the loss of the fix.
    const double since = now - m_acquisitionStart;
    // Read from the segment and not from m_workMode, so a mode written there counts even before
    // its group flag is answered.
    const bool baseRunning = m_seg.readChar(WorkMode) == '2'
            && (m_seg.readChar(BaseStatus) == '2' || m_seg.readChar(BaseStatus) == '1');
    const int solution = solutionStatusAt(since, baseRunning);
    m_seg.writeInt32(SolutionStatus, solution);

    QVector<Satellite> sats = satellitesAt(seed, t);
    if (solution == SolutionSingle && sats.size() > 12)
        sats.resize(12);     // just acquired: not everything is tracked yet
    int used = 0;
    for (int i = 0; i < SatelliteEntryCount; ++i) {
        const Field valid = satelliteField(SatEntryValid, i);
        if (i >= sats.size()) {
            m_seg.writeInt32(valid, 0);
            // With 30 satellites, entry 30 ends the table and has its system and used byte cleared
            // as well; from 31 on only the valid marker is set to 0, which is enough for readers
            // that stop at the first invalid entry.
            if (i > sats.size())
                continue;
            m_seg.fillText(satelliteField(SatSystem, i), QByteArray());
            m_seg.writeChar(satelliteField(SatUsed, i), 0);
            continue;
        }
        m_seg.writeInt32(valid, 1);
        m_seg.fillText(satelliteField(SatSystem, i), sats[i].system);
        // The used marker is the number 0 or 1, not the character '0' or '1' that the settings
        // fields hold.
        m_seg.writeChar(satelliteField(SatUsed, i), sats[i].used ? 1 : 0);
        used += sats[i].used ? 1 : 0;
    }
    // Both counts come from the list after it was cut, so they agree with the table just written.
    m_seg.writeInt32(SvCount, sats.size());
    m_seg.writeInt32(SolutionSvCount, used);

    const bool external = m_seg.readChar(PowerSource) != '0';
    m_charge = chargeAfter(m_charge, external, dt);
    // The segment gets whole percents, while m_charge keeps the fraction; otherwise steps of less
    // than half a percent would be rounded away and never add up.
    m_seg.writeInt32(ElectricQuantity, static_cast<std::int32_t>(std::lround(m_charge)));
    m_seg.writeFloat32(BatteryVoltage, batteryVoltageFor(m_charge));
    m_seg.writeFloat32(ExtPowerVoltage, external ? 12.2f : 0.0f);
    m_seg.writeFloat32(MainTemperature, static_cast<float>(41.5 + 1.5 * std::sin(t / 60.0)));
    m_seg.writeFloat32(OemTemperature, static_cast<float>(47.0 + 2.0 * std::sin(t / 75.0 + 1.0)));
    if (m_seg.readChar(RecordStatus) == '1') {
        // The segment itself holds the running value, so a factory reset, which writes the
        // capacity anew, is carried on from there. It shrinks by 0.02 for each second of recording
        // and stops at 0.
        const float free = m_seg.readFloat32(FreeCapacity);
        m_seg.writeFloat32(FreeCapacity, std::max(0.0f, free - static_cast<float>(0.02 * dt)));
    }

    // The different salts give the two levels different phases, so they do not rise and fall
    // together.
    m_seg.writeChar(GprsSignalLevel, signalLevelAt(seed, t, 1));
    m_seg.writeChar(WifiSignalLevel, signalLevelAt(seed, t, 2, '4'));

    // Differential data flows while a data link runs; the panel lowers the flag after showing it.
    if (!m_config.still && m_seg.readChar(WorkMode) != '0' && m_seg.readChar(DataLink) != '0')
        m_seg.writeChar(DifferDataStatus, '1');
}

QStringList Receiver::consumeRequest(const Layout::Field &summaryFlag, const QString &withoutFlag,
                                     QStringList (Receiver::*consumeFlags)(double), double now)
{
    char summary;
    // The summary goes down first and each flag before its values are read: a request the
    // panel raises meanwhile (value, group flag, summary) then raises the summary again and is seen
    // at the next poll, never lost.
    if (!takeFlag(summaryFlag, &summary))
        return {};
    QStringList log = (this->*consumeFlags)(now);
    // The consumers add at least one line for each flag they take, so an empty log means that the
    // summary was raised alone.
    if (log.isEmpty())
        log << withoutFlag.arg(QChar(summary));
    return log;
}

QStringList Receiver::consumeChangeFlags(double now)
{
    return consumeRequest(ChangeGroups::Summary, QStringLiteral("change summary '%1' without a group flag"),
                          &Receiver::consumeChangeGroups, now);
}

QStringList Receiver::consumeActionFlags(double now)
{
    return consumeRequest(Layout::ActionSummary, QStringLiteral("action summary '%1' without an action byte"),
                          &Receiver::consumeActions, now);
}

QStringList Receiver::consumeChangeGroups(double now)
{
    using namespace Layout;
    QStringList log;
    using ChangeGroups::Group;
    char c;
    if (takeFlag(ChangeGroups::flag(Group::WorkMode), &c)) {
        const char mode = m_seg.readChar(WorkMode);
        const char link = m_seg.readChar(DataLink);
        const QString diff = m_seg.readString(DiffType);
        bool any = false;
        // One flag stands for three values, so each is compared with the remembered one and only
        // the differences are logged.
        if (mode != m_workMode) {
            log << QStringLiteral("work mode -> %1").arg(QChar(mode));
            // Needs the former mode, so it has to run before m_workMode is replaced. Leaving mode
            // '2' ends a base that was still running.
            if (m_workMode == '2' && m_seg.readChar(BaseStatus) != '0') {
                m_seg.writeChar(BaseStatus, '0');
                log << QStringLiteral("base station stopped (no longer in base mode)");
            }
            m_workMode = mode;
            // A new mode starts the solution again from single, then float, then fixed.
            restartAcquisition(now);
            any = true;
        }
        if (link != m_dataLink) {
            log << QStringLiteral("data link -> %1").arg(QChar(link));
            m_dataLink = link;
            any = true;
        }
        if (diff != m_diffType) {
            log << QStringLiteral("differential format -> %1").arg(diff);
            m_diffType = diff;
            any = true;
        }
        // Only logs: BaseStatus stays as it is until ActionBase brings '1'. `any` is not set
        // either, so with no changed value the "unchanged" line follows.
        if (m_seg.readChar(BaseStartFlag) == '0' && m_seg.readChar(BaseStatus) != '0')
            log << QStringLiteral("base station stop announced");
        if (!any)
            log << QStringLiteral("work mode group unchanged (work mode %1, data link %2)")
                       .arg(QChar(mode)).arg(QChar(link));
    }
    if (takeFlag(ChangeGroups::flag(Group::Ethernet), &c)) {
        if (m_seg.readChar(EthDhcp) != '0') {
            log << QStringLiteral("ethernet -> DHCP");
        } else {
            log << QStringLiteral("ethernet -> %1 mask %2 gateway %3, http %4, ftp %5")
                       .arg(m_seg.readString(EthIP), m_seg.readString(EthMask), m_seg.readString(EthGateway),
                            m_seg.readString(EthHttpPort), m_seg.readString(EthFtpPort));
        }
    }
    if (takeFlag(ChangeGroups::flag(Group::SimCard), &c)) {
        log << (m_seg.readChar(SimCardSelect) == '1' ? QStringLiteral("SIM card -> internal")
                                               : QStringLiteral("SIM card -> external"));
    }
    if (takeFlag(ChangeGroups::flag(Group::Wifi), &c)) {
        const char enable = m_seg.readChar(WifiEnable);
        const char mode = m_seg.readChar(WifiMode);
        log << QStringLiteral("Wi-Fi -> %1, %2").arg(onOff(enable),
                mode == '1' ? QStringLiteral("client") : QStringLiteral("access point"));
        // The connection succeeds at once: '2' for an enabled client, '0' when Wi-Fi is off or an
        // access point.
        m_seg.writeChar(WifiConnectStatus, enable == '1' && mode == '1' ? '2' : '0');
    }
    if (takeFlag(ChangeGroups::flag(Group::Radio), &c)) {
        log << QStringLiteral("radio -> %1, channel %2, power %3, air %4 baud, data %5 baud")
                   .arg(m_seg.readString(RadioProtocol), m_seg.readString(RadioChannel), m_seg.readString(RadioPower),
                        m_seg.readString(RadioAirBaudRate), m_seg.readString(RadioDataBaudRate));
    }
    if (takeFlag(ChangeGroups::flag(Group::Language), &c))
        log << QStringLiteral("language -> %1").arg(QChar(m_seg.readChar(Language)));
    return log;
}

QStringList Receiver::consumeActions(double now)
{
    using namespace Layout;
    QStringList log;
    char c;
    if (takeFlag(ActionBase, &c)) {
        if (c == '2') {
            // The status has to be read before it is overwritten, to tell a restart from a start.
            const bool running = m_seg.readChar(BaseStatus) != '0' && m_seg.readChar(BaseStatus) != '\0';
            m_seg.writeChar(BaseStatus, '2');
            log << QStringLiteral("base station -> %1 (%2)")
                       .arg(running ? QStringLiteral("restart") : QStringLiteral("start"), m_seg.readString(DiffType));
        } else if (c == '1') {
            m_seg.writeChar(BaseStatus, '0');
            log << QStringLiteral("base station -> stop");
        } else {
            log << QStringLiteral("base station: unknown request '%1'").arg(QChar(c));
        }
    }
    if (takeFlag(ActionSelfCheck, &c)) {
        m_selfCheckRunning = true;
        m_selfCheckStart = now;
        // Puts every module back to '1' until advance() replaces it with a result. A request
        // during a running check starts all modules again from `now`.
        for (int m = 0; m < SelfCheckModules; ++m) {
            m_moduleDone[m] = false;
            m_seg.writeChar(selfCheckField(m), '1');
        }
        log << QStringLiteral("self-check -> started");
    }
    if (takeFlag(ActionClearEphemeris, &c)) {
        restartAcquisition(now);
        log << QStringLiteral("ephemeris -> cleared");
    }
    if (takeFlag(ActionFactoryReset, &c)) {
        // This also sets BaseStatus and RecordStatus to '0'. The order of the tests matters when
        // several requests arrive together: a base start handled above is undone here, while a
        // recording start handled below takes effect afterwards.
        publishSettings();
        log << QStringLiteral("factory settings -> restored");
    }
    if (takeFlag(ActionReboot, &c))
        log << QStringLiteral("reboot -> requested (the simulator keeps running)");
    if (takeFlag(ActionPowerOff, &c))
        log << QStringLiteral("power off -> requested (the simulator keeps running)");
    if (takeFlag(ActionRecord, &c)) {
        if (c == '2') {
            const bool running = m_seg.readChar(RecordStatus) == '1';
            // While this is '1', publishLiving() reduces the free capacity. DataRecordStatus is
            // kept in step with it, on start and on stop.
            m_seg.writeChar(RecordStatus, '1');
            m_seg.writeChar(DataRecordStatus, '1');
            log << QStringLiteral("recording -> %1 (sample %2, file %3 h, type %4)")
                       .arg(running ? QStringLiteral("restart") : QStringLiteral("start"),
                            m_seg.readString(RecordSampleInterval), m_seg.readString(RecordFileInterval),
                            QString(QChar(m_seg.readChar(RecordFileType))));
        } else if (c == '1') {
            m_seg.writeChar(RecordStatus, '0');
            m_seg.writeChar(DataRecordStatus, '0');
            log << QStringLiteral("recording -> stop");
        } else {
            log << QStringLiteral("recording: unknown request '%1'").arg(QChar(c));
        }
    }
    if (takeFlag(ActionPowerSave, &c)) {
        // '2' switches on and any other raised value switches off, unlike the base and recording
        // requests, which report unknown values.
        m_seg.writeChar(PowerSaveEnable, c == '2' ? '1' : '0');
        log << QStringLiteral("power saving -> %1").arg(c == '2' ? QStringLiteral("on") : QStringLiteral("off"));
    }
    if (takeFlag(ActionUsbMode, &c))
        log << QStringLiteral("USB mode -> %1").arg(QChar(m_seg.readChar(UsbMode)));
    if (takeFlag(ActionOemReset1, &c)) {
        restartAcquisition(now);
        log << QStringLiteral("GNSS board reset -> kind 1");
    }
    if (takeFlag(ActionOemReset2, &c)) {
        restartAcquisition(now);
        log << QStringLiteral("GNSS board reset -> kind 2");
    }
    return log;
}

QStringList Receiver::consumeIpcFlags(double now)
{
    using namespace Layout;
    QStringList log;
    char c;
    // Both flags are taken before either is tested. Joined in one condition, || would skip the
    // second call and leave that flag raised.
    const bool event = takeFlag(WatchdogEvent, &c);
    const bool feed = takeFlag(WatchdogFeed, &c);
    if (event || feed) {
        m_lastFeed = now;
        // Logged only when feeding begins, not at each feed; advance() clears the state after a
        // silence.
        if (!m_panelFeeding)
            log << QStringLiteral("watchdog -> the panel is feeding");
        m_panelFeeding = true;
    }
    if (takeFlag(KeyEventPending, &c)) {
        const Field *events[] = { &KeyEvent32, &KeyEvent33, &KeyEvent34, &KeyEvent37,
                                  &PowerOffEvent, &KeyEvent39 };
        bool any = false;
        // Several events may stand behind one pending flag; each raised one is lowered and gets
        // its own line, in the order of the array.
        for (const Field *f : events) {
            if (takeFlag(*f, &c)) {
                log << QStringLiteral("key event -> %1 = %2").arg(QLatin1String(f->name), QChar(c));
                any = true;
            }
        }
        if (!any)
            log << QStringLiteral("key event pending without an event byte");
    }
    return log;
}

QStringList Receiver::advance(double now)
{
    QStringList log;
    if (m_selfCheckRunning) {
        bool all = true;
        for (int m = 0; m < SelfCheckModules; ++m) {
            if (m_moduleDone[m])
                continue;
            if (now - m_selfCheckStart >= selfCheckDuration(m_config.seed, m)) {
                // Configured results count only when there is exactly one for each module; with
                // any other length the seed decides for all of them.
                const char r = m_config.selfCheckResults.size() == SelfCheckModules
                        ? m_config.selfCheckResults.at(m) : selfCheckResult(m_config.seed, m);
                m_seg.writeChar(selfCheckField(m), r);
                m_moduleDone[m] = true;
                log << QStringLiteral("self-check %1 -> %2 (%3)")
                           .arg(QLatin1String(SelfCheckNames[m]), QChar(r), QLatin1String(resultName(r)));
            } else {
                all = false;
            }
        }
        // True in the same pass that completes the last module, so the closing line comes right
        // after its result.
        if (all) {
            m_selfCheckRunning = false;
            log << QStringLiteral("self-check -> finished");
        }
    }
    // Clearing m_panelFeeding makes this line appear once for each silence; the next feed sets it
    // again.
    if (m_panelFeeding && now - m_lastFeed > WatchdogSilenceSeconds) {
        m_panelFeeding = false;
        log << QStringLiteral("watchdog -> the panel has stopped feeding (last feed %1 s ago)")
                   .arg(now - m_lastFeed, 0, 'f', 1);
    }
    return log;
}

QStringList Receiver::answerRequests(double now)
{
    QStringList log;
    log << consumeChangeFlags(now);
    log << consumeActionFlags(now);
    log << consumeIpcFlags(now);
    // Comes last, so a feed taken in this poll counts before the silence is measured. A self-check
    // started in this poll has run for 0 s and completes nothing yet, since the shortest module
    // takes 1 s.
    log << advance(now);
    return log;
}

QStringList Receiver::step(double now)
{
    // Requests are answered first, so living values published in the same step already reflect a
    // new mode or a restarted acquisition.
    const QStringList log = answerRequests(now);
    // Polls may come more often than once a second; living values then wait until a full second
    // has passed. In still mode nothing is published from here.
    if (!m_config.still && (m_lastLiving < 0 || now - m_lastLiving >= 1.0))
        publishLiving(now);
    return log;
}

} // namespace SimRules
