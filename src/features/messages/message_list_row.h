#pragma once

#include "domain/messages/entities/message_entity.h"
#include "features/messages/lazy_message_document.h"

#include <memory>

// A row's place in a run of consecutive messages by one sender.
enum class MessageUIOrder { single, first, middle, last, lastSingle };

// One row of the message list (newest first) with everything the row and the
// separator above it show, worked out once per change of the list.
struct MessageListRow {
    MessageEntity message;
    MessageUIOrder order = MessageUIOrder::lastSingle;
    // The next newer message falls on another local day.
    bool isNewDay = false;
    bool isMyMessage = false;
    bool isSelected = false;
    // Between this row and its older neighbour (none above the oldest row).
    bool separatorNewDay = false;
    bool separatorNewTopic = false;
    bool showUnreadMarker = false;
    // The number of unread loaded messages, on the marker's row only.
    int markerUnreadCount = 0;
    // The body, converted once per content when a row first shows it.
    std::shared_ptr<const LazyMessageDocument> body;
    // The message's local day (MessageListBuilder::dayOf), kept so an
    // update works out only the days of the messages it touched.
    int day = 0;

    // Cheap where the message is shared with the row before.
    bool operator==(const MessageListRow& other) const;
};

// Qt containers, shared pointers and optionals of them hold no pointer into
// themselves: a row moves by memmove, so an insert or removal among thousands
// of rows shifts them in one go.
Q_DECLARE_TYPEINFO(MessageListRow, Q_RELOCATABLE_TYPE);

// The same message as far as a view can tell: shared text is not compared.
bool sameMessage(const MessageEntity& a, const MessageEntity& b);
