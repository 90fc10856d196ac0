import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// One labelled fact of the private chat information.
RowLayout {
    id: fact
    required property string label
    required property string value
    required property string iconName
    spacing: 16
    Image {
        sourceSize.width: 24
        sourceSize.height: 24
        source: App.icon(fact.iconName, Theme.colors.secondaryText)
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Label {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: fact.label
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.colors.secondaryText
        }
        Label {
            objectName: "factValue"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: fact.value
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 16
            color: Theme.colors.primaryText
        }
    }
}
