#pragma once

#include <QPointer>
#include <QSGNode>
#include <QSizeF>
#include <array>

class QSGGeometryNode;
class QSGOpacityNode;
class QSGTexture;
class QSGTextureProvider;

// The scene-graph side of RoundedImage: the texture on a rounded polygon,
// and around its edge a one-pixel fringe of thin rings, each drawn a little
// more transparent outwards. Every pixel centre falls in exactly one ring,
// so the edge gets the coverage a smooth mask would give, with the stock
// texture material. Before each frame it takes the provider's current
// texture (an image's can be replaced, a layer's must be rendered first).
class RoundedImageNode : public QSGNode {
public:
    static constexpr int fringeRings = 8;

    RoundedImageNode();

    void setShape(QSGTextureProvider* provider, QSizeF box, qreal radius);
    void preprocess() override;

private:
    void refresh(bool shapeChanged);
    void rebuild(QSGTexture* texture);

    QPointer<QSGTextureProvider> m_provider;
    QSizeF m_box;
    qreal m_radius = 0;
    QSGTexture* m_texture = nullptr;
    QSizeF m_textureSize;
    QSGOpacityNode* m_shown = nullptr;
    QSGGeometryNode* m_body = nullptr;
    std::array<QSGGeometryNode*, fringeRings> m_rings{};
};
