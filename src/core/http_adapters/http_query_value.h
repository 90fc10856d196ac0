#pragma once

#include "core/enums/enum_table.h"

#include <QList>
#include <QPair>
#include <QString>
#include <concepts>

// One query parameter value. Enumeration members keep their member name so
// the enum interceptor can send them by name; a client without that
// interceptor sends their text form ("PresenceStatus.active").
class HttpQueryValue {
public:
    HttpQueryValue(const QString& text) : m_text(text) {}
    HttpQueryValue(const char* text) : m_text(QString::fromUtf8(text)) {}
    HttpQueryValue(bool value) : m_text(value ? QStringLiteral("true") : QStringLiteral("false")) {}
    HttpQueryValue(int value) : m_text(QString::number(value)) {}
    HttpQueryValue(qint64 value) : m_text(QString::number(value)) {}
    HttpQueryValue(double value) : m_text(QString::number(value, 'g', 17)) {}

    template <typename E>
        requires std::is_enum_v<E> && requires { EnumTraits<E>::entries; }
    HttpQueryValue(E value) : m_text(enumText(value)), m_enumName(enumName(value)), m_isEnum(true)
    {
    }

    const QString& text() const { return m_text; }
    bool isEnum() const { return m_isEnum; }
    const QString& enumMemberName() const { return m_enumName; }
    // Replaces an enumeration value by its member name.
    void useEnumName()
    {
        if (m_isEnum) {
            m_text = m_enumName;
            m_isEnum = false;
        }
    }

    bool operator==(const HttpQueryValue&) const = default;

private:
    QString m_text;
    QString m_enumName;
    bool m_isEnum = false;
};

// Ordered query parameters; a key may repeat.
using HttpQuery = QList<QPair<QString, HttpQueryValue>>;
