import QtQuick

// A horizontal divider in onSurface at 10%.
Rectangle {
    implicitHeight: 1
    color: theme.colors.divider
}
