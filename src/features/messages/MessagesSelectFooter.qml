import QtQuick
import QtQuick.Controls
import Halvory

// Replaces the composer while messages are being selected.
Item {
    id: footer
    objectName: "messagesSelectFooter"
    property int count: 0
    // The Cancel button shows only on the wide layouts (ScreenSize index below 3).
    property bool showCancel: footer.Window.window ? App.screenSize(footer.Window.window.width) < 3 : true
    signal forwardRequested()
    signal replyRequested()
    signal cancelRequested()
    // The divider, 12 px, the buttons (48 with their insets), 40 px below.
    implicitHeight: 1 + 12 + 48 + 40

    ThemedDivider { width: parent.width }
    Item {
        y: 13
        width: parent.width
        height: 48
        Row {
            id: actions
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            ThemedButton {
                objectName: "forwardSelectedButton"
                enabled: footer.count > 0
                text: Texts.arg(Texts.tr.contextMenu.forwardCount, { count: footer.count })
                onClicked: footer.forwardRequested()
            }
            ThemedButton {
                objectName: "replySelectedButton"
                enabled: footer.count > 0
                text: Texts.arg(Texts.tr.contextMenu.replyCount, { count: footer.count })
                onClicked: footer.replyRequested()
            }
        }
        ThemedOutlinedButton {
            objectName: "footerCancelButton"
            visible: footer.showCancel
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: Texts.tr.general.cancel
            onClicked: footer.cancelRequested()
        }
    }
}
