/*
 * Writes the JSON body that gives a folder item its new order index.
 */
#include "data/all_chats/dto/update_folder_item_request.h"

#include "core/utils/ordered_json.h"

OrderedJson UpdateFolderItemRequest::toJson() const
{
    return OrderedJson::object({{QStringLiteral("order_index"), orderIndex}});
}
