import QtQuick 2.9
import "../../style"
import "../../style/Formats.js" as Formats

// One constellation of the home screen's bottom panel: its letter in the constellation's colour
// and the number of its satellites used.
Row {
    id: constellationCount

    property string letter: ""
    property color letterColor: UIStyle.colorWhite
    property int count: 0
    readonly property alias text: countText.text

    spacing: 3

    Text {
        id: letterText

        font.pixelSize: 18
        color: constellationCount.letterColor
        text: constellationCount.letter
    }

    Text {
        id: countText

        font.pixelSize: 18
        color: UIStyle.colorWhite
        text: Formats.countText(constellationCount.count)
    }
}
