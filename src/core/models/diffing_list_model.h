#pragma once

#include "core/models/diffing_list_model_base.h"
#include "core/utils/relocation.h"

#include <QHash>
#include <QList>

#include <algorithm>

// A list model over an immutable list of rows. Each setRows() compares the
// new list with the one shown, row by row through their keys, and tells the
// views only what changed: removed, moved and inserted rows, then for each
// kept row the roles whose values differ. Delegates of untouched rows live
// on. Only a wholesale change resets the model: a list sharing no key with
// the one shown, a key twice, or a new order that would move more than half
// of many kept rows (a re-sort). The diff hashes the keys (O(n)) and finds
// the rows to move as those outside a longest run already in order
// (O(n log n)); each moved row costs one shift of the stored list.
//
// A subclass names its roles (roleNames), reads one role of a row (roleData)
// and gives a row's key (keyOf).
template <typename Row, typename Key = qint64>
class DiffingListModel : public DiffingListModelBase {
public:
    using DiffingListModelBase::DiffingListModelBase;

    const QList<Row>& rows() const { return m_rows; }

    void setRows(const QList<Row>& next)
    {
        const qsizetype before = m_rows.size();
        QHash<Key, qsizetype> nextIndex;
        nextIndex.reserve(next.size());
        for (qsizetype i = 0; i < next.size(); ++i)
            nextIndex.insert(keyOf(next[i]), i);
        if (nextIndex.size() != next.size() || sharesNoKey(nextIndex, next)) {
            reset(next);
        } else {
            removeGone(nextIndex);
            if (!moveKept(next, nextIndex)) {
                reset(next);
            } else {
                insertNew(next);
                updateChanged(next);
            }
        }
        if (before != m_rows.size())
            Q_EMIT countChanged();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        return roleData(m_rows[index.row()], role);
    }

protected:
    // Range operations for a model that knows what changed and where, so it
    // need not diff the whole list: each keeps rows and keys in step and
    // tells the views exactly that change.
    void insertRange(qsizetype at, const QList<Row>& rows)
    {
        if (rows.isEmpty())
            return;
        beginInsertRows({}, int(at), int(at + rows.size() - 1));
        QList<Key> keys;
        keys.reserve(rows.size());
        for (const Row& row : rows)
            keys.append(keyOf(row));
        m_rows.insert(at, rows.size(), Row{});
        m_keys.insert(at, keys.size(), Key{});
        for (qsizetype i = 0; i < rows.size(); ++i) {
            m_rows[at + i] = rows[i];
            m_keys[at + i] = keys[i];
        }
        endInsertRows();
        Q_EMIT countChanged();
    }

    void removeRange(qsizetype first, qsizetype count)
    {
        if (count <= 0)
            return;
        beginRemoveRows({}, int(first), int(first + count - 1));
        m_rows.remove(first, count);
        m_keys.remove(first, count);
        endRemoveRows();
        Q_EMIT countChanged();
    }

    // Moves rows [first, first + count) to stand before row `before` of the
    // present list (as beginMoveRows counts it).
    void moveRange(qsizetype first, qsizetype count, qsizetype before)
    {
        if (count <= 0 || (before >= first && before <= first + count))
            return;
        beginMoveRows({}, int(first), int(first + count - 1), {}, int(before));
        // Only the rows passed over shift, not all behind the change.
        const qsizetype landing = before > first ? before - count : before;
        moveItems(m_rows, first, count, landing);
        moveItems(m_keys, first, count, landing);
        endMoveRows();
    }

    // Starts anew with these rows (a re-sort or a wholly new list).
    void resetRows(const QList<Row>& next)
    {
        const qsizetype before = m_rows.size();
        reset(next);
        if (before != m_rows.size())
            Q_EMIT countChanged();
    }

