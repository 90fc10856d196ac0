#pragma once

#include "features/messenger/messenger_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class MessengerIndexes;

// The messenger holder as the pieces it hands its jobs to see it: its one
// state and how a new one is announced, the generation that drops work of a
// previous organization, and the failure report. The holder alone publishes:
// a piece builds the next state and hands it over.
class MessengerStore {
public:
    virtual const MessengerState& current() const = 0;
    // Emits a state with the indexes brought in line with it.
    virtual void publish(MessengerState next) = 0;
    // Moves the state out for a change made in place, so that lists it alone
    // holds are not copied; handed back through publishChatChanged.
    virtual MessengerState take() = 0;
    // Emits a state in which only the one chat's row content changed.
    virtual void publishChatChanged(MessengerState next, qint64 chatId) = 0;
    virtual const MessengerIndexes& indexes() const = 0;
    // The organization the screens show now.
    virtual std::optional<qint64> shownOrganizationId() const = 0;
    // The organization the loads follow: the one the current generation
    // began for, else the one shown.
    virtual std::optional<qint64> loadsOrganizationId() const = 0;

    virtual quint64 currentGeneration() const = 0;
    virtual bool isCurrent(quint64 generation) const = 0;
    // Null once the holder is gone: a piece's coroutine looks at it after
    // each wait before it touches the piece or the store.
    virtual QPointer<QObject> guard() = 0;
    // Inside a catch: hands the failure to the debug inspection hook and,
    // with a text key, tells the user what failed.
    virtual void reportFailure(const QString& where, const QString& textKey) = 0;

    // The chat list follows a change of the order's inputs (the pins).
    virtual void sortChats() = 0;
    // The chat list follows the selected folder's members.
    virtual void filterChatsByFolder() = 0;
    // The list shows the selected folder: its members, its pins, their
    // order. False when the generation ended meanwhile.
    virtual QCoro::Task<bool> showSelectedFolder(quint64 generation) = 0;

protected:
    ~MessengerStore() = default;
};

// After a wait: the holder still lives and the generation is the one the
// work began in. The store is read only once the guard says it lives.
inline bool stillCurrent(const QPointer<QObject>& guard, const MessengerStore& store, quint64 generation)
{
    return guard && store.isCurrent(generation);
}
