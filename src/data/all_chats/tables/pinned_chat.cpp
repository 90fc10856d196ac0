/*
 * Writes a pinned chat row out as a JSON object and as a labelled text. Both cover the same seven
 * fields, and a new field has to be added to both.
 */
#include "data/all_chats/tables/pinned_chat.h"

#include "data/database/row_text.h"

QJsonObject PinnedChat::toJson() const
{
    // The order index and the two times may be unset and pass through RowText::json, since a
    // std::optional has no direct JSON value. The ids and uuids are plain values and convert by
    // themselves.
    return {{"uuid", uuid},
            {"folderUuid", folderUuid},
            {"orderIndex", RowText::json(orderIndex)},
            {"chatId", chatId},
            {"pinnedAt", RowText::json(pinnedAt)},
            {"updatedAt", RowText::json(updatedAt)},
            {"organizationId", organizationId}};
}

QString PinnedChat::toString() const
{
    using RowText::value;
    return RowText::form(QStringLiteral("PinnedChat"), {{"uuid", value(uuid)},
                                                        {"folderUuid", value(folderUuid)},
                                                        {"orderIndex", value(orderIndex)},
                                                        {"chatId", value(chatId)},
                                                        {"pinnedAt", value(pinnedAt)},
                                                        {"updatedAt", value(updatedAt)},
                                                        {"organizationId", value(organizationId)}});
}
