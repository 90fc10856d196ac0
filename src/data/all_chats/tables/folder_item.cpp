/*
 * Writes a folder membership out as a JSON object and as a labelled text; the two lists of fields
 * are kept in step by hand.
 */
#include "data/all_chats/tables/folder_item.h"

#include "data/database/row_text.h"

QJsonObject FolderItem::toJson() const
{
    // Strings and integers convert to JSON values on their own, so no helper is needed.
    return {{"uuid", uuid}, {"folderUuid", folderUuid}, {"organizationId", organizationId}, {"chatId", chatId}};
}

QString FolderItem::toString() const
{
    using RowText::value;
    return RowText::form(QStringLiteral("FolderItem"), {{"uuid", value(uuid)},
                                                        {"folderUuid", value(folderUuid)},
                                                        {"organizationId", value(organizationId)},
                                                        {"chatId", value(chatId)}});
}
