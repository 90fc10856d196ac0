pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The branch shell: the mobile frame with the bottom bar (width of 768 or
// less) or the wide frame with the desktop top bar; the drawer; the
// spinner while the initial data loads; the branches while signed in, the
// login view otherwise; the floating call window above everything.
Page {
    id: shell
    objectName: "scaffoldWithNestedNavigation"
    readonly property bool mobile: App.screenSize(width) > 2
    readonly property int currentIndex: App.router.currentBranch
    readonly property bool loading: App.shell.loading
    property var visited: [currentIndex]

    background: Rectangle { color: Theme.colors.background }

    function goBranch(index) { App.appShellController.goToBranch(index) }
    function openDrawer() { drawer.open() }

    onCurrentIndexChanged: if (visited.indexOf(currentIndex) < 0) visited = visited.concat([currentIndex])

    // A shell built ahead while the splash holds starts its session when
    // the router shows it, and only then.
    property bool started: false
    function startSession() {
        started = true
        App.shell.start()
    }
    Component.onCompleted: if (!App.router.preparing) startSession()
    Component.onDestruction: if (started) App.shell.stop()
    Connections {
        target: App.router
        enabled: !shell.started
        function onPreparedShown() { shell.startSession() }
    }

    Connections {
        target: App.shell
        enabled: shell.started
        function onDrawerRequested() { drawer.open() }
    }

    // Signed out (a new organization's sign-in page) the branches lead
    // nowhere: the bar goes with them.
    footer: AppBottomNavBar {
        visible: shell.mobile && (App.shell.authorized || !App.shell.running)
        height: visible ? implicitHeight : 0
        currentIndex: shell.currentIndex
        onBranchSelected: index => shell.goBranch(index)
    }

    Drawer {
        id: drawer
        objectName: "appDrawer"
        width: Math.min(shell.width * 0.85, 360)
        height: shell.height
        interactive: shell.started
        background: Rectangle { color: Theme.colors.surface }
        // Built when first opened: a closed drawer's organization rows would
        // lay out every change of an unread count for nothing. From its file:
        // a popup's content may not instantiate a bound inline component.
        property bool used: false
        onAboutToShow: used = true
        Loader {
            id: drawerContent
            anchors.fill: parent
            active: drawer.used
            source: "AppMobileDrawer.qml"
        }
        Connections {
            target: drawerContent.item
            function onCloseRequested() { drawer.close() }
        }
    }

    AppProgressIndicator {
        objectName: "shellProgress"
        anchors.fill: parent
        visible: shell.loading
    }

    Item {
        objectName: "shellBody"
        anchors.fill: parent
        visible: !shell.loading

        ColumnLayout {
            anchors.fill: parent
            spacing: 4

            ShellTopBar {
                Layout.fillWidth: true
                visible: !shell.mobile
                currentIndex: shell.currentIndex
                onBranchSelected: index => shell.goBranch(index)
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                StackLayout {
                    objectName: "branches"
                    anchors.fill: parent
                    visible: App.shell.authorized
                    currentIndex: shell.currentIndex
                    Repeater {
                        model: 6
                        Loader {
                            required property int index
                            // A branch is built on its first visit and kept.
                            active: shell.visited.indexOf(index) >= 0
                            // By its file: a component declared here could only be
                            // built where it was declared, not by the loader.
                            Component.onCompleted: setSource("qrc:/Halvory/navigation/BranchNavigator.qml",
                                                             { branch: index })
                        }
                    }
                }

                Loader {
                    id: signedOut
                    objectName: "signedOutContent"
                    anchors.fill: parent
                    // Not before the session has started: until then `authorized`
                    // is unknown, and a signed-in start would build the login
                    // view (and ask the server for its settings) for nothing.
                    active: App.shell.running && !App.shell.authorized
                    Component.onCompleted: setSource("qrc:/Halvory/navigation/RoutePage.qml",
                                                     { entry: { name: "/auth", view: "Auth", page: "fade", arguments: {} } })
                }
                // Narrow and signed out of the current organization: the
                // drawer still leads to the others (the wide top bar lists them).
                ToolButton {
                    objectName: "signedOutDrawerButton"
                    x: 4
                    y: 4
                    visible: shell.mobile && signedOut.active && App.organizations.count > 0
                    icon.source: App.icon("menu", Theme.colors.primary)
                    icon.color: "transparent"
                    onClicked: drawer.open()
                }
            }
        }

        // The floating call window, made when a call opens and destroyed when it closes.
        Item {
            objectName: "callWindowLayer"
            anchors.fill: parent
            Loader {
                anchors.fill: parent
                active: App.callCubit !== null && App.callCubit.isCallActive
                function build() { setSource(App.callWindowView, { cubit: App.callCubit }) }
                onActiveChanged: if (active) build()
                Component.onCompleted: if (active) build()
            }
        }
    }
}
