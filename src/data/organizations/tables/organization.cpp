/*
 * Renders a stored row as JSON and as text, with the same eight field names in both, so a new
 * field has to be added twice.
 */
#include "data/organizations/tables/organization.h"

#include "data/database/row_text.h"

QJsonObject Organization::toJson() const
{
    // The keys are the member names, not the column names: baseUrl, not base_url. The optional
    // fields go through RowText because QJsonValue cannot be built from an optional.
    return {{"id", id},
            {"name", name},
            {"icon", icon},
            {"baseUrl", baseUrl},
            {"meetingUrl", RowText::json(meetingUrl)},
            {"unreadMessages", RowText::json(unreadMessages)},
            {"maxStreamNameLength", RowText::json(maxStreamNameLength)},
            {"maxStreamDescriptionLength", RowText::json(maxStreamDescriptionLength)}};
}

QString Organization::toString() const
{
    using RowText::value;
    return RowText::form(QStringLiteral("Organization"),
                         {{"id", value(id)},
                          {"name", value(name)},
                          {"icon", value(icon)},
                          {"baseUrl", value(baseUrl)},
                          {"meetingUrl", value(meetingUrl)},
                          {"unreadMessages", value(unreadMessages)},
                          {"maxStreamNameLength", value(maxStreamNameLength)},
                          {"maxStreamDescriptionLength", value(maxStreamDescriptionLength)}});
}
