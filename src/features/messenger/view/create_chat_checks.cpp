/*
 * Checks the fields of the creation dialogs, each check returning the text to show or nothing when
 * the field passes. Names must not be blank and then go through the shared length check, while a
 * description only has the length check. Lengths are taken after trimming, so outer spaces never
 * count against a limit.
 */
#include "features/messenger/view/create_chat_checks.h"

#include "i18n/translation_section.h"

qsizetype CreateChatChecks::checkedLength(const QString& text)
{
    // Counts UTF-16 units, so a character outside the basic plane, such as many emoji, counts as
    // two.
    return text.trimmed().size();
}

std::optional<QString> CreateChatChecks::overLimit(const QString& text, std::optional<qint64> maxLength,
                                                   const TranslationSection& texts)
{
    // The limit itself is allowed: with 60, a text of 60 passes and one of 61 gets the message
    // with 60 filled in. With no limit known, any length passes.
    if (!maxLength || checkedLength(text) <= *maxLength)
        return std::nullopt;
    return texts.section(QStringLiteral("channel"))
        .section(QStringLiteral("createDialog"))
        .text(QStringLiteral("maxCharacters"), {{QStringLiteral("count"), QString::number(*maxLength)}});
}

std::optional<QString> CreateChatChecks::channelName(const QString& text, std::optional<qint64> maxLength,
                                                     const TranslationSection& texts)
{
    // Tested before the length, so a name of spaces only is reported as empty.
    if (checkedLength(text) == 0)
        return texts.section(QStringLiteral("channel")).section(QStringLiteral("createDialog")).text(QStringLiteral("nameEmpty"));
    return overLimit(text, maxLength, texts);
}

std::optional<QString> CreateChatChecks::channelDescription(const QString& text, std::optional<qint64> maxLength,
                                                            const TranslationSection& texts)
{
    return overLimit(text, maxLength, texts);
}

std::optional<QString> CreateChatChecks::topicName(const QString& text, std::optional<qint64> maxLength,
                                                   const TranslationSection& texts)
{
    if (checkedLength(text) == 0)
        return texts.section(QStringLiteral("topic")).text(QStringLiteral("enterTopicName"));
    return overLimit(text, maxLength, texts);
}

bool CreateChatChecks::canSubmitChannel(const QString& name, const QString& description,
                                        std::optional<qint64> maxNameLength,
                                        std::optional<qint64> maxDescriptionLength, const TranslationSection& texts)
{
    // Reuses the field checks, so the button's state cannot disagree with the messages shown under
    // the fields.
    return !channelName(name, maxNameLength, texts) && !channelDescription(description, maxDescriptionLength, texts);
}

std::optional<QString> CreateChatChecks::submittedDescription(const QString& text)
{
    const QString trimmed = text.trimmed();
    // A blank description is sent as none rather than as an empty text; "  hi " becomes "hi".
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}
