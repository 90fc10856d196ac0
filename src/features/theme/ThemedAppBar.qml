import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// An app bar without surface tint, corner radius 12: a title and an optional
// leading item.
ToolBar {
    id: bar
    property alias title: titleLabel.text
    property alias leading: leadingSlot.data
    implicitHeight: 56
    background: Rectangle {
        radius: Theme.appBarRadius
        color: Theme.colors.scaffoldBackground
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 16
        spacing: 8
        Item {
            id: leadingSlot
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
        Label {
            id: titleLabel
            objectName: "appBarTitle"
            Layout.fillWidth: true
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.Medium
            color: Theme.colors.onSurface
            elide: Text.ElideRight
        }
    }
}
