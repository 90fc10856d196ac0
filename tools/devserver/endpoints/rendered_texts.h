#pragma once

#include <QHash>
#include <QString>

namespace devserver {

class Organization;

// The HTML of message texts, each distinct text rendered once: a page of
// history repeats texts, and rendering (mentions looked up among every user)
// is most of what answering for a long page costs. Kept for one answer, so
// a renamed user shows at the next request.
class RenderedTexts {
public:
    explicit RenderedTexts(const Organization& organization) : m_organization(organization) {}

    QString of(const QString& markdown);

private:
    const Organization& m_organization;
    QHash<QString, QString> m_html;
};

} // namespace devserver
