import QtQuick
import Halvory

// The input of an organization item: a click runs `tapped`; a right click,
// or on the mobile layout a long press, asks for the popup at the pointer.
MouseArea {
    signal tapped()
    signal popupRequested(real x, real y)
    acceptedButtons: Qt.LeftButton | Qt.RightButton
    cursorShape: Qt.PointingHandCursor
    hoverEnabled: true
    onClicked: mouse => {
        if (mouse.button === Qt.RightButton)
            popupRequested(mouse.x, mouse.y)
        else
            tapped()
    }
    onPressAndHold: mouse => {
        if (App.screenSize(Window.width) > 2)
            popupRequested(mouse.x, mouse.y)
    }
}
