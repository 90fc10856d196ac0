import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// A failure message of a sign-in step: an error icon and the text on a tint
// of the error colour. Hidden while `message` is "".
Rectangle {
    id: box
    property string message: ""
    visible: message !== ""
    implicitHeight: visible ? row.implicitHeight + 20 : 0
    radius: 8
    color: Qt.alpha(Theme.colors.error, 0.1)
    border.width: 1
    border.color: Qt.alpha(Theme.colors.error, 0.4)
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 10
        spacing: 8
        Image {
            Layout.alignment: Qt.AlignTop
            sourceSize.width: 20
            sourceSize.height: 20
            source: App.icon("error", Theme.colors.error)
        }
        Label {
            objectName: "errorBoxText"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: box.message
            wrapMode: Text.Wrap
            color: Theme.colors.error
            font.family: Theme.fontFamily
        }
    }
}
