import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// While a call is active: its title in green, how long it has run, the
// participants' placeholder avatars, the return button, and the dock of the
// minimized call window. After each frame it reports its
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

    // The time since the meeting opened, ticking each second while shown.
    property double now: Date.now()
    Timer {
        interval: 1000
        repeat: true
        running: panel.active
        triggeredOnStart: true
        onTriggered: panel.now = Date.now()
    }
    function durationText(ms: double): string {
        const total = ms > 0 ? Math.floor(ms / 1000) : 0
        const hours = Math.floor(total / 3600)
        const minutes = Math.floor(total / 60) % 60
        const seconds = total % 60
        const pad = n => (n < 10 ? "0" : "") + n
        return (hours > 0 ? hours + ":" + pad(minutes) : String(minutes)) + ":" + pad(seconds)
    }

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

    // Every frame while a call shows, and the one after it ends; not each
    // frame of a busy chat list with no call at all.
    Connections {
        target: panel.Window.window
        enabled: panel.active || panel.reported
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
                  ? Texts.arg(Texts.tr.call.callIn, { location: panel.call.meetLocationName })
                  : Texts.tr.call.activeCall
            elide: Text.ElideRight
            color: "#26C038"
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Medium
        }
        RowLayout {
            Layout.fillWidth: true
            Row {
                spacing: 4
                Layout.alignment: Qt.AlignVCenter
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    sourceSize.width: 16
                    sourceSize.height: 16
                    source: App.icon("arrow_right_up", Theme.colors.secondaryText)
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "activeCallDuration"
                    anchors.verticalCenter: parent.verticalCenter
                    text: panel.durationText(panel.now - panel.call.startedAt.getTime())
                    color: Theme.colors.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
            GroupAvatars {
                objectName: "activeCallAvatars"
                Layout.leftMargin: 12
                Layout.alignment: Qt.AlignVCenter
                ringColor: Theme.colors.surface
            }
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
