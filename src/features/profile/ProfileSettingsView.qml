pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Controls.Material
import Halvory

// The profile's settings list. Narrow (the profile tab) it shows the own
// header and goes to the app's routes; wide (beside the chats) it has a
// close button and asks its profile view to push pages in place.
Page {
    id: view
    objectName: "profileSettingsView"
    property bool wide: false
    required property ProfileCubit profile
    required property UpdateCubit updates
    required property ProfilePreferences preferences
    signal closeRequested()
    signal personalInfoRequested()
    signal versionChooserRequested()
    signal chatSortingRequested()

    // The version chooser: beside the list when wide, as a page otherwise.
    function openVersionChooser() {
        if (view.wide)
            view.versionChooserRequested()
        else
            App.router.push("/force-update")
    }

    readonly property var sounds: [
        { value: "audio/pop.wav", label: Texts.tr.sounds.pop },
        { value: "audio/whoop.wav", label: Texts.tr.sounds.whoop }
    ]

    background: Rectangle { color: view.wide ? Theme.colors.surface : Theme.colors.scaffoldBackground }

    header: ToolBar {
        implicitHeight: 56
        background: Rectangle { color: "transparent" }
        Label {
            objectName: "profileTitle"
            anchors.verticalCenter: parent.verticalCenter
            x: view.wide ? 16 : (parent.width - width) / 2
            text: Texts.tr.profile
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.Medium
            color: Theme.colors.onSurface
        }
        ToolButton {
            objectName: "profileCloseButton"
            visible: view.wide
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            icon.source: App.icon("close", Theme.colors.onBackground)
            icon.color: "transparent"
            onClicked: view.closeRequested()
        }
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: parent.width
            spacing: 4

            RowLayout {
                objectName: "profileHeader"
                visible: !view.wide
                Layout.fillWidth: true
                Layout.margins: 16
                spacing: 16
                UserAvatar {
                    objectName: "profileHeaderAvatar"
                    size: 64
                    imageUrl: view.profile ? view.profile.shownAvatarUrl : ""
                    fallbackIcon: "person"
                }
                Label {
                    objectName: "profileHeaderName"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: view.profile ? view.profile.shownFullName : ""
                    font.family: Theme.fontFamily
                    font.pixelSize: 20
                    font.weight: Font.Medium
                    color: Theme.colors.primaryText
                    elide: Text.ElideRight
                }
            }

            SettingsEntry {
                objectName: "entryPersonalInfo"
                Layout.fillWidth: true
                iconName: "person"
                title: Texts.tr.profilePersonalInfo.title
                arrow: !view.wide
                onClicked: {
                    if (view.wide)
                        view.personalInfoRequested()
                    else
                        App.router.push("/profile-info")
                }
            }
            SettingsEntry {
                objectName: "entryAppVersion"
                Layout.fillWidth: true
                iconName: "info"
                title: Texts.tr.settings.appVersion
                subtitle: view.updates ? view.updates.currentVersion : ""
            }
            SettingsEntry {
                objectName: "entryNewVersion"
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                visible: !!view.updates && view.updates.isNewUpdateAvailable
                tinted: true
                iconName: "campaign"
                tint: Theme.colors.primary
                arrow: true
                title: Texts.tr.updateView.newVersionAvailable
                subtitle: Texts.tr.updateView.downloadNewVersion
                onClicked: view.openVersionChooser()
            }
            SettingsEntry {
                objectName: "entryBrowseBuilds"
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                tinted: true
                arrow: true
                iconName: "download"
                title: Texts.tr.updateView.browseBuilds
                subtitle: Texts.tr.updateView.browseBuildsDescription
                onClicked: view.openVersionChooser()
            }
            SettingsEntry {
                objectName: "entrySound"
                Layout.fillWidth: true
                visible: !!view.preferences && view.preferences.loaded
                iconName: "volume_up"
                title: Texts.tr.settings.notificationSound
                onIconTapped: view.preferences.preview()
                trailing: ComboBox {
                    objectName: "soundChoice"
                    textRole: "label"
                    valueRole: "value"
                    model: view.sounds
                    currentIndex: view.preferences && view.preferences.selectedSound === "audio/whoop.wav" ? 1 : 0
                    onActivated: (index) => view.preferences.chooseSound(view.sounds[index].value)
                }
            }
            SettingsEntry {
                objectName: "entryLanguage"
                Layout.fillWidth: true
                iconName: "language"
                title: Texts.tr.settings.language
                trailing: ComboBox {
                    objectName: "languageChoice"
                    textRole: "label"
                    valueRole: "value"
                    model: [
                        { value: "en", label: Texts.tr.profileView.english },
                        { value: "ru", label: Texts.tr.profileView.russian }
                    ]
                    currentIndex: Texts.languageCode === "ru" ? 1 : 0
                    onActivated: (index) => {
                        if (view.preferences)
                            view.preferences.setLanguage(index === 1 ? "ru" : "en")
                    }
                }
            }
            SettingsEntry {
                objectName: "entryTheme"
                Layout.fillWidth: true
                iconName: "palette"
                title: Texts.tr.settings.themeSettings
                onClicked: App.router.push("/theme-settings")
            }
            SettingsEntry {
                objectName: "entryChatSorting"
                Layout.fillWidth: true
                iconName: "sort"
                title: Texts.tr.settings.chatSorting
                subtitle: Texts.tr.settings.chatSortingDescription
                onClicked: view.chatSortingRequested()
            }
            SettingsEntry {
                objectName: "entryLogs"
                Layout.fillWidth: true
                iconName: "description"
                title: Texts.tr.logsPage.title
                onClicked: App.router.push("/logs-screen")
            }
            SettingsEntry {
                objectName: "entryLogout"
                Layout.fillWidth: true
                iconName: "logout"
                tint: Theme.colors.error
                title: Texts.tr.settings.logout
                onClicked: logoutConfirm.open()
            }
        }
    }

    // Signing out closes the account's screens and notifications: asked once.
    ThemedDialog {
        id: logoutConfirm
        objectName: "confirmLogout"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: Math.min(360, (parent ? parent.width : 360) - 32)
        readonly property var organization: App.authCubit ? App.authCubit.selectedOrganization : null
        header: Label {
            text: Texts.tr.settings.logoutConfirmTitle
            padding: 24
            bottomPadding: 0
            color: Theme.colors.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.Medium
        }
        Label {
            objectName: "confirmLogoutText"
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: Texts.arg(Texts.tr.settings.logoutConfirm, {
                name: logoutConfirm.organization ? logoutConfirm.organization.name : "",
                address: logoutConfirm.organization ? logoutConfirm.organization.baseUrl : ""
            })
            color: Theme.colors.primaryText
            font.family: Theme.fontFamily
        }
        footer: DialogButtonBox {
            background: null
            Button {
                objectName: "confirmLogoutCancel"
                flat: true
                text: Texts.tr.general.cancel
                DialogButtonBox.buttonRole: Dialog.RejectRole
            }
            Button {
                objectName: "confirmLogoutOk"
                flat: true
                text: Texts.tr.settings.logout
                Material.foreground: Theme.colors.error
                DialogButtonBox.buttonRole: Dialog.AcceptRole
            }
        }
        onAccepted: if (App.authCubit) App.authCubit.signOut()
    }
}
