/*
 * Gives the demo cast its profile fields from a fixed table by matching positions: row i belongs
 * to the i-th id in `cast`. The order of the ids therefore decides who gets which job and manager.
 */
#include "devserver/demo/demo_profile_fields.h"

#include "devserver/dev_chat_store.h"

#include <QJsonObject>
#include <algorithm>
#include <iterator>

namespace devserver::demo {

namespace {

struct Fields {
    const char* teamPosition;
    const char* manager;
};

QJsonObject field(const char* value)
{
    // The table holds Cyrillic names as narrow strings, so they are decoded as UTF-8.
    return QJsonObject{{QStringLiteral("value"), QString::fromUtf8(value)}};
}

} // namespace

void seedProfileFields(ChatStore& chat, const QList<qint64>& cast)
{
    static const Fields fields[] = {
        {"Desktop > Engineer", "Oliver Bennett"},
        {"Platform > Head of engineering", ""},
        {"Desktop > Team lead", "Анна Смирнова"},
        {"Backend > Engineer", "Анна Смирнова"},
        {"Design > Product designer", "Oliver Bennett"},
        {"QA > Test engineer", "Дмитрий Козлов"},
    };
    // The shorter side sets the limit: seven ids fill six profiles, three ids use the first three
    // rows.
    const qsizetype count = std::min<qsizetype>(cast.size(), qsizetype(std::size(fields)));
    for (qsizetype i = 0; i < count; ++i) {
        QJsonObject& data = chat.profile(cast.at(i)).profileData;
        data.insert(QStringLiteral("1"), field(fields[i].teamPosition));
        // An empty manager leaves key "2" untouched instead of storing an empty value.
        if (*fields[i].manager)
            data.insert(QStringLiteral("2"), field(fields[i].manager));
    }
}

} // namespace devserver::demo
