#include "core/widgets/rounded_image_node.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSGDynamicTexture>
#include <QSGGeometryNode>
#include <QSGOpacityNode>
#include <QSGTexture>
#include <QSGTextureMaterial>
#include <QSGTextureProvider>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr qreal quarterTurn = std::numbers::pi / 2;

QSGGeometryNode* texturedNode(QSGGeometry::DrawingMode mode)
{
    auto* node = new QSGGeometryNode;
    auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 0);
    geometry->setDrawingMode(mode);
    node->setGeometry(geometry);
    auto* material = new QSGTextureMaterial;
    material->setFiltering(QSGTexture::Linear);
    material->setHorizontalWrapMode(QSGTexture::ClampToEdge);
    material->setVerticalWrapMode(QSGTexture::ClampToEdge);
    // Pictures may be translucent.
    material->setFlag(QSGMaterial::Blending);
    node->setMaterial(material);
    node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    return node;
}

// The box's rounded edge moved `inset` inwards (outwards when negative):
// the same number of points at the same angles for every inset, so
// neighbouring rings share their edges exactly.
QList<QPointF> outline(QSizeF box, qreal radius, qreal inset, int perCorner)
{
    const qreal from = std::max(radius, inset);
    const qreal arc = std::max(radius - inset, 0.0);
    const QPointF centres[4] = {QPointF(from, from), QPointF(box.width() - from, from),
                                QPointF(box.width() - from, box.height() - from), QPointF(from, box.height() - from)};
    QList<QPointF> points;
    points.reserve(4 * (perCorner + 1));
    for (int corner = 0; corner < 4; ++corner) {
        // Clockwise on screen, from the left end of the top-left corner.
        const qreal start = std::numbers::pi + corner * quarterTurn;
        for (int step = 0; step <= perCorner; ++step) {
            const qreal angle = start + quarterTurn * step / perCorner;
            points.append(centres[corner] + arc * QPointF(std::cos(angle), std::sin(angle)));
        }
    }
    return points;
}

// Where the box's points sample the texture: the texture scaled to cover
// the box and centred on it, as Image.PreserveAspectCrop shows it.
struct Crop {
    QSizeF box;
    QRectF subRect; // the picture's part of the texture (an atlas holds many)
    QSizeF texels;
    qreal scale = 1; // box units per texel
    QPointF origin; // the first texel shown
};

Crop cropFor(QSizeF box, const QSGTexture& texture)
{
    const QSizeF texels = texture.textureSize();
    const qreal scale = std::max(box.width() / texels.width(), box.height() / texels.height());
    const QPointF origin((texels.width() - box.width() / scale) / 2, (texels.height() - box.height() / scale) / 2);
    return {box, texture.normalizedTextureSubRect(), texels, scale, origin};
}

// Points of the outer fringe just outside the box sample its edge.
QSGGeometry::TexturedPoint2D vertexAt(const Crop& crop, QPointF at)
{
    const qreal x = crop.origin.x() + std::clamp(at.x(), 0.0, crop.box.width()) / crop.scale;
    const qreal y = crop.origin.y() + std::clamp(at.y(), 0.0, crop.box.height()) / crop.scale;
    QSGGeometry::TexturedPoint2D point;
    point.set(float(at.x()), float(at.y()), float(crop.subRect.x() + x / crop.texels.width() * crop.subRect.width()),
              float(crop.subRect.y() + y / crop.texels.height() * crop.subRect.height()));
    return point;
}

// Ring k spans these insets; a pixel centre at inset t is covered 0.5 + t,
// as by a smooth edge through the box's outline. The outer and inner edges
// stay off -0.5 and 0.5, where the pixel centres beside a straight side
// lie, by more than the rasterizer's sub-pixel step: those just outside
// get nothing, those just inside all of it.
qreal ringEdgeInset(int edge)
{
    return std::clamp(-0.5 + qreal(edge) / RoundedImageNode::fringeRings, -0.49, 0.49);
}

