import QtQuick
import QtQuick.Controls

// The circular progress indicator centred in its space.
Item {
    BusyIndicator {
        anchors.centerIn: parent
        running: parent.visible
    }
}
