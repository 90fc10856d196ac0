import QtQuick
import QtQuick.Controls
import Halvory

// The downloads indicator of the conversation headers: hidden until the
// first download, a ring while one runs, a green check for a moment when
// one ends (then a green icon), a pulse when a listed file is asked for
// again, and the popup of every download of this run.
Item {
    id: button
    objectName: "downloadFilesButton"
    property DownloadFilesCubit cubit: App.downloadFilesCubit
    // Durations, injectable for tests.
    property int pulseMs: 420
    property int checkMs: 1000
    property int iconMs: 250
    readonly property string green: "#26C038"
    readonly property bool hasEntries: !!cubit && cubit.count > 0
    property bool showCheck: false
    property bool lastFinished: true
    property int lastTick: 0

    visible: hasEntries
    implicitWidth: hasEntries ? 40 : 0
    implicitHeight: hasEntries ? 40 : 0

    // Called only when the tick or the finished flag differ from what was seen.
    function follow() {
        if (!cubit)
            return
        if (cubit.duplicateRequestTick !== lastTick) {
            lastTick = cubit.duplicateRequestTick
            pulse.restart()
        }
        if (cubit.isFinished !== lastFinished) {
            lastFinished = cubit.isFinished
            checkTimer.stop()
            if (!lastFinished) {
                showCheck = false
            } else if (cubit.count > 0) {
                showCheck = true
                checkTimer.start()
            }
        }
    }

    Timer {
        id: checkTimer
        interval: button.checkMs
        onTriggered: button.showCheck = false
    }

    // What the listener follows of the holder's state.
    readonly property int tickSeen: cubit ? cubit.duplicateRequestTick : 0
    readonly property bool finishedSeen: cubit ? cubit.isFinished : true
    onTickSeenChanged: follow()
    onFinishedSeenChanged: follow()

    ProgressRing {
        objectName: "downloadFilesRing"
        anchors.fill: parent
        anchors.margins: 2
        visible: button.hasEntries && !button.cubit.isFinished && button.cubit.hasRunning
        value: button.cubit ? button.cubit.runningProgress : 0
    }

    Item {
        id: face
        anchors.fill: parent
        scale: 1
        SequentialAnimation {
            id: pulse
            NumberAnimation { target: face; property: "scale"; from: 1; to: 1.15; duration: button.pulseMs / 2; easing.type: Easing.OutQuad }
            NumberAnimation { target: face; property: "scale"; from: 1.15; to: 1; duration: button.pulseMs / 2; easing.type: Easing.InQuad }
        }

        Image {
            id: checkIcon
            objectName: "downloadFilesCheck"
            anchors.centerIn: parent
            sourceSize.width: 24
            sourceSize.height: 24
            source: App.icon("check", button.green)
            opacity: button.showCheck ? 1 : 0
            scale: button.showCheck ? 1 : 0.4
            anchors.verticalCenterOffset: button.showCheck ? 0 : -24
            Behavior on opacity { NumberAnimation { duration: button.iconMs } }
            Behavior on scale { NumberAnimation { duration: button.iconMs; easing.type: Easing.OutElastic } }
            Behavior on anchors.verticalCenterOffset { NumberAnimation { duration: button.iconMs; easing.type: Easing.OutBounce } }
        }
        Image {
            objectName: "downloadFilesIcon"
            anchors.centerIn: parent
            sourceSize.width: 24
            sourceSize.height: 24
            readonly property color tint: button.cubit && button.cubit.isFinished ? button.green : Theme.colors.tertiaryText
            source: App.icon("download", tint)
            opacity: button.showCheck ? 0 : 1
            scale: button.showCheck ? 0.4 : 1
            Behavior on opacity { NumberAnimation { duration: button.iconMs } }
            Behavior on scale { NumberAnimation { duration: button.iconMs } }
        }
    }

    MouseArea {
        objectName: "downloadFilesButtonArea"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: popup.open()
    }

    Popup {
        id: popup
        objectName: "downloadFilesPopup"
        y: button.height + 4
        x: button.width - width
        width: 240
        height: Math.min(260, content.implicitHeight + topPadding + bottomPadding)
        padding: 0
        background: Rectangle { color: Theme.colors.surface; radius: 12; border.width: 1; border.color: Theme.colors.divider }
        enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 } }
        DownloadFilesPopupContent {
            id: content
            anchors.fill: parent
            cubit: button.cubit
        }
    }
}
