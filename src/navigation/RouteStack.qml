import QtQuick
import QtQuick.Controls
import Halvory

// A navigator kept in step with one of the router's page stacks: the root
// stack (branch -1) or a branch's. Fade pages fade over 300 ms, pages
// without transition come and go at once, other pages slide in.
StackView {
    id: stack
    property int branch: -1
    // The kind of the page being added or removed: "standard", "fade", "none".
    property string moving: "standard"
    readonly property real slide: moving === "fade" ? 0 : width * 0.08

    Component {
        id: pageComponent
        RoutePage {}
    }

    // The root navigator's page of a prepared location, built hidden while
    // the current page shows; shown in its place when the router goes there.
    property RoutePage ahead: null

    function buildAhead() {
        const entries = App.router.preparedPages(-1)
        if (ahead || entries.length !== 1)
            return
        ahead = pageComponent.createObject(stack, { entry: entries[0], builtAhead: true, visible: false,
                                                    width: Qt.binding(() => stack.width),
                                                    height: Qt.binding(() => stack.height) }) as RoutePage
    }
    function dropAhead() {
        if (ahead)
            ahead.destroy()
        ahead = null
    }
    // The page built ahead for `entries`, taken out of waiting; null when
    // it was built for other pages.
    function takeAhead(entries) {
        const page = ahead
        ahead = null
        if (!page || entries.length !== 1 || entries[0].key !== page.entry.key) {
            if (page)
                page.destroy()
            return null
        }
        page.visible = true
        return page
    }

    function pages() {
        return branch < 0 ? App.router.rootPages : App.router.branchPages(branch)
    }

    function operation(kind, animated) {
        moving = kind
        return kind === "none" ? StackView.Immediate : animated
    }

    function items(entries) {
        const list = []
        for (const entry of entries)
            list.push(pageComponent, { entry: entry })
        return list
    }

    function sync(op) {
        const entries = pages()
        if (op === "push" && entries.length > 0) {
            const entry = entries[entries.length - 1]
            push(pageComponent, { entry: entry }, operation(entry.page, StackView.PushTransition))
        } else if (op === "pop" && depth > 1) {
            pop(operation(currentItem.entry.page, StackView.PopTransition))
        } else if (op === "reset") {
            if (entries.length === 0)
                return clear()
            const top = entries[entries.length - 1]
            // The shell stays when only its branch changes.
            if (depth === entries.length && currentItem && currentItem.entry.key === top.key)
                return
            const kind = top.page === "fade" || (currentItem && currentItem.entry.page === "fade") ? "fade" : top.page
            const built = takeAhead(entries)
            replace(null, built ? built : items(entries), operation(kind, StackView.ReplaceTransition))
        }
    }

    // A branch of a shell built ahead starts with the prepared location's
    // pages, and follows the router's own once the preparation ends.
    property bool showsPrepared: false

    Component.onCompleted: {
        let entries = pages()
        if (entries.length === 0 && branch >= 0 && App.router.preparing) {
            entries = App.router.preparedPages(branch)
            showsPrepared = entries.length > 0
        }
        if (entries.length > 0)
            push(items(entries), StackView.Immediate)
    }

    Connections {
        target: App.router
        enabled: stack.branch < 0
        function onRootChanged(op) { stack.sync(op) }
        function onPreparingChanged() {
            if (App.router.preparing)
                stack.buildAhead()
            else
                stack.dropAhead()
        }
    }
    Connections {
        target: App.router
        enabled: stack.branch >= 0
        function onBranchChanged(branch, op) {
            if (branch === stack.branch)
                stack.sync(op)
        }
    }
    Connections {
        target: App.router
        enabled: stack.showsPrepared
        function onPreparingChanged() {
            stack.showsPrepared = false
            stack.sync("reset")
        }
    }

    readonly property var fadeCurve: [0.785, 0.135, 0.15, 0.86, 1, 1]
    pushEnter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.Bezier; easing.bezierCurve: stack.fadeCurve }
            NumberAnimation { property: "x"; from: stack.slide; to: 0; duration: 300; easing.type: Easing.OutCubic }
        }
    }
    pushExit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 1; duration: 300 }
    }
    popEnter: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 1; duration: 300 }
    }
    popExit: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 300; easing.type: Easing.Bezier; easing.bezierCurve: stack.fadeCurve }
            NumberAnimation { property: "x"; from: 0; to: stack.slide; duration: 300; easing.type: Easing.InCubic }
        }
    }
    replaceEnter: pushEnter
    replaceExit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 300; easing.type: Easing.Bezier; easing.bezierCurve: stack.fadeCurve }
    }
}
