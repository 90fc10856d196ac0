pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The shell's drawer: the organizations with selection and removal (after
// a confirmation), adding one, and the way to the services page.
Item {
    id: drawer
    objectName: "mobileDrawer"
    signal closeRequested()

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 18
        anchors.bottomMargin: 18
        spacing: 0

        Label {
            objectName: "drawerTitle"
            text: Texts.tr.organizations.title
            color: Theme.colors.primaryText
            font.family: Theme.fontFamily
            font.pixelSize: 16
        }

        Repeater {
            model: App.organizations
            OrganizationHorizontalItem {
                id: organizationRow
                required property int organizationId
                required name
                required baseUrl
                required imageUrl
                required unreadCount
                required selected
                objectName: "drawerOrganization_" + organizationId
                Layout.fillWidth: true
                onTapped: drawer.selectOrganization(organizationId)
                onDeleteRequested: {
                    confirm.organizationId = organizationRow.organizationId
                    confirm.organizationName = organizationRow.name
                    confirm.open()
                }
            }
        }

        Item { implicitHeight: 12 }

        ThemedOutlinedButton {
            objectName: "drawerAddOrganization"
            Layout.fillWidth: true
            text: Texts.tr.organizations.addDialog.title
            icon.source: App.icon("add", Theme.colors.primaryText)
            onClicked: drawer.openAddDialog()
        }

        Item { implicitHeight: 12 }

        Rectangle {
            objectName: "drawerServices"
            Layout.fillWidth: true
            implicitHeight: servicesRow.implicitHeight + 20
            radius: 8
            color: servicesArea.pressed ? Qt.alpha(Theme.colors.primaryText, 0.08) : "transparent"
            Row {
                id: servicesRow
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Image { source: App.icon("dashboard_customize", Theme.colors.inactiveIcon) }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Texts.tr.services
                    color: Theme.colors.primaryText
                    font.family: Theme.fontFamily
                }
            }
            MouseArea {
                id: servicesArea
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    drawer.closeRequested()
                    App.router.pushNamed("/all-services")
                }
            }
        }

        Item { Layout.fillHeight: true }
    }

    // Closes the drawer at once and lets the selection run on: the next tap
    // on the drawer button (a second switch straight after) opens it again
    // rather than landing on a drawer still waiting for the first switch.
    // Switches taken one after another apply in the order taken.
    function selectOrganization(id) {
        drawer.closeRequested()
        App.selectOrganization(id)
    }

    // Opens AddOrganizationDialog when it is part of the program; its
    // `accepted(url)` adds the organization, cancelling adds nothing.
    function openAddDialog() {
        let dialog = null
        try {
            dialog = Qt.createQmlObject("import Halvory\nAddOrganizationDialog {}", drawer, "AddOrganizationDialog")
        } catch (error) {
            return
        }
        dialog.urlChosen.connect(url => { if (url) App.addOrganization(url) })
        dialog.closed.connect(() => dialog.destroy())
        dialog.open()
    }

    ThemedDialog {
        id: confirm
        objectName: "deleteOrganizationDialog"
        property int organizationId: -1
        property string organizationName: ""
        anchors.centerIn: Overlay.overlay
        modal: true
        title: Texts.tr.organizations.deleteOrganization
        standardButtons: Dialog.Cancel | Dialog.Ok
        width: 320
        Label {
            textFormat: Text.PlainText
            text: confirm.organizationName
            color: Theme.colors.primaryText
        }
        onAccepted: App.removeOrganization(organizationId)
    }
}
