#pragma once

#include <QCoro/QCoroTask>
#include <optional>

class CubitBase;

// What the root view, the splash, the shell and the "/auth" redirect read of
// the authorization holder. AuthCubit implements it and is registered under
// this type as well (the same instance).
class AuthorizationSource {
public:
    virtual ~AuthorizationSource() = default;

    // Signed in with stored credentials of the current organization.
    virtual bool isAuthorized() const = 0;
    // The organization that sign-in speaks of, while signed in: a switch
    // announces its selection before its credentials are looked at, and
    // nothing may start for the new one until they are found.
    virtual std::optional<qint64> signedInOrganizationId() const = 0;
    // A base URL of an organization is known.
    virtual bool hasBaseUrl() const = 0;
    // The credential check is running.
    virtual bool isPending() const = 0;
    // The credential check; the root view starts it once, on first read.
    virtual QCoro::Task<void> checkToken() = 0;
    // The holder itself: its stateChanged() announces every new state.
    virtual CubitBase* stateNotifier() = 0;
};
