#pragma once

#include <QAbstractListModel>

#include <vector>

// The QObject half of DiffingListModel (a template cannot carry Q_OBJECT):
// the row count QML binds to, and the ordering step of the diff.
class DiffingListModelBase : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(); }

Q_SIGNALS:
    void countChanged();

protected:
    // Given each kept row's index in the new list, in the rows' present
    // order, marks the most rows that are already in the new order (a longest
    // increasing subsequence, O(n log n)): those stay, the others move.
    static std::vector<bool> staysInPlace(const std::vector<int>& newIndexes);
};
