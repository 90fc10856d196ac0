/*
 * Offers the chat's possible folders as checkable rows and keeps the choice apart from them, as a
 * list of folder ids. Opening copies the folders from the messenger, then asks it for the chat's
 * own ids; finishLoad puts the answer into the choice and shows the rows for the first time. Each
 * later change edits the choice and rebuilds the rows from it, and save sends the choice as it
 * stands.
 */
#include "features/messenger/view/select_folders_model.h"

#include "core/utils/debug_inspection.h"
#include "core/utils/spawn_guarded.h"
#include "features/messenger/messenger_cubit.h"

SelectFoldersModel::SelectFoldersModel(QObject* parent) : DiffingListModel(parent) {}

SelectFoldersModel::~SelectFoldersModel() = default;

void SelectFoldersModel::setMessenger(MessengerCubit* messenger)
{
    if (m_messenger == messenger)
        return;
    m_messenger = messenger;
    Q_EMIT messengerChanged();
}

QHash<int, QByteArray> SelectFoldersModel::roleNames() const
{
    return {{UuidRole, "uuid"}, {TitleRole, "title"}, {ColorRole, "folderColor"}, {CheckedRole, "isChecked"}};
}

QVariant SelectFoldersModel::roleData(const FolderChoice& row, int role) const
{
    switch (role) {
    case UuidRole: return row.uuid;
    case TitleRole: return row.title;
    case ColorRole: return row.color;
    case CheckedRole: return row.checked;
    default: return {};
    }
}

// The offered folders keep their unchecked state; the marks are set on a copy. An id in the choice
// that matches no offered folder shows nowhere but stays in the choice and is saved with it.
void SelectFoldersModel::showRows()
{
    QList<FolderChoice> rows = m_offered;
    for (FolderChoice& row : rows)
        row.checked = m_selected.contains(row.uuid);
    setRows(rows);
}

void SelectFoldersModel::open(double chatId)
{
    // The opened flag is never cleared, so a second call cannot append the folders twice. Without
    // a messenger it stays unset, and a later call can still open.
    if (m_opened || !m_messenger)
        return;
    m_opened = true;
    m_chatId = qint64(chatId);
    for (const FolderEntity& folder : m_messenger->state().folders) {
        if (folder.systemType != FolderSystemType::all)
            m_offered.append({folder.uuid, folder.title, folder.backgroundColor, false});
    }
    m_loading = true;
    Q_EMIT progressChanged();
    auto load = [](QPointer<SelectFoldersModel> self, QPointer<MessengerCubit> messenger,
                   qint64 chatId) -> QCoro::Task<void> {
        QStringList uuids;
        bool failed = false;
        try {
            uuids = co_await messenger->getFolderIdsForChat(chatId);
        } catch (...) {
            DebugInspection::report(QStringLiteral("SelectFoldersModel.open"), std::current_exception());
            failed = true;
        }
        // The dialog may have closed during the wait, which destroys nothing the coroutine still
        // needs but leaves no model to fill.
        if (self)
            self->finishLoad(uuids, failed);
    };
    spawnGuarded(load(this, m_messenger, m_chatId), QStringLiteral("SelectFoldersModel.open"));
}

void SelectFoldersModel::finishLoad(const QStringList& uuids, bool failed)
{
    m_selected = failed ? QStringList() : uuids;
    m_loading = false;
    m_loadFailed = failed;
    showRows();
    Q_EMIT progressChanged();
    if (failed)
        Q_EMIT loadFailedNow();
}

void SelectFoldersModel::setChecked(const QString& uuid, bool checked)
{
    // An id already chosen is not added again, so the saved list gains no duplicate here.
    if (checked && !m_selected.contains(uuid))
        m_selected.append(uuid);
    else if (!checked)
        m_selected.removeAll(uuid);
    showRows();
}

void SelectFoldersModel::save()
{
    if (!canSave() || !m_messenger)
        return;
    m_saving = true;
    Q_EMIT progressChanged();
    // The choice is passed by value, so checks changed during the save do not alter what is being
    // sent.
    auto store = [](QPointer<SelectFoldersModel> self, QPointer<MessengerCubit> messenger, QStringList uuids,
                    qint64 chatId) -> QCoro::Task<void> {
        co_await messenger->setFoldersForChat(uuids, chatId);
        // Still saving: the button stays off until the dialog closes.
        if (self)
            Q_EMIT self->saved();
    };
    spawnGuarded(store(this, m_messenger, m_selected, m_chatId), QStringLiteral("SelectFoldersModel.save"));
}
