import QtQuick
import QtQuick.Controls
import Halvory

// The route "/call" on narrow layouts: the meeting as a page of its own.
// Leaving the page ends the meeting; the call window's holder is not touched.
Page {
    id: page
    objectName: "callWebViewPage"
    property string meetUrl
    background: Rectangle { color: Theme.colors.surface }
    header: ThemedAppBar {
        title: Texts.tr.call.call
        leading: TapEffectIcon {
            objectName: "callPageBack"
            source: App.icon("arrow_left", Theme.colors.onBackground)
            onTapped: App.router.pop()
        }
    }
    CallWebView {
        anchors.fill: parent
        meetUrl: page.meetUrl
    }
}
