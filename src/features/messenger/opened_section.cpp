/*
 * Maps each section of the right pane to its fixed text.
 */
#include "features/messenger/opened_section.h"

QString openedSectionText(OpenedSection section)
{
    switch (section) {
    case OpenedSection::chat:
        return QStringLiteral("OpenedSection.chat");
    case OpenedSection::starredMessages:
        return QStringLiteral("OpenedSection.starredMessages");
    case OpenedSection::mentions:
        return QStringLiteral("OpenedSection.mentions");
    case OpenedSection::reactions:
        return QStringLiteral("OpenedSection.reactions");
    case OpenedSection::drafts:
        return QStringLiteral("OpenedSection.drafts");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; gives an
    // empty string.
    return {};
}
