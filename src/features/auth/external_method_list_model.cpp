/*
 * Feeds the sign-in methods to QML: roleNames gives the names a delegate binds to and roleData
 * answers the same roles from one entity, so a new role needs an entry in both.
 */
#include "features/auth/external_method_list_model.h"

ExternalMethodListModel::ExternalMethodListModel(QObject* parent) : DiffingListModel(parent) {}

QHash<int, QByteArray> ExternalMethodListModel::roleNames() const
{
    return {{NameRole, "name"},
            {DisplayNameRole, "displayName"},
            {DisplayIconRole, "displayIcon"},
            {LoginUrlRole, "loginUrl"},
            {SignupUrlRole, "signupUrl"}};
}

QVariant ExternalMethodListModel::roleData(const ExternalAuthenticationMethodEntity& method, int role) const
{
    switch (role) {
    case NameRole: return method.name;
    case DisplayNameRole: return method.displayName;
    // A method without an icon yields an empty string, not an undefined value.
    case DisplayIconRole: return method.displayIcon.value_or(QString());
    case LoginUrlRole: return method.loginUrl;
    case SignupUrlRole: return method.signupUrl;
    default: return {};
    }
}
