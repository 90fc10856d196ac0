/*
 * Backs a dialog that creates a folder or edits one. The holder and the wanted uuid can be set in
 * either order, as each rereads the folder copy that decides between create and update. A submit
 * raises its own saving flag, awaits the holder's task in a coroutine and ends in finishSubmit,
 * which lowers the flag and lets the dialog close. The saving flag shown to QML joins this
 * dialog's flag with the holder's.
 */
#include "features/messenger/view/folder_dialog_actions.h"

#include "core/utils/spawn_guarded.h"
#include "features/messenger/messenger_cubit.h"
#include "features/messenger/view/folder_form.h"

FolderDialogActions::FolderDialogActions(QObject* parent) : QObject(parent) {}

FolderDialogActions::~FolderDialogActions() = default;

void FolderDialogActions::setMessenger(MessengerCubit* messenger)
{
    if (m_messenger == messenger)
        return;
    QObject::disconnect(m_stateConnection);
    m_messenger = messenger;
    if (m_messenger) {
        m_stateConnection = connect(m_messenger, &CubitBase::stateChanged, this, [this] {
            if (isSaving() != m_lastSaving) {
                m_lastSaving = isSaving();
                Q_EMIT savingChanged();
            }
        });
    }
    m_lastSaving = isSaving();
    readFolder();
    Q_EMIT messengerChanged();
    Q_EMIT savingChanged();
}

bool FolderDialogActions::isSaving() const
{
    return m_submitting || (m_messenger && m_messenger->state().isFolderSaving);
}

QList<QColor> FolderDialogActions::colors() const
{
    QList<QColor> shown;
    for (const QRgb color : FolderForm::colors())
        shown.append(QColor::fromRgba(color));
    return shown;
}

QColor FolderDialogActions::defaultColor() const
{
    return QColor::fromRgba(FolderForm::defaultColor());
}

void FolderDialogActions::setFolderUuid(const QString& uuid)
{
    if (m_wantedUuid == uuid)
        return;
    m_wantedUuid = uuid;
    readFolder();
}

void FolderDialogActions::readFolder()
{
    // Cleared first, so an unknown uuid leaves no earlier folder behind.
    m_folder.reset();
    if (m_messenger && !m_wantedUuid.isEmpty()) {
        for (const FolderEntity& folder : m_messenger->state().folders) {
            if (folder.uuid == m_wantedUuid)
                m_folder = folder;
        }
    }
    Q_EMIT folderChanged();
}

bool FolderDialogActions::isSubmitEnabled(const QString& title) const
{
    return FolderForm::isSubmitEnabled(title, isSaving());
}

bool FolderDialogActions::isChosen(const QColor& color, const QColor& selected) const
{
    return FolderForm::isChosen(color.rgba(), selected);
}

QString FolderDialogActions::previewTitle(const QString& title, const QString& previewText) const
{
    return FolderForm::previewTitle(title, previewText);
}

void FolderDialogActions::submit(const QString& title, const QColor& color)
{
    // A wanted uuid that matched no folder stops here; otherwise the edit would go on as a create
    // and add a second folder.
    if (!m_messenger || !isSubmitEnabled(title) || (!m_wantedUuid.isEmpty() && !m_folder))
        return;
    // Raised before the holder is called, so a state change it emits while starting finds saving
    // already true and announces nothing twice.
    m_submitting = true;
    m_lastSaving = true;
    Q_EMIT savingChanged();
    QCoro::Task<void> save = m_folder ? m_messenger->updateFolder(FolderForm::updateEntity(*m_folder, title, color))
                                      : m_messenger->addFolder(FolderForm::createEntity(title, color));
    QPointer<FolderDialogActions> self(this);
    // The lambda captures nothing: its arguments are kept in the coroutine's frame, while captures
    // would die with the lambda when submit returns.
    auto run = [](QCoro::Task<void> inner, QPointer<FolderDialogActions> self) -> QCoro::Task<void> {
        try {
            co_await std::move(inner);
        } catch (...) {
            // A failed save ends the dialog's wait as well, and the rethrow leaves the error to
            // spawnGuarded.
            if (self)
                self->finishSubmit();
            throw;
        }
        if (self)
            self->finishSubmit();
    };
    spawnGuarded(run(std::move(save), self), QStringLiteral("FolderDialogActions.submit"));
}

void FolderDialogActions::finishSubmit()
{
    m_submitting = false;
    // Read again rather than set to false, as the holder's own flag may still be up.
    m_lastSaving = isSaving();
    Q_EMIT savingChanged();
    Q_EMIT saved();
}
