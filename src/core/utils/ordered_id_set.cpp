#include "core/utils/ordered_id_set.h"

OrderedIdSet::OrderedIdSet(std::initializer_list<qint64> ids)
{
    for (qint64 id : ids)
        insert(id);
}

OrderedIdSet OrderedIdSet::fromList(const QList<qint64>& ids)
{
    OrderedIdSet set;
    for (qint64 id : ids)
        set.insert(id);
    return set;
}

bool OrderedIdSet::insert(qint64 id)
{
    if (m_index.contains(id))
        return false;
    m_index.insert(id);
    m_order.append(id);
    return true;
}

bool OrderedIdSet::remove(qint64 id)
{
    if (!m_index.remove(id))
        return false;
    m_order.removeOne(id);
    if (m_order.isEmpty())
        clear();
    return true;
}

void OrderedIdSet::clear()
{
    // Assigned, not cleared: an emptied QList keeps its storage, and Qt 6.4
    // compares an empty list with storage to one without by memcmp on a null
    // pointer (undefined) wherever the handed-out list is compared later.
    m_order = QList<qint64>();
    m_index = QSet<qint64>();
}

size_t qHash(const OrderedIdSet& set, size_t seed)
{
    // Order-independent, as equality is.
    size_t hash = seed;
    for (qint64 id : set)
        hash += qHash(id, 0);
    return hash;
}
