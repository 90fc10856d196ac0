#pragma once

#include <QObject>
#include <QString>

namespace OpenedSections {
Q_NAMESPACE
// What the right pane of the wide layout shows.
enum class Section { chat, starredMessages, mentions, reactions, drafts };
Q_ENUM_NS(Section)
} // namespace OpenedSections

using OpenedSection = OpenedSections::Section;

// "OpenedSection." followed by the value's name.
QString openedSectionText(OpenedSection section);
