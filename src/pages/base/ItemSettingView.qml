import QtQuick 2.9
import "../../style"

// A wheel of choices: the current choice's icon and label in the middle, the previous choice's
// label above it and the next one's below, wrapping round at both ends. The page that holds it
// moves `index`.
Rectangle {
    id: itemSettingView

    // The choices; each has at least `label` and `icon`.
    property var itemList: []
    property int index: 0
    property int listlength: 0
    // The choices shown above and below the current one.
    property int firstIndex: 0
    property int secondIndex: 0

    function refreshNeighbours() {
        var n = itemSettingView.listlength
        if (n <= 0) {
            itemSettingView.firstIndex = -1
            itemSettingView.secondIndex = -1
            return
        }
        itemSettingView.firstIndex = itemSettingView.index > 0 ? itemSettingView.index - 1 : n - 1
        itemSettingView.secondIndex = itemSettingView.index < n - 1 ? itemSettingView.index + 1 : 0
    }

    function choice(i) {
        return i >= 0 && i < itemSettingView.listlength ? itemSettingView.itemList[i] : null
    }

    width: UIStyle.width
    height: UIStyle.height
    color: UIStyle.colorBackground

    onItemListChanged: {
        itemSettingView.listlength = itemSettingView.itemList ? itemSettingView.itemList.length : 0
        itemSettingView.refreshNeighbours()
    }
    onIndexChanged: itemSettingView.refreshNeighbours()
    Component.onCompleted: {
        itemSettingView.listlength = itemSettingView.itemList ? itemSettingView.itemList.length : 0
        itemSettingView.refreshNeighbours()
    }

    Image {
        id: choiceIcon

        objectName: "itemIcon"
        x: 30
        y: 70
        width: 132
        height: 132
        source: {
            var current = itemSettingView.choice(itemSettingView.index)
            return current && current.icon ? current.icon : ""
        }
    }

    Text {
        objectName: "itemPrevious"
        x: choiceIcon.x + choiceIcon.width + 10
        y: currentLabel.y - height
        width: 208
        height: 50
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 18
        color: UIStyle.colorWhite
        text: {
            var previous = itemSettingView.choice(itemSettingView.firstIndex)
            return previous ? previous.label : ""
        }
    }

    Text {
        id: currentLabel

        objectName: "itemCurrent"
        x: choiceIcon.x + choiceIcon.width + 10
        y: choiceIcon.y + (choiceIcon.height - height) / 2
        width: 208
        height: 50
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 22
        color: UIStyle.colorGreen
        text: {
            var current = itemSettingView.choice(itemSettingView.index)
            return current ? current.label : ""
        }
    }

    Text {
        objectName: "itemNext"
        x: choiceIcon.x + choiceIcon.width + 10
        y: currentLabel.y + currentLabel.height
        width: 208
        height: 50
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 18
        color: UIStyle.colorWhite
        text: {
            var next = itemSettingView.choice(itemSettingView.secondIndex)
            return next ? next.label : ""
        }
    }
}
