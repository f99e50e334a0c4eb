import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../style"

// The keys of a page that offers a row of choices (a question's buttons, the shutdown choice):
// Left and Right move the page's `position` round its `maxCount` + 1 choices, Enter chooses the
// highlighted one, Esc cancels; Up, Down and the power key do nothing.
PageKeys {
    id: choiceKeys

    // Enter, with the highlighted choice.
    signal chosen(int choice)
    // Esc.
    signal canceled()

    onKeyPressed: {
        var page = choiceKeys.page
        var count = page.maxCount + 1
        switch (key) {
        case GNSS10.DeviceController.KEY_PRESS_LEFT:
            page.position = (page.position + count - 1) % count
            break
        case GNSS10.DeviceController.KEY_PRESS_RIGHT:
            page.position = (page.position + 1) % count
            break
        case GNSS10.DeviceController.KEY_PRESS_ENTER:
            choiceKeys.chosen(page.position)
            break
        case GNSS10.DeviceController.KEY_PRESS_ESC:
            choiceKeys.canceled()
            break
        default:
            break
        }
    }
}
