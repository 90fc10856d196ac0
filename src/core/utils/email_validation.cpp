#include "core/utils/email_validation.h"

#include <QRegularExpression>

std::optional<QString> validateEmail(const std::optional<QString>& value)
{
    if (!value || value->isEmpty())
        return QStringLiteral("Please enter your email");
    // ASCII word characters; \z so a trailing line break does not pass as the end.
    static const QRegularExpression pattern(QStringLiteral(R"(^[\w.+-]+@([\w-]+\.)+[\w-]{2,}\z)"));
    if (!pattern.match(*value).hasMatch())
        return QStringLiteral("Enter a valid email address");
    return std::nullopt;
}
