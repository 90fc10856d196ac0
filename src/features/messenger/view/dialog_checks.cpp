/*
 * Gives QML the error text for a name or description field: each check fetches the current
 * translations at call time, turns the maximum into an optional limit and passes both to the
 * shared create-chat rules, with no error becoming an empty string.
 */
#include "features/messenger/view/dialog_checks.h"

#include "features/messenger/view/create_chat_checks.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"

#include <optional>

namespace {

std::optional<qint64> limitOf(double maxLength)
{
    // The fraction is dropped: 60.0 gives 60, -1 gives no limit, and 0 stays a real limit.
    return maxLength < 0 ? std::nullopt : std::optional<qint64>(qint64(maxLength));
}

} // namespace

DialogChecks::DialogChecks(QObject* parent) : QObject(parent) {}

QString DialogChecks::topicNameError(const QString& text, double maxLength) const
{
    const auto texts = LocaleSettings::instance().currentTranslations();
    return CreateChatChecks::topicName(text, limitOf(maxLength), *texts).value_or(QString());
}

QString DialogChecks::channelNameError(const QString& text, double maxLength) const
{
    const auto texts = LocaleSettings::instance().currentTranslations();
    return CreateChatChecks::channelName(text, limitOf(maxLength), *texts).value_or(QString());
}

QString DialogChecks::channelDescriptionError(const QString& text, double maxLength) const
{
    const auto texts = LocaleSettings::instance().currentTranslations();
    return CreateChatChecks::channelDescription(text, limitOf(maxLength), *texts).value_or(QString());
}
