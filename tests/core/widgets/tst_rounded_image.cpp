#include <QImage>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest/QtTest>
#include <memory>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

// A picture twice as wide as high, blue in its outer eighths and red
// between: cropped to fill a box no wider than high, only red shows;
// stretched, the sides would be blue.
QString writePicture(const QTemporaryDir& dir, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QPainter painter(&picture);
    painter.fillRect(0, 0, size.width() / 8, size.height(), Qt::blue);
    painter.fillRect(size.width() * 7 / 8, 0, size.width() / 8, size.height(), Qt::blue);
    painter.end();
    const QString path = dir.filePath(QStringLiteral("picture-%1x%2.png").arg(size.width()).arg(size.height()));
    picture.save(path);
    return path;
}

bool isBackground(QColor c)
{
    return c.green() == 255 && c.red() == 0 && c.blue() == 0;
}

bool isPicture(QColor c)
{
    return c.red() >= 250 && c.green() <= 5 && c.blue() <= 5;
}

// At least 15/16 picture: the outermost pixel of a curve.
bool isMostlyPicture(QColor c)
{
    return c.red() >= 235 && c.green() <= 20 && c.blue() <= 5;
}

// Partly picture, partly background: an antialiased edge.
bool isBlend(QColor c)
{
    return c.red() > 20 && c.green() > 20 && c.blue() <= 5;
}

} // namespace

// The rounded picture item over a green window: its corners let the window
// through, its sides and middle show the picture, and the curve blends.
class TstRoundedImage : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<QQuickView> m_view;

private Q_SLOTS:
    void cleanup() { m_view.reset(); }

    void cornersAreTransparent_data()
    {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<int>("radius");
        const QByteArray large = QUrl::fromLocalFile(writePicture(m_dir, QSize(400, 200))).toEncoded();
        const QByteArray small = QUrl::fromLocalFile(writePicture(m_dir, QSize(40, 20))).toEncoded();
        const QByteArray image = "Image { id: picture; visible: false; source: \"%1\" }\n"
                                 "RoundedImage { x: 10; y: 10; width: %2; height: %3; source: picture; radius: %4 }";
        const QByteArray layer = "Item { x: 10; y: 10; width: %2; height: %3; layer.enabled: true\n"
                                 "    layer.effect: RoundedImage { radius: %4 }\n"
                                 "    Rectangle { anchors.fill: parent; color: \"#FF0000\" } }";
        QTest::newRow("circle, own texture") << QByteArray(image).replace("%1", large) << QRect(10, 10, 60, 60) << 30;
        QTest::newRow("circle, atlas texture") << QByteArray(image).replace("%1", small) << QRect(10, 10, 40, 40) << 20;
        QTest::newRow("rounded box, image") << QByteArray(image).replace("%1", large) << QRect(10, 10, 70, 90) << 11;
        QTest::newRow("rounded box, layer effect") << layer << QRect(10, 10, 84, 96) << 11;
    }

    void cornersAreTransparent()
    {
        QFETCH(QByteArray, picture);
        QFETCH(QRect, box);
        QFETCH(int, radius);
        m_view = std::make_unique<QQuickView>();
        m_view->engine()->addImportPath(QStringLiteral("qrc:/"));
        const QByteArray qml = "import QtQuick\nimport Halvory\nRectangle { width: 140; height: 140; color: \"#00FF00\"\n"
                               + picture.replace("%2", QByteArray::number(box.width()))
                                     .replace("%3", QByteArray::number(box.height()))
                                     .replace("%4", QByteArray::number(radius))
                               + "\n}";
        QTemporaryFile file(m_dir.filePath(QStringLiteral("XXXXXX.qml")));
        QVERIFY(file.open());
        file.write(qml);
        file.close();
        m_view->setSource(QUrl::fromLocalFile(file.fileName()));
        QVERIFY2(m_view->status() == QQuickView::Ready, qPrintable(m_view->errors().value(0).toString()));
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        // The software scene graph (the sanitizer run's) draws no textured
        // geometry of our own, so there is nothing to grab.
        if (m_view->rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
            QSKIP("The rounded picture needs a hardware scene graph");

        const QPoint centre = box.center();
        QImage shot;
        QTRY_VERIFY((shot = m_view->grabWindow(), isPicture(shot.pixelColor(centre))));

        const QList<QPoint> corners{box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()};
        for (const QPoint& corner : corners)
            QVERIFY2(isBackground(shot.pixelColor(corner)), qPrintable(QStringLiteral("corner %1,%2: %3")
                .arg(corner.x()).arg(corner.y()).arg(shot.pixelColor(corner).name())));
        // The sides' own pixels: a straight side is solid, a circle's
        // outermost pixel nearly so; one further in is solid in any case.
        const QList<QPoint> sides{QPoint(box.left(), centre.y()), QPoint(box.right(), centre.y()),
                                  QPoint(centre.x(), box.top()), QPoint(centre.x(), box.bottom())};
        for (const QPoint& side : sides) {
            const QColor seen = shot.pixelColor(side);
            const bool straight = radius * 2 < std::min(box.width(), box.height());
            QVERIFY2(straight ? isPicture(seen) : isMostlyPicture(seen),
                     qPrintable(QStringLiteral("side %1,%2: %3").arg(side.x()).arg(side.y()).arg(seen.name())));
            const QPoint inner = side + (centre - side) / std::max(1, (centre - side).manhattanLength());
            QVERIFY2(isPicture(shot.pixelColor(inner)), qPrintable(QStringLiteral("inside %1,%2: %3")
                .arg(inner.x()).arg(inner.y()).arg(shot.pixelColor(inner).name())));
        }
        for (const QPoint& outside : {QPoint(box.left() - 1, centre.y()), QPoint(box.right() + 1, centre.y()),
                                      QPoint(centre.x(), box.top() - 1), QPoint(centre.x(), box.bottom() + 1)})
            QVERIFY(isBackground(shot.pixelColor(outside)));
        int blends = 0;
        for (int y = box.top(); y < box.top() + radius; ++y) {
            for (int x = box.left(); x < box.left() + radius; ++x)
                blends += isBlend(shot.pixelColor(x, y)) ? 1 : 0;
        }
        QVERIFY2(blends >= radius / 2, qPrintable(QStringLiteral("%1 blended pixels in the corner").arg(blends)));
    }
};

QTEST_MAIN(TstRoundedImage)
#include "tst_rounded_image.moc"
