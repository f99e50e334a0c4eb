#pragma once

// Field names and values as the simulator's command line spells them.
//
// A name is a field or flag of the layout table (WorkMode, ChangeSummary, ...) or a satellite
// entry field with its entry index (SatSystem[3], SatEntryValid[0], SatUsed[99]). A value is
// written as the field's encoding asks:
//
//   char, flag   one character ("2", "A"), or \xNN for any byte (\x00 is the zero byte)
//   digit        one character '0'..'9'
//   byte         a decimal number 0..255
//   int32        a decimal integer that fits in 32 bits
//   float32/64   a decimal number ("1.5", "-3e-2", "nan", "inf"); a float32 must not overflow
//   text         the text itself, as UTF-8; it must leave room for its NUL (the radio channel,
//                stored without a NUL when it uses all four bytes, may fill its width)
//
// Everything here works on SegmentViews, so the tests drive it over plain buffers.

#include "core/FieldAccess.h"
#include "core/SegmentLayout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace SimFields {

// The eight segments, indexed by Layout::SegmentId, with typed access to their fields.
using SegmentSet = FieldAccess::SegmentSet;

// Resolves a command-line name. On failure `error` says why (unknown name, with a suggestion
// when only the letter case is wrong; a satellite field without a valid index; ...).
bool resolve(const QString &name, Layout::Field *field, QString *error);

// The encoding's name as --help and dump show it ("char", "int32", ...).
const char *encodingName(Layout::Encoding encoding);

// The bytes a value stands for, as they go into the field (texts are zero-padded to the field's
// width, so that no rest of a longer old text stays behind). False, with `error` set, when the
// value is not of the field's encoding or does not fit; nothing is to be written then.
bool encode(const Layout::Field &field, const QString &value, QByteArray *bytes, QString *error);

// The field's current value in the form encode() accepts (get, dump and flags print this).
// A satellite table reads as the number of entries before the first invalid one.
QString decode(const Layout::Field &field, const SegmentSet &segments);

// Writes an encoded value (a fenced, observed store through FieldAccess).
bool store(const Layout::Field &field, const QByteArray &bytes, const SegmentSet &segments);

// Number of satellite entries before the first one with SatEntryValid = 0 (at most 100).
int satelliteCount(const SegmentSet &segments);

// "Name = value" lines for every field of the table, in table order; the satellite table is
// followed by the fields of each of its valid entries (SatEntryValid[i], SatSystem[i], SatUsed[i]).
// Texts are shown in double quotes.
QStringList dumpLines(const SegmentSet &segments);

// "Name = value" lines for every flag of the IPC, change-flag and action-flag segments that holds
// neither '0' nor the zero byte.
QStringList raisedFlagLines(const SegmentSet &segments);

// Whether a flag byte counts as raised: anything but '0' and the zero byte.
inline bool isRaised(char value) { return value != '0' && value != '\0'; }

} // namespace SimFields
