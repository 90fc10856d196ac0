import QtQuick
import Halvory

// The product logo, as large as its parent makes it.
Item {
    id: logo
    property int duration: 300
    Behavior on width { NumberAnimation { duration: logo.parent ? 300 : 0 } }
    Behavior on height { NumberAnimation { duration: 300 } }
    Image {
        anchors.fill: parent
        source: "qrc:/Halvory/assets/images/corvane_logo.svg"
        sourceSize.width: Math.round(width)
        sourceSize.height: Math.round(height)
        fillMode: Image.PreserveAspectFit
    }
}
