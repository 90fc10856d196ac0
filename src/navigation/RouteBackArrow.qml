import QtQuick
import Halvory

// The title bar's back arrow of a pushed page: shown while the route page
// holding it has a page below it, and it pops that page. The same view
// shown in the messenger's pane in place of a conversation closes it there.
TapEffectIcon {
    id: arrow
    objectName: "routeBackArrow"
    property RoutePage routePage: null
    // The messenger's pane showing the view (it has a `back()`), if it is there.
    // Untyped: the pane belongs to a feature above this layer.
    property var pane: null
    visible: pane !== null || (routePage !== null && routePage.canGoBack)
    source: App.icon("arrow_left", Theme.colors.onBackground)
    onTapped: {
        if (pane !== null)
            pane.back()
        else if (routePage !== null)
            routePage.goBack()
    }

    // The header is in its page once the page is complete.
    Component.onCompleted: findPageSoon.start()
    Timer { id: findPageSoon; interval: 0; onTriggered: arrow.findPage() }
    function findPage() {
        for (let item = arrow.parent; item !== null; item = item.parent) {
            if (item.objectName === "sectionPane") {
                arrow.pane = item
                return
            }
            const page = item as RoutePage
            if (page !== null) {
                arrow.routePage = page
                return
            }
        }
    }
}
