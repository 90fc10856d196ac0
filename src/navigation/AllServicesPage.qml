import QtQuick
import QtQuick.Controls
import Halvory

// The route "/all-services": an app bar over the services page.
Page {
    objectName: "allServicesPage"
    background: Rectangle { color: theme.colors.scaffoldBackground }
    header: ThemedAppBar {
        title: texts.tr.corvaneServices.allServices
        leading: TapEffectIcon {
            source: app.icon("arrow_left", theme.colors.onBackground)
            onTapped: app.router.pop()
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
