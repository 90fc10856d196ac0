#pragma once

#include <QString>

// What the right pane of the wide layout shows.
enum class OpenedSection { chat, starredMessages, mentions, reactions, drafts };

// "OpenedSection." followed by the value's name.
QString openedSectionText(OpenedSection section);
