#pragma once

// A stand-in for the authorization holder of the sign-in screens: the real
// type with its QML surface, whose operations only write a line into `log`
// (arguments joined by "|") and set the pending flag a real call would.

#include "features/auth/auth_cubit.h"

#include <QJSValue>
#include <QStringList>

class FakeAuthCubit : public AuthCubit {
    Q_OBJECT
public:
    FakeAuthCubit() : AuthCubit(AuthCubitDependencies{}) {}

    QStringList log;

    void login(const QString& email, const QString& password) override
    {
        log.append(QStringLiteral("login|") + email + QLatin1Char('|') + password);
        change([](AuthState& s) { s.isPending = true; });
    }
    void saveBaseUrl(const QString& link) override
    {
        log.append(QStringLiteral("saveBaseUrl|") + link);
        change([](AuthState& s) { s.pasteBaseUrlPending = true; });
    }
    void clearBaseUrl() override { log.append(QStringLiteral("clearBaseUrl")); }
    void getServerSettings() override { log.append(QStringLiteral("getServerSettings")); }
    void startOidcMobileFlow(const QString& loginUrl, const QString& realmUri, const QJSValue& done) override
    {
        log.append(QStringLiteral("startOidcMobileFlow|") + loginUrl + QLatin1Char('|') + realmUri);
        m_oidcDone = done;
    }
    void parsePastedZulipCode(const QString& code) override
    {
        log.append(QStringLiteral("parsePastedZulipCode|") + code);
        change([](AuthState& s) { s.isParseTokenPending = true; });
    }

    // Ends the browser sign-in the screen started.
    void finishOidc(bool ok)
    {
        QJSValue done = m_oidcDone;
        if (done.isCallable())
            done.call({ok});
    }

    template <typename Change>
    void change(Change apply)
    {
        AuthState next = state();
        apply(next);
        setState(std::move(next));
    }

private:
    QJSValue m_oidcDone;
};
