#pragma once

#include "features/call/call_cubit.h"
#include "features/download_files/download_files_cubit.h"
#include "features/messages/message_list_model.h"
#include "features/messenger/messenger_cubit.h"
#include "features/messages/messages_cubit.h"

#include <QPointer>


// What a message row and its menu do to their message, for the views: the
// message comes from the list's rows by id. Deleting and adding a reaction
// report an HTTP failure with the server's message (the views show it in
// the error snack bar); the other failures stay in the debug hook. Replies
// and forwards leave as signals the conversation page wires.
class MessageRowActions : public QObject {
    Q_OBJECT
    Q_PROPERTY(MessageListModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(MessagesCubit* messagesCubit MEMBER m_messagesCubit NOTIFY modelChanged)
    Q_PROPERTY(MessagesSelectCubit* selection MEMBER m_selection NOTIFY modelChanged)
    Q_PROPERTY(CallCubit* callCubit MEMBER m_callCubit NOTIFY modelChanged)
    Q_PROPERTY(DownloadFilesCubit* downloads MEMBER m_downloads NOTIFY modelChanged)
    Q_PROPERTY(MessengerCubit* messenger MEMBER m_messenger NOTIFY modelChanged)
    // The organization's meeting origin ("https://meet.example.com"): call
    // links there open in the call view, others through the link launcher.
    Q_PROPERTY(QString meetingUrl MEMBER m_meetingUrl NOTIFY modelChanged)
    // The menu's quick reactions: names without colons, and their characters.
    Q_PROPERTY(QStringList quickReactionNames READ quickReactionNames CONSTANT)
    Q_PROPERTY(QStringList quickReactionEmoji READ quickReactionEmoji CONSTANT)
public:
    explicit MessageRowActions(QObject* parent = nullptr);

    MessageListModel* model() const { return m_model; }
    static QStringList quickReactionNames();
    static QStringList quickReactionEmoji();
    void setModel(MessageListModel* model);

    Q_INVOKABLE void addReaction(double messageId, const QString& emojiName);
    // A chip tap: removes the own reaction, else adds it.
    Q_INVOKABLE void toggleReaction(double messageId, const QString& emojiName, bool mine);
    Q_INVOKABLE void deleteMessage(double messageId);
    Q_INVOKABLE void toggleStar(double messageId, bool starred);
    // The message's Markdown source onto the clipboard; nothing on failure.
    Q_INVOKABLE void copy(double messageId);
    Q_INVOKABLE void select(double messageId);
    Q_INVOKABLE void toggleSelection(double messageId);
    Q_INVOKABLE void reply(double messageId, const QString& selectedText);
    Q_INVOKABLE void edit(double messageId);
    Q_INVOKABLE void forward(double messageId, const QString& selectedText);
    // Opens the message's meeting link: in the call view on a wide layout
    // (narrow: the "/call" page), only on the meeting origin; another http(s)
    // link asks through the launcher; no http(s) link does nothing.
    Q_INVOKABLE void joinCall(double messageId, bool narrowLayout);
    // A tapped link of a message body: uploads of the organization download,
    // mention chips open the user card, the rest asks to leave.
    Q_INVOKABLE void openLink(const QString& link);
    // Opens the message's conversation and topic.
    Q_INVOKABLE void openTopic(double messageId);
    // An own message the server is known not to have goes once more.
    Q_INVOKABLE void sendAgain(double messageId);

    // The meeting link of a message's HTML: its first http(s) href.
    static QUrl meetingLink(const QString& content, const QString& baseUrl);
    static bool isMeetingOrigin(const QUrl& link, const QString& meetingUrl);

Q_SIGNALS:
    void modelChanged();
    void failed(const QString& message);
    void quoteRequested(double messageId, const QString& quote);
    void editRequested(double messageId, const QString& content);
    void forwardRequested(double messageId, const QString& quote);
    void callPageRequested(const QString& link);
    // `askFirst`: the link's text named another address than the link.
    void externalLinkRequested(const QString& link, bool askFirst);
    void userCardRequested(double userId);

private:
    const MessageEntity* messageOf(double messageId) const;
    std::function<void(std::exception_ptr)> reportHttpFailure();

    QPointer<MessageListModel> m_model;
    QPointer<MessagesCubit> m_messagesCubit;
    QPointer<MessagesSelectCubit> m_selection;
    QPointer<CallCubit> m_callCubit;
    QPointer<DownloadFilesCubit> m_downloads;
    QPointer<MessengerCubit> m_messenger;
    QString m_meetingUrl;
};
