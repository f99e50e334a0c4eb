import QtQuick 2.9
import "RadioChannels.js" as RadioChannels
import "../base"
import "../base/SettingOptions.js" as SettingOptions
import "../../style"

// The internal radio: channel group, channel, protocol, air baud rate and transmit power. The
// channels come in six groups whose size follows the chosen protocol's channel count; choosing
// another group moves the channel to the group's first one.
SectionSetView {
    id: radioSettings

    // The option lists of the channel and protocol rows.
    property var channelModel: []
    property var protocalModel: []
    // The group whose channels channelModel holds.
    property int lastBand: 0
    // The channel count of the protocol the groups were made for.
    property int channelNum: 120
    property int channelperband: 20
    // The option list of the group row.
    property var groupModel: []
    readonly property var airBaudRateModel: SettingOptions.fromTexts(["4800", "9600", "19200"])
    // In the order of the receiver's power index: 0 low, 1 middle, 2 high.
    readonly property var powerModel: [{ "option": qsTr("低") }, { "option": qsTr("中") }, { "option": qsTr("高") }]
    // Saving always sets the radio's data baud rate to "115200".
    readonly property int dataBaudRateIndex: 4

    readonly property int rowGroup: 0
    readonly property int rowChannel: 1
    readonly property int rowProtocol: 2
    readonly property int rowAirBaudRate: 3
    readonly property int rowPower: 4

    function refreshProtocalModel() {
        radioSettings.protocalModel = SettingOptions.fromTexts(device.getRadioProtocolAvailable())
    }

    // Groups and channel for the chosen protocol, from the receiver's stored channel; returns the
    // channels per group.
    function refreshChannelModel() {
        radioSettings.channelNum = device.getRadioChannelAvailable(radioSettings.labelList[radioSettings.rowProtocol].detail)
        var plan = RadioChannels.channelPlan(radioSettings.channelNum, device.getRadioChannelCur())
        radioSettings.channelperband = plan.channelsPerGroup
        radioSettings.groupModel = SettingOptions.fromTexts(plan.groups)
        radioSettings.lastBand = plan.group
        radioSettings.setRowOption(radioSettings.rowGroup, plan.group, radioSettings.groupModel)
        radioSettings.channelModel = SettingOptions.fromTexts(plan.channels)
        radioSettings.setRowOption(radioSettings.rowChannel, plan.channelPosition, radioSettings.channelModel)
        return radioSettings.channelperband
    }

    function initPage() {
        radioSettings.refreshProtocalModel()
        var current = device.getRadioProtocolCur()
        console.log("getRadioProtocolCur", current)
        var position = SettingOptions.positionOf(radioSettings.protocalModel, current)
        if (position >= 0) {
            radioSettings.setRowOption(radioSettings.rowProtocol, position, radioSettings.protocalModel)
        } else {
            // A protocol the radio does not list: shown empty, and saved empty (which keeps it).
            radioSettings.labelList[radioSettings.rowProtocol].cur_position = 0
            radioSettings.labelList[radioSettings.rowProtocol].detail = ""
        }
        radioSettings.refreshChannelModel()
        radioSettings.setRowOption(radioSettings.rowAirBaudRate, device.getRadioAirBaudRateCur(), radioSettings.airBaudRateModel)
        radioSettings.setRowOption(radioSettings.rowPower, device.getRadioPowerCur(), radioSettings.powerModel)
    }

    function getOptionList() {
        switch (radioSettings.currentLabelIndex) {
        case radioSettings.rowGroup:
            return radioSettings.groupModel
        case radioSettings.rowChannel:
            return radioSettings.channelModel
        case radioSettings.rowProtocol:
            return radioSettings.protocalModel
        case radioSettings.rowAirBaudRate:
            return radioSettings.airBaudRateModel
        case radioSettings.rowPower:
            return radioSettings.powerModel
        default:
            return []
        }
    }

    function enterFunction() {
        var rows = radioSettings.labelList
        device.setRadioParam(rows[radioSettings.rowProtocol].detail, rows[radioSettings.rowPower].cur_position,
                             rows[radioSettings.rowChannel].detail, rows[radioSettings.rowAirBaudRate].cur_position,
                             radioSettings.dataBaudRateIndex)
    }

    objectName: "radioSettings"
    labelList: [
        { "type": radioSettings.sectionTypeSelect, "label": qsTr("通道组"), "cur_position": 0, "detail": "" },
        { "type": radioSettings.sectionTypeSelect, "label": qsTr("电台通道"), "cur_position": 0, "detail": "" },
        { "type": radioSettings.sectionTypeSelect, "label": qsTr("电台协议"), "cur_position": 0, "detail": "" },
        { "type": radioSettings.sectionTypeSelect, "label": qsTr("空中波特率"), "cur_position": 0, "detail": "" },
        { "type": radioSettings.sectionTypeSelect, "label": qsTr("发射功率"), "cur_position": 0, "detail": "" }
    ]
    listLength: radioSettings.labelList.length

    // Leaving (or starting) an edit: another protocol may have another channel count, another
    // group another set of channels.
    onInEditModeChanged: {
        var rows = radioSettings.labelList
        if (radioSettings.channelNum !== device.getRadioChannelAvailable(rows[radioSettings.rowProtocol].detail))
            radioSettings.refreshChannelModel()
        if (rows[radioSettings.rowGroup].cur_position !== radioSettings.lastBand) {
            radioSettings.lastBand = rows[radioSettings.rowGroup].cur_position
            radioSettings.channelModel = SettingOptions.fromTexts(
                        RadioChannels.groupChannels(radioSettings.lastBand, radioSettings.channelperband))
            radioSettings.setRowOption(radioSettings.rowChannel, 0, radioSettings.channelModel)
        }
        radioSettings.optionList = radioSettings.getOptionList()
        radioSettings.refrechRightRow()
        radioSettings.refrechEditRow()
    }
}
