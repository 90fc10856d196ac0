import QtQuick
import QtQuick.Controls
import Halvory

// The personal-account page of the calendar and mail branches: a refresh
// button over the service's page, asked of the current organization when
// the page is built; a spinner while it is asked, "Error" and "Try again"
// when it cannot be shown. Refresh loads the address fetched anew into the
// same web view.
Page {
    id: page
    objectName: "lkPage"
    property LkAddressLoader holder: App.pageHolders.lk(page)
    readonly property int kind: holder ? holder.kind : LkAddress.Kind.error
    background: Rectangle { color: Theme.colors.scaffoldBackground }

    Component.onCompleted: if (holder) holder.start()

    header: ToolBar {
        implicitHeight: 48
        background: Item {}
        ToolButton {
            objectName: "lkRefresh"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            icon.source: App.icon("refresh", Theme.colors.onSurface)
            onClicked: page.holder.refreshPage()
        }
    }

    AppProgressIndicator {
        objectName: "lkProgress"
        anchors.fill: parent
        visible: page.kind === LkAddress.Kind.loading
    }

    Loader {
        id: webLoader
        objectName: "lkWebLoader"
        anchors.fill: parent
        asynchronous: true
        active: page.kind === LkAddress.Kind.ready
        onActiveChanged: if (active) setSource(Qt.resolvedUrl("LkWebPage.qml"), { holder: page.holder })
    }

    Column {
        objectName: "lkError"
        anchors.centerIn: parent
        visible: page.kind === LkAddress.Kind.error
        spacing: 16
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Texts.tr.error
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.Medium
            color: Theme.colors.primaryText
        }
        Button {
            objectName: "lkTryAgain"
            anchors.horizontalCenter: parent.horizontalCenter
            flat: true
            text: Texts.tr.tryAgain
            font.family: Theme.fontFamily
            background: Rectangle {
                radius: Theme.buttonRadius
                color: "transparent"
                border.color: Theme.colors.outlinedButtonOutline
            }
            onClicked: page.holder.tryAgain()
        }
    }
}
