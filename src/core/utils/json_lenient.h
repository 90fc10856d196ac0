#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// Lenient reading of the program's own JSON and of replies that may be empty:
// a missing or mistyped value takes the given fallback instead of failing.
namespace JsonLenient {

QString string(const QJsonValue& value, const QString& fallback = {});
// A number inside the 64-bit range with its fraction cut (2.9 gives 2);
// anything else gives the fallback.
qint64 integer(const QJsonValue& value, qint64 fallback = 0);
std::optional<qint64> optionalInteger(const QJsonValue& value);
double number(const QJsonValue& value, double fallback = 0.0);
bool boolean(const QJsonValue& value, bool fallback = false);
QJsonObject object(const QJsonValue& value);
QJsonArray array(const QJsonValue& value);
// The strings of an array, other elements skipped.
QList<QString> stringList(const QJsonValue& value);
// The numbers of an array, fractions cut, other elements skipped.
QList<qint64> integerList(const QJsonValue& value);

} // namespace JsonLenient
