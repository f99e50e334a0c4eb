import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../style"

// The end of a maintenance request: a green "done" that stays until any key but the power key
// closes it.
BasePage {
    id: operationSucceed

    property string message: qsTr("操作成功！")

    signal clicked()

    objectName: "OperationSucceed"

    PageKeys {
        page: operationSucceed

        onKeyPressed: {
            switch (key) {
            case GNSS10.DeviceController.KEY_PRESS_UP:
            case GNSS10.DeviceController.KEY_PRESS_DOWN:
            case GNSS10.DeviceController.KEY_PRESS_LEFT:
            case GNSS10.DeviceController.KEY_PRESS_RIGHT:
            case GNSS10.DeviceController.KEY_PRESS_ENTER:
            case GNSS10.DeviceController.KEY_PRESS_ESC:
                Navigation.popPage(operationSucceed.stackView)
                break
            default:
                break
            }
        }
    }

    Item {
        width: UIStyle.width
        height: UIStyle.height

        Text {
            objectName: "succeedMessage"
            anchors.centerIn: parent
            text: operationSucceed.message
            color: UIStyle.colorGreen
            font.pixelSize: 24
            font.letterSpacing: 2
        }
    }
}
