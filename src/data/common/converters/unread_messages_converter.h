#pragma once

#include "core/utils/ordered_id_set.h"

#include <QString>

// Converts the unread message ids of an organizations or folders row to and
// from the JSON-array text stored in its unread_messages column.
class UnreadMessagesConverter {
public:
    // "" gives an empty set; a JSON array gives its numeric elements, each cut
    // to an integer, in array order, repeated ids once (other elements are
    // skipped); any other JSON value gives an empty set. Text that is not JSON
    // throws WireFormatError.
    static OrderedIdSet fromSql(const QString& text);
    // The ids as a JSON array without spaces, in the set's order ("[]" when empty).
    static QString toSql(const OrderedIdSet& ids);
};
