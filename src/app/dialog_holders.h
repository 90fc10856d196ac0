#pragma once

#include <QObject>

class CreateChatCubit;
class DependencyContainer;
class DirectMessagesCubit;
class ForwardMessageCubit;

// The state holders a messenger dialog makes for itself, and the values of
// the current organization it reads when it opens. Each holder is new from
// the container and tied to `owner` (the dialog), which closes and releases
// it when the dialog goes away.
class DialogHolders : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("features/direct_messages/direct_messages_cubit.h")
    Q_MOC_INCLUDE("features/messenger/create_chat_cubit.h")
    Q_MOC_INCLUDE("features/messenger/forward_message_cubit.h")
public:
    explicit DialogHolders(DependencyContainer& container, QObject* parent = nullptr);
    ~DialogHolders() override;

    // The organization's users; their load starts at once.
    Q_INVOKABLE DirectMessagesCubit* directMessages(QObject* owner);
    Q_INVOKABLE CreateChatCubit* createChat(QObject* owner);
    Q_INVOKABLE ForwardMessageCubit* forwardMessage(QObject* owner);
    // The own user of the current organization; -1 while none is loaded.
    Q_INVOKABLE double ownUserId() const;
    // The current organization's longest channel name and description; -1
    // when unknown (no limit then: the server's refusal tells).
    Q_INVOKABLE double maxChannelNameLength() const;
    Q_INVOKABLE double maxChannelDescriptionLength() const;

private:
    template <typename T>
    std::shared_ptr<T> lease(QObject* owner);

    DependencyContainer& m_container;
};
