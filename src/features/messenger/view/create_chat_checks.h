#pragma once

#include <QString>
#include <optional>

class TranslationSection;

// The checks of the create dialogs' text fields. Lengths are of the text
// trimmed at both ends, in UTF-16 code units. Without a stored maximum
// there is no limit here: the server's refusal then tells.
class CreateChatChecks {
public:
    static qsizetype checkedLength(const QString& text);

    // "Enter channel name", the limit message, or nothing.
    static std::optional<QString> channelName(const QString& text, std::optional<qint64> maxLength,
                                              const TranslationSection& texts);
    // Optional: only the limit message.
    static std::optional<QString> channelDescription(const QString& text, std::optional<qint64> maxLength,
                                                     const TranslationSection& texts);
    // "Enter topic name", the limit message, or nothing.
    static std::optional<QString> topicName(const QString& text, std::optional<qint64> maxLength,
                                            const TranslationSection& texts);
    // Both channel checks pass.
    static bool canSubmitChannel(const QString& name, const QString& description, std::optional<qint64> maxNameLength,
                                 std::optional<qint64> maxDescriptionLength, const TranslationSection& texts);
    // The description handed on: trimmed, absent when empty.
    static std::optional<QString> submittedDescription(const QString& text);

private:
    static std::optional<QString> overLimit(const QString& text, std::optional<qint64> maxLength,
                                            const TranslationSection& texts);
};
