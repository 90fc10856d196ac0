import QtQuick
import QtWebEngine
import Halvory

// The personal account in the web view, with the view's default settings.
// Kept apart from the page so the web engine is mapped only when shown. The
// refresh button's address is loaded into this same view.
WebEngineView {
    id: web
    objectName: "lkWebPage"
    required property LkAddressLoader holder
    Component.onCompleted: {
        url = holder.url
        holder.addressRefreshed.connect(next => web.url = next)
    }

    WebViewNotices {
        view: web
        onReloadRequested: web.reload()
    }
}
