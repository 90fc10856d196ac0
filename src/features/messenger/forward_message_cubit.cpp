#include "features/messenger/forward_message_cubit.h"

#include <algorithm>

ForwardMessageCubit::ForwardMessageCubit(QObject* parent) : Cubit(ForwardMessageState{}, parent) {}

void ForwardMessageCubit::applyChatFilter(const QList<ChatEntity>& chats, const QString& query)
{
    QList<ChatEntity> shown;
    std::copy_if(chats.begin(), chats.end(), std::back_inserter(shown), [&query](const ChatEntity& chat) {
        return chat.displayTitle.contains(query, Qt::CaseInsensitive);
    });
    setState({true, std::move(shown)});
}

QString ForwardMessageCubit::searchQuery(const QString& text)
{
    return text.trimmed().toLower();
}
