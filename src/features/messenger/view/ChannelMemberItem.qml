import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// One member of the channel: avatar, name and presence line; no tap.
Rectangle {
    id: item
    required property double userId
    required property string fullName
    required property string avatarUrl
    required property string presenceText
    objectName: "channelMember_" + userId
    implicitHeight: Math.max(65, row.implicitHeight + 16)
    radius: 8
    color: Theme.colors.cardBackground

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12
        UserAvatar {
            size: 40
            imageUrl: item.avatarUrl
            fallbackIcon: "person"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: "memberName"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: item.fullName
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.fontFamily
                font.pixelSize: 15
                color: Theme.colors.primaryText
            }
            Label {
                objectName: "memberPresence"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: item.presenceText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.colors.secondaryText
            }
        }
    }
}
