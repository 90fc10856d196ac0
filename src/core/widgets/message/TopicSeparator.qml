import QtQuick
import QtQuick.Controls
import Halvory

// A topic change between two messages: "# topic" between two dividers; a
// tap opens that topic. Direct messages (no topic) are named as such, never
// as a bare "#".
Item {
    id: separator
    objectName: "topicSeparator"
    property string subject: ""
    signal tapped()
    implicitHeight: chip.implicitHeight

    Rectangle {
        anchors { left: parent.left; right: chip.left; rightMargin: 16; verticalCenter: parent.verticalCenter }
        height: 1
        color: Theme.colors.divider
    }
    TapEffectIcon {
        id: chip
        anchors.centerIn: parent
        padding: 6
        onTapped: separator.tapped()
        Label {
            textFormat: Text.PlainText
            text: separator.subject !== "" ? "# " + separator.subject : Texts.tr.inbox.directMessages
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.colors.primary
        }
    }
    Rectangle {
        anchors { left: chip.right; leftMargin: 16; right: parent.right; verticalCenter: parent.verticalCenter }
        height: 1
        color: Theme.colors.divider
    }
}
