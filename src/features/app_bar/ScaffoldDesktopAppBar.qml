pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Controls.Material
import Halvory

// The top bar of the wide layouts: a 40 px title strip over a 64 px bar of
// the organizations (select, add, delete after a confirmation), the branch
// buttons 1 to 5, the search field, the notification icon and the profile
// area. The shell gives `currentIndex` and takes `branchSelected(index)`.
Item {
    id: bar
    objectName: "scaffoldDesktopAppBar"
    property int currentIndex: 1
    signal branchSelected(int index)
    // The title strip's text; "Messenger" again whenever the language or
    // the theme changes.
    property string title: ""
    implicitHeight: 40 + 64
    // Too short for everything at its full width (a narrow window, a long
    // name): the gaps close, the branch buttons narrow and the profile shows
    // its picture alone, so the organizations and the branches keep their
    // buttons whole.
    readonly property int fullSpacing: 24
    readonly property int shownBranches: branchModels.filter(branch => branch.shown).length
    // Counted at the buttons' full width: the compact width must not decide itself.
    readonly property real fullWidth: organizationStrip.implicitWidth + shownBranches * 66 - 2 + 220
        + notificationIcon.implicitWidth + 40 + 10 + profileText.implicitWidth + 5 * fullSpacing + 32
    readonly property bool compact: width < fullWidth

    // Position = shell branch index; position 0 has no button.
    readonly property var branchModels: [
        { icon: "home", title: () => Texts.tr.myActivity, shown: false },
        { icon: "chat_bubble", title: () => Texts.tr.chats, shown: true },
        { icon: "calendar_month", title: () => Texts.tr.calendar, shown: true },
        { icon: "mail", title: () => Texts.tr.email, shown: true },
        { icon: "group", title: () => Texts.tr.corvaneServices.allServices, shown: true },
        { icon: "call", title: () => Texts.tr.calls, shown: true }
    ]

    function resetTitle() { title = Texts.tr.messenger }

    function selectBranch(index) {
        title = branchModels[index].title()
        branchSelected(index)
    }

    function openAddDialog() {
        const dialog = addDialogComponent.createObject(bar)
        dialog.urlChosen.connect(url => { if (url) App.addOrganization(url) })
        dialog.closed.connect(() => dialog.destroy())
        dialog.open()
    }

    function confirmDelete(organizationId, name) {
        confirm.organizationId = organizationId
        confirm.organizationName = name
        confirm.open()
    }

    function toggleProfilePanel() {
        if (App.infoPanelCubit)
            App.infoPanelCubit.toggleProfilePanel()
    }

    Component.onCompleted: resetTitle()
    Connections {
        target: Texts
        function onTranslationsChanged() { bar.resetTitle() }
    }
    Connections {
        target: Theme
        function onDarkChanged() { bar.resetTitle() }
        function onAccentChanged() { bar.resetTitle() }
    }

    Component {
        id: addDialogComponent
        AddOrganizationDialog {}
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 40
            Label {
                objectName: "appBarTitleStrip"
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: bar.title
                color: Theme.colors.primaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.Medium
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 64
            color: Theme.colors.surface

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: bar.compact ? 8 : bar.fullSpacing

                // The organizations and the branch buttons give way first when
                // the bar is short: they are cut at their right edge, so the
                // profile area always fits.
                Item {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 40
                    Layout.maximumWidth: organizationStrip.implicitWidth
                    Layout.preferredWidth: organizationStrip.implicitWidth
                    Layout.fillHeight: true
                    clip: true
                    Row {
                        id: organizationStrip
                        objectName: "organizationStrip"
                        spacing: 16
                        anchors.verticalCenter: parent.verticalCenter
                        Repeater {
                            model: App.organizations
                            OrganizationItem {
                                id: organizationItem
                                required property int organizationId
                                required name
                                required baseUrl
                                required unreadCount
                                required imageUrl
                                required selected
                                objectName: "organizationItem_" + organizationId
                                onTapped: App.selectOrganization(organizationId)
                                onDeleteRequested: bar.confirmDelete(organizationItem.organizationId, organizationItem.name)
                            }
                        }
                        TapEffectIcon {
                            objectName: "addOrganizationButton"
                            width: 40
                            height: 40
                            Rectangle {
                                anchors.fill: parent
                                radius: 8
                                color: Qt.alpha(Theme.colors.primaryText, 0.06)
                                Image {
                                    anchors.centerIn: parent
                                    sourceSize.width: 24
                                    sourceSize.height: 24
                                    source: App.icon("add", Theme.colors.primaryText)
                                }
                            }
                            onTapped: bar.openAddDialog()
                        }
                    }
                }

                Item {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 64
                    Layout.maximumWidth: branchButtons.implicitWidth
                    Layout.preferredWidth: branchButtons.implicitWidth
                    Layout.fillHeight: true
                    clip: true
                    Row {
                        id: branchButtons
                        objectName: "branchButtons"
                        spacing: 2
                        anchors.verticalCenter: parent.verticalCenter
                        Repeater {
                            model: bar.branchModels.length
                            BranchItem {
                                required property int index
                                objectName: "branchItem_" + index
                                visible: bar.branchModels[index].shown
                                width: visible ? (bar.compact ? 48 : 64) : 0
                                iconName: bar.branchModels[index].icon
                                selected: index === bar.currentIndex
                                onTapped: bar.selectBranch(index)
                            }
                        }
                    }
                }

                Item { Layout.fillWidth: true }

                // Signed out of the current organization, nothing of its
                // account stays in the bar: only the organizations, to sign
                // in again or go to another.
                ThemedTextField {
                    objectName: "appBarSearch"
                    visible: App.isAuthorized
                    Layout.fillWidth: true
                    Layout.minimumWidth: 140
                    Layout.maximumWidth: 220
                    // Narrowed first, before any button is cut.
                    Layout.preferredWidth: bar.compact ? 140 : 220
                    Layout.alignment: Qt.AlignVCenter
                    placeholderText: Texts.tr.general.find
                    rightPadding: 40
                    Image {
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        sourceSize.width: 20
                        sourceSize.height: 20
                        source: App.icon("search", Theme.colors.inactiveIcon)
                    }
                }

                TapEffectIcon {
                    id: notificationIcon
                    objectName: "notificationIcon"
                    visible: App.isAuthorized
                    Layout.alignment: Qt.AlignVCenter
                    source: App.icon("notif", Theme.colors.inactiveIcon)
                }

                Item {
                    objectName: "profileArea"
                    visible: App.isAuthorized
                    Layout.alignment: Qt.AlignVCenter
                    implicitWidth: profileRow.implicitWidth
                    implicitHeight: profileRow.implicitHeight
                    RowLayout {
                        id: profileRow
                        spacing: 10
                        UserAvatar {
                            size: 40
                            imageUrl: App.ownAvatarUrl || ""
                        }
                        ColumnLayout {
                            id: profileText
                            visible: !bar.compact
                            spacing: 0
                            Label {
                                objectName: "profileName"
                                textFormat: Text.PlainText
                                text: App.ownFullName || ""
                                color: Theme.colors.primaryText
                                font.family: Theme.fontFamily
                                font.weight: Font.Medium
                            }
                            Label {
                                objectName: "profileRole"
                                textFormat: Text.PlainText
                                text: App.ownRoleLabel || ""
                                color: Theme.colors.tertiaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                            }
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: bar.toggleProfilePanel()
                    }
                }
            }
        }
    }

    ThemedDialog {
        id: confirm
        objectName: "confirmDeleteOrganization"
        property int organizationId: -1
        property string organizationName: ""
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: 360
        header: Label {
            text: Texts.tr.organizations.deleteOrganization
            padding: 24
            bottomPadding: 0
            color: Theme.colors.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.Medium
        }
        Label {
            objectName: "confirmDeleteText"
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: Texts.arg(Texts.tr.organizations.deleteConfirm, { name: confirm.organizationName })
            color: Theme.colors.primaryText
            font.family: Theme.fontFamily
        }
        footer: DialogButtonBox {
            background: null
            Button {
                objectName: "confirmDeleteCancel"
                flat: true
                text: Texts.tr.general.cancel
                DialogButtonBox.buttonRole: Dialog.RejectRole
            }
            Button {
                objectName: "confirmDeleteOk"
                flat: true
                text: Texts.tr.organizations.deleteOrganization
                Material.foreground: Theme.colors.error
                DialogButtonBox.buttonRole: Dialog.AcceptRole
            }
        }
        onAccepted: if (organizationId >= 0) App.removeOrganization(organizationId)
    }
}
