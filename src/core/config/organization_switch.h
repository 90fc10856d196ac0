#pragma once

#include <QObject>

// Tells, before another organization becomes current, while the
// process-wide values still name the one being left: what belongs to that
// organization (a conversation's draft) is written now, to it. UI thread only.
class OrganizationSwitch : public QObject {
    Q_OBJECT
public:
    static OrganizationSwitch& notifier();
    static void announce();

Q_SIGNALS:
    void aboutToChange();

private:
    OrganizationSwitch() = default;
};
