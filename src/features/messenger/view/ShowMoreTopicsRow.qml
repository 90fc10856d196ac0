import QtQuick
import QtQuick.Controls
import Halvory

// The full-width button under the first 10 topics of an unfolded channel.
Item {
    id: row
    property bool showAllTopics
    signal toggled()
    implicitHeight: 40

    Button {
        objectName: "showMoreTopics"
        anchors.fill: parent
        anchors.leftMargin: 38
        flat: true
        text: row.showAllTopics ? Texts.tr.showLess : Texts.tr.showMore
        font.family: Theme.fontFamily
        onClicked: row.toggled()
    }
}