void setTexture(QSGGeometryNode* node, QSGTexture* texture)
{
    static_cast<QSGTextureMaterial*>(node->material())->setTexture(texture);
    node->markDirty(QSGNode::DirtyMaterial | QSGNode::DirtyGeometry);
}

} // namespace

RoundedImageNode::RoundedImageNode()
{
    setFlag(UsePreprocess);
    m_shown = new QSGOpacityNode;
    appendChildNode(m_shown);
    m_body = texturedNode(QSGGeometry::DrawTriangles);
    m_shown->appendChildNode(m_body);
    for (int ring = 0; ring < fringeRings; ++ring) {
        auto* fade = new QSGOpacityNode;
        fade->setOpacity((ring + 0.5) / fringeRings);
        m_rings[ring] = texturedNode(QSGGeometry::DrawTriangleStrip);
        fade->appendChildNode(m_rings[ring]);
        m_shown->appendChildNode(fade);
    }
}

void RoundedImageNode::setShape(QSGTextureProvider* provider, QSizeF box, qreal radius)
{
    const bool changed = provider != m_provider || box != m_box || radius != m_radius;
    m_provider = provider;
    m_box = box;
    m_radius = radius;
    refresh(changed);
}

void RoundedImageNode::preprocess()
{
    // A layer draws its item into its texture only when asked to.
    if (auto* layer = qobject_cast<QSGDynamicTexture*>(m_provider ? m_provider->texture() : nullptr)) {
        if (layer->updateTexture()) {
            m_body->markDirty(DirtyMaterial);
            for (QSGGeometryNode* ring : m_rings)
                ring->markDirty(DirtyMaterial);
        }
    }
    refresh(false);
}

void RoundedImageNode::refresh(bool shapeChanged)
{
    QSGTexture* texture = m_provider ? m_provider->texture() : nullptr;
    const QSizeF size = texture ? QSizeF(texture->textureSize()) : QSizeF();
    if (!shapeChanged && texture == m_texture && size == m_textureSize)
        return;
    m_texture = texture;
    m_textureSize = size;
    rebuild(size.isEmpty() || m_box.isEmpty() ? nullptr : texture);
}

void RoundedImageNode::rebuild(QSGTexture* texture)
{
    // Nothing to draw: the whole subtree is left out of the frame.
    m_shown->setOpacity(texture ? 1 : 0);
    if (!texture)
        return;
    const Crop crop = cropFor(m_box, *texture);
    const qreal radius = std::clamp(m_radius, 0.0, std::min(m_box.width(), m_box.height()) / 2);
    // About two pixels of arc per step.
    const int perCorner = std::clamp(int(std::ceil(radius * quarterTurn / 2)), 1, 64);
    std::array<QList<QPointF>, fringeRings + 1> edges;
    for (int edge = 0; edge <= fringeRings; ++edge)
        edges[edge] = outline(m_box, radius, ringEdgeInset(edge), perCorner);

    const QList<QPointF>& inner = edges[fringeRings];
    const qsizetype count = inner.size();
    const QPointF centre(m_box.width() / 2, m_box.height() / 2);
    m_body->geometry()->allocate(int(3 * count));
    QSGGeometry::TexturedPoint2D* body = m_body->geometry()->vertexDataAsTexturedPoint2D();
    for (qsizetype i = 0; i < count; ++i) {
        *body++ = vertexAt(crop, centre);
        *body++ = vertexAt(crop, inner[i]);
        *body++ = vertexAt(crop, inner[(i + 1) % count]);
    }
    setTexture(m_body, texture);

    for (int ring = 0; ring < fringeRings; ++ring) {
        QSGGeometry* geometry = m_rings[ring]->geometry();
        geometry->allocate(int(2 * (count + 1)));
        QSGGeometry::TexturedPoint2D* strip = geometry->vertexDataAsTexturedPoint2D();
        for (qsizetype i = 0; i <= count; ++i) {
            *strip++ = vertexAt(crop, edges[ring][i % count]);
            *strip++ = vertexAt(crop, edges[ring + 1][i % count]);
        }
        setTexture(m_rings[ring], texture);
    }
}
