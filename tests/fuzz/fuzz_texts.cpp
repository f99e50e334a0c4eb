// libFuzzer target: the texts the pages parse and edit. Every input goes through all of them: the
// time zone text, the "|"-separated option lists, the radio setting texts, the stored forms of
// the Ethernet texts, and the address and port editing (on the raw text and on the edit text made
// from it). Built with AddressSanitizer and UndefinedBehaviorSanitizer; a few rules that hold for
// every input are checked as well, and a broken one stops the run like a sanitizer finding.
//
// Input: byte 0 chooses Up (bit 0); bytes 1 to 4 are the edit position (little-endian int, so
// negative and huge positions occur); the rest is the text, as the segment or the page holds it.

#include "core/EthernetEdit.h"
#include "core/OptionLists.h"
#include "core/RadioSettings.h"
#include "core/SegmentLayout.h"
#include "core/StationActions.h"
#include "core/TimeZones.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_texts: %s\n", what);
    std::abort();
}

void check(bool ok, const char *what)
{
    if (!ok)
        fail(what);
}

// One step changes at most one character; a text not of its form comes back as it was.
void stepsKeepTheirLength(bool up, int index, const QByteArray &text)
{
    check(EthernetEdit::stepAddress(up, index, text).size() == text.size(), "address step changed the length");
    check(EthernetEdit::stepPort(up, index, text).size() == text.size(), "port step changed the length");
    check(EthernetEdit::stepGroup(up, index, text, EthernetEdit::LargestOctet).size() == text.size(),
          "octet step changed the length");
    check(EthernetEdit::stepGroup(up, index, text, EthernetEdit::LargestPort).size() == text.size(),
          "port group step changed the length");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 5)
        return 0;
    const bool up = (data[0] & 1) != 0;
    std::int32_t index = 0;
    std::memcpy(&index, data + 1, sizeof index);
    const QByteArray text(reinterpret_cast<const char *>(data + 5), static_cast<int>(size - 5));
    // The page hands the controller a QString; the controller edits its UTF-8 bytes.
    const QString shown = QString::fromUtf8(text);
    const QByteArray shownBytes = shown.toUtf8();

    // Time zone: always a row of the list.
    const int row = TimeZones::rowForText(text);
    check(row >= 0 && row < TimeZones::ZoneCount, "time zone row outside the list");
    (void)TimeZones::leadingDecimal(text);

    // Option lists.
    const QStringList parts = OptionLists::parts(shown);
    (void)OptionLists::dataLinkCodes(text);
    (void)OptionLists::radioChannelCount(shown, parts);
    if (!parts.isEmpty())
        (void)OptionLists::radioChannelCount(parts.first(), parts);

    // Radio setting texts.
    for (const RadioSettings::TextList *list : { &RadioSettings::Power, &RadioSettings::AirBaudRate,
                                                 &RadioSettings::DataBaudRate, &RadioSettings::FileInterval }) {
        const int textRow = RadioSettings::rowForText(*list, text);
        const int valueRow = RadioSettings::rowForValue(*list, text);
        check(textRow >= 0 && textRow < list->count && valueRow >= 0 && valueRow < list->count,
              "setting row outside its list");
        (void)RadioSettings::textFor(*list, index);
    }
    const int power = RadioSettings::powerRowForText(text);
    check(power >= 0 && power <= 2, "power row outside the list");
    (void)RadioSettings::leadingInteger(text);
    check(RadioSettings::channelField(shown).size() == RadioSettings::ChannelBytes, "channel field size");
    check(RadioSettings::protocolField(shown).size() == RadioSettings::ProtocolBytes, "protocol field size");

    // What the Ethernet command would store, never more than the field holds.
    for (const Layout::Field *field : { &Layout::EthIP, &Layout::EthMask, &Layout::EthGateway,
                                        &Layout::EthHttpPort, &Layout::EthFtpPort }) {
        check(StationActions::storedForm(*field, shownBytes).size() < field->width, "stored form too long");
    }

    // Address and port editing, on the text as it comes and on the edit texts made from it.
    const QByteArray addressEdit = EthernetEdit::addressEditText(shownBytes);
    const QByteArray portEdit = EthernetEdit::portEditText(shownBytes);
    (void)EthernetEdit::withoutBlanks(addressEdit);
    (void)EthernetEdit::portFromEditText(portEdit);
    (void)EthernetEdit::portFromEditText(shownBytes);
    stepsKeepTheirLength(up, index, text);
    stepsKeepTheirLength(up, index, addressEdit);
    stepsKeepTheirLength(up, index, portEdit);
    // Every position of a well-formed edit text, as the operator walks along it.
    if (addressEdit.size() == EthernetEdit::AddressLength) {
        QByteArray walked = addressEdit;
        for (int i = 0; i < EthernetEdit::AddressLength; ++i)
            walked = EthernetEdit::stepAddress(up, i, walked);
        check(walked.size() == EthernetEdit::AddressLength, "walked address changed its length");
        (void)EthernetEdit::withoutBlanks(walked);
    }
    if (portEdit.size() == EthernetEdit::PortLength) {
        QByteArray walked = portEdit;
        for (int i = 0; i < EthernetEdit::PortLength; ++i)
            walked = EthernetEdit::stepPort(up, i, walked);
        check(walked.size() == EthernetEdit::PortLength, "walked port changed its length");
        (void)EthernetEdit::portFromEditText(walked);
    }
    return 0;
}
