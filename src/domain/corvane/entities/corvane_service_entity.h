#pragma once

#include <QString>

// A service of the organization's catalogue, shown as a card and opened by its URL.
struct CorvaneServiceEntity {
    // The personal-account service of every organization.
    static constexpr auto personalAccountUuid = "00000000-0000-0000-0000-000000000001";

    QString name;
    QString description;
    QString serviceUrl;
    QString icon;

    // A placeholder for skeleton cards while the list loads; its addresses
    // name no real host (".invalid") and are never opened.
    static CorvaneServiceEntity fake()
    {
        return {QStringLiteral("Service name"), QStringLiteral("Service description"),
                QStringLiteral("https://service.invalid/"), QStringLiteral("https://service.invalid/icon.png")};
    }

    friend bool operator==(const CorvaneServiceEntity&, const CorvaneServiceEntity&) = default;
};
