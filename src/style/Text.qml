import QtQuick 2.9 as QQ
import "."

// The standard text item in the panel's font.
QQ.Text {
    font.family: UIStyle.fontFamily
}
