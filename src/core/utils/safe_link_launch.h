#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class Translations;
class UrlLauncher;

// What the "open external link?" dialog shows, in the interface language.
struct ExternalLinkPrompt {
    QString title;
    QString content; // the whole link, encoded as it will be opened
    QString cancelText;
    QString openText;
    bool operator==(const ExternalLinkPrompt&) const = default;
};

ExternalLinkPrompt externalLinkPrompt(const Translations& texts, const QUrl& url);

// Asks the user with a modal dialog; true only for an explicit "Open".
using ConfirmExternalLaunch = std::function<QCoro::Task<bool>(ExternalLinkPrompt prompt)>;

// What opening a link from a view needs of that view.
struct LinkLaunchContext {
    std::shared_ptr<UrlLauncher> launcher;
    // Empty: links outside the organization are refused.
    ConfirmExternalLaunch confirm;
    // Whether the asking view still exists after the dialog; empty: always.
    std::function<bool()> isMounted;
    // The current organization's base URL (AppConstants::baseUrl()).
    QString baseUrl;
    // The text table for the dialog; empty: the current language's.
    std::shared_ptr<const Translations> texts;
};

// Shows the confirmation before a link opens; false when
// declined, dismissed or when there is no way to ask.
QCoro::Task<bool> confirmExternalLaunch(LinkLaunchContext context, QUrl url);

// Opens a link from a message: only allowed schemes (web, mail, phone) reach
// the system; links outside the organization, mail and phone links, and
// links whose text named another address (`askFirst`) first need the
// user's yes; nothing opens when the view went away meanwhile. Every
// refusal is false.
QCoro::Task<bool> launchUrlSafely(LinkLaunchContext context, QUrl url, bool askFirst = false);
