#pragma once

#include "core/enums/enum_table.h"

class Translations;

// A user's role in the organization, decoded from the server's role code.
enum class UserRole { owner, admin, moderator, member, guest };

template <>
struct EnumTraits<UserRole> {
    static constexpr std::string_view typeName = "UserRole";
    static constexpr bool integerWire = false;
    static constexpr std::array entries = {EnumEntry<UserRole>{UserRole::owner, "owner", "owner"},
                                           EnumEntry<UserRole>{UserRole::admin, "admin", "admin"},
                                           EnumEntry<UserRole>{UserRole::moderator, "moderator", "moderator"},
                                           EnumEntry<UserRole>{UserRole::member, "member", "member"},
                                           EnumEntry<UserRole>{UserRole::guest, "guest", "guest"}};
};

// 100 owner, 200 admin, 300 moderator, 400 member; every other code is a guest.
UserRole userRoleFromCode(qint64 code);
// The role's label in the language of the given text table.
QString userRoleHumanReadable(UserRole role, const Translations& texts);
