#include "features/messenger/folder_unread_counter.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

FolderEntity folder(const QString& uuid, FolderSystemType type = FolderSystemType::created)
{
    FolderEntity entity;
    entity.uuid = uuid;
    entity.title = uuid;
    entity.systemType = type;
    return entity;
}

QList<qint64> sorted(QList<qint64> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

// The folders' unread ids kept one chat at a time against the full recount.
class TestFolderUnreadCounter : public QObject {
    Q_OBJECT

private:
    QList<ChatEntity> m_chats;
    QList<FolderEntity> m_folders;
    FolderUnreadCounter m_counter;
    qint64 m_nextMessage = 1;
    int m_nextFolder = 0;

    // Every folder's ids equal the full count's.
    bool matchesRecount(QString& why) const
    {
        const QList<FolderEntity> expected = FolderUnreadCounter::recalculate(m_chats, m_folders);
        for (qsizetype i = 0; i < m_folders.size(); ++i) {
            if (sorted(m_folders[i].unreadMessages) != sorted(expected[i].unreadMessages)) {
                why = m_folders[i].uuid;
                return false;
            }
        }
        return true;
    }
    qsizetype rowOf(qint64 chatId) const
    {
        for (qsizetype i = 0; i < m_chats.size(); ++i) {
            if (m_chats[i].chatId == chatId)
                return i;
        }
        return -1;
    }
    void changeUnread(qsizetype row, const OrderedIdSet& unread)
    {
        m_chats[row].unreadMessages = unread;
        m_counter.chatChanged(m_chats[row].chatId, unread, m_folders);
    }

    // One random step: a message, a read, a deletion, a membership or a folder change.
    QString step(QRandomGenerator& random)
    {
        const int kind = random.bounded(7);
        if (kind == 0 || m_chats.isEmpty()) {
            // A message: into a chat, new or known.
            const qint64 chatId = random.bounded(1, 30);
            const qsizetype row = rowOf(chatId);
            if (row < 0) {
                ChatEntity chat;
                chat.chatId = chatId;
                chat.unreadMessages.insert(m_nextMessage++);
                m_chats.append(chat);
                m_counter.chatChanged(chatId, chat.unreadMessages, m_folders);
                return QStringLiteral("new chat");
            }
            OrderedIdSet unread = m_chats[row].unreadMessages;
            unread.insert(m_nextMessage++);
            changeUnread(row, unread);
            return QStringLiteral("message");
        }
        const qsizetype row = random.bounded(int(m_chats.size()));
        switch (kind) {
        case 1: {  // one message read
            OrderedIdSet unread = m_chats[row].unreadMessages;
            if (!unread.isEmpty())
                unread.remove(unread.toList()[random.bounded(int(unread.size()))]);
            changeUnread(row, unread);
            return QStringLiteral("read");
        }
        case 2:  // the whole chat read
            changeUnread(row, {});
            return QStringLiteral("read all");
        case 3: {  // the chat's last message deleted: the row goes
            const qint64 chatId = m_chats[row].chatId;
            m_chats.removeAt(row);
            m_counter.chatChanged(chatId, {}, m_folders);
            return QStringLiteral("deletion");
        }
        case 4: {  // the chat joins or leaves a user folder
            if (m_folders.size() < 2)
                return QStringLiteral("no user folder");
            FolderEntity& target = m_folders[random.bounded(1, int(m_folders.size()))];
            const qint64 chatId = random.bounded(1, 30);
            const bool member = !target.folderItems.contains(chatId);
            if (member)
                target.folderItems.insert(chatId);
            else
                target.folderItems.remove(chatId);
            m_counter.membershipChanged(chatId, member, target);
            return QStringLiteral("membership");
        }
        case 5: {  // a folder comes, its members with it (a new list: counted afresh)
            FolderEntity added = folder(QStringLiteral("f%1").arg(++m_nextFolder));
            for (int i = 0; i < 5; ++i)
                added.folderItems.insert(random.bounded(1, 30));
            m_folders.append(added);
            m_counter.reset(m_chats, m_folders);
            return QStringLiteral("folder added");
        }
        default: {  // a folder goes
            if (m_folders.size() < 2)
                return QStringLiteral("no user folder");
            const qsizetype index = random.bounded(1, int(m_folders.size()));
            m_counter.folderRemoved(m_folders[index].uuid);
            m_folders.removeAt(index);
            return QStringLiteral("folder removed");
        }
        }
    }

private Q_SLOTS:
    void init()
    {
        m_chats.clear();
        m_folders = {folder(QStringLiteral("all"), FolderSystemType::all), folder(QStringLiteral("work"))};
        m_counter = FolderUnreadCounter();
        m_counter.reset(m_chats, m_folders);
        m_nextMessage = 1;
    }

    // The system folder holds every chat, a user folder only its members.
    void fullCount()
    {
        ChatEntity a;
        a.chatId = 1;
        a.unreadMessages = {10, 11};
        ChatEntity b;
        b.chatId = 2;
        b.unreadMessages = {20};
        m_folders[1].folderItems = {2};
        const QList<FolderEntity> counted = FolderUnreadCounter::recalculate({a, b}, m_folders);
        QCOMPARE(counted[0].unreadMessages, (QList<qint64>{10, 11, 20}));
        QCOMPARE(counted[1].unreadMessages, QList<qint64>{20});
        QVERIFY(FolderUnreadCounter::recalculate({a}, {}).isEmpty());
    }

    // After every step of a long random run the kept ids equal the full count.
    void randomRunMatchesTheRecount()
    {
        QRandomGenerator random(20261215);
        for (int i = 0; i < 3000; ++i) {
            const QString what = step(random);
            QString why;
            QVERIFY2(matchesRecount(why), qPrintable(QStringLiteral("step %1 (%2): folder %3").arg(i).arg(what, why)));
        }
    }
};

QTEST_GUILESS_MAIN(TestFolderUnreadCounter)
#include "tst_folder_unread_counter.moc"
