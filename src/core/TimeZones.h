#pragma once

// The time zones offered by the system settings page, as the text the receiver stores (hours east
// of UTC with sign) and that text's value in hundredths of an hour.

#include <QByteArray>
#include <QString>

#include <climits>

namespace TimeZones {

struct Zone
{
    const char *text;
    int hundredths;     // NoValue: the row is reached only as the fallback
};

constexpr int NoValue = INT_MIN;
constexpr int FallbackRow = 27;     // "+8.0"

inline constexpr Zone Zones[] = {
    { "-12.0", -1200 }, { "-11.0", -1100 }, { "-10.0", -1000 }, { "-9.0", -900 },
    { "-8.0", -800 },   { "-7.0", -700 },   { "-6.0", -600 },   { "-5.0", -500 },
    { "-4.5", -450 },   { "-4.0", -400 },   { "-3.5", -350 },   { "-3.0", -300 },
    { "-2.0", -200 },   { "-1.0", -100 },   { "0.0", 0 },       { "+1.0", 100 },
    { "+2.0", 200 },    { "+3.0", 300 },    { "+3.5", 350 },    { "+4.0", 400 },
    { "+4.5", 450 },    { "+5.0", 500 },    { "+5.5", 550 },    { "+6.0", 600 },
    { "+6.5", 650 },    { "+7.0", 700 },    { "+7.5", 750 },    { "+8.0", NoValue },
    { "+9.0", 900 },    { "+9.5", 950 },    { "+10.0", 1000 },  { "+11.0", 1100 },
    { "+12.0", 1200 },  { "+13.0", 1300 },
};
constexpr int ZoneCount = sizeof(Zones) / sizeof(Zones[0]);
static_assert(ZoneCount == 34, "34 time zones");

// The text stored for a row; a row outside the table stores the fallback row's text.
const char *textForRow(int row);

// The row of a stored text: its number as atof reads it (below), times 100, truncated toward zero,
// compared with the value column; no match gives the fallback row.
int rowForText(const QByteArray &stored);

// The row as the system settings page shows it: "GMT", the sign ("+" for zero and east), the
// whole hours in two digits, ":" and the minutes in two digits ("GMT-04:30", "GMT+08:00"). Formed
// from the row's stored text; a row outside the table shows the fallback row.
QString displayText(int row);

// atof's reading, without locale: leading blanks, an optional sign, digits, an optional fraction;
// the reading stops at the first other character, and a text without digits reads 0.
double leadingDecimal(const QByteArray &text);

} // namespace TimeZones
