import QtQuick
import Halvory

// A filled circle with a check mark cut out of it.
Canvas {
    id: icon
    property color iconColor: "black"
    property color checkColor: "white"
    implicitWidth: 24
    implicitHeight: 24
    onIconColorChanged: requestPaint()
    onCheckColorChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.fillStyle = iconColor
        ctx.beginPath()
        ctx.arc(width / 2, height / 2, 10, 0, 2 * Math.PI)
        ctx.fill()
        ctx.strokeStyle = checkColor
        ctx.lineWidth = 2
        ctx.beginPath()
        ctx.moveTo(7.5, 12.5)
        ctx.lineTo(10.5, 15.5)
        ctx.lineTo(16.5, 9)
        ctx.stroke()
    }
}
