pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Halvory

// The services page: a holder of its own, loaded at once; the grid (pull
// down to refresh) or the error view with "Try again".
Item {
    id: page
    objectName: "corvaneServices"
    // Taken when the page is complete, not in a binding: the ahead-of-time
    // compiled binding hands the call's result on as a QJSValue, which a
    // typed property refuses.
    property CorvaneServicesCubit holder: null
    readonly property bool failed: holder !== null && holder.kind === ServicesLoad.Kind.error
    readonly property int layoutClass: App.screenSize(page.width)
    // Open asks the holder; a test may watch what was asked.
    signal opened(int serviceIndex, bool launched)

    Component.onCompleted: {
        page.holder = App.pageHolders.services(page)
        if (page.holder)
            page.holder.load()
    }

    Column {
        objectName: "servicesError"
        anchors.centerIn: parent
        visible: page.failed
        spacing: 16
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Texts.tr.error
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.Medium
            color: Theme.colors.primaryText
        }
        Button {
            objectName: "servicesTryAgain"
            anchors.horizontalCenter: parent.horizontalCenter
            flat: true
            text: Texts.tr.tryAgain
            font.family: Theme.fontFamily
            font.capitalization: Font.MixedCase
            background: Rectangle {
                radius: Theme.buttonRadius
                color: "transparent"
                border.color: Theme.colors.outlinedButtonOutline
            }
            onClicked: page.holder.load()
        }
    }

    GridView {
        id: grid
        objectName: "servicesGrid"
        anchors.fill: parent
        anchors.leftMargin: 15
        // Each cell keeps 20 after its card; the last column's runs past the
        // edge so both sides show the same inset of 15.
        anchors.rightMargin: 15 - 20
        anchors.topMargin: 20
        anchors.bottomMargin: 20
        visible: !page.failed
        model: page.failed || !page.holder ? null : page.holder.serviceList
        readonly property size itemSize: page.holder ? page.holder.cellSize(page.layoutClass) : Qt.size(458, 240)
        readonly property int columns: page.holder ? page.holder.columns(page.width, page.layoutClass) : 2
        cellWidth: width / columns
        cellHeight: (cellWidth - 20) * itemSize.height / itemSize.width + 20
        boundsBehavior: Flickable.DragOverBounds
        // Pulling the grid down past its top by 64 refreshes it.
        property bool pulled: false
        onContentYChanged: if (contentY - originY < -64 && dragging) pulled = true
        onDraggingChanged: if (!dragging && pulled) { pulled = false; page.holder.load() }

        delegate: Item {
            id: cell
            required property int serviceIndex
            required property string name
            required property string description
            required property string iconAddress
            required property bool isPlaceholder
            width: grid.cellWidth
            height: grid.cellHeight
            ServiceItem {
                anchors.fill: parent
                anchors.rightMargin: 20
                anchors.bottomMargin: 20
                serviceIndex: cell.serviceIndex
                name: cell.name
                description: cell.description
                iconAddress: cell.iconAddress
                isPlaceholder: cell.isPlaceholder
                onOpenRequested: index => page.opened(index, page.holder.open(index))
            }
        }
    }

    BusyIndicator {
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        visible: grid.pulled
    }
}
