#pragma once

// NMEA sentences written in the tests: each body as the standard lays it out, with its checksum
// computed here.

#include <QByteArray>
#include <QList>

namespace TestNmea {

// "$BODY*HH" and the line end.
QByteArray sentence(const QByteArray &body, const QByteArray &end = "\r\n");
// The sentences one after the other, each ended by CR LF.
QByteArray log(const QList<QByteArray> &bodies);
// One GSV group of `talker` listing satellites `first` .. `first + count - 1`, each with a
// signal-to-noise value, as log() gives it.
QByteArray gsv(const QByteArray &talker, int first, int count);

} // namespace TestNmea
