import QtQuick 2.9
import "../base"
import "../../style"

// Ring page 3: its title bar; the choices of the page are not built yet.
TitledPage {
    id: settingsView

    objectName: "settingsView"
    ringIndex: UIStyle.pageTypeSysSet - 2
    titleText: settingsView.ring !== null ? settingsView.ring.ringLabels[settingsView.ringIndex] : ""
}
