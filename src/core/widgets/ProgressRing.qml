import QtQuick
import Halvory

// A circular progress ring: `value` within 0 to 1, or spinning without a
// value when `value` is below 0.
Item {
    id: ring
    property real value: 0
    property color color: Theme.colors.primary
    property color trackColor: Theme.colors.progressTrack
    property real lineWidth: 2.5
    readonly property bool indeterminate: value < 0
    implicitWidth: 20
    implicitHeight: 20

    onValueChanged: canvas.requestPaint()
    onColorChanged: canvas.requestPaint()

    Canvas {
        id: canvas
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = Math.min(width, height) / 2 - ring.lineWidth / 2
            ctx.lineWidth = ring.lineWidth
            ctx.strokeStyle = ring.trackColor
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
            ctx.stroke()
            const sweep = ring.indeterminate ? Math.PI / 2 : 2 * Math.PI * Math.max(0, Math.min(1, ring.value))
            if (sweep <= 0)
                return
            ctx.strokeStyle = ring.color
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + sweep)
            ctx.stroke()
        }
        RotationAnimation on rotation {
            running: ring.indeterminate && ring.visible
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
        }
    }
}
