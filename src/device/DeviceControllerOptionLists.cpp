/*
 * Every list leaves here as a QVariantList, built anew at each call from a core table or from a
 * text read out of the attached segments. Two variantList overloads convert strings and other
 * values, and textEntries puts the debug line and the splitting in front of them. Nothing is
 * cached, so a stored list that changes shows up at the next call. The radio channel count has no
 * field of its own: it is worked out from the protocol list.
 */
#include "device/DeviceController.h"

#include "core/Languages.h"
#include "core/OptionLists.h"
#include "core/RadioSettings.h"
#include "core/TimeZones.h"
#include "device/AttachedSegments.h"

#include <QDebug>

// The option lists the setting pages offer: fixed lists of core/ (Languages, OptionLists,
// RadioSettings, TimeZones) and the "|"-separated lists the receiver stores.

namespace {

// For a QStringList the compiler prefers this plain function to the template below, as both match
// exactly.
QVariantList variantList(const QStringList &texts)
{
    QVariantList list;
    for (const QString &t : texts)
        list.append(t);
    return list;
}

// fromValue keeps the element's own type inside the QVariant, so a list of codes stays a list of
// codes and is not turned into text.
template <typename Container>
QVariantList variantList(const Container &values)
{
    QVariantList list;
    for (const auto &v : values)
        list.append(QVariant::fromValue(v));
    return list;
}

// The entries of a "|"-separated text, shown on the debug output first.
QVariantList textEntries(const QString &text)
{
    qDebug() << text;
    return variantList(OptionLists::parts(text));
}

} // namespace

QVariantList DeviceController::getLanguageAvailab()
{
    QVariantList list;
    for (const Languages::LanguageFile &language : Languages::Files)
        list.append(language.code);
    return list;
}

// A code that matches no table row gives a null QString, so an unknown language shows as an empty
// name.
QString DeviceController::getLanguageName(int code)
{
    for (const Languages::LanguageFile &language : Languages::Files) {
        if (language.code == code)
            return QString::fromUtf8(language.name);
    }
    return QString();
}

QVariantList DeviceController::getWorkModeAvailab()
{
    qDebug() << OptionLists::WorkModeText;
    return variantList(OptionLists::workModeCodes());
}

QVariantList DeviceController::getDataLinkAvailab()
{
    // The bytes are kept as read because the code rule takes bytes; the QString is made for the
    // debug line alone.
    const QByteArray stored = AttachedSegments::readText(Layout::DataLinkList);
    qDebug() << QString::fromUtf8(stored);
    return variantList(OptionLists::dataLinkCodes(stored));
}

QVariantList DeviceController::getRadioProtocolAvailable()
{
    return textEntries(AttachedSegments::readString(Layout::RadioProtocolList));
}

QVariantList DeviceController::getRadioPowerAvailable()
{
    return textEntries(QString::fromLatin1(OptionLists::PowerText));
}

QVariantList DeviceController::getRadioAirBaudRateAvailable()
{
    QVariantList list;
    for (const char *rate : RadioSettings::AirBaudRates)
        list.append(QString::fromLatin1(rate));
    return list;
}

QVariantList DeviceController::getRadioDataBaudRateAvailable()
{
    QVariantList list;
    for (const char *rate : RadioSettings::DataBaudRates)
        list.append(QString::fromLatin1(rate));
    return list;
}

// Reads the protocol list again at each call, which also prints it, and turns the entries back
// into strings because the count depends on the protocol asked for and on those on offer.
uint DeviceController::getRadioChannelAvailable(QString l_Protocol)
{
    QStringList offered;
    for (const QVariant &entry : getRadioProtocolAvailable())
        offered.append(entry.toString());
    return OptionLists::radioChannelCount(l_Protocol, offered);
}

QVariantList DeviceController::getSampleIntervalAvailable()
{
    return textEntries(AttachedSegments::readString(Layout::SampleIntervalList));
}

QVariantList DeviceController::getDiffTypeAvailable()
{
    return textEntries(AttachedSegments::readString(Layout::DiffTypeList));
}

// Entry n of the list is row n of the table, so a row left out or moved here would shift the
// position of those after it.
QVariantList DeviceController::getTimeZoneAvailable()
{
    QVariantList list;
    for (int row = 0; row < TimeZones::ZoneCount; ++row)
        list.append(TimeZones::displayText(row));
    return list;
}
