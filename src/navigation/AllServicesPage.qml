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
            source: App.icon("arrow_left", Theme.colors.onBackground)
            onTapped: App.router.pop()
        }
    }
    Item {
        id: body
        anchors.fill: parent
        Component.onCompleted: {
            try {
                const services = Qt.createQmlObject("import Halvory\nCorvaneServices {}", body, "CorvaneServices")
                services.anchors.fill = body
            } catch (error) {
                // The services page joins with its subsystem.
            }
        }
    }
}
