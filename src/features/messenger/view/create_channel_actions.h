#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class CreateChatCubit;
class MessengerCubit;
class UserPickerModel;

// The channel dialog's "Create", for QML: the checked fields go to the
// dialog's creation holder with the chosen users and the own id as
// subscribers; once the server gives the id, the chat list takes the
// channel in (from its notice) and `created` tells the dialog to close and
// open it. A refusal leaves the dialog open; the holder's state says why.
class CreateChannelActions : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("features/messenger/create_chat_cubit.h")
    Q_MOC_INCLUDE("features/messenger/messenger_cubit.h")
    Q_MOC_INCLUDE("features/messenger/view/user_picker_model.h")
    Q_PROPERTY(CreateChatCubit* createChat READ createChat WRITE setCreateChat NOTIFY changed)
    Q_PROPERTY(MessengerCubit* messenger READ messenger WRITE setMessenger NOTIFY changed)
    Q_PROPERTY(UserPickerModel* picker READ picker WRITE setPicker NOTIFY changed)
public:
    explicit CreateChannelActions(QObject* parent = nullptr);
    ~CreateChannelActions() override;

    CreateChatCubit* createChat() const { return m_createChat; }
    void setCreateChat(CreateChatCubit* holder);
    MessengerCubit* messenger() const { return m_messenger; }
    void setMessenger(MessengerCubit* holder);
    UserPickerModel* picker() const { return m_picker; }
    void setPicker(UserPickerModel* picker);

    // Nothing while a creation runs; the dialog checks the fields first.
    Q_INVOKABLE void submit(const QString& name, const QString& description, bool announce, bool inviteOnly,
                            double ownUserId);

Q_SIGNALS:
    void changed();
    void created(double channelId);

private:
    QPointer<CreateChatCubit> m_createChat;
    QPointer<MessengerCubit> m_messenger;
    QPointer<UserPickerModel> m_picker;
};
