/*
 * Writes the JSON body that places a chat in a folder, with or without an order index.
 */
#include "data/all_chats/dto/create_folder_item_request.h"

#include "core/utils/ordered_json.h"

OrderedJson CreateFolderItemRequest::toJson() const
{
    return OrderedJson::object({
        {QStringLiteral("chat_id"), chatId},
        {QStringLiteral("order_index"), orderIndex ? OrderedJson(*orderIndex) : OrderedJson(nullptr)},
    });
}
