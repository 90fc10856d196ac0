#pragma once

#include <QHash>
#include <QList>

// Whether two lists hold the same elements equally often, in any order.
template <typename T>
bool unorderedEquals(const QList<T>& a, const QList<T>& b)
{
    if (a.size() != b.size())
        return false;
    QHash<T, qsizetype> counts;
    for (const T& element : a)
        ++counts[element];
    for (const T& element : b) {
        auto it = counts.find(element);
        if (it == counts.end() || it.value() == 0)
            return false;
        --it.value();
    }
    return true;
}
