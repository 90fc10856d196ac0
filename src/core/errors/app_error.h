#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Base of every failure the program raises. Coroutines carry these as
// exceptions; state holders catch them at their boundary.
class AppError : public std::exception {
public:
    explicit AppError(QString message);
    ~AppError() override = default;

    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

    // The kind of the error for logs, e.g. "ArgumentError".
    virtual QString kind() const { return QStringLiteral("AppError"); }
    // Kind and message together, as the debug hook prints it.
    QString describe() const;

private:
    QString m_message;
    QByteArray m_utf8;
};
