#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <utility>

namespace devserver {

// A test control that keeps chosen requests unanswered until the test lets
// them go, so a client's reply can be made to arrive after anything else the
// test does (a fixed delay would race with it).
class RequestHold : public QObject {
    Q_OBJECT
public:
    // The next `count` requests whose path is `path`, or ends in the API with
    // it ("/messages" holds "/api/v1/messages"), wait for release().
    void holdNext(const QString& path, int count = 1);
    // Lets every held request go on, in arrival order; later ones are not held.
    void releaseAll();
    void clear();
    int heldCount() const { return int(m_parked.size()); }

    // For the server: keeps the request when a hold applies to it and
    // returns true; `proceed` then runs on release.
    bool park(const QString& path, std::function<void()> proceed);

Q_SIGNALS:
    void requestHeld(const QString& path);

private:
    struct Rule {
        QString path;
        int remaining = 0;
    };

    QList<Rule> m_rules;
    QList<std::function<void()>> m_parked;
};

} // namespace devserver
