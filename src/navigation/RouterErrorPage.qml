import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The router's default error page: what went wrong and a button to "/".
Page {
    id: errorPage
    objectName: "routerErrorPage"
    property string error
    background: Rectangle { color: Theme.colors.scaffoldBackground }
    ColumnLayout {
        anchors.centerIn: parent
        spacing: 16
        Label {
            objectName: "routerErrorText"
            Layout.alignment: Qt.AlignHCenter
            textFormat: Text.PlainText
            text: errorPage.error
            color: Theme.colors.onBackground
        }
        ThemedButton {
            objectName: "routerErrorHome"
            Layout.alignment: Qt.AlignHCenter
            text: Texts.tr.routerError.home
            onClicked: App.router.go("/")
        }
    }
}
