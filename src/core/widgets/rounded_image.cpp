/*
 * Keeps a scene graph node in step with another item's texture. Changes of source, radius or size
 * only request an update; updatePaintNode() then looks up the texture provider and makes, feeds or
 * deletes the node.
 */
#include "core/widgets/rounded_image.h"

#include "core/widgets/rounded_image_node.h"

#include <QSGTextureProvider>

RoundedImage::RoundedImage(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph would not call updatePaintNode().
    setFlag(ItemHasContents);
}

void RoundedImage::setSource(QQuickItem* source)
{
    if (m_source == source)
        return;
    m_source = source;
    update();
    Q_EMIT sourceChanged();
}

void RoundedImage::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    update();
    Q_EMIT radiusChanged();
}

void RoundedImage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGTextureProvider* RoundedImage::followProvider()
{
    // A destroyed source reads as null through its QPointer and ends as no provider.
    QSGTextureProvider* provider = m_source && m_source->isTextureProvider() ? m_source->textureProvider() : nullptr;
    if (provider != m_provider) {
        // Otherwise the former source would go on requesting frames.
        QObject::disconnect(m_providerConnection);
        m_provider = provider;
        // The node picks a new texture up before each frame; this asks for the frame.
        if (provider)
            m_providerConnection = connect(provider, &QSGTextureProvider::textureChanged, this, &QQuickItem::update);
    }
    return provider;
}

QSGNode* RoundedImage::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    QSGTextureProvider* provider = followProvider();
    if (!provider || width() <= 0 || height() <= 0) {
        // The item lets go of the node once null is returned, so it is deleted first. A later call
        // starts from null and makes a new one.
        delete oldNode;
        return nullptr;
    }
    auto* node = static_cast<RoundedImageNode*>(oldNode);
    if (!node)
        node = new RoundedImageNode;
    node->setShape(provider, size(), m_radius);
    return node;
}
