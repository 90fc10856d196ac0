#pragma once

#include <QQuickImageProvider>

// Serves the bundled SVG assets to QML as "image://icon/<folder>/<name>" or
// "image://icon/<folder>/<name>/<rrggbb or aarrggbb>", drawn at the requested size; with a
// colour every opaque pixel takes that colour (the icons are monochrome).
// Only names of letters, digits and "_" under "icons" and "images" are served.
class TintedIconProvider : public QQuickImageProvider {
public:
    TintedIconProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The resource path of an id, or empty when the id names no asset.
    static QString resourcePath(const QString& id);
};
