/*
 * Converts between option indexes and the texts stored for them, and builds the fixed-width
 * channel and protocol fields. Lookups end in a fallback row, so an unknown index or text still
 * gives a usable result.
 */
#include "core/RadioSettings.h"

#include "core/FieldAccess.h"

#include <climits>

namespace RadioSettings {

const char *textFor(const TextList &list, int index)
{
    if (index < 0 || index >= list.count)
        index = list.fallback;
    return list.texts[index];
}

int rowForText(const TextList &list, const QByteArray &stored)
{
    for (int i = 0; i < list.count; ++i) {
        if (stored == list.texts[i])
            return i;
    }
    return list.fallback;
}

int rowForValue(const TextList &list, const QByteArray &stored)
{
    // Only the leading number counts: "+9600" matches "9600", while a text without digits reads as
    // 0.
    const long value = leadingInteger(stored);
    for (int i = 0; i < list.count; ++i) {
        if (value == leadingInteger(QByteArray(list.texts[i])))
            return i;
    }
    return list.fallback;
}

int powerRowForText(const QByteArray &stored)
{
    // "mid" needs no test because it is the read fallback; Power.fallback is not used here, as it
    // means "high".
    if (stored == PowerTexts[0])
        return 0;
    if (stored == PowerTexts[2])
        return 2;
    return PowerReadFallback;
}

long leadingInteger(const QByteArray &text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long value = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (!negative) {
            // The limit is tested before multiplying because signed overflow is undefined.
            value = value > (LONG_MAX - digit) / 10 ? LONG_MAX : value * 10 + digit;
        } else {
            // Negative values are built downwards ("-12" goes 0, -1, -12), so LONG_MIN is reached
            // without overflow.
            value = value < (LONG_MIN + digit) / 10 ? LONG_MIN : value * 10 - digit;
        }
    }
    return value;
}

QByteArray channelField(const QString &channel)
{
    return FieldAccess::fillField(channel.toUtf8(), ChannelBytes, FieldAccess::TextFit::FillWidth);
}

QByteArray protocolField(const QString &protocol)
{
    return FieldAccess::fillField(protocol.toUtf8(), ProtocolBytes, FieldAccess::TextFit::FillWidth);
}

} // namespace RadioSettings
