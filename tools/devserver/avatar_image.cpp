/*
 * Draws a head-and-shoulders picture from nothing but the user id, and encodes images as PNG in
 * memory.
 */
#include "devserver/avatar_image.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

namespace devserver {

QByteArray avatarPng(qint64 userId)
{
    constexpr int size = 96;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // Spread neighbouring ids around the colour wheel.
    const int hue = int((userId * 137) % 360);
    // Ids 1, 2 and 3 get the hues 137, 274 and 51.
    image.fill(QColor::fromHsl(hue, 140, 120));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawEllipse(QPointF(size / 2.0, size * 0.38), size * 0.17, size * 0.17);
    // The ellipse reaches down to 105.6 on a 96-pixel image, so the edge cuts it into shoulders.
    painter.drawEllipse(QRectF(size * 0.2, size * 0.6, size * 0.6, size * 0.5));
    painter.end();
    return pngBytes(image);
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace devserver
