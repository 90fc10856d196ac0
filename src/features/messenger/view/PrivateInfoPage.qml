import QtQuick
import QtQuick.Controls
import Halvory

// The private chat information as the narrow layout's page.
Page {
    id: page
    objectName: "privateInfoPage"
    background: Rectangle { color: Theme.colors.scaffoldBackground }
    header: InfoPageBar { title: Texts.tr.information }

    PrivateInfo {
        id: info
        objectName: "privateInfo"
        conversation: App.chatCubit
    }

    PrivateInfoContent {
        x: 16
        y: 16
        width: parent.width - 32
        info: info
    }
}
