/*
 * Maps the five subscription operations to their texts at compile time. The two peer operations
 * differ between their second and third strings, as in "peerAdd" and "peer_add", so the columns
 * must not be swapped.
 */
#pragma once

#include "core/enums/enum_table.h"

// The operation of a subscription event.
enum class SubscriptionOp { add, peerAdd, remove, peerRemove, update };

template <>
struct EnumTraits<SubscriptionOp> {
    static constexpr std::string_view typeName = "SubscriptionOp";
    static constexpr bool integerWire = false;
    static constexpr std::array entries = {
        EnumEntry<SubscriptionOp>{SubscriptionOp::add, "add", "add"},
        EnumEntry<SubscriptionOp>{SubscriptionOp::peerAdd, "peerAdd", "peer_add"},
        EnumEntry<SubscriptionOp>{SubscriptionOp::remove, "remove", "remove"},
        EnumEntry<SubscriptionOp>{SubscriptionOp::peerRemove, "peerRemove", "peer_remove"},
        EnumEntry<SubscriptionOp>{SubscriptionOp::update, "update", "update"}};
};