    // Rows [first, first + count) become `next`: rows of one key keep their
    // place and tell their changed roles; one row that moved within the
    // range moves; anything else in between is removed and inserted.
    void replaceRange(qsizetype first, qsizetype count, const QList<Row>& next)
    {
        qsizetype head = 0;
        while (head < count && head < next.size() && m_keys[first + head] == keyOf(next[head]))
            ++head;
        qsizetype tail = 0;
        while (tail < count - head && tail < next.size() - head
               && m_keys[first + count - 1 - tail] == keyOf(next[next.size() - 1 - tail]))
            ++tail;
        const qsizetype oldMiddle = count - head - tail;
        const qsizetype newMiddle = next.size() - head - tail;
        if (oldMiddle > 0 || newMiddle > 0) {
            const qsizetype start = first + head;
            if (oldMiddle == newMiddle && oldMiddle > 1 && isOneMove(start, oldMiddle, next, head)) {
                // Either the first row went to the end or the last to the front.
                if (m_keys[start] == keyOf(next[head + newMiddle - 1]))
                    moveRange(start, 1, start + oldMiddle);
                else
                    moveRange(start + oldMiddle - 1, 1, start);
            } else {
                removeRange(start, oldMiddle);
                insertRange(start, next.mid(head, newMiddle));
            }
        }
        for (qsizetype i = 0; i < next.size(); ++i) {
            const qsizetype row = first + i;
            const QList<int> roles = changedRoles(m_rows[row], next[i]);
            m_rows[row] = next[i];
            if (!roles.isEmpty())
                Q_EMIT dataChanged(index(int(row)), index(int(row)), roles);
        }
    }

    virtual Key keyOf(const Row& row) const = 0;
    virtual QVariant roleData(const Row& row, int role) const = 0;

    // The roles whose values differ between two rows of one key; by default
    // every named role is compared.
    virtual QList<int> changedRoles(const Row& before, const Row& after) const
    {
        QList<int> roles;
        for (const int role : namedRoles()) {
            if (roleData(before, role) != roleData(after, role))
                roles.append(role);
        }
        return roles;
    }

    // The named roles in order. A model's role names are fixed once it is
    // built, so they are read once, not for every row of every update.
    const QList<int>& namedRoles() const
    {
        if (m_namedRoles.isEmpty()) {
            m_namedRoles = roleNames().keys();
            std::sort(m_namedRoles.begin(), m_namedRoles.end());
        }
        return m_namedRoles;
    }

private:
    // The middle rows differ from the new ones by a rotation of one row.
    bool isOneMove(qsizetype start, qsizetype count, const QList<Row>& next, qsizetype offset) const
    {
        const auto keyAt = [&](qsizetype i) { return keyOf(next[offset + i]); };
        bool firstToEnd = m_keys[start] == keyAt(count - 1);
        for (qsizetype i = 1; firstToEnd && i < count; ++i)
            firstToEnd = m_keys[start + i] == keyAt(i - 1);
        if (firstToEnd)
            return true;
        bool lastToFront = m_keys[start + count - 1] == keyAt(0);
        for (qsizetype i = 0; lastToFront && i + 1 < count; ++i)
            lastToFront = m_keys[start + i] == keyAt(i + 1);
        return lastToFront;
    }

    // A wholesale change: both lists have rows and none is kept.
    bool sharesNoKey(const QHash<Key, qsizetype>& nextIndex, const QList<Row>& next) const
    {
        if (m_keys.isEmpty() || next.isEmpty())
            return false;
        return std::none_of(m_keys.cbegin(), m_keys.cend(), [&](const Key& key) { return nextIndex.contains(key); });
    }

    void reset(const QList<Row>& next)
    {
        beginResetModel();
        m_rows = next;
        m_keys.clear();
        m_keys.reserve(next.size());
        for (const Row& row : next)
            m_keys.append(keyOf(row));
        endResetModel();
    }

