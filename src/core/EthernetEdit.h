#pragma once

// Editing an IPv4 address or a port number one character at a time with the Up and Down keys.
//
// Address edit text, 15 characters: four groups of three separated by dots at 3, 7 and 11, each
// group an octet right-aligned with leading blanks ("192.168.  1. 10"; a zero octet is "  0").
// Port edit text, 5 characters: the port right-aligned with leading blanks ("   80").
//
// One step changes one character and keeps the group a value no larger than 255 (65535 for a
// port). The functions work on the UTF-8 bytes of the texts; only ASCII digits, blanks and dots
// carry meaning. An input that is not of its form (another length, dots elsewhere, characters
// other than digits and blanks in a group, a position outside the text or on a dot) is returned
// unchanged; no function reads or writes outside its texts.

#include <QByteArray>

namespace EthernetEdit {

constexpr int AddressLength = 15;
constexpr int PortLength = 5;
inline constexpr char LargestOctet[] = "255";
inline constexpr char LargestPort[] = "65535";
inline constexpr int AddressDots[] = { 3, 7, 11 };

// "192.168.1.10" -> "192.168.  1. 10". An empty text gives the zero address "  0.  0.  0.  0";
// a text that is not three dots between four octets of one to three digits is returned unchanged.
QByteArray addressEditText(const QByteArray &dotted);

// The text with every blank removed ("192.168.  1. 10" -> "192.168.1.10").
QByteArray withoutBlanks(const QByteArray &text);

// One step at `index` of an address edit text (Up when `up`).
QByteArray stepAddress(bool up, int index, const QByteArray &editText);

// A port right-aligned in 5 characters ("80" -> "   80", "" -> five blanks); a text of more than
// 5 bytes is returned unchanged.
QByteArray portEditText(const QByteArray &port);

// The port of an edit text: the text from its first digit on, after skipping at most 5 leading
// characters that are not digits ("   80" -> "80", five blanks -> "").
QByteArray portFromEditText(const QByteArray &editText);

// One step at `index` (0 to 4) of a port edit text (Up when `up`).
QByteArray stepPort(bool up, int index, const QByteArray &editText);

// One step at `position` of a group of digits and blanks as long as `largest` ("255" or "65535"):
// step the character, hold the value at the largest value, normalise the group (blanks before
// the first significant digit, '0' for blanks after it, a zero group shows only its last '0').
// A group whose value is beyond the largest value (the main service stored one) ends at the
// largest value. Returns the group unchanged when it is not of that form.
QByteArray stepGroup(bool up, int position, const QByteArray &group, const char *largest);

} // namespace EthernetEdit
