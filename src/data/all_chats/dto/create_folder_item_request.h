#pragma once

#include <optional>
#include <QtGlobal>

class OrderedJson;

// The body of a new folder item. "order_index" is always written, null when unset.
struct CreateFolderItemRequest {
    qint64 chatId = 0;
    std::optional<qint64> orderIndex;

    // {"chat_id", "order_index"} in that order.
    OrderedJson toJson() const;

    friend bool operator==(const CreateFolderItemRequest&, const CreateFolderItemRequest&) = default;
};
