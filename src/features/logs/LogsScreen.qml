pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The logger's own screen ("/logs-screen"): the records, oldest first,
// each with its kind, time and message. It opens at the newest; new records
// come in at the end and keep the end in view when the user is there, and
// leave the rows alone when the user has scrolled up to read.
Page {
    id: screen
    objectName: "logsScreen"
    readonly property LogsPage logs: App.logsPage

    Component.onCompleted: {
        if (screen.logs)
            screen.logs.loadHistory()
        records.positionViewAtEnd()
    }
    Component.onDestruction: {
        if (screen.logs)
            screen.logs.stopHistory()
    }

    background: Rectangle { color: Theme.colors.scaffoldBackground }

    header: ToolBar {
        implicitHeight: 56
        background: Rectangle { color: Theme.colors.scaffoldBackground }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            ToolButton {
                objectName: "logsScreenBack"
                icon.source: App.icon("arrow_left", Theme.colors.onBackground)
                icon.color: "transparent"
                onClicked: App.router.pop()
            }
            Label {
                Layout.fillWidth: true
                text: Texts.tr.logsPage.title
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.weight: Font.Medium
                color: Theme.colors.onSurface
            }
        }
    }

    ListView {
        id: records
        objectName: "logRecords"
        anchors.fill: parent
        clip: true
        model: screen.logs ? screen.logs.history : null
        // Whether the newest record was in view before the last change.
        property bool followsEnd: true
        onContentYChanged: followsEnd = atYEnd
        // On the insertion, not the count: once the model is full, a new
        // record and the oldest one's removal leave the count as it was.
        Connections {
            target: screen.logs ? screen.logs.history : null
            function onRowsInserted() {
                if (records.followsEnd)
                    toEnd.restart()
            }
        }
        // After the new row is laid out.
        Timer { id: toEnd; interval: 0; onTriggered: records.positionViewAtEnd() }
        delegate: ColumnLayout {
            id: record
            required property string kind
            required property string time
            required property string message
            width: records.width
            spacing: 2
            RowLayout {
                Layout.leftMargin: 16
                Layout.topMargin: 8
                spacing: 8
                Label {
                    textFormat: Text.PlainText
                    text: record.kind
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: Theme.colors.primary
                }
                Label {
                    textFormat: Text.PlainText
                    text: record.time
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.colors.secondaryText
                }
            }
            Label {
                objectName: "logRecordMessage"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.bottomMargin: 8
                wrapMode: Text.WrapAnywhere
                textFormat: Text.PlainText
                text: record.message
                font.family: Theme.fontFamily
                color: Theme.colors.primaryText
            }
            ThemedDivider { Layout.fillWidth: true }
        }
    }
}
