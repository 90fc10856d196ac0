pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Halvory

// The profile screen's frame: its own navigator (the settings list first;
// personal information and the version chooser replace it in place), the
// sound preference and the chat sorting dialog.
Item {
    id: view
    objectName: "profileView"
    // The window's layout decides, not the view's own width: inside the
    // messenger's information panel the view is narrow but the panel's form.
    readonly property bool wide: App.screenSize(view.Window.window ? view.Window.width : view.width) < 3

    function closePanel() {
        if (App.infoPanelCubit)
            App.infoPanelCubit.setInfoPanelState(InfoPanelStatus.Status.closed)
    }

    // The inner page of a route name; an unknown name shows the settings list.
    function pageFor(name) {
        if (name === "/personal-info")
            return personalInfo
        if (name === "/version-choose")
            return versionChooser
        return settingsList
    }

    function open(name) {
        if (inner.depth > 0)
            inner.push(view.pageFor(name))
    }

    Component.onCompleted: {
        if (App.profilePreferences)
            App.profilePreferences.load()
    }
    // The view is kept while hidden (the panel closed, another tab shown):
    // shown again, it starts from its settings list, not from the page it
    // was left on.
    onVisibleChanged: {
        if (!visible && inner.depth > 1)
            inner.pop(null, StackView.Immediate)
    }

    Component {
        id: settingsList
        ProfileSettingsView {
            wide: view.wide
            profile: App.profileCubit
            updates: App.updateCubit
            preferences: App.profilePreferences
            onCloseRequested: view.closePanel()
            onPersonalInfoRequested: view.open("/personal-info")
            onVersionChooserRequested: view.open("/version-choose")
            onChatSortingRequested: sorting.start()
        }
    }
    Component {
        id: personalInfo
        ProfilePersonalInfoPage {
            wide: true
            canClose: true
            onBackRequested: if (inner.depth > 1) inner.pop()
            onCloseRequested: view.closePanel()
        }
    }
    Component {
        id: versionChooser
        UpdateForce {}
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 12
        color: "transparent"
        clip: true
        StackView {
            id: inner
            objectName: "profileNavigator"
            anchors.fill: parent
            initialItem: settingsList
        }
        // Personal information and the version chooser step back to the
        // settings list before the panel closes.
        BackLayer {
            rank: BackLayer.Rank.panel
            active: inner.depth > 1
            onBack: inner.pop()
        }
    }

    ChatSortingDialog {
        id: sorting
        settings: App.settingsCubit
    }
}
