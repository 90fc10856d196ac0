/*
 * Holds a layer's active flag and rank, and signals only real changes.
 */
#include "core/shortcuts/back_layer.h"

#include <chrono>

BackLayer::BackLayer(QQuickItem* parent) : QQuickItem(parent) {}

void BackLayer::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // Stamped before the signal and only on activation, so deactivating keeps the old value.
    if (active)
        m_activation = quint64(std::chrono::steady_clock::now().time_since_epoch().count());
    Q_EMIT activeChanged();
}

void BackLayer::setRank(Rank rank)
{
    if (rank == m_rank)
        return;
    m_rank = rank;
    Q_EMIT rankChanged();
}
