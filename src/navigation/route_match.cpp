/*
 * Flattens a page into a string-keyed map; params, extra and branch are left out.
 */
#include "navigation/route_match.h"

QVariantMap RouteMatch::toVariant() const
{
    // Indexed by PageKind's value, so the order must follow the enum: Fade is 1 and gives "fade".
    static const char* const pages[] = {"standard", "fade", "none"};
    return {
        {QStringLiteral("name"), name},
        {QStringLiteral("location"), location},
        {QStringLiteral("view"), view},
        {QStringLiteral("page"), QString::fromLatin1(pages[int(page)])},
        {QStringLiteral("arguments"), arguments},
        {QStringLiteral("key"), pageKey},
        {QStringLiteral("isError"), isError},
        {QStringLiteral("error"), error},
    };
}
