import QtQuick 2.9
import QtQuick.Controls 2.2
import "../../controls"
import "../../style"
import "../../style/StatusIcons.js" as StatusIcons

// The choice the power key opens: power off, reboot or restore the factory settings. Left and
// Right move the highlight round the three, Enter opens the confirmation of the highlighted one,
// Esc closes the choice.
Rectangle {
    id: shutdownConfirm

    property int position: 0
    readonly property int maxCount: 2
    property StackView stackView: null
    // The three choices in their row, left to right.
    readonly property var choices: [
        { "label": qsTr("关机"), "icon": "powerOff", "page": "qrc:/src/pages/settings/PowerOff.qml" },
        { "label": qsTr("重启"), "icon": "reboot", "page": "qrc:/src/pages/settings/RebootDevice.qml" },
        { "label": qsTr("恢复出厂"), "icon": "factorySettings",
          "page": "qrc:/src/pages/settings/RestoreFactorySettings.qml" }
    ]

    function openChoice() {
        Navigation.pushPage(shutdownConfirm.stackView, shutdownConfirm.choices[shutdownConfirm.position].page)
    }

    objectName: "shutdownConfirm"
    width: UIStyle.width
    height: UIStyle.height
    color: UIStyle.colorBackground

    ChoiceKeys {
        page: shutdownConfirm

        onChosen: shutdownConfirm.openChoice()
        onCanceled: Navigation.popPage(shutdownConfirm.stackView)
    }

    Repeater {
        model: shutdownConfirm.choices.length

        Item {
            id: choice

            readonly property bool highlighted: index === shutdownConfirm.position

            objectName: "shutdownChoice" + index
            x: 24 + index * (102 + 23)
            y: 50
            width: 102
            height: choiceImage.height + 8 + 30

            Image {
                id: choiceImage

                objectName: "shutdownChoiceImage" + index
                source: StatusIcons.icon(shutdownConfirm.choices[index].icon, choice.highlighted)
            }

            Item {
                x: 0
                y: choiceImage.height + 8
                width: 102
                height: 30

                Text {
                    objectName: "shutdownChoiceLabel" + index
                    anchors.centerIn: parent
                    text: shutdownConfirm.choices[index].label
                    color: "#ffffff"
                    font.pixelSize: 18
                }
            }
        }
    }
}
