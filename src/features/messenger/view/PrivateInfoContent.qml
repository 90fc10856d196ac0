import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The other person of the open direct conversation below the heading:
// avatar, name and last-seen line, then four facts. Nothing without a
// person (before any one-to-one chat, and for a group). No phone number or
// birthday is known of anyone: those rows show a dash.
ColumnLayout {
    id: content
    required property PrivateInfo info
    readonly property string unknown: "—"
    spacing: 16
    visible: info.hasUser

    RowLayout {
        objectName: "privateInfoHeader"
        Layout.fillWidth: true
        spacing: 16
        UserAvatar {
            size: 64
            imageUrl: content.info.avatarUrl
            fallbackIcon: "person"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: "privateInfoName"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: content.info.fullName
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: Font.Medium
                color: Theme.colors.primaryText
            }
            Label {
                objectName: "privateInfoLastSeen"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: content.info.lastSeen
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.colors.secondaryText
            }
        }
    }

    ColumnLayout {
        objectName: "privateInfoFacts"
        Layout.fillWidth: true
        spacing: 8
        PrivateInfoFact {
            objectName: "phoneFact"
            Layout.fillWidth: true
            label: Texts.tr.phone
            value: content.unknown
            iconName: "call"
        }
        PrivateInfoFact {
            objectName: "usernameFact"
            Layout.fillWidth: true
            label: Texts.tr.username
            value: content.info.fullName
            iconName: "person"
        }
        PrivateInfoFact {
            objectName: "roleFact"
            Layout.fillWidth: true
            label: Texts.tr.role
            value: content.info.roleLabel
            iconName: "account_circle"
        }
        PrivateInfoFact {
            objectName: "birthdayFact"
            Layout.fillWidth: true
            label: Texts.tr.birthday
            value: content.unknown
            iconName: "calendar_month"
        }
    }
}
