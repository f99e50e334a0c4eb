import QtQuick 2.9
import QtQuick.Controls 2.2
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../../controls"
import "../../style"

// A setting page: the rows' titles in a column at the left, their chosen options beside them, and
// while a row is edited its options in a column of five lines (a select row) or as two stacked
// buttons (a confirm row). It carries the keys of every page built on it: Up and Down move through
// the rows (or the options while editing), Right starts editing, Left stops it, Enter takes the
// highlighted option or asks to save, Esc asks to save.
//
// A page built on it supplies objectName, labelList, getOptionList() and enterFunction(), and may
// supply initPage() (read the device into the rows) and saveConfirmProperties(key).
Rectangle {
    id: sectionSetView

    property StackView stackView: null
    readonly property int maxIndex: 4
    readonly property int sectionTypeConfirm: 0
    readonly property int sectionTypeSelect: 1
    // Rows { type, label, cur_position, detail }.
    property var labelList: []
    // The options of the current row, each { option }.
    property var optionList: []
    property int currentLabelIndex: 0
    property int currentOptionIndex: 0
    property bool inEditMode: false
    property int topIndex: 0
    // Set by a page after it appended rows, to show them.
    property int listLength: 0
    // The option indices two and one above and one and two below the highlighted one; -1 for none.
    property var optionIndexList: [{ "index": -1 }, { "index": -1 }, { "index": -1 }, { "index": -1 }]
    readonly property string saveConfirmUrl: "qrc:/src/pages/settings/SaveSettingConfirm.qml"
    // True once the rows were read from the device, when the page opened.
    property bool rowsRead: false

    // ---- What a page supplies (these defaults do nothing)

    // The option list of row currentLabelIndex.
    function getOptionList() {
        return []
    }

    // Saves the rows to the device; SaveSettingConfirm calls it when the operator chooses OK.
    function enterFunction() {
    }

    // Sets every row's cur_position and detail from the device; runs once, when the page opens,
    // before the first row is shown.
    function initPage() {
    }

    // Further properties for SaveSettingConfirm when `key` (Enter or Esc) asks to save.
    function saveConfirmProperties(key) {
        return {}
    }

    // ---- Helpers for pages

    // Row `row` takes option `position` of `options`: its cur_position and its text as detail
    // (an empty text when the list has no such option).
    function setRowOption(row, position, options) {
        var entry = sectionSetView.labelList[row]
        if (!entry)
            return
        entry.cur_position = position
        entry.detail = sectionSetView.optionText(options, position)
    }

    function optionText(options, position) {
        return options && position >= 0 && position < options.length ? String(options[position].option) : ""
    }

    function currentRow() {
        return sectionSetView.labelList[sectionSetView.currentLabelIndex]
    }

    // ---- Refreshing the columns

    function refrechEditRow() {
        var row = sectionSetView.currentRow()
        var c = sectionSetView.currentOptionIndex
        var length = sectionSetView.optionList ? sectionSetView.optionList.length : 0
        var list = [{ "index": -1 }, { "index": -1 }, { "index": -1 }, { "index": -1 }]
        if (row && row.type === sectionSetView.sectionTypeSelect) {
            list[0].index = c > 1 ? c - 2 : -1
            list[1].index = c > 0 ? c - 1 : -1
            list[2].index = c < length - 1 ? c + 1 : -1
            list[3].index = c < length - 2 ? c + 2 : -1
        }
        sectionSetView.optionIndexList = list
        if (!sectionSetView.inEditMode || optionLines.count < 5)
            return
        var lines = [optionLines.itemAt(0), optionLines.itemAt(1), optionLines.itemAt(3), optionLines.itemAt(4)]
        for (var k = 0; k < 4; ++k) {
            var index = list[k].index
            lines[k].visible = index !== -1
            lines[k].text = index !== -1 ? sectionSetView.optionText(sectionSetView.optionList, index) : ""
        }
        optionLines.itemAt(2).text = sectionSetView.optionText(sectionSetView.optionList, c)
    }

    function refrechRightRow() {
        var rows = sectionSetView.labelList || []
        for (var k = 0; k < detailLines.count; ++k) {
            var line = detailLines.itemAt(k)
            if (k >= 2)
                line.visible = rows.length > k
            var row = rows[sectionSetView.topIndex + k]
            line.text = row && row.detail !== undefined ? String(row.detail) : ""
        }
    }

    function refrechleftRow() {
        var rows = sectionSetView.labelList || []
        for (var k = 0; k < titleLines.count; ++k) {
            var line = titleLines.itemAt(k)
            if (k >= 2)
                line.visible = rows.length > k
            var row = rows[sectionSetView.topIndex + k]
            line.text = row ? row.label : ""
        }
    }

    // ---- The keys

    function openSaveConfirm(key) {
        var properties = {
            "confirmFunction": function() { sectionSetView.enterFunction() }
        }
        var extra = sectionSetView.saveConfirmProperties(key)
        for (var name in extra)
            properties[name] = extra[name]
        Navigation.pushPage(sectionSetView.stackView, sectionSetView.saveConfirmUrl, properties)
    }

    function moveRow(step) {
        var n = sectionSetView.labelList.length
        if (n === 0)
            return
        sectionSetView.currentLabelIndex = (sectionSetView.currentLabelIndex + step + n) % n
        sectionSetView.currentOptionIndex = sectionSetView.currentRow().cur_position
    }

    function moveOption(step) {
        var n = sectionSetView.optionList ? sectionSetView.optionList.length : 0
        if (n === 0)
            return
        sectionSetView.currentOptionIndex = (sectionSetView.currentOptionIndex + step + n) % n
    }

    function takeOption() {
        var row = sectionSetView.currentRow()
        if (row && sectionSetView.currentOptionIndex >= 0
                && sectionSetView.currentOptionIndex < sectionSetView.optionList.length) {
            row.cur_position = sectionSetView.currentOptionIndex
            row.detail = sectionSetView.optionText(sectionSetView.optionList, row.cur_position)
        }
        sectionSetView.inEditMode = false
    }

    function handleKey(key) {
        switch (key) {
        case GNSS10.DeviceController.KEY_PRESS_DOWN:
            if (sectionSetView.inEditMode)
                sectionSetView.moveOption(1)
            else
                sectionSetView.moveRow(1)
            break
        case GNSS10.DeviceController.KEY_PRESS_UP:
            if (sectionSetView.inEditMode)
                sectionSetView.moveOption(-1)
            else
                sectionSetView.moveRow(-1)
            break
        case GNSS10.DeviceController.KEY_PRESS_RIGHT:
            if (!sectionSetView.inEditMode && sectionSetView.currentRow())
                sectionSetView.inEditMode = true
            break
        case GNSS10.DeviceController.KEY_PRESS_LEFT:
            if (sectionSetView.inEditMode)
                sectionSetView.inEditMode = false
            break
        case GNSS10.DeviceController.KEY_PRESS_ENTER:
            if (sectionSetView.inEditMode)
                sectionSetView.takeOption()
            else
                sectionSetView.openSaveConfirm(key)
            break
        case GNSS10.DeviceController.KEY_PRESS_ESC:
            sectionSetView.openSaveConfirm(key)
            break
        default:
            break
        }
    }

    // Shows the first row, browsing; runs after initPage() when the page opens.
    function showFirstRow() {
        sectionSetView.currentLabelIndex = 0
        sectionSetView.optionList = sectionSetView.getOptionList()
        var row = sectionSetView.currentRow()
        sectionSetView.currentOptionIndex = row ? row.cur_position : 0
        sectionSetView.inEditMode = false
        sectionSetView.refrechleftRow()
        sectionSetView.refrechRightRow()
        sectionSetView.refrechEditRow()
    }

    width: UIStyle.width
    height: UIStyle.height
    color: UIStyle.colorBackground

    onCurrentLabelIndexChanged: {
        if (sectionSetView.currentLabelIndex < sectionSetView.topIndex)
            sectionSetView.topIndex = sectionSetView.currentLabelIndex
        else if (sectionSetView.currentLabelIndex > sectionSetView.topIndex + sectionSetView.maxIndex)
            sectionSetView.topIndex = sectionSetView.currentLabelIndex - sectionSetView.maxIndex
        sectionSetView.optionList = sectionSetView.getOptionList()
        sectionSetView.refrechleftRow()
        sectionSetView.refrechRightRow()
    }
    onCurrentOptionIndexChanged: sectionSetView.refrechEditRow()
    onListLengthChanged: {
        sectionSetView.refrechleftRow()
        sectionSetView.refrechRightRow()
    }
    onOptionListChanged: {
        sectionSetView.refrechRightRow()
        sectionSetView.refrechEditRow()
    }
    onInEditModeChanged: {
        sectionSetView.optionList = sectionSetView.getOptionList()
        var row = sectionSetView.currentRow()
        if (row)
            row.detail = sectionSetView.optionText(sectionSetView.optionList, row.cur_position)
        sectionSetView.refrechRightRow()
        sectionSetView.refrechEditRow()
    }
    onLabelListChanged: {
        sectionSetView.refrechleftRow()
        sectionSetView.refrechRightRow()
    }

    Component.onCompleted: {
        sectionSetView.refrechleftRow()
        sectionSetView.refrechRightRow()
    }
    // The rows are read when the page opens, not each time it comes back to the front: a page
    // over it for a moment (the power key's choice) leaves the operator's unsaved choices and the
    // cursor as they were. Saving closes the page.
    StackView.onActivating: {
        if (sectionSetView.rowsRead)
            return
        sectionSetView.rowsRead = true
        sectionSetView.initPage()
        sectionSetView.showFirstRow()
    }

    PageKeys {
        page: sectionSetView

        onKeyPressed: sectionSetView.handleKey(key)
    }

    // ---- Title column
    Rectangle {
        id: titleColumn

        width: 140
        height: parent.height
        color: UIStyle.colorGray

        Repeater {
            id: titleLines

            model: 5

            Rectangle {
                property alias text: titleText.text
                readonly property bool current: sectionSetView.topIndex + index === sectionSetView.currentLabelIndex

                objectName: "sectionTitle" + index
                x: 10
                y: 10 + index * 44 + (index === 4 ? 2 : 0)
                width: 120
                height: 44
                radius: 6
                color: current ? UIStyle.colorGray : UIStyle.colorTransparent

                // A title too wide for the highlight shrinks rather than touch its edges.
                FramedText {
                    id: titleText

                    objectName: "sectionTitleText" + index
                    anchors.fill: parent
                    font.pixelSize: 18
                    color: parent.current ? UIStyle.colorGreen : UIStyle.colorGray2
                }
            }
        }
    }

    // ---- Detail column: the chosen options, while browsing
    Rectangle {
        id: detailColumn

        objectName: "sectionDetailColumn"
        anchors.right: parent.right
        width: 260
        height: parent.height
        color: UIStyle.colorBackground
        visible: !sectionSetView.inEditMode

        Repeater {
            id: detailLines

            model: 5

            Text {
                objectName: "sectionDetail" + index
                x: 30
                y: 10 + index * 44
                width: 180
                height: 44
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                font.pixelSize: 18
                color: UIStyle.colorWhite
            }
        }

        Image {
            objectName: "sectionRowArrow"
            x: 4
            y: (sectionSetView.currentLabelIndex - sectionSetView.topIndex) * 44 + 22
            source: "qrc:/res/icons/right_arrow.png"
        }

        UpDownArrow {
            objectName: "sectionScrollArrow"
            anchors.right: parent.right
            anchors.rightMargin: 10
            y: 20
            isLarge: true
            isUpMore: sectionSetView.topIndex > 0
            // listLength: a page that appended rows in place says so through it.
            isDownMore: sectionSetView.listLength >= 0
                        && sectionSetView.labelList.length - sectionSetView.topIndex > sectionSetView.maxIndex + 1
        }
    }

    // ---- Option column: the options of a select row, while editing it
    Rectangle {
        id: optionColumn

        objectName: "sectionOptionColumn"
        anchors.right: parent.right
        width: 260
        height: parent.height
        color: UIStyle.colorBackground
        visible: sectionSetView.inEditMode && sectionSetView.currentRow() !== undefined
                 && sectionSetView.currentRow().type === sectionSetView.sectionTypeSelect

        Repeater {
            id: optionLines

            model: 5

            Text {
                objectName: "sectionOption" + index
                y: 10 + index * 44
                width: 230
                height: 44
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                font.pixelSize: index === 2 ? 22 : 18
                color: index === 2 ? UIStyle.colorGreen : UIStyle.colorWhite
            }
        }

        UpDownArrow {
            objectName: "sectionOptionArrow"
            anchors.right: parent.right
            anchors.rightMargin: 10
            y: 20
            isLarge: true
            isUpMore: true
            isDownMore: true
        }
    }

    // ---- The two options of a confirm row, while editing it
    ToggleButton {
        objectName: "sectionToggle"
        anchors.right: parent.right
        visible: sectionSetView.inEditMode && sectionSetView.currentRow() !== undefined
                 && sectionSetView.currentRow().type === sectionSetView.sectionTypeConfirm
        position: sectionSetView.currentOptionIndex
        topLabel: sectionSetView.optionList.length > 0 ? sectionSetView.optionText(sectionSetView.optionList, 0) : qsTr("开启")
        bottomLabel: sectionSetView.optionList.length > 1 ? sectionSetView.optionText(sectionSetView.optionList, 1) : qsTr("关闭")
    }
}
