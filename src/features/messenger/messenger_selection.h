#pragma once

#include "core/utils/ordered_id_set.h"
#include "domain/real_time_events/entities/event_entities.h"
#include "features/messenger/messenger_state.h"
#include "features/messenger/opened_section.h"

#include <QString>
#include <optional>

class MessengerStore;

// What the right pane shows: the selected chat and topic, the members of a
// conversation opened by its users, or one of the sections.
class MessengerSelection {
public:
    explicit MessengerSelection(MessengerStore& store) : m_store(store) {}

    void select(const ChatEntity& chat, const std::optional<QString>& topic);
    void unselect();
    void openSection(OpenedSection section);
    void openUsers(const OrderedIdSet& userIds);
    // A whole topic moved while it is open: the pane follows it to its new
    // place, as the messages did.
    void followMovedTopic(MessengerState& next, const UpdateMessageEventEntity& move) const;

private:
    MessengerStore& m_store;
};
