import QtQuick
import QtQuick.Controls
import Halvory

// One page of a navigator: builds the view its route names, by QML type,
// and hands it the route's arguments. A type that is not part of the program
// yet gives an empty page with a way back. The window's back dispatcher
// pops the top page once nothing on it is left to close; a page beneath
// the top keeps its own closable things out of that choice.
FocusScope {
    id: page
    property var entry: ({})
    property Item view: null
    // Built ahead, before its navigator shows it: the navigator does not
    // own it, so it goes when it leaves the navigator.
    property bool builtAhead: false
    readonly property bool wideLayout: App.screenSize(width) < 2
    // "/chat" shows its conversation beside the chat list on wide layouts:
    // the pushed page steps back instead of staying blank.
    readonly property bool hiddenHere: !!(entry.arguments && entry.arguments.hiddenOnWideLayouts) && wideLayout
    objectName: "routePage_" + (entry.name || "")

    onHiddenHereChanged: if (hiddenHere && width > 0) stepBackLater.start()
    // After the change that hid the page, not inside it.
    Timer { id: stepBackLater; interval: 0; onTriggered: page.stepBack() }

    function stepBack() {
        if (page.hiddenHere && StackView.status === StackView.Active)
            App.router.pop()
    }

    // The page is on top of its navigator and has one below it.
    readonly property bool canGoBack: StackView.index > 0 && StackView.status === StackView.Active
    // Pops this page off its own navigator: the root's or its branch's.
    function goBack(): bool {
        if (!page.canGoBack)
            return false
        const stack = page.StackView.view as RouteStack
        return stack !== null && stack.branch >= 0 ? App.router.popBranch(stack.branch) : App.router.pop()
    }
    // Read by the back dispatcher: the page is the top of its navigator
    // (or in none), not one being covered or leaving.
    readonly property bool topOfStack: StackView.view === null || StackView.index === StackView.view.depth - 1
    // The page on top takes the keys unless something inside already has them.
    StackView.onActivated: if (!page.activeFocus) page.forceActiveFocus()

    // A conversation saves its draft before it goes.
    StackView.onRemoved: {
        if (page.builtAhead)
            page.destroy()
        const conversation = page.view as ConversationPage
        if (conversation !== null)
            conversation.screen.aboutToLeave()
    }

    function create(typeName) {
        if (!typeName)
            return null
        // A resource address: the engine looks for the snippet's folder
        // import in the resources. Any other scheme is fetched over the
        // network, which brings up the TLS stack for nothing.
        try {
            return Qt.createQmlObject("import Halvory\n" + typeName + " {}", page, "qrc:/routes/" + typeName + ".qml")
        } catch (error) {
            console.debug("route view", typeName, "unavailable:", error.message || error)
            return null
        }
    }

    Component.onCompleted: {
        let item = create(entry.view)
        if (!item)
            item = create("EmptyPage")
        const args = entry.arguments || {}
        for (const key in args) {
            if (key in item)
                item[key] = args[key]
        }
        if ("routeName" in item)
            item.routeName = entry.name
        item.anchors.fill = page
        item.visible = Qt.binding(() => !page.hiddenHere)
        view = item
        if (hiddenHere)
            stepBackLater.start()
    }
}
