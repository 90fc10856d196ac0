#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>

class QSGTextureProvider;

// Draws the picture of another item (an Image, or an item's layer when used
// as its layer effect) inside a rounded rectangle with antialiased corners,
// cropped to fill the box the way Image.PreserveAspectCrop does. The
// picture stays the source's own texture: no offscreen pass and no shader
// of our own. The source item itself is usually hidden.
class RoundedImage : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QQuickItem* source READ source WRITE setSource NOTIFY sourceChanged)
    // Clamped to half the shorter side: half the width of a square is a circle.
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit RoundedImage(QQuickItem* parent = nullptr);

    QQuickItem* source() const { return m_source; }
    void setSource(QQuickItem* source);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

Q_SIGNALS:
    void sourceChanged();
    void radiusChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // Render thread, while the UI thread waits: follows the source's texture.
    QSGTextureProvider* followProvider();

    QPointer<QQuickItem> m_source;
    qreal m_radius = 0;
    QPointer<QSGTextureProvider> m_provider;
    QMetaObject::Connection m_providerConnection;
};
