import QtQuick 2.9
import "../base"
import "../base/SettingOptions.js" as SettingOptions
import "../../style"

// Static recording and, in base station mode, the base station: opened with Enter on the home
// screen. Saving sends the recording settings, then (with the base station rows) the base station
// state and format. A row whose stored value the page cannot show never overwrites that value
// unless the operator chooses another.
SectionSetView {
    id: mainSettings

    // The options of rows 1 and 5, from the receiver's capability lists.
    property var recordSampleList: []
    property var diffTypeList: []
    // The file type code stored when the page opened.
    property int storedFileType: 0

    readonly property var recordOptions: [{ "option": qsTr("打开") }, { "option": qsTr("关闭") }]
    // File type codes by position: positions 0 to 4 are codes 0 to 4, position 5 is code 6.
    readonly property var fileTypeCodes: [0, 1, 2, 3, 4, 6]
    readonly property var fileTypeChoices: [
        { "option": "RVX" }, { "option": "Rinex2.0" }, { "option": "Rinex3.0" },
        { "option": qsTr("压缩Rinex3.0") }, { "option": "RTCM" }, { "option": "Rinex3.02" }
    ]
    // A stored code no position stands for gets one more entry, which keeps it.
    readonly property var fileTypeOptions: mainSettings.fileTypePosition(mainSettings.storedFileType) >= 0
                                           ? mainSettings.fileTypeChoices
                                           : mainSettings.fileTypeChoices.concat([{ "option": qsTr("未知") }])
    readonly property var fileIntervalOptions: [
        { "option": qsTr("15分钟") }, { "option": qsTr("1小时") }, { "option": qsTr("2小时") },
        { "option": qsTr("4小时") }, { "option": qsTr("6小时") }, { "option": qsTr("8小时") },
        { "option": qsTr("12小时") }, { "option": qsTr("24小时") }
    ]
    readonly property var baseOptions: [{ "option": qsTr("启动") }, { "option": qsTr("停止") }]

    // The position that shows a stored file type code: code 6 at position 5, codes 0 to 5 at the
    // position of the same number (code 5 is saved back as 6); -1 for any other code.
    function fileTypePosition(code) {
        if (code === 6)
            return 5
        return code >= 0 && code <= 5 ? code : -1
    }

    // The code saved for a position; the extra entry of an unknown code keeps the stored code.
    function fileTypeCode(position) {
        return position >= 0 && position < mainSettings.fileTypeCodes.length
                ? mainSettings.fileTypeCodes[position] : mainSettings.storedFileType
    }

    // Row `row` at the option equal to the stored text; when none is, position 0 and an empty text.
    function showStoredText(row, options, stored) {
        var position = SettingOptions.positionOf(options, stored)
        var entry = mainSettings.labelList[row]
        entry.cur_position = position >= 0 ? position : 0
        entry.detail = position >= 0 ? options[position].option : ""
    }

    function refreshSample() {
        mainSettings.recordSampleList = SettingOptions.fromTexts(device.getSampleIntervalAvailable())
        mainSettings.showStoredText(1, mainSettings.recordSampleList, device.getRecordSampleInterval())
    }

    function refreshDiffType() {
        mainSettings.diffTypeList = SettingOptions.fromTexts(device.getDiffTypeAvailable())
        mainSettings.showStoredText(5, mainSettings.diffTypeList, device.getDiffType())
    }

    function getOptionList() {
        switch (mainSettings.currentLabelIndex) {
        case 0:
            return mainSettings.recordOptions
        case 1:
            return mainSettings.recordSampleList
        case 2:
            return mainSettings.fileTypeOptions
        case 3:
            return mainSettings.fileIntervalOptions
        case 4:
            return mainSettings.baseOptions
        case 5:
            return mainSettings.diffTypeList
        default:
            return []
        }
    }

    // The rows are made afresh each time the page opens (not bound), so that a re-translation
    // while it is open can never put them back to their first options. The base station rows are
    // there only when the receiver is a base station at that moment.
    function initPage() {
        var rows = [
            { "type": mainSettings.sectionTypeConfirm, "label": qsTr("数据记录"), "cur_position": 0, "detail": "" },
            { "type": mainSettings.sectionTypeSelect, "label": qsTr("采样间隔"), "cur_position": 0, "detail": "" },
            { "type": mainSettings.sectionTypeSelect, "label": qsTr("文件类型"), "cur_position": 0, "detail": "" },
            { "type": mainSettings.sectionTypeSelect, "label": qsTr("文件间隔"), "cur_position": 0, "detail": "" }
        ]
        var base = device.getWorkMode() == 50
        if (base) {
            rows.push({ "type": mainSettings.sectionTypeConfirm, "label": qsTr("基准站"), "cur_position": 0, "detail": "" })
            rows.push({ "type": mainSettings.sectionTypeSelect, "label": qsTr("差分格式"), "cur_position": 0, "detail": "" })
        }
        mainSettings.labelList = rows
        mainSettings.storedFileType = device.getRecordFileType()

        mainSettings.setRowOption(0, device.getRecordStatus() ? 0 : 1, mainSettings.recordOptions)
        mainSettings.refreshSample()
        var fileType = mainSettings.fileTypePosition(mainSettings.storedFileType)
        mainSettings.setRowOption(2, fileType >= 0 ? fileType : mainSettings.fileTypeChoices.length,
                                  mainSettings.fileTypeOptions)
        mainSettings.setRowOption(3, device.getRecordFileInterval(), mainSettings.fileIntervalOptions)
        if (base) {
            mainSettings.setRowOption(4, device.getBaseStatus() ? 0 : 1, mainSettings.baseOptions)
            mainSettings.refreshDiffType()
        }
        mainSettings.listLength = rows.length
    }

    // An empty interval or format text stands for a stored value no option shows: the stored value
    // is sent back as it is, so the receiver sees no change.
    function keptText(row, stored) {
        var text = mainSettings.labelList[row].detail
        return text === "" ? stored : text
    }

    function enterFunction() {
        var rows = mainSettings.labelList
        device.setRecordAction(rows[0].cur_position, mainSettings.keptText(1, device.getRecordSampleInterval()),
                               mainSettings.fileTypeCode(rows[2].cur_position), rows[3].cur_position)
        if (rows.length === 6)
            device.setBaseAction(rows[4].cur_position, mainSettings.keptText(5, device.getDiffType()))
    }

    objectName: "MainSettings"
}
