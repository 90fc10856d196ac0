#include "core/utils/ordered_id_set.h"

namespace {

// Up to this many ids leave a large set one at a time.
constexpr qsizetype removedOneByOne = 8;

} // namespace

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

qsizetype OrderedIdSet::removeAll(const QSet<qint64>& ids)
{
    // Looked up from the smaller side, so ids that are not here cost no walk.
    const bool fewIds = ids.size() < m_index.size();
    qsizetype present = 0;
    if (fewIds) {
        for (qint64 id : ids)
            present += m_index.contains(id) ? 1 : 0;
    } else {
        for (qint64 id : std::as_const(m_order))
            present += ids.contains(id) ? 1 : 0;
    }
    if (present == 0)
        return 0;
    // A handful come out one by one: a search of the order each, cheaper
    // than a hash look-up for every id the order holds.
    if (fewIds && present <= removedOneByOne) {
        for (qint64 id : ids)
            remove(id);
        return present;
    }
    m_order.removeIf([&](qint64 id) { return ids.contains(id) && m_index.remove(id); });
    if (m_order.isEmpty())
        clear();
    return present;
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
