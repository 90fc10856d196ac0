/*
 * Decodes the server's role codes and finds a role's translated label.
 */
#include "domain/users/entities/user_role.h"

#include "i18n/translations.h"

UserRole userRoleFromCode(qint64 code)
{
    switch (code) {
    case 100: return UserRole::owner;
    case 200: return UserRole::admin;
    case 300: return UserRole::moderator;
    case 400: return UserRole::member;
    default: return UserRole::guest;
    }
}

QString userRoleHumanReadable(UserRole role, const Translations& texts)
{
    // The enum name doubles as the text key, so renaming an entry also needs that key under
    // "roles".
    return texts.section(QStringLiteral("roles")).text(enumName(role));
}
