import QtQuick
import QtQuick.Layouts
import Halvory

// The private chat information inside the wide layout's information panel.
Rectangle {
    id: panel
    objectName: "privateInfoPanel"
    signal close()
    color: Theme.colors.surface
    radius: 12

    PrivateInfo {
        id: info
        objectName: "privateInfo"
        conversation: App.chatCubit
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16
        InfoPanelHeading {
            Layout.fillWidth: true
            text: Texts.tr.information
            onClose: panel.close()
        }
        PrivateInfoContent {
            Layout.fillWidth: true
            info: info
        }
        Item { Layout.fillHeight: true }
    }
}
