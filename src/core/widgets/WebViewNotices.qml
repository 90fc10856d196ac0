import QtQuick
import QtQuick.Controls
import Halvory

// What a web view tells the user about itself, laid over it: that its pages
// run without the engine's sandbox (a root process; shown from the first
// load until closed), and that its page process ended, with a reload. A page
// whose process ends never takes the program with it.
Item {
    id: notices
    objectName: "webViewNotices"
    anchors.fill: parent
    z: 1

    // The WebEngineView underneath.
    required property Item view
    property bool sandboxNoticeClosed: false
    property bool pageStopped: false
    // The user asks for the stopped page again.
    signal reloadRequested()

    Connections {
        target: notices.view
        ignoreUnknownSignals: true
        function onRenderProcessTerminated(terminationStatus, exitCode) {
            notices.pageStopped = true
        }
        function onLoadingChanged(request) {
            if (request.status === 0 /* LoadStartedStatus */)
                notices.pageStopped = false
        }
    }

    Rectangle {
        objectName: "webSandboxNotice"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: sandboxRow.implicitHeight + 16
        visible: WebEngineSandbox.isOff() && !notices.sandboxNoticeClosed
        color: Theme.colors.surface
        Row {
            id: sandboxRow
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 8 }
            spacing: 8
            Label {
                width: parent.width - closeSandboxNotice.width - parent.spacing
                anchors.verticalCenter: parent.verticalCenter
                text: Texts.tr.webPage.sandboxOff
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                color: Theme.colors.primaryText
            }
            ToolButton {
                id: closeSandboxNotice
                objectName: "webSandboxNoticeClose"
                anchors.verticalCenter: parent.verticalCenter
                icon.source: App.icon("close", Theme.colors.onSurface)
                onClicked: notices.sandboxNoticeClosed = true
            }
        }
    }

    Rectangle {
        objectName: "webPageStopped"
        anchors.fill: parent
        visible: notices.pageStopped
        color: Theme.colors.scaffoldBackground
        Column {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            spacing: 16
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Texts.tr.webPage.stopped
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 16
                color: Theme.colors.primaryText
            }
            Button {
                objectName: "webPageReload"
                anchors.horizontalCenter: parent.horizontalCenter
                flat: true
                text: Texts.tr.tryAgain
                font.family: Theme.fontFamily
                onClicked: notices.reloadRequested()
            }
        }
    }
}
