#pragma once

// The internal radio's settings and the static recording's file interval as tables: the texts the
// setters store for an option index, the index the getters report for a stored text, and the exact
// bytes of the two radio texts whose fields the setters fill.
//
// The position of a text in each list is the index the setting pages pass and get back; an index
// outside a list takes the list's fallback row.

#include <QByteArray>
#include <QString>

namespace RadioSettings {

struct TextList
{
    const char *const *texts;
    int count;
    int fallback;       // the row of every index (and every stored text) outside the list
};

// Transmit power: 0 "low", 1 "mid", 2 "high"; any other index "high", any other text "mid".
inline constexpr const char *PowerTexts[] = { "low", "mid", "high" };
inline constexpr TextList Power { PowerTexts, 3, 2 };
constexpr int PowerReadFallback = 1;

// Air baud rates; an unknown index or value is "9600".
inline constexpr const char *AirBaudRates[] = { "4800", "9600", "19200" };
inline constexpr TextList AirBaudRate { AirBaudRates, 3, 1 };

// Data baud rates; an unknown index or value is "115200".
inline constexpr const char *DataBaudRates[] = { "9600", "19200", "38400", "57600", "115200" };
inline constexpr TextList DataBaudRate { DataBaudRates, 5, 4 };

// Static recording file length in hours; an unknown index or text is "1".
inline constexpr const char *FileIntervals[] = { "0.25", "1", "2", "4", "6", "8", "12", "24" };
inline constexpr TextList FileInterval { FileIntervals, 8, 1 };

// The text of an option index (the fallback row's for an index outside the list).
const char *textFor(const TextList &list, int index);
// The row of a stored text compared exactly, the fallback row when none matches.
int rowForText(const TextList &list, const QByteArray &stored);
// The row whose decimal value equals the stored text's (read as atol reads it), else the fallback.
int rowForValue(const TextList &list, const QByteArray &stored);
// The transmit power row of a stored text: 0 "low", 2 "high", 1 anything else.
int powerRowForText(const QByteArray &stored);

// atol's reading of a text: leading blanks, an optional sign, decimal digits up to the first other
// character; no digits give 0. Values beyond the long range are held at its ends.
long leadingInteger(const QByteArray &text);

// The 4 bytes the radio channel field gets: the channel's first bytes, at most 4 and whole UTF-8
// characters, then zeros. A channel of 4 or more bytes fills the field without a terminator.
constexpr int ChannelBytes = 4;
QByteArray channelField(const QString &channel);

// The 32 bytes the protocol setter writes (the field's 33rd byte is left alone): the protocol's
// first bytes, at most 32 and whole UTF-8 characters, then zeros.
constexpr int ProtocolBytes = 32;
QByteArray protocolField(const QString &protocol);

} // namespace RadioSettings
