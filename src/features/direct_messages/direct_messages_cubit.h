#pragma once

#include "core/state/cubit.h"
#include "domain/users/entities/presence_detail_entity.h"
#include "features/direct_messages/direct_messages_state.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <memory>
#include <optional>

class GetAllPresencesUseCase;
class GetMessagesUseCase;
class GetUsersUseCase;

// The users of the current organization for one create-chat dialog, ranked
// by unread direct messages and presence and filtered by a search, plus the
// recent direct-message partners and group chats found in the latest 1500
// direct messages. One load when the dialog opens; no real-time events.
// Records are values: a user's unread set or presence is set on a new
// record, and presences that arrive during the load apply to every list
// emitted after them.
class DirectMessagesCubit : public Cubit<DirectMessagesState> {
    Q_OBJECT
    Q_PROPERTY(bool isUsersPending READ isUsersPending NOTIFY stateChanged)
public:
    DirectMessagesCubit(std::shared_ptr<GetAllPresencesUseCase> getAllPresences,
                        std::shared_ptr<GetUsersUseCase> getUsers, std::shared_ptr<GetMessagesUseCase> getMessages,
                        QObject* parent = nullptr);
    ~DirectMessagesCubit() override;

    // Pending; the users; the messages and presences together; the recent
    // partners; the ranking; not pending. A failure reaches the debug hook,
    // skips the remaining steps and still ends the pending state.
    QCoro::Task<void> getUsers();
    // Filters users and recent partners by the lower-cased query (not
    // trimmed) in full name or e-mail; "" shows everything.
    Q_INVOKABLE void searchUsers(const QString& query);

    // Steps of the load. The first two keep their failures in the debug
    // hook; getRecentDms passes its failure on.
    QCoro::Task<void> getInitialMessages();
    QCoro::Task<void> getAllPresences();
    QCoro::Task<void> getRecentDms();

    bool isUsersPending() const { return state().isUsersPending; }

private:
    struct Step {
        quint64 generation;
        std::optional<qint64> organizationId;
    };
    Step step() const;
    bool isCurrent(const Step& started) const;
    void sortUsers();
    QList<DmUserEntity> withKnownPresence(QList<DmUserEntity> users) const;
    void setPending(bool pending);

    std::shared_ptr<GetAllPresencesUseCase> m_getAllPresences;
    std::shared_ptr<GetUsersUseCase> m_getUsers;
    std::shared_ptr<GetMessagesUseCase> m_getMessages;
    // Presence by user id, as the presence walk found it.
    QHash<qint64, PresenceDetailEntity> m_presence;
};
