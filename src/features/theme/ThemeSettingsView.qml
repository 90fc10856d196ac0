pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The theme settings screen: dark-mode switch and palette choice. Its texts
// are the same in every interface language. `themeCubit` is the app-wide
// ThemeCubit; the screen keeps no state of its own.
Page {
    id: view
    objectName: "themeSettingsView"
    required property ThemeCubit themeCubit

    background: Rectangle { color: Theme.colors.scaffoldBackground }

    header: ThemedAppBar {
        title: Texts.tr.themeSettingsPage.title
        leading: RouteBackArrow {}
    }

    component Heading: Label {
        Layout.fillWidth: true
        leftPadding: 16
        topPadding: 16
        bottomPadding: 8
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: Theme.colors.primary
    }

    ScrollView {
        anchors.fill: parent
        // A fixed natural width: the content follows the view's width, not the reverse.
        implicitWidth: 360
        contentWidth: availableWidth

        ColumnLayout {
            width: parent.width
            spacing: 0

            Heading { text: Texts.tr.themeSettingsPage.theme }

            ItemDelegate {
                id: modeRow
                objectName: "darkModeRow"
                Layout.fillWidth: true
                readonly property bool dark: view.themeCubit ? view.themeCubit.darkMode : true
                onClicked: darkSwitch.toggle()
                contentItem: RowLayout {
                    spacing: 16
                    OutlinedModeIcon {
                        objectName: "darkModeIcon"
                        moon: modeRow.dark
                        iconColor: Theme.colors.onSurface
                    }
                    Label {
                        objectName: "darkModeTitle"
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: modeRow.dark ? Texts.tr.themeSettingsPage.darkMode : Texts.tr.themeSettingsPage.lightMode
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                        color: Theme.colors.onSurface
                    }
                    Switch {
                        id: darkSwitch
                        objectName: "darkModeSwitch"
                        checked: modeRow.dark
                        onToggled: {
                            if (view.themeCubit)
                                view.themeCubit.switchDarkMode(checked)
                            // Follow the state again, also after a change the holder refused.
                            checked = Qt.binding(() => modeRow.dark)
                        }
                    }
                }
            }

            ThemedDivider { Layout.fillWidth: true }

            Heading { text: Texts.tr.themeSettingsPage.palette }

            Repeater {
                model: view.themeCubit ? view.themeCubit.paletteRows : []
                delegate: ItemDelegate {
                    id: paletteRow
                    required property var modelData
                    objectName: "paletteRow_" + modelData.id
                    Layout.fillWidth: true
                    onClicked: view.themeCubit.selectPalette(modelData.id)
                    contentItem: RowLayout {
                        spacing: 16
                        Row {
                            objectName: "palettePreview_" + paletteRow.modelData.id
                            spacing: 6
                            Repeater {
                                model: [paletteRow.modelData.primary, paletteRow.modelData.surface,
                                        paletteRow.modelData.onSurface]
                                delegate: Rectangle {
                                    required property var modelData
                                    required property int index
                                    objectName: "previewCircle_" + index
                                    width: 16
                                    height: 16
                                    radius: 8
                                    color: modelData
                                    border.width: 1
                                    border.color: "#1F000000"
                                }
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: paletteRow.modelData.label
                            font.family: Theme.fontFamily
                            font.pixelSize: 16
                            color: Theme.colors.onSurface
                        }
                        FilledCheckCircleIcon {
                            objectName: "paletteCheck_" + paletteRow.modelData.id
                            visible: paletteRow.modelData.selected
                            iconColor: Theme.colors.primary
                            checkColor: Theme.colors.scaffoldBackground
                        }
                    }
                }
            }
        }
    }
}
