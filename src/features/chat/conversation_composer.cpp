#include "features/chat/conversation_composer.h"

#include "core/utils/spawn_guarded.h"
#include "core/widgets/message_input/composer_controller.h"
#include "features/chat/chat_cubit_mixin.h"
#include "features/chat/upload_preview_provider.h"
#include "core/state/cubit_base.h"

#include <QQmlEngine>
#include <QUrl>

namespace {

QCoro::Task<void> thenNotify(QCoro::Task<void> work, QPointer<ConversationComposer> composer)
{
    try {
        co_await std::move(work);
    } catch (...) {
        if (composer)
            Q_EMIT composer->pickFinished();
        throw;
    }
    if (composer)
        Q_EMIT composer->pickFinished();
}

} // namespace

ConversationComposer::ConversationComposer(QObject* parent)
    : QObject(parent),
      m_uploads(new ComposerUploadListModel([this](const UploadFileEntity& file) { return previewOf(file); }, this)),
      m_editing(new EditingAttachmentListModel(this)),
      m_mentions(new MentionListModel(this)),
      m_previews(std::make_shared<UploadPreviewStore>()),
      m_providerId(QStringLiteral("composer_") + QString::number(quintptr(this), 16))
{
}

ConversationComposer::~ConversationComposer()
{
    if (m_engine)
        m_engine->removeImageProvider(m_providerId);
}

void ConversationComposer::componentComplete()
{
    attachEngine(qmlEngine(this));
}

void ConversationComposer::attachEngine(QQmlEngine* engine)
{
    if (!engine || m_engine)
        return;
    m_engine = engine;
    engine->addImageProvider(m_providerId, new UploadPreviewProvider(m_previews));
}

void ConversationComposer::setHolder(QObject* holder)
{
    if (holder == m_holderObject)
        return;
    disconnect(m_follow);
    disconnect(m_gone);
    auto* cubit = qobject_cast<CubitBase*>(holder);
    m_mixin = cubit ? dynamic_cast<ChatCubitMixin*>(cubit) : nullptr;
    m_holderObject = m_mixin ? holder : nullptr;
    if (m_mixin) {
        m_follow = connect(cubit, &CubitBase::stateChanged, this, &ConversationComposer::refresh);
        m_gone = connect(cubit, &QObject::destroyed, this, &ConversationComposer::refresh, Qt::QueuedConnection);
    }
    refresh();
    Q_EMIT holderChanged();
}

void ConversationComposer::refresh()
{
    if (!m_holderObject)
        m_mixin = nullptr;
    if (!m_mixin) {
        m_uploads->show({});
        m_editing->setRows({});
        m_mentions->setRows({});
        Q_EMIT stateChanged();
        return;
    }
    const ChatCommonState& state = m_mixin->common();
    m_uploads->show(state.uploadedFiles);
    QList<QString> kept;
    for (const ComposerUpload& upload : state.uploadedFiles) {
        if (const auto it = m_tokens.constFind(localIdOf(upload)); it != m_tokens.cend())
            kept.append(it.value());
    }
    m_previews->keepOnly(kept);
    m_tokens.removeIf([&](const auto& entry) { return !kept.contains(entry.value()); });
    m_editing->setRows(state.editingAttachments);
    m_mentions->setRows(state.filteredSuggestedMentions);
    Q_EMIT stateChanged();
}

QString ConversationComposer::previewOf(const UploadFileEntity& file)
{
    if (file.bytes && !file.bytes->isEmpty()) {
        auto it = m_tokens.find(file.localId);
        if (it == m_tokens.end()) {
            it = m_tokens.insert(file.localId, QString::number(++m_nextToken));
            m_previews->put(it.value(), *file.bytes);
        }
        return QStringLiteral("image://%1/%2").arg(m_providerId, it.value());
    }
    if (file.path && !file.path->isEmpty())
        return QUrl::fromLocalFile(*file.path).toString();
    return {};
}

bool ConversationComposer::showMentionPopup() const { return mixin() && mixin()->common().showMentionPopup; }
bool ConversationComposer::isSuggestionsPending() const { return mixin() && mixin()->common().isSuggestionsPending; }
int ConversationComposer::suggestionCount() const
{
    return mixin() ? int(mixin()->common().suggestedMentions.size()) : 0;
}
bool ConversationComposer::isEdited() const { return mixin() && mixin()->common().isEdited; }

QString ConversationComposer::organizationBaseUrl() const
{
    return m_mixin ? m_mixin->conversationOrganization().baseUrl : QString();
}

bool ConversationComposer::isUploading() const
{
    if (!mixin())
        return false;
    const QList<ComposerUpload>& uploads = mixin()->common().uploadedFiles;
    return std::any_of(uploads.cbegin(), uploads.cend(),
                       [](const ComposerUpload& u) { return std::holds_alternative<UploadingFileEntity>(u); });
}

void ConversationComposer::uploadFiles()
{
    if (mixin())
        spawnGuarded(thenNotify(mixin()->uploadFilesCommon(), this), QStringLiteral("ConversationComposer.uploadFiles"));
}

void ConversationComposer::uploadImages()
{
    if (mixin())
        spawnGuarded(thenNotify(mixin()->uploadImagesCommon(), this),
                     QStringLiteral("ConversationComposer.uploadImages"));
}

void ConversationComposer::cancelUpload(const QString& localId)
{
    if (mixin())
        mixin()->cancelUploadCommon(localId);
}

void ConversationComposer::removeUploadedFile(const QString& localId)
{
    if (mixin())
        mixin()->removeUploadedFileCommon(localId);
}

void ConversationComposer::removeEditingAttachment(const QString& key)
{
    if (!mixin())
        return;
    for (const EditingAttachment& attachment : mixin()->common().editingAttachments) {
        if (attachment.rawMatch == key) {
            mixin()->removeEditingAttachment(attachment);
            return;
        }
    }
}

void ConversationComposer::followMention(const QString& text, int caret)
{
    if (!mixin())
        return;
    const std::optional<MentionQuery> match = ComposerController::openMentionAt(text, caret);
    if (!match) {
        mixin()->setShowMentionPopup(false);
        return;
    }
    mixin()->setShowMentionPopup(true);
    spawnGuarded(mixin()->getMentionSuggestions(match->query), QStringLiteral("ConversationComposer.followMention"));
}

void ConversationComposer::closeMentionPopup()
{
    if (mixin())
        mixin()->setShowMentionPopup(false);
}

bool ConversationComposer::sendAllowed(const QString& text, int waitingCount) const
{
    const QList<ComposerUpload> uploads = mixin() ? mixin()->common().uploadedFiles : QList<ComposerUpload>();
    return ComposerController::sendAllowed(!text.trimmed().isEmpty(), !uploads.isEmpty(), isUploading(),
                                           waitingCount > 0);
}

bool ConversationComposer::submitEditAllowed(const QString& text, int waitingCount) const
{
    return ComposerController::submitEditAllowed(sendAllowed(text, waitingCount), isEdited());
}
