import QtQuick
import QtQuick.Controls
import Halvory

// Replaces a conversation's header while messages are being selected.
Item {
    id: bar
    objectName: "messagesSelectAppBar"
    property int count: 0
    property bool narrow: false
    signal cancelRequested()
    implicitHeight: 64
    Label {
        anchors.centerIn: parent
        text: bar.count
        color: Theme.colors.primaryText
    }
}
