import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../base"
import "../base/SettingOptions.js" as SettingOptions
import "../../style"

// Language, time zone, screen sleep time and USB mode. Saving writes the time zone, the sleep time
// and the USB mode every time (the USB mode last: its action tells the receiver to apply them);
// the language is switched after the page is gone, and only when the page was left with Enter.
SectionSetView {
    id: otherSetting

    // The language row's position when the page was left with Enter.
    property int languageConfirm: 0
    // The USB mode the receiver had when the page opened (getUsbMode: the stored digit less '0').
    property int storedUsbMode: 0

    // Every language of the device's language table, in its order, each under its own name: the
    // names are data of that table, the same in every language (as the time zones are), so that an
    // operator who cannot read the current language still finds their own.
    readonly property var languageOptions: otherSetting.languageChoices(device.getLanguageAvailab())
    // The time zones by row, formed by the device from its one time-zone table; never translated.
    readonly property var timeZoneOptions: SettingOptions.fromTexts(device.getTimeZoneAvailable())
    readonly property var sleepOptions: [{ "option": qsTr("30秒") }, { "option": qsTr("2分钟") }, { "option": qsTr("不息屏") }]
    // The two USB modes; a stored mode that is neither gets a third entry that keeps it.
    readonly property var usbModeOptions: otherSetting.usbModeKnown(otherSetting.storedUsbMode)
                                          ? otherSetting.usbModeChoices
                                          : otherSetting.usbModeChoices.concat([{ "option": qsTr("未知") }])
    readonly property var usbModeChoices: [{ "option": qsTr("U盘模式") }, { "option": qsTr("网络模式") }]

    // One option per language code: { option: the language's own name, code }.
    function languageChoices(codes) {
        var options = []
        for (var i = 0; i < codes.length; ++i)
            options.push({ "option": device.getLanguageName(codes[i]), "code": Number(codes[i]) })
        return options
    }

    // The position of the stored language; a code outside the table shows as English, the
    // language the panel speaks then.
    function languagePosition(code) {
        var position = SettingOptions.positionOf(otherSetting.languageOptions, code, "code")
        if (position < 0)
            position = SettingOptions.positionOf(otherSetting.languageOptions,
                                                 GNSS10.DeviceController.LANGUAGE_ENGLISH, "code")
        return Math.max(0, position)
    }

    function usbModeKnown(mode) {
        return mode === 0 || mode === 1
    }

    function getOptionList() {
        switch (otherSetting.currentLabelIndex) {
        case 0:
            return otherSetting.languageOptions
        case 1:
            return otherSetting.timeZoneOptions
        case 2:
            return otherSetting.sleepOptions
        case 3:
            return otherSetting.usbModeOptions
        default:
            return []
        }
    }

    // The rows are made afresh each time the page opens rather than bound, so that a re-translation
    // while the page is open can never put them back to their first options.
    function initPage() {
        otherSetting.labelList = [
            { "type": otherSetting.sectionTypeSelect, "label": qsTr("语言"), "cur_position": 0, "detail": "" },
            { "type": otherSetting.sectionTypeSelect, "label": qsTr("时区"), "cur_position": 0, "detail": "" },
            { "type": otherSetting.sectionTypeSelect, "label": qsTr("息屏时间"), "cur_position": 0, "detail": "" },
            { "type": otherSetting.sectionTypeSelect, "label": qsTr("USB模式"), "cur_position": 0, "detail": "" }
        ]
        otherSetting.storedUsbMode = device.getUsbMode()
        otherSetting.setRowOption(0, otherSetting.languagePosition(Number(device.getLanguage())),
                                  otherSetting.languageOptions)
        otherSetting.setRowOption(1, device.getTimeZone(), otherSetting.timeZoneOptions)
        otherSetting.setRowOption(2, device.getScreenOffTime(), otherSetting.sleepOptions)
        otherSetting.setRowOption(3, otherSetting.usbModeKnown(otherSetting.storedUsbMode)
                                  ? otherSetting.storedUsbMode : 2, otherSetting.usbModeOptions)
    }

    // The USB mode to write: the chosen one, or the stored one while its row still shows it.
    function usbModeToSave() {
        var position = otherSetting.labelList[3].cur_position
        return otherSetting.usbModeKnown(position) ? position : otherSetting.storedUsbMode
    }

    function enterFunction() {
        device.setTimeZone(otherSetting.labelList[1].cur_position)
        device.setScreenOffTime(otherSetting.labelList[2].cur_position)
        device.setUsbMode(otherSetting.usbModeToSave())
    }

    // Enter carries the language choice to the dialog; Esc saves without it, and so does a choice
    // that names no language of the table (an empty or shorter table than the row's position).
    function saveConfirmProperties(key) {
        if (key !== GNSS10.DeviceController.KEY_PRESS_ENTER)
            return {}
        otherSetting.languageConfirm = otherSetting.labelList[0].cur_position
        var chosen = otherSetting.languageOptions[otherSetting.languageConfirm]
        return chosen ? { "languageConfig": chosen.code } : {}
    }

    objectName: "OtherSettings"
}
