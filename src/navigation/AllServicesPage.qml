import QtQuick
import QtQuick.Controls
import Halvory

// The route "/all-services": an app bar over the services page.
Page {
    objectName: "allServicesPage"
    background: Rectangle { color: Theme.colors.scaffoldBackground }
    header: ThemedAppBar {
        title: Texts.tr.corvaneServices.allServices
        leading: TapEffectIcon {
            objectName: "allServicesBack"
            source: App.icon("arrow_left", Theme.colors.onBackground)
            onTapped: App.router.pop()
        }
    }
    CorvaneServices {
        anchors.fill: parent
    }
}
