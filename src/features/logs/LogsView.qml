pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The diagnostic log page: the real-time connections (read only on "Get
// connections"), saving a copy of the log file and passing it on. Its
// texts are in one language whatever the interface language.
Page {
    id: view
    objectName: "logsView"
    required property LogsPage logs

    Component.onCompleted: view.logs.open()
    Component.onDestruction: view.logs.leave()

    Connections {
        target: view.logs
        function onMessage(text) { snack.show(text) }
        function onShareSheetRequested(path) { sheet.start(path) }
        function onShareFinished() { sheet.close() }
    }

    background: Rectangle { color: Theme.colors.scaffoldBackground }

    header: ToolBar {
        implicitHeight: 56
        background: Rectangle { color: Theme.colors.scaffoldBackground }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 8
            Label {
                Layout.fillWidth: true
                text: Texts.tr.logsPage.title
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.weight: Font.Medium
                color: Theme.colors.onSurface
            }
            Button {
                objectName: "getConnectionsButton"
                flat: true
                text: Texts.tr.logsPage.getConnections
                font.family: Theme.fontFamily
                onClicked: view.logs.getConnections()
            }
            ToolButton {
                objectName: "shareLogsButton"
                icon.source: App.icon("share", Theme.colors.onBackground)
                icon.color: "transparent"
                ToolTip.visible: hovered
                ToolTip.text: Texts.tr.logsPage.share
                onClicked: view.logs.requestShare()
            }
            ToolButton {
                objectName: "saveLogsButton"
                icon.source: App.icon("download", Theme.colors.onBackground)
                icon.color: "transparent"
                ToolTip.visible: hovered
                ToolTip.text: Texts.tr.logsPage.save
                onClicked: view.logs.save()
            }
        }
    }

    ListView {
        id: cards
        objectName: "connectionCards"
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12
        clip: true
        model: view.logs.connections
        delegate: Rectangle {
            id: card
            required property double organizationId
            required property string baseUrl
            required property double lastEventId
            required property string queueId
            required property bool isActive
            objectName: "connectionCard_" + card.organizationId
            width: cards.width
            implicitHeight: lines.implicitHeight + 32
            radius: 12
            color: Theme.colors.cardBackground
            ColumnLayout {
                id: lines
                anchors.fill: parent
                anchors.margins: 16
                spacing: 4
                component Line: Label {
                    Layout.fillWidth: true
                    wrapMode: Text.WrapAnywhere
                    font.family: Theme.fontFamily
                    color: Theme.colors.primaryText
                }
                Line { text: Texts.tr.logsPage.baseUrl + card.baseUrl }
                Line { text: Texts.tr.logsPage.organizationId + card.organizationId }
                Line { text: Texts.tr.logsPage.lastEventId + card.lastEventId }
                Line { text: Texts.tr.logsPage.queueId + card.queueId }
                Line { objectName: "cardIsActive"; text: Texts.tr.logsPage.isActive + card.isActive }
                RowLayout {
                    spacing: 8
                    ThemedButton {
                        objectName: "disconnectButton"
                        text: Texts.tr.logsPage.disconnect
                        onClicked: view.logs.disconnect(card.organizationId)
                    }
                    ThemedButton {
                        objectName: "deleteButton"
                        text: Texts.tr.logsPage.delete
                        onClicked: view.logs.deleteConnection(card.organizationId)
                    }
                }
            }
        }
    }

    Drawer {
        id: sheet
        objectName: "shareSheet"
        property string path: ""
        edge: Qt.BottomEdge
        width: view.width
        parent: Overlay.overlay
        function start(filePath) {
            sheet.path = filePath
            open()
        }
        background: Rectangle { color: Theme.colors.surface; radius: 12 }
        contentItem: ColumnLayout {
            spacing: 12
            Label {
                Layout.topMargin: 16
                Layout.leftMargin: 16
                text: Texts.tr.logsPage.shareLogs
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: Font.Medium
                color: Theme.colors.primaryText
            }
            Label {
                objectName: "shareSheetPath"
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.fillWidth: true
                wrapMode: Text.WrapAnywhere
                textFormat: Text.PlainText
                text: sheet.path
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.colors.secondaryText
            }
            RowLayout {
                Layout.margins: 16
                spacing: 8
                ThemedButton {
                    objectName: "shareSheetShare"
                    icon.source: App.icon("share", Theme.colors.elevatedButtonForeground)
                    text: Texts.tr.logsPage.share
                    onClicked: view.logs.share(sheet.path)
                }
                Button {
                    objectName: "shareSheetClose"
                    flat: true
                    text: Texts.tr.logsPage.close
                    font.family: Theme.fontFamily
                    onClicked: sheet.close()
                }
            }
        }
    }

    Popup {
        id: snack
        parent: Overlay.overlay
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? parent.height - height - 16 : 0
        padding: 14
        closePolicy: Popup.NoAutoClose
        background: Rectangle { color: "#323232"; radius: 4 }
        contentItem: Label {
            objectName: "logsSnackText"
            color: "white"
            font.family: Theme.fontFamily
        }
        function show(text) {
            (contentItem as Label).text = text
            open()
            hideSnack.restart()
        }
        Timer { id: hideSnack; interval: 4000; onTriggered: snack.close() }
    }
}
