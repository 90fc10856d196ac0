#pragma once

#include <QString>
#include <optional>

// Which organization something belongs to: its local id and its base URL
// (the credential scope), taken when it began and kept through switches.
struct OrganizationRef {
    std::optional<qint64> id;
    QString baseUrl;

    // The current organization as the process-wide values name it now.
    static OrganizationRef current();
    bool isCurrent() const;
    bool isSet() const { return !baseUrl.isEmpty(); }

    friend bool operator==(const OrganizationRef& a, const OrganizationRef& b)
    {
        return a.id == b.id && a.baseUrl == b.baseUrl;
    }
};
