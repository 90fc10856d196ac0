import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The first row of an information panel: its heading and the close button.
RowLayout {
    id: heading
    required property string text
    signal close()
    spacing: 8
    Label {
        objectName: "infoPanelHeading"
        Layout.fillWidth: true
        textFormat: Text.PlainText
        text: heading.text
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: 20
        font.weight: Font.Medium
        color: Theme.colors.onSurface
    }
    ToolButton {
        objectName: "infoPanelClose"
        icon.source: App.icon("close", Theme.colors.onBackground)
        icon.color: "transparent"
        onClicked: heading.close()
    }
}
