pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Halvory

// The card of a mentioned user: avatar, name and e-mail (selectable) and a
// wide "Open chat". It shows a skeleton while the user loads and "Error"
// when the load failed. It opens at `anchorPoint`, below it when there is
// room, else above.
Popup {
    id: popup
    objectName: "userCardPopup"
    property UserCard card: null
    property point anchorPoint: Qt.point(0, 0)
    signal openChat(double userId)
    padding: 0
    focus: true
    width: 200
    readonly property bool below: parent === null || anchorPoint.y + implicitHeight + 8 <= parent.height
    x: parent === null ? 0 : Math.max(8, Math.min(anchorPoint.x - width / 2, parent.width - width - 8))
    y: below ? anchorPoint.y + 8 : anchorPoint.y - implicitHeight - 8
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150; easing.type: Easing.InOutQuad } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.InOutQuad } }
    onClosed: destroy()

    readonly property int kind: card !== null ? card.kind : UserCard.Loading
    readonly property bool loading: kind === UserCard.Loading

    background: Rectangle {
        radius: 12
        color: Theme.colors.surface
        border.width: 1
        border.color: Theme.colors.divider
    }

    contentItem: Item {
        implicitWidth: 200
        implicitHeight: popup.kind === UserCard.Failed ? 60 : details.implicitHeight + 16

        Label {
            objectName: "userCardError"
            visible: popup.kind === UserCard.Failed
            anchors.centerIn: parent
            text: Texts.tr.error
            font.family: Theme.fontFamily
            color: Theme.colors.error
        }

        Column {
            id: details
            visible: popup.kind !== UserCard.Failed
            x: 8
            y: 8
            width: parent.width - 16
            spacing: 4

            UserAvatar {
                size: 48
                imageUrl: popup.loading || popup.card === null ? "" : popup.card.avatarUrl
                fallbackIcon: "person"
                opacity: popup.loading ? 0.4 : 1
            }
            Bone {
                visible: popup.loading
                width: 140
                height: 18
            }
            TextEdit {
                objectName: "userCardName"
                visible: !popup.loading
                width: parent.width
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                text: popup.card !== null ? popup.card.fullName : ""
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.colors.primaryText
                selectionColor: Theme.colors.primaryContainer
            }
            Bone {
                visible: popup.loading
                width: 110
                height: 14
            }
            TextEdit {
                objectName: "userCardEmail"
                visible: !popup.loading
                width: parent.width
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                text: popup.card !== null ? popup.card.email : ""
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.colors.secondaryText
                selectionColor: Theme.colors.primaryContainer
            }
            Item { width: 1; height: 12 }
            Rectangle {
                objectName: "userCardOpenChat"
                width: parent.width
                height: 36
                radius: 6
                color: Theme.colors.surface
                border.width: 1
                border.color: Theme.colors.outlinedButtonOutline
                opacity: popup.loading ? 0.5 : 1
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        sourceSize.width: 18
                        sourceSize.height: 18
                        source: App.icon("chat_bubble", Theme.colors.primary)
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Texts.tr.messageList.openChat
                        font.family: Theme.fontFamily
                        font.weight: Font.Medium
                        color: Theme.colors.primary
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: !popup.loading
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        const id = popup.card.userId
                        popup.close()
                        popup.openChat(id)
                    }
                }
            }
        }
    }

    component Bone: Rectangle {
        radius: 4
        color: Theme.colors.onSurface
        opacity: 0.12
    }
}
