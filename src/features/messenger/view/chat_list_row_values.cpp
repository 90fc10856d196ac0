/*
 * Keeps a row's object name in step with its index and kind, renaming it whenever either changes.
 */
#include "features/messenger/view/chat_list_row_values.h"

ChatListRowValues::ChatListRowValues(QQuickItem* parent) : QQuickItem(parent)
{
    connect(this, &ChatListRowValues::indexChanged, this, &ChatListRowValues::nameAfterPlace);
    connect(this, &ChatListRowValues::kindChanged, this, &ChatListRowValues::nameAfterPlace);
    // Names the row at once, since an index or kind set to its default value sends no change
    // signal.
    nameAfterPlace();
}

void ChatListRowValues::nameAfterPlace()
{
    static const QString chat = QStringLiteral("chatRow_");
    static const QString topic = QStringLiteral("topicRow_");
    static const QString showMore = QStringLiteral("showMoreRow_");
    const auto kind = ChatListRowKind(m_kind);
    const bool isTopic = kind == ChatListRowKind::topic || kind == ChatListRowKind::topicPlaceholder;
    // Any kind that is neither a chat nor one of the two topic kinds gets the show-more prefix.
    const QString& prefix = kind == ChatListRowKind::chat ? chat : (isTopic ? topic : showMore);
    setObjectName(prefix + QString::number(m_index));
}
