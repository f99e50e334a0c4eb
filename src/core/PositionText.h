#pragma once

// The position, clock and version texts of the status bar and the position page, as pure
// functions of the stored values. Every text is built in a buffer sized for the longest text its
// rule can give (the bounds are stated with each function), so no stored value, however absurd,
// can run past it.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace PositionText {

constexpr double Pi = 3.141592653589793;

// Degrees, minutes and seconds of an angle stored in radians, without sign or hemisphere:
// "%d°%02d'%09.6f" and a closing double quote, for example 28°38'52.403124" for 0.5 rad. The
// degree sign is UTF-8 (C2 B0). The seconds are rounded by the formatting only, so 60.000000 can
// show just below a whole minute.
// An angle that is not a number or infinite, and one whose whole degrees do not fit an int (far
// beyond ±π), gives the text of 0 rad, 0°00'00.000000". Any other angle gives at most 26 bytes.
QByteArray dms(double radians);

// The hemisphere of an angle: true (north / east) unless it is below 0. NaN counts as not below 0.
bool hemisphereFlag(double radians);

// Height in metres with "%.3f". Not a number, or beyond ±10000.0, gives "0.000"; ±10000.0 itself
// is kept, so the text has at most 10 characters.
QByteArray height(double metres);

// PDOP with "%.2f", held at 999.99. Not a number gives "0.00", and a negative value is held at
// -999.99 (the engine never reports one), so the text has at most 7 characters.
QByteArray pdop(float value);

// The clock of the status bar, "%02d : %02d : %02d", the seconds truncated toward zero (07 : 03 :
// 59 for 7, 3, 59.999). Hour and minute are printed as stored, whatever their range; a second that
// is not a number or lies outside the int range shows as 00. At most 39 characters.
QByteArray clock(std::int32_t hour, std::int32_t minute, double second);

// The version text of the user interface, "1.yyyyMMdd.hhmmss.GUI", from the compiler's build date
// ("MMM dd yyyy", the day padded with a space: "Jul  9 2025") and build time ("hh:mm:ss").
// A date or time that does not parse leaves its part empty ("1..142902.GUI").
QString guiVersion(const char *buildDate, const char *buildTime);

} // namespace PositionText
