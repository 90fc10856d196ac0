/*
 * Decides whether a link opens, asking the user where needed. The scheme and the launcher are
 * checked before any dialog appears, so nobody is asked about a link that would be refused anyway.
 * Contexts and URLs are taken by value because a coroutine can outlast its caller's arguments.
 */
#include "core/utils/safe_link_launch.h"

#include "core/utils/links.h"
#include "core/utils/url_launcher.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"

ExternalLinkPrompt externalLinkPrompt(const Translations& texts, const QUrl& url)
{
    const TranslationSection& dialog = texts.section(QStringLiteral("externalLinkDialog"));
    // All of it: a host alone hides a sign-in name, a path or an attachment.
    return {
        dialog.text(QStringLiteral("title")),
        url.toString(QUrl::FullyEncoded),
        dialog.text(QStringLiteral("cancel")),
        dialog.text(QStringLiteral("open")),
    };
}

QCoro::Task<bool> confirmExternalLaunch(LinkLaunchContext context, QUrl url)
{
    // With no way to ask, the answer is no; links that need no question are unaffected.
    if (!context.confirm)
        co_return false;
    const auto texts = context.texts ? context.texts : LocaleSettings::instance().currentTranslations();
    ExternalLinkPrompt prompt = externalLinkPrompt(*texts, url);
    const bool confirmed = co_await context.confirm(std::move(prompt));
    co_return confirmed;
}

QCoro::Task<bool> launchUrlSafely(LinkLaunchContext context, QUrl url, bool askFirst)
{
    if (!isAllowedUrlScheme(url) || !context.launcher)
        co_return false;
    if (!context.launcher->canLaunch(url))
        co_return false;
    // `askFirst` can only add the question: false does not waive it for contact or external links.
    if (askFirst || isContactScheme(url) || isExternalToBase(url, context.baseUrl)) {
        const bool confirmed = co_await confirmExternalLaunch(context, url);
        if (!confirmed || (context.isMounted && !context.isMounted()))
            co_return false;
    }
    co_return context.launcher->launch(url);
}
