/*
 * Makes the demo organization's files in memory, on each call anew. The two pictures are painted
 * back to front on a QImage and handed to pngBytes(), while the notes and the service icon are
 * text returned as UTF-8. The painter is ended before the image is encoded, so that all drawing is
 * finished.
 */
#include "devserver/demo/demo_assets.h"

#include "devserver/avatar_image.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace devserver::demo {


QByteArray realmIconPng()
{
    constexpr int size = 128;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; clearing it keeps the corners outside the rounded square
    // transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, size, size);
    fill.setColorAt(0.0, QColor(0x3a, 0x7b, 0xd5));
    fill.setColorAt(1.0, QColor(0x6f, 0x42, 0xc1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(0, 0, size, size), 28, 28);
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRoundedRect(QRectF(22, 28, 60, 42), 14, 14);
    // The second bubble overlaps the first and is more see-through, so both outlines stay visible.
    painter.setBrush(QColor(255, 255, 255, 160));
    painter.drawRoundedRect(QRectF(48, 58, 58, 40), 14, 14);
    painter.end();
    return pngBytes(image);
}

QByteArray sunsetPng()
{
    constexpr int width = 480;
    constexpr int height = 320;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0.0, QColor(0x2b, 0x32, 0x7a));
    sky.setColorAt(0.55, QColor(0xf2, 0x8c, 0x52));
    sky.setColorAt(1.0, QColor(0xfc, 0xd3, 0x7a));
    // The sky covers the whole image, so no separate clearing is needed.
    painter.fillRect(image.rect(), sky);

    QRadialGradient sun(QPointF(width * 0.62, height * 0.62), 70);
    sun.setColorAt(0.0, QColor(0xff, 0xf4, 0xc2));
    // The colour fades to alpha 0 at radius 70, the same radius as the ellipse, so the sun has no
    // hard edge.
    sun.setColorAt(1.0, QColor(0xff, 0xb3, 0x47, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sun);
    painter.drawEllipse(QPointF(width * 0.62, height * 0.62), 70, 70);

    // The ridge line runs from the left edge to the right one; the two lines through the bottom
    // corners close it into a shape that can be filled.
    QPainterPath far;
    far.moveTo(0, height * 0.72);
    far.cubicTo(width * 0.25, height * 0.55, width * 0.45, height * 0.8, width * 0.7, height * 0.66);
    far.cubicTo(width * 0.85, height * 0.6, width * 0.95, height * 0.7, width, height * 0.68);
    far.lineTo(width, height);
    far.lineTo(0, height);
    painter.setBrush(QColor(0x5a, 0x3d, 0x6e));
    painter.drawPath(far);

    // Painted last, darker and lower than the far ridge (it starts at 275 of 320 pixels rather
    // than 230), so it covers the far ridge's lower part.
    QPainterPath near;
    near.moveTo(0, height * 0.86);
    near.cubicTo(width * 0.3, height * 0.78, width * 0.6, height * 0.95, width, height * 0.82);
    near.lineTo(width, height);
    near.lineTo(0, height);
    painter.setBrush(QColor(0x2e, 0x22, 0x40));
    painter.drawPath(near);
    painter.end();
    return pngBytes(image);
}

QByteArray meetingNotesText()
{
    return QStringLiteral(
               "Release 2.4 planning / Планирование релиза 2.4\n"
               "=============================================\n\n"
               "Attendees: Anna, Oliver, Dmitry, Sophie\n\n"
               "1. Feature freeze on Thursday.\n"
               "2. Release notes: Oliver drafts, Anna reviews.\n"
               "3. Новая палитра: Мария готовит макеты к пятнице.\n"
               "4. CI: Dmitry looks into the flaky upload test.\n\n"
               "Next meeting: Monday, 10:00.\n")
        .toUtf8();
}

QByteArray serviceIconSvg(const QString& name)
{
    // A rounded square in a colour picked by the name, with a ring: no text,
    // so it looks the same wherever it is drawn.
    static const char* const colours[] = {"#5b8def", "#f2994a", "#27ae60", "#9b51e0", "#eb5757"};
    // The remainder keeps the index within the five colours: a hash of 7 picks index 2, the green
    // one. Different names can share a colour.
    const char* colour = colours[qHash(name) % (sizeof(colours) / sizeof(colours[0]))];
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" viewBox=\"0 0 48 48\">"
                          "<rect width=\"48\" height=\"48\" rx=\"12\" fill=\"%1\"/>"
                          "<circle cx=\"24\" cy=\"24\" r=\"10\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"4\"/>"
                          "</svg>")
        .arg(QLatin1String(colour))
        .toUtf8();
}

} // namespace devserver::demo
