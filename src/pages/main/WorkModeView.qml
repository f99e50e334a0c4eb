import QtQuick 2.9
import "../base"
import "../../style"

// Ring page 1: its title bar; the choices of the page are not built yet.
TitledPage {
    id: workModeView

    objectName: "workModeView"
    ringIndex: UIStyle.pageTypeModeSet - 2
    titleText: workModeView.ring !== null ? workModeView.ring.ringLabels[workModeView.ringIndex] : ""
}
