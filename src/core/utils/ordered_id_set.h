#pragma once

#include <QList>
#include <QSet>
#include <QtGlobal>
#include <initializer_list>

// A set of ids that remembers the order in which ids were first added
// (QSet has no order). Adding an id that is already present keeps its place.
// Two sets are equal when they hold the same ids, whatever their order;
// sameOrder() also compares the order.
class OrderedIdSet {
public:
    using const_iterator = QList<qint64>::const_iterator;

    OrderedIdSet() = default;
    OrderedIdSet(std::initializer_list<qint64> ids);
    // The ids of the list in order, each repeated id once.
    static OrderedIdSet fromList(const QList<qint64>& ids);

    // True when the id was not yet present.
    bool insert(qint64 id);
    // True when the id was present.
    bool remove(qint64 id);
    // Removes every one of the ids in one walk of the order (removing them
    // one by one walks it once each); returns how many were present.
    qsizetype removeAll(const QSet<qint64>& ids);
    qsizetype removeAll(const OrderedIdSet& ids) { return removeAll(ids.m_index); }
    void clear();
    bool contains(qint64 id) const { return m_index.contains(id); }
    qsizetype size() const { return m_order.size(); }
    bool isEmpty() const { return m_order.isEmpty(); }

    const QList<qint64>& toList() const { return m_order; }
    const_iterator begin() const { return m_order.cbegin(); }
    const_iterator end() const { return m_order.cend(); }

    bool sameOrder(const OrderedIdSet& other) const { return m_order == other.m_order; }
    friend bool operator==(const OrderedIdSet& a, const OrderedIdSet& b) { return a.m_index == b.m_index; }
    friend bool operator!=(const OrderedIdSet& a, const OrderedIdSet& b) { return !(a == b); }

private:
    QList<qint64> m_order;
    QSet<qint64> m_index;
};

size_t qHash(const OrderedIdSet& set, size_t seed = 0);
