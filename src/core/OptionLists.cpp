/*
 * Turns "|"-separated capability texts into option codes, with codesOf doing the splitting and
 * matching for both lists, and works out a radio's channel count.
 */
#include "core/OptionLists.h"

namespace OptionLists {

QStringList parts(const QString &text)
{
    return text.split(QLatin1Char('|'), Qt::KeepEmptyParts);
}

QList<int> dataLinkCodes(const QByteArray &stored)
{
    // An empty text also counts as too short, so the page still gets the seven default links.
    const QByteArray text = stored.size() < ShortestDataLinkText ? QByteArray(DefaultDataLinkText)
                                                                  : stored;
    return codesOf(QString::fromUtf8(text), DataLinkWords);
}

QList<int> workModeCodes()
{
    return codesOf(QString::fromLatin1(WorkModeText), WorkModeWords);
}

unsigned radioChannelCount(const QString &protocol, const QStringList &offered)
{
    const auto is = [](const QString &name, const char *fixed) {
        return name.compare(QLatin1String(fixed), Qt::CaseInsensitive) == 0;
    };
    unsigned n = is(protocol, Protocol120Channels) ? 120 : 16;
    for (const QString &entry : offered) {
        if (is(entry, Protocol60Channels))
            n = 120;
    }
    // Tested last so that it overrides the 120 the loop sets when the radio offers this same
    // protocol.
    if (is(protocol, Protocol60Channels))
        n = 60;
    return n;
}

} // namespace OptionLists
