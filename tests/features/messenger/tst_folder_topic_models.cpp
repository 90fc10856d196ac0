#include "features/messenger/folder_list_model.h"
#include "features/messenger/messenger_cubit.h"
#include "features/messenger/topic_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

FolderEntity folder(const QString& uuid, QList<qint64> unread, FolderSystemType type = FolderSystemType::created)
{
    FolderEntity entity;
    entity.uuid = uuid;
    entity.title = uuid;
    entity.unreadMessages = std::move(unread);
    entity.systemType = type;
    return entity;
}

TopicEntity topic(const QString& name, OrderedIdSet unread, TopicVisibilityPolicy policy = TopicVisibilityPolicy::none)
{
    TopicEntity entity = TopicEntity::newTopic(name);
    entity.unreadMessages = std::move(unread);
    entity.visibilityPolicy = policy;
    return entity;
}

} // namespace

// The folder strip's and the topics panel's models tell views only what changed.
class TestFolderTopicModels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void folderRows()
    {
        MessengerCubit holder{MessengerCubitDependencies{}};
        FolderListModel model(&holder);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QList<FolderEntity> folders{folder(QStringLiteral("all"), {1, 2}, FolderSystemType::all),
                                          folder(QStringLiteral("work"), {2})};
        model.show(folders, 0);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(0), FolderListModel::UnreadCountRole).toInt(), 2);
        QVERIFY(model.data(model.index(0), FolderListModel::SystemRole).toBool());
        QVERIFY(model.data(model.index(0), FolderListModel::SelectedRole).toBool());

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QList<FolderEntity> read = folders;
        read[1].unreadMessages.clear();
        model.show(read, 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.first().at(2).value<QList<int>>(), QList<int>{FolderListModel::UnreadCountRole});

        changed.clear();
        model.show(read, 1);
        QCOMPARE(changed.count(), 2);
        for (const QList<QVariant>& change : changed)
            QCOMPARE(change.at(2).value<QList<int>>(), QList<int>{FolderListModel::SelectedRole});
        QCOMPARE(reset.count(), 0);
    }

    void topicRows()
    {
        MessengerCubit holder{MessengerCubitDependencies{}};
        TopicListModel model(&holder);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(!model.isShown());
        model.show({topic(QStringLiteral("CI flakes"), {}, TopicVisibilityPolicy::followed),
                    topic(QStringLiteral("release"), {7, 8}, TopicVisibilityPolicy::muted)});
        QCOMPARE(model.rowCount(), 2);
        QVERIFY(!model.data(model.index(0), TopicListModel::MutedRole).toBool());
        QVERIFY(model.data(model.index(1), TopicListModel::MutedRole).toBool());
        QCOMPARE(model.data(model.index(1), TopicListModel::UnreadCountRole).toInt(), 2);
        QCOMPARE(model.data(model.index(1), TopicListModel::NameRole).toString(), QStringLiteral("release"));

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.show({topic(QStringLiteral("CI flakes"), {}, TopicVisibilityPolicy::followed),
                    topic(QStringLiteral("release"), {}, TopicVisibilityPolicy::none)});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(2).value<QList<int>>(),
                 (QList<int>{TopicListModel::UnreadCountRole, TopicListModel::MutedRole}));

        // A channel the list does not have shows nothing.
        model.showChannel(42);
        QVERIFY(model.isShown());
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestFolderTopicModels)
#include "tst_folder_topic_models.moc"
