import QtQuick
import Halvory

// The meeting page of a call, for the call window and the call page. The
// page is loaded from `pageSource` when the view is created, so whatever it
// imports (the web engine) is mapped by the first call, never at start-up.
// Only an http or https address is loaded; anything else leaves the view
// empty. A new address reaching a shown page loads it there.
Item {
    id: view
    objectName: "callWebView"

    required property string meetUrl
    property url pageSource: Qt.resolvedUrl("CallMeetingPage.qml")
    readonly property bool loadable: MeetingPageRules.isLoadable(meetUrl)

    Binding {
        target: loader.item
        property: "meetUrl"
        value: view.meetUrl
        when: loader.item !== null
    }

    Loader {
        id: loader
        objectName: "callPageLoader"
        anchors.fill: parent
        asynchronous: true
        active: view.loadable
        onActiveChanged: if (active) setSource(view.pageSource, { meetUrl: view.meetUrl })
        Component.onCompleted: if (active) setSource(view.pageSource, { meetUrl: view.meetUrl })
    }
}
