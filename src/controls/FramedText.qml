import QtQuick 2.9
import "../style"

// A text centred inside a button or a highlight that it fills: it keeps `inset` pixels clear of
// the frame's left and right edges, shrinks (down to UIStyle.smallestTextSize) when a translation
// is wider than the room left, and is elided only when even that size does not fit.
Text {
    property int inset: UIStyle.textInset

    leftPadding: inset
    rightPadding: inset
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    fontSizeMode: Text.HorizontalFit
    minimumPixelSize: UIStyle.smallestTextSize
    elide: Text.ElideRight
}
