#pragma once

#include "core/models/unicode_emoji_display.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class PreferencesStore;

// The process-wide values of the current organization and the quick
// reactions. Static accessors for C++; the one notifier object lets QML bind
// to them. UI thread only.
class AppConstants : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString baseUrl READ baseUrl NOTIFY baseUrlChanged)
    // -1 while no organization is selected.
    Q_PROPERTY(qint64 selectedOrganizationId READ selectedOrganizationIdOrNone NOTIFY selectedOrganizationIdChanged)

public:
    static constexpr auto baseUrlKey = "baseUrl";
    static constexpr auto selectedOrganizationIdKey = "selectedOrganizationId";

    static AppConstants& notifier();

    // The current organization's base URL without "/api/v1"; "" when none.
    static QString baseUrl();
    static void setBaseUrl(const QString& value);
    // The current organization's local id; absent when none is selected.
    static std::optional<qint64> selectedOrganizationId();
    static qint64 selectedOrganizationIdOrNone();
    static void setSelectedOrganizationId(std::optional<qint64> value);
    // The six quick reactions, in their fixed order.
    static const QList<UnicodeEmojiDisplay>& popularEmojis();

    // Reads "baseUrl" (trimmed; "" when absent or blank) and
    // "selectedOrganizationId" (absent when missing or not a number).
    static QCoro::Task<void> init(PreferencesStore& preferences);

Q_SIGNALS:
    void baseUrlChanged();
    void selectedOrganizationIdChanged();

private:
    AppConstants() = default;

    QString m_baseUrl;
    std::optional<qint64> m_selectedOrganizationId;
};
