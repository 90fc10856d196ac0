pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The top bar of the wide frame. It shows ScaffoldDesktopAppBar (which has
// `currentIndex` and `branchSelected(index)`) when that view is part of the
// program, else a row of the six branches.
Item {
    id: bar
    objectName: "desktopTopBar"
    property int currentIndex: 1
    signal branchSelected(int index)
    implicitHeight: desktopBar ? desktopBar.implicitHeight : 56
    property Item desktopBar: null

    readonly property var branchIcons: ["home", "chat_bubble", "calendar_month", "mail", "call", "account_circle"]

    Component.onCompleted: {
        try {
            desktopBar = Qt.createQmlObject("import Halvory\nScaffoldDesktopAppBar {}", bar, "ScaffoldDesktopAppBar")
            desktopBar.anchors.fill = bar
            desktopBar.currentIndex = Qt.binding(() => bar.currentIndex)
            desktopBar.branchSelected.connect(bar.branchSelected)
        } catch (error) {
            desktopBar = null
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: !bar.desktopBar
        color: Theme.colors.surface
        RowLayout {
            anchors.centerIn: parent
            spacing: 12
            Repeater {
                model: bar.branchIcons
                Rectangle {
                    id: slot
                    required property int index
                    required property string modelData
                    objectName: "topBarItem_" + index
                    implicitWidth: 44
                    implicitHeight: 44
                    radius: 12
                    color: index === bar.currentIndex ? Theme.colors.primary : "transparent"
                    TapEffectIcon {
                        anchors.centerIn: parent
                        source: App.icon(slot.modelData, slot.index === bar.currentIndex ? Theme.colors.onPrimary : Theme.colors.inactiveIcon)
                        onTapped: bar.branchSelected(slot.index)
                    }
                }
            }
        }
    }
}
