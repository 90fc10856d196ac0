#pragma once

// What the chat list remembers of one chat row while the row lives in the
// holder's list, also when its delegate is scrolled away: whether its topics
// are unfolded, whether the unfolded list shows every topic, and whether a
// pin or unpin of it is running.
struct ChatRowState {
    bool isExpanded = false;
    bool showAllTopics = false;
    bool isPinning = false;

    bool isDefault() const { return !isExpanded && !showAllTopics && !isPinning; }
    bool operator==(const ChatRowState&) const = default;
};
