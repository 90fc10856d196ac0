import QtQuick
import QtWebEngine

// A meeting page as the call pages will build it: a web view of the address.
WebEngineView {
    objectName: "webEngineTestPage"
    required property string meetUrl
    url: meetUrl
}
