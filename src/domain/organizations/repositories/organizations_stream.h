#pragma once

#include "domain/organizations/entities/organization_entity.h"

#include <QList>
#include <QObject>

// A live list of every stored organization, first added first. listen()
// delivers the current list, and every later change of the table delivers
// the whole list anew; a failed read arrives as errorOccurred and the stream
// stays open. Deleting the object ends the subscription.
class OrganizationsStream : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void listen() = 0;

Q_SIGNALS:
    void organizationsChanged(const QList<OrganizationEntity>& organizations);
    void errorOccurred(const QString& message);
};
