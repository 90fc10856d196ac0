#pragma once

#include "core/utils/ordered_id_set.h"
#include "data/organizations/tables/organization.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <memory>
#include <optional>

class AppDatabase;
class OrganizationsWatch;

// Reads and writes the organizations table. A row whose unread text is
// corrupt reads with an empty unread set and its error goes to the debug
// inspection hook, so one bad row never hides the others.
class OrganizationsDao {
public:
    explicit OrganizationsDao(std::shared_ptr<AppDatabase> database);

    // In one transaction: updates the row stored under the base URL without
    // one trailing "/" (name, icon, base URL, unread set; both limits NULL;
    // meeting URL kept) or inserts a new one under that form; gives the row's id.
    QCoro::Task<qint64> insertOrganization(QString baseUrl, QString icon, QString name,
                                           OrderedIdSet unreadMessages);
    QCoro::Task<QList<Organization>> getAllOrganizations();
    // A live query of every row: emits the list when listened to and again
    // after every committed write to the table.
    std::unique_ptr<OrganizationsWatch> watchAllOrganizations();
    QCoro::Task<std::optional<Organization>> getOrganizationById(qint64 id);
    // The number of deleted rows. The folder rows of the organization stay
    // (references are not enforced).
    QCoro::Task<int> deleteOrganizationById(qint64 id);
    QCoro::Task<void> updateMeetingUrl(std::optional<QString> meetingUrl, qint64 id);
    QCoro::Task<void> updateStreamSettings(qint64 id, std::optional<qint64> maxStreamNameLength,
                                           std::optional<qint64> maxStreamDescriptionLength);

    const std::shared_ptr<AppDatabase>& database() const { return m_database; }

private:
    std::shared_ptr<AppDatabase> m_database;
};
