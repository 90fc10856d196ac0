import QtQuick
import Halvory

// The meeting page of a call, for the call window and the call page. The
// page is loaded from `pageSource` when the view is created, so whatever it
// imports (the web engine) is mapped by the first call, never at start-up.
// Until the meeting page exists the stand-in page is shown.
Item {
    id: view
    objectName: "callWebView"

    required property string meetUrl
    property url pageSource: Qt.resolvedUrl("CallStandInPage.qml")

    Loader {
        id: page
        objectName: "callPageLoader"
        anchors.fill: parent
        asynchronous: true
        Component.onCompleted: setSource(view.pageSource, { meetUrl: view.meetUrl })
    }
}
