#pragma once

#include "data/organizations/tables/organization.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <memory>

class OrganizationsDao;

// The live query of every organizations row. listen() emits the current list
// once, and every committed write to the organizations table (through any
// table access object of the database) emits it again; writes to other
// tables do not. Lists arrive in the order their queries were asked for.
class OrganizationsWatch : public QObject {
    Q_OBJECT

public:
    explicit OrganizationsWatch(std::shared_ptr<OrganizationsDao> dao, QObject* parent = nullptr);
    ~OrganizationsWatch() override;

    void listen();
    bool isListening() const { return m_listening; }

Q_SIGNALS:
    void organizationsChanged(const QList<Organization>& organizations);
    void errorOccurred(const QString& message);

private:
    void requery();
    QCoro::Task<void> runQuery();

    std::shared_ptr<OrganizationsDao> m_dao;
    bool m_listening = false;
};
