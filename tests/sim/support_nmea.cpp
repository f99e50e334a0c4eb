/*
 * Builds NMEA test input in layers: gsv() writes bodies, log() joins them, and sentence() frames
 * each one with its checksum.
 */
#include "support_nmea.h"

#include <algorithm>

namespace TestNmea {

QByteArray sentence(const QByteArray &body, const QByteArray &end)
{
    int x = 0;
    for (char c : body)
        x ^= static_cast<unsigned char>(c);
    // The XOR covers the body alone, without '$' and '*'; a checksum of 5 is written "05".
    return '$' + body + '*' + QByteArray::number(x, 16).toUpper().rightJustified(2, '0') + end;
}

QByteArray log(const QList<QByteArray> &bodies)
{
    QByteArray out;
    for (const QByteArray &b : bodies)
        out += sentence(b);
    return out;
}

QByteArray gsv(const QByteArray &talker, int first, int count)
{
    QList<QByteArray> bodies;
    // Rounds up at four satellites a sentence: 9 give 3 sentences, the last listing one; 0 give an
    // empty log.
    const int total = (count + 3) / 4;
    for (int m = 0; m < total; ++m) {
        QByteArray body = talker + "GSV," + QByteArray::number(total) + ',' + QByteArray::number(m + 1) + ',' + QByteArray::number(count);
        for (int i = m * 4; i < std::min(count, m * 4 + 4); ++i)
            body += ',' + QByteArray::number(first + i).rightJustified(2, '0') + ",45,100,40";
        bodies << body;
    }
    return log(bodies);
}

} // namespace TestNmea
