import QtQuick 2.9
import "../style"

// A circular progress gauge: a full track circle, a value arc that runs clockwise from the top and
// fades in from its start, and the percentage as a number in the middle.
Item {
    id: progressRing

    property int min: 0
    property int max: 100
    property int value: 0
    property int rangeLineWidth: 12
    property color rangeLineColor: "#333333"
    property int valueLineWidth: 12
    property color valueLineColor: "#00aaff"
    property alias textSize: numberText.font.pixelSize
    property alias textColor: numberText.color
    property real percentage: 0
    property real startAngle: Math.PI / 2
    property real endAngle: 2 * Math.PI * progressRing.percentage + progressRing.startAngle

    // An empty range (max equal to min) shows nothing done rather than a division by zero.
    function refreshUI() {
        var range = progressRing.max - progressRing.min
        var fraction = range !== 0 ? (progressRing.value - progressRing.min) / range : 0
        progressRing.percentage = Math.round(fraction * 100) / 100
        numberText.text = String(Math.round(progressRing.percentage * 100))
        canvas.requestPaint()
    }

    onMinChanged: progressRing.refreshUI()
    onMaxChanged: progressRing.refreshUI()
    onValueChanged: progressRing.refreshUI()
    Component.onCompleted: progressRing.refreshUI()

    Canvas {
        id: canvas

        objectName: "progressRingCanvas"
        anchors.centerIn: parent
        width: Math.min(progressRing.width, progressRing.height)
        height: canvas.width

        onPaint: {
            var ctx = canvas.getContext("2d")
            ctx.clearRect(0, 0, canvas.width, canvas.height)
            var cx = canvas.width / 2
            var cy = canvas.height / 2
            var radius = Math.min(canvas.height, canvas.width / 2)
                    - Math.max(progressRing.rangeLineWidth, progressRing.valueLineWidth) / 2

            ctx.globalAlpha = 1
            ctx.lineWidth = progressRing.rangeLineWidth
            ctx.strokeStyle = progressRing.rangeLineColor
            ctx.beginPath()
            ctx.arc(cx, cy, radius, 0, 2 * Math.PI, false)
            ctx.stroke()

            // The arc in steps of 0.01 radian, each a little more opaque than the one before.
            var from = progressRing.startAngle + Math.PI
            var to = progressRing.endAngle + Math.PI
            var steps = Math.floor((to - from) / 0.01)
            var colour = progressRing.valueLineColor
            var alpha = colour.a
            ctx.lineWidth = progressRing.valueLineWidth
            ctx.strokeStyle = Qt.rgba(colour.r, colour.g, colour.b, 1)
            for (var i = 1; i <= steps; ++i) {
                ctx.globalAlpha = progressRing.percentage === 1 ? 1 : i * alpha / steps
                ctx.beginPath()
                ctx.arc(cx, cy, radius, from + (i - 1) * 0.01, from + i * 0.01, false)
                ctx.stroke()
            }
            ctx.globalAlpha = 1
        }
    }

    Text {
        id: numberText

        objectName: "progressRingNumber"
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: -14
        text: "0"
        color: UIStyle.colorGray2
        font.pixelSize: 36
    }

    Text {
        objectName: "progressRingPercent"
        anchors.left: numberText.right
        anchors.leftMargin: 8
        anchors.baseline: numberText.baseline
        text: "%"
        color: numberText.color
        font.pixelSize: 24
    }
}
