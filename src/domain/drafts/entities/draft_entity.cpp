/*
 * Makes a changed copy of a draft; an empty text or list replaces the old value too.
 */
#include "domain/drafts/entities/draft_entity.h"

DraftEntity DraftEntity::copyWith(std::optional<QString> newContent, std::optional<QList<qint64>> newTo) const
{
    DraftEntity copy = *this;
    if (newContent)
        copy.content = std::move(*newContent);
    if (newTo)
        copy.to = std::move(*newTo);
    return copy;
}
