/*
 * Keeps the message in UTF-8 too, so the pointer from what() lives as long as the error.
 */
#include "core/errors/app_error.h"

AppError::AppError(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8())
{
}

QString AppError::describe() const
{
    return kind() + QStringLiteral(": ") + m_message;
}
