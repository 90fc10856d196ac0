#pragma once

#include <QString>

// One pin's new place, counted from 0, in the pinned list as the user reordered it.
struct PinnedChatOrderUpdate {
    QString folderItemUuid;
    qint64 orderIndex = 0;

    friend bool operator==(const PinnedChatOrderUpdate&, const PinnedChatOrderUpdate&) = default;
};
