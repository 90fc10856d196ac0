import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    title: "Halvory"
    width: 1280
    height: 800
    minimumWidth: 360
    minimumHeight: 480
    visible: true

    Material.theme: Material.Dark
    Material.accent: "#FF8438"
    Material.primary: "#FF8438"

    // Stands in for the routed app until the shell is built.
    ColumnLayout {
        anchors.centerIn: parent
        spacing: 16

        Label {
            objectName: "placeholderTitle"
            Layout.alignment: Qt.AlignHCenter
            text: "Halvory"
            font.pixelSize: 40
            font.weight: Font.DemiBold
        }
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            running: true
        }
    }
}
