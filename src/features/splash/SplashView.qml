import QtQuick
import QtQuick.Controls
import Halvory

// "Halvory" fading and springing in over the animation time; `finished`
// comes once, `delay` after the view started, never after it is gone.
Rectangle {
    id: view
    objectName: "splashView"
    property int animationMs: 1500
    property int delay: 3000
    readonly property alias animating: intro.running
    signal finished()
    color: Theme.colors.surface

    Label {
        id: title
        objectName: "splashTitle"
        anchors.centerIn: parent
        text: "Halvory"
        color: Theme.colors.onSurface
        font.family: Theme.fontFamily
        font.pixelSize: 48
        font.weight: Font.DemiBold
        font.letterSpacing: 1.5
        opacity: 0
        scale: 0.5
        ParallelAnimation {
            id: intro
            running: true
            NumberAnimation { target: title; property: "opacity"; from: 0; to: 1; duration: view.animationMs; easing.type: Easing.Bezier; easing.bezierCurve: [0.42, 0, 1, 1, 1, 1] }
            NumberAnimation { target: title; property: "scale"; from: 0.5; to: 1; duration: view.animationMs; easing.type: Easing.OutElastic; easing.period: 0.4 }
        }
    }

    // From the view's start, not from its first frame.
    SteadyTimer {
        running: true
        interval: view.delay
        onTriggered: view.finished()
    }
}
