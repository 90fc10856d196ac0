/*
 * Writes a folder row out as a JSON object and as a labelled text. Both forms list the same six
 * fields by hand, so a field added to the struct has to be added to each.
 */
#include "data/all_chats/tables/folder.h"

#include "data/database/row_text.h"

QJsonObject Folder::toJson() const
{
    // The optional colour and the id set have no direct JSON value, so RowText::json converts
    // them.
    return {{"uuid", uuid},
            {"title", title},
            {"backgroundColorValue", RowText::json(backgroundColorValue)},
            {"unreadMessages", RowText::json(unreadMessages)},
            {"systemType", systemType},
            {"organizationId", organizationId}};
}

QString Folder::toString() const
{
    using RowText::value;
    return RowText::form(QStringLiteral("Folder"),
                         {{"uuid", value(uuid)},
                          {"title", value(title)},
                          {"backgroundColorValue", value(backgroundColorValue)},
                          {"unreadMessages", value(unreadMessages)},
                          {"systemType", value(systemType)},
                          {"organizationId", value(organizationId)}});
}
