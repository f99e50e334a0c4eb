import QtQuick 2.9
import QtQuick.Controls 2.2
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../../controls"
import "../../style"
import "../../style/StatusIcons.js" as StatusIcons

// The Ethernet settings: DHCP on or off, the address, gateway, mask and the two ports, edited one
// character at a time (Right starts editing, Up and Down change the highlighted character, Left and
// Right move between characters, Enter takes the text). Enter or Esc while browsing asks whether
// to save; nothing reaches the receiver before that.
Rectangle {
    id: ethernetSetting

    property StackView stackView: null
    readonly property int maxIndex: 4
    // The last character position of the row being edited.
    property int maxoptionIndex: 4
    readonly property int sectionTypeConfirm: 0
    readonly property int sectionTypeSelect: 1
    readonly property int sectionTypeEditIP: 2
    readonly property int sectionTypeEditPort: 3
    property int currentLabelIndex: 0
    // On the DHCP row its on/off position; while editing, the character position.
    property int currentOptionIndex: -1
    property bool inEditMode: false
    property int topIndex: 0
    property string currentString: "000.000.000.000"
    // Rows { type, label, cur_position, detail }, read from the device when the page is made.
    property var labelList: []
    readonly property var addressDots: [3, 7, 11]

    function enterFunction() {
        var rows = ethernetSetting.labelList
        device.setEthernet(rows[0].cur_position, rows[1].detail, rows[2].detail, rows[3].detail,
                           rows[4].detail, rows[5].detail)
    }

    function currentRow() {
        return ethernetSetting.labelList[ethernetSetting.currentLabelIndex]
    }

    function isAddressRow() {
        var row = ethernetSetting.currentRow()
        return row !== undefined && row.type === ethernetSetting.sectionTypeEditIP
    }

    function isDhcpRow() {
        var row = ethernetSetting.currentRow()
        return row !== undefined && row.type === ethernetSetting.sectionTypeConfirm
    }

    // Redraws the five lines: labels, values (or the DHCP icon), colours and backgrounds.
    function refreshLines() {
        var rows = ethernetSetting.labelList
        for (var k = 0; k < lines.count; ++k) {
            var line = lines.itemAt(k)
            var row = rows[ethernetSetting.topIndex + k]
            var current = ethernetSetting.topIndex + k === ethernetSetting.currentLabelIndex
            line.visible = k < 2 || rows.length > k
            line.label = row ? row.label : ""
            line.isDhcp = row !== undefined && row.type === ethernetSetting.sectionTypeConfirm
            line.isOn = line.isDhcp && row.cur_position === 1
            line.value = row && !line.isDhcp ? String(row.detail) : ""
            line.current = current
            line.editing = current && ethernetSetting.inEditMode
        }
    }

    function toggleDhcp() {
        var row = ethernetSetting.currentRow()
        row.cur_position = row.cur_position === 1 ? 0 : 1
        ethernetSetting.currentOptionIndex = row.cur_position
        ethernetSetting.refreshLines()
    }

    function isDot(position) {
        return ethernetSetting.isAddressRow() && ethernetSetting.addressDots.indexOf(position) !== -1
    }

    function startEditing() {
        var row = ethernetSetting.currentRow()
        ethernetSetting.currentString = ethernetSetting.isAddressRow()
                ? device.process_IPClassStr(row.detail)
                : device.change_PortStr(row.detail, false)
        ethernetSetting.currentOptionIndex = 0
        ethernetSetting.inEditMode = true
    }

    function takeText() {
        var row = ethernetSetting.currentRow()
        row.cur_position = 0
        row.detail = ethernetSetting.isAddressRow()
                ? device.restore_IPClassStr(ethernetSetting.currentString)
                : device.change_PortStr(ethernetSetting.currentString, true)
        ethernetSetting.inEditMode = false
    }

    function stepCharacter(up) {
        ethernetSetting.currentString = ethernetSetting.isAddressRow()
                ? device.setIPstrIndex(up, ethernetSetting.currentOptionIndex, ethernetSetting.currentString)
                : device.setPortstrIndex(up, ethernetSetting.currentOptionIndex, ethernetSetting.currentString)
    }

    function nextPosition() {
        var position = ethernetSetting.currentOptionIndex
        if (position < ethernetSetting.maxoptionIndex) {
            position += 1
            if (ethernetSetting.isDot(position))
                position += 1
        } else {
            position = 0
        }
        ethernetSetting.currentOptionIndex = position
    }

    function previousPosition() {
        var position = ethernetSetting.currentOptionIndex - 1
        if (ethernetSetting.isDot(position))
            position -= 1
        ethernetSetting.currentOptionIndex = position
    }

    function moveRow(step) {
        var n = ethernetSetting.labelList.length
        ethernetSetting.currentLabelIndex = (ethernetSetting.currentLabelIndex + step + n) % n
        ethernetSetting.currentOptionIndex = ethernetSetting.currentRow().cur_position
    }

    function openSaveConfirm() {
        Navigation.pushPage(ethernetSetting.stackView, "qrc:/src/pages/settings/SaveSettingConfirm.qml",
                         { "confirmFunction": function() { ethernetSetting.enterFunction() } })
    }

    function browsingKey(key) {
        switch (key) {
        case GNSS10.DeviceController.KEY_PRESS_DOWN:
            ethernetSetting.moveRow(1)
            break
        case GNSS10.DeviceController.KEY_PRESS_UP:
            ethernetSetting.moveRow(-1)
            break
        case GNSS10.DeviceController.KEY_PRESS_RIGHT:
            if (ethernetSetting.isDhcpRow())
                ethernetSetting.toggleDhcp()
            else
                ethernetSetting.startEditing()
            break
        case GNSS10.DeviceController.KEY_PRESS_LEFT:
            if (ethernetSetting.isDhcpRow())
                ethernetSetting.toggleDhcp()
            break
        case GNSS10.DeviceController.KEY_PRESS_ENTER:
        case GNSS10.DeviceController.KEY_PRESS_ESC:
            ethernetSetting.openSaveConfirm()
            break
        default:
            break
        }
    }

    function editingKey(key) {
        switch (key) {
        case GNSS10.DeviceController.KEY_PRESS_DOWN:
            ethernetSetting.stepCharacter(false)
            break
        case GNSS10.DeviceController.KEY_PRESS_UP:
            ethernetSetting.stepCharacter(true)
            break
        case GNSS10.DeviceController.KEY_PRESS_RIGHT:
            if (ethernetSetting.isDhcpRow())
                ethernetSetting.toggleDhcp()
            else
                ethernetSetting.nextPosition()
            break
        case GNSS10.DeviceController.KEY_PRESS_LEFT:
            if (ethernetSetting.currentOptionIndex <= 0)
                ethernetSetting.inEditMode = false
            else
                ethernetSetting.previousPosition()
            break
        case GNSS10.DeviceController.KEY_PRESS_ENTER:
            ethernetSetting.takeText()
            break
        case GNSS10.DeviceController.KEY_PRESS_ESC:
            ethernetSetting.inEditMode = false
            break
        default:
            break
        }
    }

    objectName: "EthernetSetting"
    width: UIStyle.width
    height: UIStyle.height
    color: UIStyle.colorBackground

    onCurrentLabelIndexChanged: {
        if (ethernetSetting.currentLabelIndex < ethernetSetting.topIndex)
            ethernetSetting.topIndex = ethernetSetting.currentLabelIndex
        else if (ethernetSetting.currentLabelIndex > ethernetSetting.topIndex + ethernetSetting.maxIndex)
            ethernetSetting.topIndex = ethernetSetting.currentLabelIndex - ethernetSetting.maxIndex
        var row = ethernetSetting.currentRow()
        if (row && row.type === ethernetSetting.sectionTypeEditIP)
            ethernetSetting.maxoptionIndex = 14
        else if (row && row.type === ethernetSetting.sectionTypeEditPort)
            ethernetSetting.maxoptionIndex = 4
        ethernetSetting.refreshLines()
    }
    onCurrentOptionIndexChanged: ethernetSetting.refreshLines()
    onInEditModeChanged: ethernetSetting.refreshLines()
    Component.onCompleted: {
        var dhcp = device.getDHCPstatus()
        ethernetSetting.labelList = [
            { "type": ethernetSetting.sectionTypeConfirm, "label": qsTr("DHCP"),
              "cur_position": dhcp ? 1 : 0, "detail": dhcp },
            { "type": ethernetSetting.sectionTypeEditIP, "label": qsTr("以太网IP:"),
              "cur_position": 0, "detail": device.getEthIP() },
            { "type": ethernetSetting.sectionTypeEditIP, "label": qsTr("网关:"),
              "cur_position": 0, "detail": device.getEthGateway() },
            { "type": ethernetSetting.sectionTypeEditIP, "label": qsTr("子网掩码:"),
              "cur_position": 0, "detail": device.getEthMask() },
            { "type": ethernetSetting.sectionTypeEditPort, "label": qsTr("HTTP端口:"),
              "cur_position": 0, "detail": device.getEthHttpPort() },
            { "type": ethernetSetting.sectionTypeEditPort, "label": qsTr("FTP端口:"),
              "cur_position": 0, "detail": device.getEthFtpPort() }
        ]
        ethernetSetting.refreshLines()
    }

    PageKeys {
        page: ethernetSetting

        onKeyPressed: {
            if (ethernetSetting.inEditMode)
                ethernetSetting.editingKey(key)
            else
                ethernetSetting.browsingKey(key)
        }
    }

    Repeater {
        id: lines

        model: 5

        Rectangle {
            property string label: ""
            property string value: ""
            property bool isDhcp: false
            property bool isOn: false
            property bool current: false
            property bool editing: false

            objectName: "ethernetLine" + index
            x: 10
            y: 10 + index * 44
            width: 350
            height: 44
            radius: 6
            // The fifth line stays black under the current row.
            color: current && index < 4 ? UIStyle.colorGray : UIStyle.colorTransparent

            Text {
                objectName: "ethernetLabel" + index
                x: 5
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 18
                color: parent.current ? UIStyle.colorGreen : UIStyle.colorGray2
                text: parent.label
            }

            Text {
                objectName: "ethernetValue" + index
                x: 120
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 18
                color: parent.current ? UIStyle.colorWhite : UIStyle.colorGray2
                visible: !parent.isDhcp && !parent.editing
                text: parent.value
            }

            Image {
                objectName: "ethernetDhcpIcon" + index
                x: 120
                anchors.verticalCenter: parent.verticalCenter
                visible: parent.isDhcp
                source: StatusIcons.icon("switch", parent.isOn)
            }
        }
    }

    // The text being edited, one cell per character; the dots of an address get narrow cells. A
    // digit cell is 16 px wide, so that the highlighted digit (about 11 px at 18 px) keeps 2 px of
    // highlight on either side.
    Row {
        id: editLine

        objectName: "ethernetEditLine"
        x: 130
        y: 10 + 44 * (ethernetSetting.currentLabelIndex - ethernetSetting.topIndex)
        width: 230
        height: 44
        visible: ethernetSetting.inEditMode

        Repeater {
            model: 15

            Rectangle {
                readonly property bool highlighted: index === ethernetSetting.currentOptionIndex

                objectName: "ethernetCell" + index
                width: (index === 7 || index === 11 || (index === 3 && ethernetSetting.isAddressRow())) ? 8 : 16
                height: 44
                color: highlighted ? UIStyle.colorGreen : UIStyle.colorTransparent

                Text {
                    objectName: "ethernetCellText" + index
                    anchors.centerIn: parent
                    font.pixelSize: 18
                    color: parent.highlighted ? UIStyle.colorBackground : UIStyle.colorWhite
                    text: index < ethernetSetting.currentString.length ? ethernetSetting.currentString.charAt(index) : " "
                }
            }
        }
    }

    UpDownArrow {
        objectName: "ethernetScrollArrow"
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: 20
        isLarge: true
        isUpMore: ethernetSetting.topIndex > 0
        isDownMore: ethernetSetting.labelList.length - ethernetSetting.topIndex > ethernetSetting.maxIndex + 1
    }
}
