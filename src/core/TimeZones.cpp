/*
 * Turns a stored zone text into a table row, and a row into its stored or displayed text. Numbers
 * are read through leadingDecimal in both directions, and input that fits no row ends at the same
 * fallback row.
 */
#include "core/TimeZones.h"

#include <cmath>

namespace TimeZones {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

const char *textForRow(int row)
{
    if (row < 0 || row >= ZoneCount)
        row = FallbackRow;
    return Zones[row].text;
}

double leadingDecimal(const QByteArray &text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    const int start = i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    int digits = 0;
    for (; i < n && isDigit(text[i]); ++i)
        ++digits;
    int end = i;
    if (i < n && text[i] == '.') {
        ++i;
        int fraction = 0;
        for (; i < n && isDigit(text[i]); ++i)
            ++fraction;
        digits += fraction;
        // A point counts only with a digit after it, so "8." is converted as "8".
        if (fraction > 0)
            end = i;
    }
    if (digits == 0)
        return 0.0;
    // QByteArray::toDouble reads the C locale's form whatever the process locale is.
    bool ok = false;
    const double value = text.mid(start, end - start).toDouble(&ok);
    return ok ? value : 0.0;
}

QString displayText(int row)
{
    const double hours = leadingDecimal(QByteArray(textForRow(row)));
    // "-4.5" gives 270 minutes, hence 04 and 30; the sign is taken from hours separately.
    const long minutes = std::lround(std::fabs(hours) * 60.0);
    return QString::asprintf("GMT%c%02ld:%02ld", hours < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

int rowForText(const QByteArray &stored)
{
    const double scaled = std::trunc(leadingDecimal(stored) * 100.0);
    // Casting a double outside the range of int is undefined, so such values leave here.
    if (!(scaled > INT_MIN && scaled < INT_MAX))
        return FallbackRow;
    const int hundredths = static_cast<int>(scaled);
    for (int row = 0; row < ZoneCount; ++row) {
        // "+8.0" scales to 800, matches no row and so reaches row 27, its own.
        if (Zones[row].hundredths != NoValue && Zones[row].hundredths == hundredths)
            return row;
    }
    return FallbackRow;
}

} // namespace TimeZones
