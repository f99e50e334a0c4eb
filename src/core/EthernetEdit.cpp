/*
 * Steps one character of an address or port edit text and converts between these texts and the
 * plain ones. stepAddress and stepPort check the form of the text, then hand one group to
 * stepGroup, which changes the character, holds the group at its largest value and normalises the
 * blanks. The functions keep no state and work on copies, so a text that fails a check comes back
 * as it was.
 */
#include "core/EthernetEdit.h"

#include <QList>

#include <cstring>

namespace EthernetEdit {

namespace {

constexpr char Blank = ' ';

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isGroup(const QByteArray &group)
{
    for (char c : group) {
        if (c != Blank && !isDigit(c))
            return false;
    }
    return true;
}

bool isDot(int index)
{
    for (int dot : AddressDots) {
        if (dot == index)
            return true;
    }
    return false;
}

// The largest digit at `position`: the largest value's digit there when every digit to its left
// equals the largest value's, else 9.
char maximumAt(const QByteArray &group, int position, const char *largest)
{
    // A digit to the left that differs from the largest value's frees this position: for 255,
    // position 2 allows '9' after "19" but only '5' after "25".
    for (int j = 0; j < position; ++j) {
        if (group[j] != largest[j])
            return '9';
    }
    return largest[position];
}

// The group's value with blanks read as 0; groups are at most 5 digits, so it fits.
long valueOf(const QByteArray &group)
{
    long value = 0;
    for (char c : group)
        value = value * 10 + (isDigit(c) ? c - '0' : 0);
    return value;
}

// Blanks what stands before the first digit other than '0' and fills gaps after it: "0 7" becomes
// "  7" and "1 7" becomes "107". The group must not be empty, as a zero group gets its last
// character set.
void normalise(QByteArray &group)
{
    int first = -1;
    for (int i = 0; i < group.size(); ++i) {
        if (isDigit(group[i]) && group[i] != '0') {
            first = i;
            break;
        }
    }
    if (first < 0) {
        group.fill(Blank);
        group[group.size() - 1] = '0';
        return;
    }
    for (int i = 0; i < first; ++i)
        group[i] = Blank;
    for (int i = first; i < group.size(); ++i) {
        if (group[i] == Blank)
            group[i] = '0';
    }
}

} // namespace

QByteArray stepGroup(bool up, int position, const QByteArray &group, const char *largest)
{
    const int length = static_cast<int>(std::strlen(largest));
    if (group.size() != length || position < 0 || position >= length || !isGroup(group))
        return group;

    QByteArray g = group;
    const char c = g[position];
    const char m = maximumAt(g, position, largest);
    const bool first = position == 0;
    if (!up) {
        if (c == Blank)
            g[position] = '1';
        else if (c < m)
            g[position] = static_cast<char>(c + 1);
        else
            g[position] = first ? Blank : '0';
    } else {
        if (c == Blank || c == '0')
            g[position] = m;
        else if (first && c == '1')
            g[position] = Blank;
        else
            g[position] = static_cast<char>(c - 1);
    }

    // Hold at the largest value: from the changed position rightwards, a digit above its
    // position's maximum becomes that maximum.
    for (int j = position; j < length; ++j) {
        // The maximum is worked out again at each place, since it depends on digits just lowered:
        // when the '1' of "199" becomes '2', the middle 9 drops to 5, and then the last 9 does
        // too, giving "255".
        const char mj = maximumAt(g, j, largest);
        if (isDigit(g[j]) && g[j] > mj)
            g[j] = mj;
    }
    // Catches a group whose digits left of the position are already too large: in "300" the '3'
    // differs from '2', so maximumAt allows '9' behind it, and only this comparison brings the
    // value to 255.
    if (valueOf(g) > valueOf(QByteArray(largest)))
        g = QByteArray(largest);
    normalise(g);
    return g;
}

QByteArray addressEditText(const QByteArray &dotted)
{
    if (dotted.isEmpty())
        return QByteArray("  0.  0.  0.  0");
    const QList<QByteArray> octets = dotted.split('.');
    if (octets.size() != 4)
        return dotted;
    QByteArray edit("   .   .   .   ");
    for (int k = 0; k < 4; ++k) {
        const QByteArray &octet = octets[k];
        if (octet.isEmpty() || octet.size() > 3)
            return dotted;
        for (char c : octet) {
            if (!isDigit(c))
                return dotted;
        }
        // Group k starts at 4 * k, so its units digit is at 4 * k + 2; filling leftwards from
        // there right-aligns the octet, "10" becoming " 10".
        const int units = 4 * k + 2;
        for (int i = 0; i < octet.size(); ++i)
            edit[units - i] = octet[octet.size() - 1 - i];
    }
    return edit;
}

QByteArray withoutBlanks(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != Blank)
            out.append(c);
    }
    return out;
}

QByteArray stepAddress(bool up, int index, const QByteArray &editText)
{
    if (editText.size() != AddressLength || index < 0 || index >= AddressLength || isDot(index))
        return editText;
    for (int dot : AddressDots) {
        if (editText[dot] != '.')
            return editText;
    }
    // Groups with their dots repeat every 4 characters: index 9 gives start 8 and position 1 in
    // the group.
    const int start = index - index % 4;
    const QByteArray group = editText.mid(start, 3);
    if (!isGroup(group))
        return editText;
    QByteArray out = editText;
    out.replace(start, 3, stepGroup(up, index - start, group, LargestOctet));
    return out;
}

QByteArray portEditText(const QByteArray &port)
{
    if (port.size() > PortLength)
        return port;
    return QByteArray(PortLength - port.size(), Blank) + port;
}

QByteArray portFromEditText(const QByteArray &editText)
{
    int skip = 0;
    while (skip < PortLength && skip < editText.size() && !isDigit(editText[skip]))
        ++skip;
    return editText.mid(skip);
}

QByteArray stepPort(bool up, int index, const QByteArray &editText)
{
    if (editText.size() != PortLength || index < 0 || index >= PortLength || !isGroup(editText))
        return editText;
    return stepGroup(up, index, editText, LargestPort);
}

} // namespace EthernetEdit
