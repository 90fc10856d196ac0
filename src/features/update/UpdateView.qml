pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The version chooser: the index's builds by release channel, the install
// progress and the restart prompt, rebuilt from every updater state. The
// chosen channel is the view's only state and starts on Dev.
Page {
    id: view
    objectName: "updateView"
    required property UpdateCubit updates
    // "dev" or "stable".
    property string channel: "dev"
    readonly property VersionListModel shownBuilds: view.channel === "dev" ? view.updates.devBuilds
                                                                          : view.updates.stableBuilds
    readonly property bool titleSpinner: view.updates.isLoading && view.updates.hasAnyBuild

    signal back()

    // A secured index asks once (version, size) before installing; an
    // unsecured one refuses at once, so the banner says why.
    function askToInstall(stable: bool, row: int) {
        if (!view.updates.isUpdateSecured) {
            view.updates.install(stable, row)
            return
        }
        installConfirm.stable = stable
        installConfirm.row = row
        installConfirm.version = view.updates.buildVersion(stable, row)
        installConfirm.size = view.updates.buildSize(stable, row)
        installConfirm.open()
    }

    InstallConfirmDialog {
        id: installConfirm
        property bool stable: false
        property int row: -1
        onConfirmed: view.updates.install(installConfirm.stable, installConfirm.row)
    }

    // A failed install's banner belongs to this visit of the page.
    Component.onDestruction: view.updates.dismissInstallError()

    background: Rectangle { color: Theme.colors.scaffoldBackground }

    header: ToolBar {
        implicitHeight: 56
        background: Rectangle { color: Theme.colors.scaffoldBackground }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 8
            ToolButton {
                objectName: "updateBackButton"
                icon.source: App.icon("arrow_left", Theme.colors.onBackground)
                icon.color: "transparent"
                onClicked: view.back()
            }
            Label {
                objectName: "updateTitle"
                text: Texts.tr.updateView.chooseVersion
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.weight: Font.Medium
                color: Theme.colors.onSurface
                elide: Text.ElideRight
                // Its own width while it fits; it gives way before the
                // refresh button leaves a narrow panel.
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                Layout.maximumWidth: implicitWidth
            }
            BusyIndicator {
                objectName: "updateTitleSpinner"
                visible: view.titleSpinner
                running: visible
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
            }
            Item { Layout.fillWidth: true }
            ToolButton {
                objectName: "updateRefreshButton"
                icon.source: App.icon("refresh", Theme.colors.onBackground)
                icon.color: "transparent"
                onClicked: view.updates.refresh()
            }
        }
    }

    Item {
        anchors.fill: parent
        visible: view.updates.body === "list"
        BusyIndicator {
            objectName: "updateFirstLoadSpinner"
            anchors.centerIn: parent
            visible: view.updates.isLoading && !view.updates.hasAnyBuild
            running: visible
        }
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12
            visible: !(view.updates.isLoading && !view.updates.hasAnyBuild)

            ReleaseChannelToggle {
                Layout.alignment: Qt.AlignHCenter
                channel: view.channel
                onChosen: (next) => view.channel = next
            }
            // A list nobody signed is shown for what it is, never offered.
            UpdateErrorBanner {
                objectName: "updateUnsignedNotice"
                Layout.fillWidth: true
                visible: view.updates.hasAnyBuild && !view.updates.isUpdateSecured
                text: Texts.tr.updateView.unsignedList
            }
            UpdateErrorBanner {
                Layout.fillWidth: true
                text: view.updates.installError
                visible: text !== ""
            }
            ListView {
                id: builds
                objectName: "updateBuildList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: view.shownBuilds
                delegate: VersionRow {
                    width: builds.width
                    secured: view.updates.isUpdateSecured
                    onTapped: (row) => view.askToInstall(view.channel === "stable", row)
                }
                Label {
                    objectName: "updateEmptyText"
                    anchors.centerIn: parent
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    visible: builds.count === 0
                    textFormat: Text.PlainText
                    text: view.updates.emptyListError !== "" ? view.updates.emptyListError
                                                             : Texts.tr.general.nothingHereYet
                    font.family: Theme.fontFamily
                    color: Theme.colors.secondaryText
                }
            }
        }
    }

    Item {
        anchors.fill: parent
        visible: view.updates.body === "progress"
        ColumnLayout {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            spacing: 12
            Label {
                objectName: "updateProgressTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: view.updates.isDownloading ? Texts.tr.updateView.downloading : Texts.tr.updateView.installing
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: Font.Medium
                color: Theme.colors.primaryText
            }
            Label {
                objectName: "updateProgressVersion"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                visible: text !== ""
                textFormat: Text.PlainText
                text: view.updates.selectedVersion
                font.family: Theme.fontFamily
                color: Theme.colors.secondaryText
            }
            ProgressBar {
                objectName: "updateProgressBar"
                Layout.fillWidth: true
                visible: view.updates.isDownloading
                indeterminate: view.updates.totalBytes <= 0
                value: view.updates.totalBytes > 0 ? view.updates.downloadedBytes / view.updates.totalBytes : 0
            }
            Label {
                objectName: "updateSizeLine"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                visible: view.updates.isDownloading
                textFormat: Text.PlainText
                text: view.updates.sizeLine(view.updates.downloadedBytes, view.updates.totalBytes,
                                            Texts.tr.updateView.downloaded)
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.colors.secondaryText
            }
            BusyIndicator {
                objectName: "updateInstallSpinner"
                Layout.alignment: Qt.AlignHCenter
                visible: !view.updates.isDownloading
                running: visible
            }
        }
    }

    Item {
        anchors.fill: parent
        visible: view.updates.body === "restart"
        ColumnLayout {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            spacing: 12
            Image {
                Layout.alignment: Qt.AlignHCenter
                sourceSize.width: 72; sourceSize.height: 72
                source: App.icon("check_circle", Theme.colors.primary)
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: Texts.tr.updateView.installed
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.weight: Font.Medium
                color: Theme.colors.primaryText
            }
            Label {
                objectName: "updateReadyText"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                visible: view.updates.readyVersion !== ""
                textFormat: Text.PlainText
                text: Texts.arg(Texts.tr.updateView.versionReady, { version: view.updates.readyVersion })
                font.family: Theme.fontFamily
                color: Theme.colors.secondaryText
            }
            ThemedButton {
                objectName: "updateRestartButton"
                Layout.fillWidth: true
                text: Texts.tr.updateWidget.restartToUpdate
                onClicked: view.updates.restart()
            }
        }
    }
}
