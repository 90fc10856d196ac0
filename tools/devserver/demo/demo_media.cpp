/*
 * Supplies the demo's larger attachments as bytes: a photo painted with QPainter, a PDF put
 * together by hand, and two clips read from the Qt resources built into the program.
 */
#include "devserver/demo/demo_media.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace devserver::demo {

namespace {

// A resource that cannot be opened gives an empty array, with no error reported.
QByteArray resource(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QByteArray largePhotoPng()
{
    QImage image(1600, 1000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 1000);
    sky.setColorAt(0, QColor(0x2B, 0x4C, 0x7E));
    sky.setColorAt(0.6, QColor(0x8F, 0xB8, 0xDE));
    sky.setColorAt(1, QColor(0xE8, 0xD9, 0xB5));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x3E, 0x5C, 0x3A));
    painter.drawPolygon(QPolygon({{0, 1000}, {0, 700}, {400, 480}, {800, 720}, {1150, 520}, {1600, 760}, {1600, 1000}}));
    painter.setBrush(QColor(0xFF, 0xF4, 0xD6));
    painter.drawEllipse(QPoint(1200, 260), 90, 90);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray checklistPdf()
{
    // One page with one line of text; the cross-reference offsets are
    // counted when the file is put together.
    const QByteArray stream = "BT /F1 18 Tf 72 720 Td (Release 2.4 checklist) Tj ET";
    // The position in this list sets the object number: the first entry is object 1. References
    // such as "2 0 R" rely on that order, so a new object belongs at the end.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, so it points at its first byte.
        // Object 1 starts at 9, right after the header line.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table has one entry more than there are objects, because entry 0 is the head of the free
    // list. Each entry must be exactly 20 bytes, hence the ten-digit padding (9 becomes
    // 0000000009) and the space before the line break.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // startxref gives the byte position of the table, from which a reader finds the objects.
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
         + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray wideClip()
{
    return resource(QStringLiteral(":/clips/wide.mp4"));
}

QByteArray tallClip()
{
    return resource(QStringLiteral(":/clips/tall.mp4"));
}

} // namespace devserver::demo
