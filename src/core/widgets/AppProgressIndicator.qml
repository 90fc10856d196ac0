import QtQuick
import QtQuick.Controls
import Halvory

// The circular progress indicator centred in its space.
Item {
    BusyIndicator {
        anchors.centerIn: parent
        running: parent.visible
    }
}
