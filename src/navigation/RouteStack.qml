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
            replace(null, items(entries), operation(kind, StackView.ReplaceTransition))
        }
    }

    // Back keys no page took: while a page slides in, the focus stays on the
    // page sliding out, which no longer steps back.
    Keys.onPressed: event => {
        if (stack.branch < 0 && stack.currentItem && stack.currentItem.isBackKey(event))
            event.accepted = App.router.pop()
    }

    Component.onCompleted: {
        const entries = pages()
        if (entries.length > 0)
            push(items(entries), StackView.Immediate)
    }

    Connections {
        target: App.router
        enabled: stack.branch < 0
        function onRootChanged(op) { stack.sync(op) }
    }
    Connections {
        target: App.router
        enabled: stack.branch >= 0
        function onBranchChanged(branch, op) {
            if (branch === stack.branch)
                stack.sync(op)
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