    // Runs of rows absent from the new list, from the end so earlier rows keep their places.
    void removeGone(const QHash<Key, qsizetype>& nextIndex)
    {
        qsizetype end = m_keys.size();
        while (end > 0) {
            if (nextIndex.contains(m_keys[end - 1])) {
                --end;
                continue;
            }
            qsizetype start = end - 1;
            while (start > 0 && !nextIndex.contains(m_keys[start - 1]))
                --start;
            beginRemoveRows({}, int(start), int(end - 1));
            m_rows.remove(start, end - start);
            m_keys.remove(start, end - start);
            endRemoveRows();
            end = start;
        }
    }

    // Puts the kept rows in the new list's order. Rows outside the longest
    // run already in order move, each right behind the kept row that
    // precedes it in the new list, so the run itself never moves. False for
    // a re-sort, which is left to a reset.
    bool moveKept(const QList<Row>& next, const QHash<Key, qsizetype>& nextIndex)
    {
        std::vector<int> order;
        order.reserve(std::size_t(m_keys.size()));
        for (const Key& key : std::as_const(m_keys))
            order.push_back(int(nextIndex.value(key)));
        const std::vector<bool> stays = staysInPlace(order);
        QHash<Key, bool> kept;
        kept.reserve(m_keys.size());
        for (qsizetype i = 0; i < m_keys.size(); ++i)
            kept.insert(m_keys[i], stays[std::size_t(i)]);
        const auto moving = std::count(stays.cbegin(), stays.cend(), false);
        if (moving == 0)
            return true;
        if (moving > kResortRows && moving * 2 > qsizetype(stays.size()))
            return false;

        const Key* previous = nullptr;
        for (const Row& row : next) {
            const Key key = keyOf(row);
            const auto found = kept.constFind(key);
            if (found == kept.cend())
                continue;
            if (!found.value())
                moveBehind(key, previous);
            previous = &found.key();
        }
        return true;
    }

    void moveBehind(const Key& key, const Key* previous)
    {
        const qsizetype from = m_keys.indexOf(key);
        const qsizetype to = previous ? m_keys.indexOf(*previous) + 1 : 0;
        if (from == to || from + 1 == to)
            return;
        beginMoveRows({}, int(from), int(from), {}, int(to));
        const qsizetype landing = from < to ? to - 1 : to;
        m_rows.move(from, landing);
        m_keys.move(from, landing);
        endMoveRows();
    }

    // Runs of new rows, in the new list's order: every row before each run is already in place.
    void insertNew(const QList<Row>& next)
    {
        QHash<Key, bool> shown;
        shown.reserve(m_keys.size());
        for (const Key& key : std::as_const(m_keys))
            shown.insert(key, true);
        qsizetype start = 0;
        while (start < next.size()) {
            if (shown.contains(keyOf(next[start]))) {
                ++start;
                continue;
            }
            qsizetype end = start + 1;
            while (end < next.size() && !shown.contains(keyOf(next[end])))
                ++end;
            beginInsertRows({}, int(start), int(end - 1));
            QList<Row> rows = m_rows.first(start);
            QList<Key> keys = m_keys.first(start);
            rows.reserve(m_rows.size() + end - start);
            keys.reserve(rows.capacity());
            for (qsizetype i = start; i < end; ++i) {
                rows.append(next[i]);
                keys.append(keyOf(next[i]));
            }
            rows.append(m_rows.sliced(start));
            keys.append(m_keys.sliced(start));
            m_rows = std::move(rows);
            m_keys = std::move(keys);
            endInsertRows();
            start = end;
        }
    }

    void updateChanged(const QList<Row>& next)
    {
        for (qsizetype i = 0; i < next.size(); ++i) {
            const QList<int> roles = changedRoles(m_rows[i], next[i]);
            m_rows[i] = next[i];
            if (!roles.isEmpty())
                Q_EMIT dataChanged(index(int(i)), index(int(i)), roles);
        }
    }

    // Below this many moved rows a reorder is always told row by row.
    static constexpr qsizetype kResortRows = 32;

    QList<Row> m_rows;
    QList<Key> m_keys;
    mutable QList<int> m_namedRoles;
};
