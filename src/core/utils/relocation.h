#pragma once

#include <QList>
#include <QTypeInfo>
#include <algorithm>
#include <cstring>
#include <vector>

// Moves items [first, first + count) of `list` so that they start at
// `landing`, an index of the list after the move; only the items in between
// shift. Relocatable items (QTypeInfo) shift by one memmove, which for large
// rows beats the element-wise moves of QList::move or a remove and insert
// (those shift every item behind the change).
template <typename T>
void moveItems(QList<T>& list, qsizetype first, qsizetype count, qsizetype landing)
{
    if (count <= 0 || first == landing)
        return;
    T* items = list.data();
    if constexpr (QTypeInfo<T>::isRelocatable) {
        const size_t bytes = size_t(count) * sizeof(T);
        std::vector<char> held(bytes);
        std::memcpy(held.data(), static_cast<const void*>(items + first), bytes);
        if (landing < first) {
            std::memmove(static_cast<void*>(items + landing + count), static_cast<const void*>(items + landing),
                         size_t(first - landing) * sizeof(T));
        } else {
            std::memmove(static_cast<void*>(items + first), static_cast<const void*>(items + first + count),
                         size_t(landing - first) * sizeof(T));
        }
        std::memcpy(static_cast<void*>(items + landing), held.data(), bytes);
    } else if (landing < first) {
        std::rotate(items + landing, items + first, items + first + count);
    } else {
        std::rotate(items + first, items + first + count, items + landing + count);
    }
}
