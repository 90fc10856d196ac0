import QtQuick
import Halvory

// An outlined moon (dark) or sun (light), drawn so no icon font is needed.
Canvas {
    id: icon
    property bool moon: true
    property color iconColor: "black"
    implicitWidth: 24
    implicitHeight: 24
    onMoonChanged: requestPaint()
    onIconColorChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.strokeStyle = iconColor
        ctx.lineWidth = 1.8
        const c = width / 2
        if (moon) {
            // A crescent: the disc (12,12) r 8 less the disc (16,8) r 7;
            // the two arcs meet where the circles cross.
            ctx.beginPath()
            ctx.arc(12, 12, 8, 0.237, 4.474, false)
            ctx.arc(16, 8, 7, 3.711, 1.001, true)
            ctx.closePath()
            ctx.stroke()
        } else {
            ctx.beginPath()
            ctx.arc(c, c, 4.5, 0, 2 * Math.PI)
            ctx.stroke()
            for (let i = 0; i < 8; ++i) {
                const a = i * Math.PI / 4
                ctx.beginPath()
                ctx.moveTo(c + Math.cos(a) * 7, c + Math.sin(a) * 7)
                ctx.lineTo(c + Math.cos(a) * 10, c + Math.sin(a) * 10)
                ctx.stroke()
            }
        }
    }
}
