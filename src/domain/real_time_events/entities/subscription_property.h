/*
 * Defines the subscription settings that an update event can change, with a table of their names.
 * SubscriptionEventEntity pairs one of these with a value, and the property tells which setting
 * that value belongs to.
 */
#pragma once

#include "core/enums/enum_table.h"

// The subscription setting a subscription event changes.
enum class SubscriptionProperty {
    // Also the initial value of SubscriptionEventEntity::property, so seeing it there means
    // something only when the operation is an update.
    color,
    isMuted,
    inHomeView,
    pinToTop,
    desktopNotifications,
    audibleNotifications,
    pushNotifications,
    emailNotifications,
    wildcardMentionsNotify
};

template <>
struct EnumTraits<SubscriptionProperty> {
    static constexpr std::string_view typeName = "SubscriptionProperty";
    static constexpr bool integerWire = false;
    // Each row holds the enumerator, its C++ name and its wire name, such as pinToTop with
    // "pin_to_top". A new enumerator needs a row too, as the compiler does not notice a missing
    // one. There is no fallback enumerator here, unlike in EventType.
    static constexpr std::array entries = {
        EnumEntry<SubscriptionProperty>{SubscriptionProperty::color, "color", "color"},
        EnumEntry<SubscriptionProperty>{SubscriptionProperty::isMuted, "isMuted", "is_muted"},
        EnumEntry<SubscriptionProperty>{SubscriptionProperty::inHomeView, "inHomeView", "in_home_view"},
        EnumEntry<SubscriptionProperty>{SubscriptionProperty::pinToTop, "pinToTop", "pin_to_top"},
        EnumEntry<SubscriptionProperty>{SubscriptionProperty::desktopNotifications, "desktopNotifications",
                                        "desktop_notifications"},
        EnumEntry<SubscriptionProperty>{SubscriptionProperty::audibleNotifications, "audibleNotifications",
                                        "audible_notifications"},
        EnumEntry<SubscriptionProperty>{SubscriptionProperty::pushNotifications, "pushNotifications",
                                        "push_notifications"},
        EnumEntry<SubscriptionProperty>{SubscriptionProperty::emailNotifications, "emailNotifications",
                                        "email_notifications"},
        EnumEntry<SubscriptionProperty>{SubscriptionProperty::wildcardMentionsNotify, "wildcardMentionsNotify",
                                        "wildcard_mentions_notify"}};
};
