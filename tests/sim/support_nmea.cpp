#include "support_nmea.h"

// The NMEA reader, compiled into the simulator tests as it is into receiver-sim itself.
#include "../../tools/receiver-sim/NmeaParser.cpp"

namespace TestNmea {

QByteArray sentence(const QByteArray &body, const QByteArray &end)
{
    int x = 0;
    for (char c : body)
        x ^= static_cast<unsigned char>(c);
    return '$' + body + '*' + QByteArray::number(x, 16).toUpper().rightJustified(2, '0') + end;
}

QByteArray log(const QList<QByteArray> &bodies)
{
    QByteArray out;
    for (const QByteArray &b : bodies)
        out += sentence(b);
    return out;
}

} // namespace TestNmea
