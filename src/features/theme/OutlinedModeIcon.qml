import QtQuick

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
            ctx.beginPath()
            ctx.arc(c, c, 8, 0.35 * Math.PI, 1.85 * Math.PI, false)
            ctx.arc(c + 3.5, c - 3, 6.2, 1.62 * Math.PI, 0.62 * Math.PI, true)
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
