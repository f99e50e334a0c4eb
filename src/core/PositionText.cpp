#include "core/PositionText.h"

#include "core/CNumericScope.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <cmath>
#include <cstdio>

namespace PositionText {

namespace {

// snprintf into `buffer`, in the C locale whatever the process locale is; the callers size their
// buffers for the longest text their rule allows, and a text that would not fit (it cannot) gives
// `fallback` instead of a cut one.
template <std::size_t N, typename... Args>
QByteArray format(char (&buffer)[N], const char *fallback, const char *fmt, Args... args)
{
    const CNumericScope cNumbers;
    const int n = std::snprintf(buffer, N, fmt, args...);
    if (n < 0 || static_cast<std::size_t>(n) >= N)
        return QByteArray(fallback);
    return QByteArray(buffer, n);
}

constexpr double IntLimit = 2147483648.0;   // 2^31

bool fitsInt(double value)
{
    return value > -IntLimit && value < IntLimit;   // false for NaN
}

} // namespace

QByteArray dms(double radians)
{
    static const char Zero[] = "0\xC2\xB0" "00'00.000000\"";
    if (!std::isfinite(radians))
        return QByteArray(Zero);
    const double a = std::fabs(radians * 180.0) / Pi;
    if (!fitsInt(a))
        return QByteArray(Zero);
    const int d = static_cast<int>(a);
    const double f = (a - d) * 60.0;
    const int m = static_cast<int>(f);
    const double s = std::fabs((f - m) * 60.0);
    // d: at most 10 digits; the degree sign 2 bytes; m 0..59: 2; s below 60: 9; quotes 2; NUL 1.
    char buffer[48];
    return format(buffer, Zero, "%d\xC2\xB0%02d'%09.6f\"", d, m, s);
}

bool hemisphereFlag(double radians)
{
    return !(radians < 0.0);
}

QByteArray height(double metres)
{
    if (std::isnan(metres))
        return QByteArray("0.000");
    double h = metres;
    if (h > 10000.0 || h < -10000.0)
        h = 0.0;
    char buffer[32];
    return format(buffer, "0.000", "%.3f", h);
}

QByteArray pdop(float value)
{
    double p = static_cast<double>(value);
    if (std::isnan(p))
        p = 0.0;
    if (p > 999.99)
        p = 999.99;
    if (p < -999.99)
        p = -999.99;
    char buffer[32];
    return format(buffer, "0.00", "%.2f", p);
}

QByteArray clock(std::int32_t hour, std::int32_t minute, double second)
{
    const int s = fitsInt(second) ? static_cast<int>(second) : 0;
    // Three ints of at most 11 characters each and two " : " separators.
    char buffer[64];
    return format(buffer, "00 : 00 : 00", "%02d : %02d : %02d", static_cast<int>(hour),
                  static_cast<int>(minute), s);
}

QString guiVersion(const char *buildDate, const char *buildTime)
{
    QString dateText = QString::fromLatin1(buildDate ? buildDate : "");
    dateText.replace(QLatin1String("  "), QLatin1String(" 0"), Qt::CaseSensitive);
    const QDate date = QLocale(QLocale::English).toDate(dateText, QStringLiteral("MMM dd yyyy"));
    const QTime time = QTime::fromString(QString::fromLatin1(buildTime ? buildTime : ""),
                                         QStringLiteral("hh:mm:ss"));
    return QStringLiteral("1.%1.%2.GUI")
            .arg(date.toString(QStringLiteral("yyyyMMdd")), 0, QLatin1Char(' '))
            .arg(time.toString(QStringLiteral("hhmmss")), 0, QLatin1Char(' '));
}

} // namespace PositionText
