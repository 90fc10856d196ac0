import QtQuick
import Halvory

// A horizontal divider in onSurface at 10%.
Rectangle {
    implicitHeight: 1
    color: Theme.colors.divider
}
