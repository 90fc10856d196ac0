import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// While a call is active: its title in green, the return button, and the
// dock of the minimized call window. After each frame it reports its
// rectangle in window coordinates when that changed, and once, after the
// call ends, that there is none.
Item {
    id: panel
    objectName: "activeCallPanel"
    required property CallCubit call
    readonly property bool active: call.isCallActive
    property rect lastReported: Qt.rect(0, 0, 0, 0)
    property bool reported: false
    implicitHeight: active ? content.implicitHeight + 16 : 0
    visible: active

    function reportDock() {
        if (!panel.active) {
            if (panel.reported) {
                panel.reported = false
                panel.call.clearDockRect()
            }
            return
        }
        if (panel.width <= 0 || panel.height <= 0)
            return
        const origin = panel.mapToItem(null, 0, 0)
        const rect = Qt.rect(origin.x, origin.y, panel.width, panel.height)
        if (panel.reported && rect.x === panel.lastReported.x && rect.y === panel.lastReported.y
                && rect.width === panel.lastReported.width && rect.height === panel.lastReported.height)
            return
        panel.lastReported = rect
        panel.reported = true
        panel.call.updateDockRect(rect)
    }

    Connections {
        target: panel.Window.window
        function onAfterAnimating() { panel.reportDock() }
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 4
        radius: 8
        color: Theme.colors.cardBackground
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 8
        spacing: 4
        Label {
            objectName: "activeCallTitle"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: panel.call.meetLocationName.length > 0
                  ? Texts.tr.call.callIn.replace("{location}", panel.call.meetLocationName)
                  : Texts.tr.call.activeCall
            elide: Text.ElideRight
            color: "#26C038"
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Medium
        }
        RowLayout {
            Layout.fillWidth: true
            // No duration: the call state carries no start time.
            Item { Layout.fillWidth: true }
            ToolButton {
                objectName: "returnToCall"
                icon.source: App.icon("join_call", "#26C038")
                ToolTip.visible: hovered
                ToolTip.text: Texts.tr.call.returnToCall
                onClicked: panel.call.restoreCall()
            }
        }
    }
}
