import QtQuick

// The product logo, as large as its parent makes it.
Item {
    property int duration: 300
    Behavior on width { NumberAnimation { duration: parent ? 300 : 0 } }
    Behavior on height { NumberAnimation { duration: 300 } }
    Image {
        anchors.fill: parent
        source: "qrc:/Halvory/assets/images/corvane_logo.svg"
        sourceSize: Qt.size(width, height)
        fillMode: Image.PreserveAspectFit
    }
}
