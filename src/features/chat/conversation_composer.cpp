/*
 * Mirrors one conversation into three list models and some properties for QML, and passes the
 * composer's actions back to it. A change of the source runs refresh(), which fills the models and
 * then emits stateChanged(), so that QML reads the getters again; those ask the conversation
 * directly. Image bytes go to a store shared with the image provider, and m_tokens maps an
 * upload's local id to its key there. Without a living source the getters answer false, zero or
 * empty and the actions do nothing.
 */
#include "features/chat/conversation_composer.h"

#include "core/utils/spawn_guarded.h"
#include "core/widgets/message_input/composer_controller.h"
#include "features/chat/conversation_core.h"
#include "features/chat/upload_preview_provider.h"

#include <QQmlEngine>
#include <QUrl>

namespace {

// Emits pickFinished() on success and failure alike. The composer can be destroyed while the work
// runs, hence the QPointer check after the wait.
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

// The preview lambda uses members that are built after m_uploads, which works because it runs from
// show() and not during construction. The provider id contains this object's address, so composers
// living at the same time on one engine get different ids.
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
    // The first engine stays: a second call, such as componentComplete() after an explicit attach,
    // does nothing.
    if (!engine || m_engine)
        return;
    m_engine = engine;
    engine->addImageProvider(m_providerId, new UploadPreviewProvider(m_previews));
}

void ConversationComposer::setSource(ConversationCore* source)
{
    if (source == m_source)
        return;
    // The old source is cut off first, or its changes would still run refresh().
    disconnect(m_follow);
    disconnect(m_gone);
    m_source = source;
    if (source) {
        m_follow = connect(source, &ConversationSource::changed, this, &ConversationComposer::refresh);
        // Queued, so refresh() runs from the event loop once the source's destruction is over and
        // finds m_source null.
        m_gone = connect(source, &QObject::destroyed, this, &ConversationComposer::refresh, Qt::QueuedConnection);
    }
    refresh();
    Q_EMIT sourceChanged();
}

void ConversationComposer::refresh()
{
    if (!m_source) {
        m_uploads->show({});
        m_editing->setRows({});
        m_mentions->setRows({});
        Q_EMIT stateChanged();
        return;
    }
    const ChatCommonState& state = m_source->common();
    // show() calls previewOf() for images, which adds tokens for new uploads, so the tokens to
    // keep are collected afterwards.
    m_uploads->show(state.uploadedFiles);
    QList<QString> kept;
    for (const ComposerUpload& upload : state.uploadedFiles) {
        if (const auto it = m_tokens.constFind(localIdOf(upload)); it != m_tokens.cend())
            kept.append(it.value());
    }
    m_previews->keepOnly(kept);
    // Tokens go together with their bytes. A leftover one would make previewOf() skip put() and
    // return a URL with no image behind it.
    m_tokens.removeIf([&](const auto& entry) { return !kept.contains(entry.value()); });
    m_editing->setRows(state.editingAttachments);
    m_mentions->setRows(state.filteredSuggestedMentions);
    Q_EMIT stateChanged();
}

// Bytes in memory win over a file path. The first call for a local id stores the bytes under the
// next number, "1" for the first image, and later calls reuse it, so the URL stays the same
// between refreshes.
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

bool ConversationComposer::showMentionPopup() const { return conversation() && conversation()->common().showMentionPopup; }
bool ConversationComposer::isSuggestionsPending() const { return conversation() && conversation()->common().isSuggestionsPending; }
int ConversationComposer::suggestionCount() const
{
    // Counts the unfiltered users, so it can be above zero while the mentions model has no row.
    return conversation() ? int(conversation()->common().suggestedMentions.size()) : 0;
}
bool ConversationComposer::isEdited() const { return conversation() && conversation()->common().isEdited; }

QString ConversationComposer::organizationBaseUrl() const
{
    return m_source ? m_source->conversationOrganization().baseUrl : QString();
}

bool ConversationComposer::isUploading() const
{
    if (!conversation())
        return false;
    const QList<ComposerUpload>& uploads = conversation()->common().uploadedFiles;
    return std::any_of(uploads.cbegin(), uploads.cend(),
                       [](const ComposerUpload& u) { return std::holds_alternative<UploadingFileEntity>(u); });
}

void ConversationComposer::uploadFiles()
{
    if (conversation())
        spawnGuarded(thenNotify(conversation()->uploadFilesCommon(), this), QStringLiteral("ConversationComposer.uploadFiles"));
}

void ConversationComposer::uploadImages()
{
    if (conversation())
        spawnGuarded(thenNotify(conversation()->uploadImagesCommon(), this),
                     QStringLiteral("ConversationComposer.uploadImages"));
}

void ConversationComposer::cancelUpload(const QString& localId)
{
    if (conversation())
        conversation()->cancelUploadCommon(localId);
}

void ConversationComposer::removeUploadedFile(const QString& localId)
{
    if (conversation())
        conversation()->removeUploadedFileCommon(localId);
}

void ConversationComposer::removeEditingAttachment(const QString& key)
{
    if (!conversation())
        return;
    for (const EditingAttachment& attachment : conversation()->common().editingAttachments) {
        if (attachment.rawMatch == key) {
            conversation()->removeEditingAttachment(attachment);
            // Ends the loop, since the removal has just replaced the list in the state.
            return;
        }
    }
}

void ConversationComposer::followMention(const QString& text, int caret)
{
    if (!conversation())
        return;
    const std::optional<MentionQuery> match = ComposerController::openMentionAt(text, caret);
    if (!match) {
        conversation()->setShowMentionPopup(false);
        return;
    }
    // Shown before the request, because getMentionSuggestions() returns at once while the popup is
    // hidden.
    conversation()->setShowMentionPopup(true);
    spawnGuarded(conversation()->getMentionSuggestions(match->query), QStringLiteral("ConversationComposer.followMention"));
}

void ConversationComposer::closeMentionPopup()
{
    if (conversation())
        conversation()->setShowMentionPopup(false);
}

bool ConversationComposer::sendAllowed(const QString& text, int waitingCount) const
{
    const QList<ComposerUpload> uploads = conversation() ? conversation()->common().uploadedFiles : QList<ComposerUpload>();
    return ComposerController::sendAllowed(!text.trimmed().isEmpty(), !uploads.isEmpty(), isUploading(),
                                           waitingCount > 0);
}

bool ConversationComposer::submitEditAllowed(const QString& text, int waitingCount) const
{
    return ComposerController::submitEditAllowed(sendAllowed(text, waitingCount), isEdited());
}
