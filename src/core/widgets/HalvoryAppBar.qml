import QtQuick
import QtQuick.Controls
import Halvory

// The activity lists' app bar: the title row on the surface colour, 56 px,
// with the back arrow when the list is a pushed page.
ToolBar {
    id: bar
    property bool centerTitle: false
    default property alias titleRow: row.data
    implicitHeight: 56
    background: Rectangle { color: Theme.colors.surface }
    RouteBackArrow {
        id: back
        anchors.verticalCenter: parent.verticalCenter
        x: 8
    }
    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        x: bar.centerTitle ? (bar.width - width) / 2 : (back.visible ? back.x + back.width + 8 : 16)
        spacing: 8
    }
}
