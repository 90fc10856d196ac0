/*
 * Gives the sign-in forms their field checks and clipboard access by forwarding to free functions
 * and Qt; it keeps no state of its own.
 */
#include "features/authentication/sign_in_form_support.h"

#include "core/config/public_server.h"
#include "core/utils/email_validation.h"
#include "core/utils/organization_link.h"

#include <QClipboard>
#include <QGuiApplication>

SignInFormSupport::SignInFormSupport(QObject* parent) : QObject(parent) {}

QString SignInFormSupport::publicServerUrl() const
{
    // The leading :: selects the free function; without it this method would call itself without
    // end.
    return ::publicServerUrl();
}

bool SignInFormSupport::isValidOrganizationLink(const QString& text) const
{
    return ::isValidOrganizationLink(text);
}

QString SignInFormSupport::emailError(const QString& text) const
{
    return validateEmail(text).value_or(QString());
}

QString SignInFormSupport::clipboardText() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Trimming drops a line break or space copied along with the text.
    return clipboard ? clipboard->text().trimmed() : QString();
}

void SignInFormSupport::clearClipboard() const
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString());
}
