import QtQuick
import QtQuick.Controls
import Halvory

// A search field with the search icon at its end.
ThemedTextField {
    id: field
    rightPadding: 36
    Image {
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        sourceSize.width: 20
        sourceSize.height: 20
        source: App.icon("search", Theme.colors.secondaryText)
    }
}
