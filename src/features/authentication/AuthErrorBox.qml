import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A failure message of a sign-in step: an error icon and the text on a tint
// of the error colour. Hidden while `message` is "".
Rectangle {
    id: box
    property string message: ""
    visible: message !== ""
    implicitHeight: visible ? row.implicitHeight + 20 : 0
    radius: 8
    color: Qt.alpha(theme.colors.error, 0.1)
    border.width: 1
    border.color: Qt.alpha(theme.colors.error, 0.4)
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 10
        spacing: 8
        Image {
            Layout.alignment: Qt.AlignTop
            sourceSize: Qt.size(20, 20)
            source: app.icon("error", theme.colors.error)
        }
        Label {
            objectName: "errorBoxText"
            Layout.fillWidth: true
            text: box.message
            wrapMode: Text.Wrap
            color: theme.colors.error
            font.family: theme.fontFamily
        }
    }
}
