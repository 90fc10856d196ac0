import QtQuick
import QtQuick.Controls
import Halvory

// The card of a call message: "Call" and the meeting's name, then a fixed
// call summary (a placeholder: nothing in the message feeds it).
Column {
    id: callBody
    objectName: "messageCallBody"
    property string callName: ""
    spacing: 8
    Row {
        spacing: 12
        Label { text: Texts.tr.call.call; color: "#26C038"; font.family: Theme.fontFamily; font.pixelSize: 14 }
        Label { textFormat: Text.PlainText; text: callBody.callName; color: Theme.colors.primaryText; font.family: Theme.fontFamily; font.pixelSize: 14 }
    }
    Row {
        spacing: 16
        Row {
            spacing: 4
            anchors.verticalCenter: parent.verticalCenter
            Image { sourceSize.width: 16; sourceSize.height: 16; source: App.icon("arrow_left_down", Theme.colors.secondaryText) }
            Label { text: "0:47"; color: Theme.colors.secondaryText; font.family: Theme.fontFamily }
        }
        GroupAvatars { ringColor: Theme.colors.callBubble }
    }
}
