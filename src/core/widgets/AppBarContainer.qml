import QtQuick
import Halvory

// Wraps an app bar with a preferred size: unlimited width and 76 px height
// when none is given.
Item {
    property real preferredHeight: 76
    default property alias bar: column.data
    implicitHeight: preferredHeight
    Column {
        id: column
        width: parent.width
    }
}
