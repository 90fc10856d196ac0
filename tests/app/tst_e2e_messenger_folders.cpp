/*
 * Walks through the folder strip and the chat list in one long scenario: the first folder, a
 * narrower one, a channel unfolded there, a change of look and back to the first folder. Clicks go
 * to the drawn items, while most results are read from the list models and the messenger state,
 * with a few texts checked on the items themselves. Each step starts from the selection the
 * previous one left, so their order matters.
 */
#include "app/signed_in_app_fixture.h"
#include "core/config/theme/bundled_fonts.h"
#include "features/messenger/chat_list_model.h"
#include "features/messenger/folder_list_model.h"
#include "features/messenger/messenger_cubit.h"
#include "features/messenger/topic_list_model.h"
#include "features/theme/theme_cubit.h"
#include "i18n/app_locale.h"
#include "i18n/locale_settings.h"

#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

// Milliseconds for waits on data from the devserver.
constexpr int slow = 30000;

// Collects one role of the top-level rows as text, in row order, so that titles or topic names can
// be compared as a list. A row without a value for the role adds an empty string.
QStringList column(const QAbstractItemModel& model, int role)
{
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown << model.data(model.index(row, 0), role).toString();
    return shown;
}

} // namespace

// The folder strip and a channel's topics on the messenger page of the real
// program, signed in to the demo devserver: "All" leads with its two pins,
// "Work" narrows the list to its chats, "engineering" lists its topics.
class TstE2eMessengerFolders : public QObject {
    Q_OBJECT
private:
    SignedInAppFixture app;
    // Borrowed from the fixture, and cleared in cleanup before the program is stopped.
    Harness* h = nullptr;

private Q_SLOTS:
    void initTestCase() { prepareScreenTests(); }

    void cleanup()
    {
        h = nullptr;
        app.stop();
    }

    void foldersAndTopics()
    {
        app.start();
        h = app.harness();
        // A failed start returns from app.start() alone, so it is checked before the harness is
        // used.
        if (QTest::currentTestFailed())
            return;
        h->app()->themeCubit()->switchDarkMode(false);

        MessengerCubit* holder = h->app()->messengerCubit();
        ChatListModel* chats = holder->chatList();
        FolderListModel* folders = holder->folderList();

        // "All" first, its two pins on top.
        QTRY_COMPARE_WITH_TIMEOUT(folders->rowCount(), 3, slow);
        QCOMPARE(column(*folders, FolderListModel::TitleRole).first(), QStringLiteral("All"));
        QTRY_VERIFY_WITH_TIMEOUT(holder->state().foundOldestMessage, slow);
        // The pins are awaited apart from the chats, as a loaded list does not yet prove that they
        // have been applied.
        QTRY_COMPARE_WITH_TIMEOUT(holder->state().pinnedChats.size(), 2, slow);
        QTRY_COMPARE_WITH_TIMEOUT(column(*chats, ChatListModel::TitleRole).mid(0, 2),
                                  (QStringList{QStringLiteral("Анна Смирнова"), QStringLiteral("general")}), slow);
        // The strip's items are numbered from 0, so with three folders the last one is
        // folderItem_2.
        QTRY_VERIFY(h->findShown("folderItem_2"));
        QCOMPARE(h->findIn(h->findShown("folderItem_0"), QStringLiteral("folderTitle"))->property("text").toString(),
                 QStringLiteral("All"));
        QVERIFY(folders->data(folders->index(0), FolderListModel::UnreadCountRole).toInt() > 0);
        h->shoot("messenger_folders_all_light_en");

        // "Work": its chats only, "engineering" pinned first.
        h->click("folderItem_1");
        QTRY_COMPARE_WITH_TIMEOUT(holder->state().selectedFolderIndex, 1, slow);
        // The selected index can change before the list does, so the smaller row count is awaited
        // on its own before the titles are read.
        QTRY_COMPARE_WITH_TIMEOUT(chats->rowCount(), 3, slow);
        QTRY_COMPARE_WITH_TIMEOUT(column(*chats, ChatListModel::TitleRole).first(), QStringLiteral("engineering"), slow);
        QVERIFY(!column(*chats, ChatListModel::TitleRole).contains(QStringLiteral("general")));
        // The model being right does not prove that the view has followed, so the title drawn in
        // the first row is checked too.
        QTRY_VERIFY(h->findIn(h->findShown("chatRow_0"), QStringLiteral("chatTitle"))->property("text").toString()
                    == QStringLiteral("engineering"));

        // "engineering" tapped: it unfolds its topics in place, "release 2.4" marked muted
        // beside the followed "CI flakes", and is selected once they are loaded.
        h->click("chatRow_0");
        QTRY_VERIFY_WITH_TIMEOUT(column(*chats, ChatListModel::TopicNameRole).contains(QStringLiteral("CI flakes")), slow);
        for (int row = 0; row < chats->rowCount(); ++row) {
            // Chat rows stay in the list beside the unfolded topics and carry no topic to compare.
            if (chats->data(chats->index(row), ChatListModel::KindRole).toInt() != int(ChatListRowKind::topic))
                continue;
            const QString name = chats->data(chats->index(row), ChatListModel::TopicNameRole).toString();
            // Checks the flag both ways: "release 2.4" has to be muted, and another topic, such as
            // "CI flakes", must not be.
            QCOMPARE(chats->data(chats->index(row), ChatListModel::TopicMutedRole).toBool(),
                     name == QStringLiteral("release 2.4"));
        }
        QTRY_VERIFY(h->findShown("topicMutedMark"));
        // The selection comes after the topics have loaded, so it is awaited before being
        // dereferenced.
        QTRY_VERIFY_WITH_TIMEOUT(holder->state().selectedChat, slow);
        QCOMPARE(holder->state().selectedChat->displayTitle, QStringLiteral("engineering"));
        h->shoot("messenger_folders_topics_light_en");

        app.setLook(true, true);
        // The first folder's title has to change with the language while the program runs, from
        // "All" to "Все".
        QTRY_COMPARE(h->findIn(h->findShown("folderItem_0"), QStringLiteral("folderTitle"))->property("text").toString(),
                     QStringLiteral("Все"));
        h->shoot("messenger_folders_topics_dark_ru");
        h->click("folderItem_0");
        QTRY_COMPARE_WITH_TIMEOUT(holder->state().selectedFolderIndex, 0, slow);
        // Leaving the folder has to bring back the full list with its two pins in their former
        // order. The chat titles are the same in both languages.
        QTRY_COMPARE_WITH_TIMEOUT(column(*chats, ChatListModel::TitleRole).mid(0, 2),
                                  (QStringList{QStringLiteral("Анна Смирнова"), QStringLiteral("general")}), slow);
        h->shoot("messenger_folders_all_dark_ru");
    }
};

// Supplies main() and runs the test slots; the moc output below is needed because the class is
// declared in this source file.
QTEST_MAIN(TstE2eMessengerFolders)
#include "tst_e2e_messenger_folders.moc"
