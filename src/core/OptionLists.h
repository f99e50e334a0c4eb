#pragma once

// The option lists of the setting pages: the program's fixed lists and the lists built from the
// capability texts the main service publishes ("|"-separated names).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>

namespace OptionLists {

struct Word
{
    const char *word;
    int value;          // the enumeration's character code
};

// Capability words of the data-link text and the DataLink codes they offer.
inline constexpr Word DataLinkWords[] = {
    { "NO_DATALINK", '0' },
    { "UHF", '1' },
    { "CELLULAR_NET", '2' },
    { "EXT", '3' },
    { "DUAL", '4' },
    { "BLUETOOTH", '5' },
    { "WIFI", '6' },
    { "DUET", 'C' },
    { "ETHERNET", '9' },
};

inline constexpr Word WorkModeWords[] = {
    { "STATIC", '0' },
    { "ROVER", '1' },
    { "BASE", '2' },
};

inline constexpr char WorkModeText[] = "ROVER|BASE|STATIC";
inline constexpr char PowerText[] = "high|mid|low";
inline constexpr char DefaultDataLinkText[] = "NO_DATALINK|UHF|CELLULAR_NET|EXT|BLUETOOTH|WIFI|ETHERNET";
// A stored data-link text shorter than this (in bytes) is replaced by the default text.
constexpr int ShortestDataLinkText = 12;

// The radio protocols whose channel counts differ from the usual 16 (compared ignoring case).
inline constexpr char Protocol60Channels[] = "Zentrek";
inline constexpr char Protocol120Channels[] = "VQL310";

// Splits at every "|", keeping empty parts: "" gives one empty part, "A||B" three parts.
QStringList parts(const QString &text);

// The codes of the parts of `text`, upper-cased first, that are words of `words` (case-sensitive),
// in the order of the text; other parts are skipped and repeated words repeat their code.
template <std::size_t N>
QList<int> codesOf(const QString &text, const Word (&words)[N]);

// The DataLink codes of a stored capability text (the default text when it is too short).
QList<int> dataLinkCodes(const QByteArray &stored);
// The WorkMode codes of the fixed work-mode text: '1', '2', '0'.
QList<int> workModeCodes();

// The number of radio channels of `protocol` on a radio offering `offered`: 60 for the
// 60-channel protocol; 120 for the 120-channel protocol, and for every other protocol when the
// radio offers the 60-channel one; 16 otherwise.
unsigned radioChannelCount(const QString &protocol, const QStringList &offered);

// ---- template definition

template <std::size_t N>
QList<int> codesOf(const QString &text, const Word (&words)[N])
{
    QList<int> codes;
    for (const QString &part : parts(text.toUpper())) {
        for (const Word &w : words) {
            if (part == QLatin1String(w.word)) {
                codes.append(w.value);
                break;
            }
        }
    }
    return codes;
}

} // namespace OptionLists
