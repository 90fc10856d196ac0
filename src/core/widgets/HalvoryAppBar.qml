import QtQuick
import QtQuick.Controls
import Halvory

// The activity lists' app bar: the title row on the surface colour, 56 px.
ToolBar {
    id: bar
    property bool centerTitle: false
    default property alias titleRow: row.data
    implicitHeight: 56
    background: Rectangle { color: Theme.colors.surface }
    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        x: bar.centerTitle ? (bar.width - width) / 2 : 16
        spacing: 8
    }
}
