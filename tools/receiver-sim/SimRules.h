#pragma once

// The simulated receiver: the value generators of a living receiver and the rules by which the
// simulator, standing in for the main service, answers the panel's change, action and IPC flags.
//
// Everything works on SimFields::SegmentSet views and takes the time as an argument (seconds since
// the simulator started), so the tests run it over plain buffers and a clock of their own.

#include "SimFields.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace SimRules {

// ---- value generators (pure)

struct Place
{
    const char *name;
    double latitudeDeg;     // negative south of the equator
    double longitudeDeg;    // negative west of Greenwich
    double height;          // metres
};
// The place the receiver stands at, chosen by the seed (seed 1: the first of a few survey sites).
const Place &placeFor(std::uint32_t seed);

struct Position
{
    double latitude;    // radians
    double longitude;   // radians
    double height;      // metres
};
// The position at time t: the place plus a drift of a few centimetres in each direction.
Position positionAt(std::uint32_t seed, double t);
// Largest drift positionAt() ever adds, in metres, horizontally and vertically.
constexpr double MaxDriftMetres = 0.03;

// Positioning-engine solution status codes the simulator publishes.
constexpr int SolutionSingle = 10;
constexpr int SolutionFloat = 50;
constexpr int SolutionFixed = 40;
constexpr int SolutionBase = 70;
// The code `sinceAcquisition` seconds after the receiver (re)started tracking: single, then float,
// then fixed, with a short drop back to float every two minutes. A running base station reports
// the base code.
int solutionStatusAt(double sinceAcquisition, bool baseRunning);

struct Satellite
{
    const char *system;     // "GPS", "GLONASS", "BDS", "GALILEO" or "QZSS"
    int prn;
    bool used;
};
// The tracked satellites at time t, grouped by constellation; a satellite rises and sets now and
// then. Before a solution exists (single fix just acquired) fewer are used.
QVector<Satellite> satellitesAt(std::uint32_t seed, double t);

// Battery charge in percent after `seconds`: drains on the internal battery, charges on external
// power, always within 0..100.
double chargeAfter(double charge, bool external, double seconds);
constexpr double DrainPercentPerSecond = 1.0 / 60.0;
constexpr double ChargePercentPerSecond = 2.0 / 60.0;
// Battery voltage of a two-cell pack at that charge.
float batteryVoltageFor(double charge);

// A signal level character '1'..'5' (or '1'..`top`) that wanders slowly; `salt` separates radios.
char signalLevelAt(std::uint32_t seed, double t, int salt, char top = '5');

// Self-check modules in the order of the state fields.
constexpr int SelfCheckModules = 7;
const Layout::Field &selfCheckField(int module);
// The code a module reports when its check ends: '3' passed, '2' failed, '8' not available (the
// GNSS board reports its own passed/failed codes '5' and '4'; at most one module per seed does
// not pass: seed 1 passes everything), and when it ends, in seconds after the request (1 to 5).
char selfCheckResult(std::uint32_t seed, int module);
double selfCheckDuration(std::uint32_t seed, int module);

// ---- the receiver

struct Config
{
    std::uint32_t seed = 1;
    bool still = false;     // publish once and hold every published value still
    // The codes the seven modules end a self-check with, in module order, in place of the seed's
    // (empty: the seed's). For pictures and tests that need failed and absent modules at once.
    QByteArray selfCheckResults;
};

// Seconds without a watchdog feed after which the panel counts as no longer feeding.
constexpr double WatchdogSilenceSeconds = 3.0;

class Receiver
{
public:
    Receiver(const SimFields::SegmentSet &segments, const Config &config);

    // Publishes a whole receiver: settings, capability lists, identity, state; lowers every flag.
    void publishInitial(double now);
    // One poll: consumes the raised flags, advances running requests (self-check), watches the
    // watchdog and, unless held still, refreshes the living values once a second. Returns one line
    // per consumed request or event, for the console.
    QStringList step(double now);

    // Takes the work mode, data link and differential format that `from` holds (a replay's recorded
    // state) as the ones the receiver runs with, so that a change request says what changed from
    // them. Read from the recorded state rather than the live segments, where the panel may have
    // written a request's value already.
    void adoptSettingsFrom(const SimFields::SegmentSet &from);

    // step() without the refresh of the living values: what a receiver that publishes values of
    // its own (a log, a recording) answers.
    QStringList answerRequests(double now);

    // The parts of step(), for the tests.
    QStringList consumeChangeFlags(double now);
    QStringList consumeActionFlags(double now);
    QStringList consumeIpcFlags(double now);
    QStringList advance(double now);
    void publishLiving(double now);

private:
    void publishSettings();
    void publishIdentity();
    void lowerAllFlags();
    void restartAcquisition(double now);

    // A request raised by a summary flag: takes the summary, then has `consumeFlags` take the
    // request's own flags; a summary without any of them is said (`withoutFlag`, %1 the summary).
    QStringList consumeRequest(const Layout::Field &summaryFlag, const QString &withoutFlag,
                               QStringList (Receiver::*consumeFlags)(double), double now);
    QStringList consumeChangeGroups(double now);
    QStringList consumeActions(double now);

    // Lowers a raised flag before its request is read (see consumeRequest()).
    bool takeFlag(const Layout::Field &f, char *value);

    SimFields::SegmentSet m_seg;
    Config m_config;

    double m_acquisitionStart = 0;
    double m_lastLiving = -1;
    double m_charge = 76;

    // What the receiver currently runs with (so a change request can say what changed).
    char m_workMode = 0;
    char m_dataLink = 0;
    QString m_diffType;

    bool m_selfCheckRunning = false;
    double m_selfCheckStart = 0;
    bool m_moduleDone[SelfCheckModules] = {};

    bool m_panelFeeding = false;
    double m_lastFeed = 0;
};

} // namespace SimRules
