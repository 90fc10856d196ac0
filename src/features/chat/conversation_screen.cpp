/*
 * Drives a conversation page: first load, composer text, sending, editing, quoting, paste and
 * drop, read marking and drafts. User actions start guarded coroutines that work through the open
 * conversation's core and the message, selection and draft holders, any of which may be absent.
 * m_currentText mirrors the composer: text set from here is also announced with
 * composerTextRequested. start() must run before retry(), resume() or aboutToLeave() have any
 * effect, since it fixes the organization and restores the draft. Coroutines watch the screen
 * through a QPointer, because it can be destroyed while they wait.
 */
#include "features/chat/conversation_screen.h"

#include "core/utils/markup_plain_text.h"

#include "core/config/organization_switch.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/errors/http_exception.h"
#include "core/shortcuts/cancel_select_mode_intent.h"
#include "core/shortcuts/unselect_chat_shortcut.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/dropped_files.h"
#include "core/utils/file_names.h"
#include "core/utils/spawn_guarded.h"
#include "core/widgets/message_input/composer_controller.h"
#include "domain/drafts/entities/draft_requests.h"
#include "domain/messages/utils/message_quote.h"
#include "features/chat/conversation_core.h"
#include "features/chat/conversation_drafts.h"
#include "features/chat/conversation_send.h"
#include "features/drafts/drafts_cubit.h"
#include "features/messages/messages_cubit.h"
#include "features/messages/messages_select_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "services/paste/paste_capture_service.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kWhere = QStringLiteral("ConversationScreen");

// The text of "msg" in the error's JSON body. A body that is not JSON, is not an object or has no
// string there gives an empty string: {"msg":"No access"} gives "No access", while ["No access"]
// gives nothing.
QString serverMessage(const HttpException& error)
{
    const QJsonDocument body = QJsonDocument::fromJson(error.body());
    const QJsonValue msg = body.isObject() ? body.object().value(QStringLiteral("msg")) : QJsonValue();
    return msg.isString() ? msg.toString() : QString();
}

} // namespace

ConversationScreen::ConversationScreen(QObject* parent) : QObject(parent)
{
    // The text in the composer belongs to the organization being left: it
    // is saved there before anything of the next one is current.
    connect(&OrganizationSwitch::notifier(), &OrganizationSwitch::aboutToChange, this, &ConversationScreen::aboutToLeave);
}

ConversationScreen::~ConversationScreen() = default;

void ConversationScreen::componentComplete()
{
    // A repeated call keeps the service already found. Without a container or a registered service
    // m_paste stays null, and paste() then does nothing.
    if (m_paste || !DependencyContainer::hasCurrent())
        return;
    DependencyContainer& container = DependencyContainer::current();
    if (container.isRegistered<PasteCaptureService>())
        m_paste = container.get<PasteCaptureService>();
}

void ConversationScreen::followHolder(CubitBase* holder)
{
    // The former holder is let go first, or its changes would go on being reported as the new
    // one's. The signal below also goes out for a null holder, so that readers drop the old
    // values.
    QObject::disconnect(m_holderFollow);
    if (holder)
        m_holderFollow = connect(holder, &CubitBase::stateChanged, this, &ConversationScreen::holderStateChanged);
    Q_EMIT holderStateChanged();
}

QString ConversationScreen::uploadFileError() const
{
    ConversationCore* core = conversation();
    return core ? core->common().uploadFileError.value_or(QString()) : QString();
}

QString ConversationScreen::uploadFileErrorName() const
{
    ConversationCore* core = conversation();
    return core ? core->common().uploadFileErrorName.value_or(QString()) : QString();
}

void ConversationScreen::setMessagesCubit(MessagesCubit* cubit)
{
    m_messages = cubit;
    Q_EMIT holdersChanged();
}

void ConversationScreen::setMessagesSelect(MessagesSelectCubit* cubit)
{
    m_select = cubit;
    Q_EMIT holdersChanged();
}

void ConversationScreen::setDrafts(DraftsCubit* cubit)
{
    m_drafts = cubit;
    Q_EMIT holdersChanged();
}

void ConversationScreen::setMessenger(MessengerCubit* cubit)
{
    m_messenger = cubit;
    // Drops the link to the former messenger, whose changes would otherwise still trigger a
    // recount.
    QObject::disconnect(m_messengerFollow);
    if (cubit)
        m_messengerFollow = connect(cubit, &MessengerCubit::stateChanged, this, &ConversationScreen::refreshChatUnread);
    Q_EMIT holdersChanged();
    refreshChatUnread();
}

void ConversationScreen::refreshChatUnread()
{
    const std::optional<qint64> chatId = listedChatId();
    const int count = m_messenger && chatId ? int(m_messenger->unreadCountOf(*chatId, listedTopic())) : 0;
    // Done before the unchanged check below, so a zero count re-arms readToBottom() every time.
    // After an ask at 5, a fall to 0 and a rise back to 5, the screen asks again; without the
    // reset that second 5 would look already asked.
    if (count == 0)
        m_readAllAskedAt = -1;
    if (count == m_chatUnread)
        return;
    m_chatUnread = count;
    Q_EMIT chatUnreadCountChanged();
}

QString ConversationScreen::editingPreview() const
{
    return markupPlainText(m_editingContent);
}

std::optional<qint64> ConversationScreen::firstPageUnread(int given) const
{
    // A positive count from the caller wins over the list's own: given 3 with 7 counted yields 3,
    // given 0 yields 7, and no value is returned when neither is positive.
    if (given > 0)
        return given;
    return m_chatUnread > 0 ? std::optional<qint64>(m_chatUnread) : std::nullopt;
}

void ConversationScreen::setMyUserIdValue(double id)
{
    // A double holds whole numbers exactly up to 2^53, so ids below that survive the cast
    // unchanged.
    m_myUserId = qint64(id);
    Q_EMIT holdersChanged();
}

void ConversationScreen::setCurrentText(const QString& input)
{
    // A place without a composer can hold no text: whatever comes in is turned into an empty
    // string before the comparison.
    const QString text = hasComposer() ? input : QString();
    if (m_currentText == text)
        return;
    m_currentText = text;
    Q_EMIT currentTextChanged();
}

void ConversationScreen::setDropOver(bool over)
{
    if (m_dropOver == over)
        return;
    m_dropOver = over;
    Q_EMIT dropOverChanged();
}

void ConversationScreen::setLoadStatus(LoadStatus status)
{
    if (m_loadStatus == status)
        return;
    m_loadStatus = status;
    Q_EMIT loadStatusChanged();
}

void ConversationScreen::start()
{
    if (m_started)
        return;
    m_started = true;
    // Remembered for the drafts, which are stored under this organization even if another has
    // become current by then.
    m_organization = OrganizationRef::current();
    // The profile normally knows the own user; the messenger's copy stands in.
    if (m_myUserId < 0 && m_messenger && m_messenger->state().selfUser)
        m_myUserId = m_messenger->state().selfUser->userId;
    Q_EMIT startedChanged();
    runFirstLoad();
    // Selection ends but the waiting list stays: a forward opens its target
    // with the forwarded messages waiting.
    if (m_select)
        m_select->setSelectMode(false);
    Q_EMIT focusRequested();
    // The page shows its composer a moment before it starts the screen:
    // keys typed in between stay, after the restored draft.
    const QString typedBeforeStart = m_currentText;
    restoreDraft();
    if (m_draft && !typedBeforeStart.isEmpty()) {
        const QString both = ConversationSend::restoredText(m_draft->content, typedBeforeStart);
        setCurrentText(both);
        Q_EMIT composerTextRequested(both);
    }
}

void ConversationScreen::retry()
{
    // Only a failed load is repeated, so a retry cannot start a second load beside one that is
    // still running.
    if (m_started && loadFailed())
        runFirstLoad();
}

void ConversationScreen::runFirstLoad()
{
    setLoadStatus(LoadStatus::loading);
    spawnGuarded(loadTask(m_generation), kWhere);
}

// Runs the first load and turns its outcome into the load status. An exception ends here as
// "failed" after being reported, and does not leave the task.
QCoro::Task<void> ConversationScreen::loadTask(quint64 generation)
{
    QPointer<ConversationScreen> self(this);
    bool failed = false;
    try {
        co_await firstLoad();
    } catch (...) {
        failed = true;
        DebugInspection::report(kWhere, std::current_exception());
    }
    // The generation was taken when the load started; if it has moved on since, this outcome
    // belongs to an earlier load and must not overwrite the present status.
    if (self && generation == self->m_generation)
        self->setLoadStatus(failed ? LoadStatus::failed : LoadStatus::loaded);
}

void ConversationScreen::clearComposer()
{
    // Both steps are needed: the first empties the screen's own copy, the second asks the visible
    // field to follow.
    setCurrentText(QString());
    Q_EMIT composerTextRequested(QString());
}

// ---- sending

void ConversationScreen::send()
{
    if (!canSendNow() || !hasComposer())
        return;
    // Messages and text are copied out before clearComposer(), which empties m_currentText. The
    // task gets them by value, as it outlives this call.
    const QList<MessageEntity> waiting = m_select ? m_select->state().selectedMessages : QList<MessageEntity>();
    const QString text = m_currentText;
    clearComposer();
    spawnGuarded(sendTask(waiting, text), kWhere);
}

QCoro::Task<void> ConversationScreen::sendTask(QList<MessageEntity> waiting, QString text)
{
    QPointer<ConversationScreen> self(this);
    QString refusal;
    bool refused = false;
    try {
        // The steps after this run only when the send went through. After an exception the
        // forwarded messages stay with the selection holder and nothing is marked read.
        co_await sendContent(ConversationSend::content(waiting, text));
        if (self && self->m_select)
            self->m_select->clearForwardMessages();
        // Who answers has read what came before.
        if (self)
            self->readToBottom();
    } catch (const HttpException& error) {
        refused = true;
        refusal = serverMessage(error);
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
    }
    if (!self)
        co_return;
    // m_currentText is read again at this point, not taken from before the send, because the user
    // may have typed on while the request was under way.
    if (refused) {
        // Nothing typed is lost: the sent text goes back in front.
        const QString restored = ConversationSend::restoredText(text, self->m_currentText);
        self->setCurrentText(restored);
        Q_EMIT self->composerTextRequested(restored);
        Q_EMIT self->errorShown(refusal);
    }
    Q_EMIT self->focusRequested();
}

void ConversationScreen::sendCallLink(const QString& link)
{
    if (!link.isEmpty())
        spawnGuarded(sendLink(link), kWhere);
}

// ---- editing

void ConversationScreen::editLastMessage()
{
    ConversationCore* core = conversation();
    // Without a known own id no message can be told to be the user's, so nothing is opened for
    // editing.
    const std::optional<qint64> mine = core ? core->common().myUserId : std::nullopt;
    if (!mine)
        return;
    const QList<MessageEntity> messages = core->common().messages;
    // Walked from the end of the list, so the last own message is the one opened; messages of
    // others after it are passed over.
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        if (it->senderId == *mine) {
            editMessage(double(it->id));
            return;
        }
    }
}

void ConversationScreen::editMessage(double messageId)
{
    if (m_messages)
        spawnGuarded(editTask(qint64(messageId)), kWhere);
}

// Fetches the message, puts it in the composer and enters edit mode. The conversation is marked
// pending meanwhile. The caller has checked m_messages, which is used here without another test.
QCoro::Task<void> ConversationScreen::editTask(qint64 messageId)
{
    QPointer<ConversationScreen> self(this);
    QPointer<MessagesCubit> messages = m_messages;
    setHolderPending(true);
    std::exception_ptr failure;
    try {
        const MessageEntity raw = co_await messages->getMessageById(messageId);
        // The conversation may have been closed during the fetch; edit mode is then not entered.
        if (self && self->conversation()) {
            self->m_editingId = raw.id;
            self->m_editingContent = ConversationCore::editableText(raw.content);
            Q_EMIT self->editChanged();
            // The holder gets the content as fetched, while the composer gets what editableText()
            // makes of it.
            self->conversation()->setUploadedFiles(raw.content);
            self->setCurrentText(self->m_editingContent);
            Q_EMIT self->composerTextRequested(self->m_editingContent);
        }
    } catch (...) {
        // Kept instead of rethrown at once, so that the pending mark is taken off before the
        // exception leaves the task.
        failure = std::current_exception();
    }
    if (self)
        self->setHolderPending(false);
    if (failure)
        std::rethrow_exception(failure);
}

void ConversationScreen::submitEdit()
{
    // Text and id are passed as they are now; typing on while the request runs does not change
    // what is submitted.
    if (m_editingId && conversation())
        spawnGuarded(submitEditTask(m_currentText, *m_editingId), kWhere);
}

QCoro::Task<void> ConversationScreen::submitEditTask(QString text, qint64 messageId)
{
    QPointer<ConversationScreen> self(this);
    setHolderPending(true);
    std::exception_ptr failure;
    try {
        co_await conversation()->updateMessage(text, messageId);
        if (self) {
            // Reached only after the update succeeded. When the server refuses, its message is
            // shown and both edit mode and text stay, so the user can correct and submit again.
            self->leaveEdit();
            self->clearComposer();
        }
    } catch (const HttpException& error) {
        if (self)
            Q_EMIT self->errorShown(serverMessage(error));
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        self->setHolderPending(false);
        Q_EMIT self->focusRequested();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void ConversationScreen::cancelEdit()
{
    if (ConversationCore* holder = conversation())
        holder->cancelEdit();
    // Also ends the pending mark, which an edit still being fetched or submitted may have set.
    setHolderPending(false);
    leaveEdit();
    clearComposer();
}

void ConversationScreen::leaveEdit()
{
    // Without an edit there is nothing to announce, so callers may call this at any time.
    if (!m_editingId)
        return;
    m_editingId.reset();
    m_editingContent.clear();
    Q_EMIT editChanged();
}

// ---- quote and reply

void ConversationScreen::quote(double messageId, const QString& quoteText)
{
    // Without a chosen passage the whole message is handed to the selection holder as a reply to
    // one id; with one, the quote is written into the composer's text.
    if (quoteText.isEmpty())
        spawnGuarded(replyTask({qint64(messageId)}), kWhere);
    else if (m_messages)
        spawnGuarded(quoteTask(qint64(messageId), quoteText), kWhere);
}

QCoro::Task<void> ConversationScreen::quoteTask(qint64 messageId, QString quoteText)
{
    QPointer<ConversationScreen> self(this);
    QPointer<MessagesCubit> messages = m_messages;
    setHolderPending(true);
    try {
        const MessageEntity message = co_await messages->getMessageById(messageId);
        // At the caret: what is typed stays.
        if (self)
            Q_EMIT self->insertRequested(generateMessageQuote(message, quoteText));
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
    }
    if (self)
        self->setHolderPending(false);
}

void ConversationScreen::replySelected()
{
    if (!m_select)
        return;
    // The ids are gathered first because replyTask() ends select mode before it fetches anything.
    QList<qint64> ids;
    for (const MessageEntity& message : m_select->state().selectedMessages)
        ids.append(message.id);
    spawnGuarded(replyTask(ids), kWhere);
}

QCoro::Task<void> ConversationScreen::replyTask(QList<qint64> ids)
{
    QPointer<ConversationScreen> self(this);
    QPointer<MessagesCubit> messages = m_messages;
    // The selection holder is watched on its own, apart from the screen: either may be gone when
    // the fetch returns, and the messages are still handed over if only the screen has been
    // destroyed.
    QPointer<MessagesSelectCubit> select = m_select;
    if (!messages || !select)
        co_return;
    select->setSelectMode(false);
    setHolderPending(true);
    try {
        QList<MessageEntity> raw = co_await messages->getMessagesListByIds(ids);
        if (select)
            select->setForwardMessages(std::move(raw));
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
    }
    if (self)
        self->setHolderPending(false);
}

// ---- paste and drop

void ConversationScreen::paste()
{
    if (m_paste)
        spawnGuarded(pasteTask(), kWhere);
}

QCoro::Task<void> ConversationScreen::pasteTask()
{
    QPointer<ConversationScreen> self(this);
    // The task's own reference keeps the service alive until the capture ends, even if the screen
    // and its m_paste are destroyed meanwhile.
    std::shared_ptr<PasteCaptureService> service = m_paste;
    const PasteCapture result = co_await service->captureNow();
    if (self)
        self->handleCaptured(result);
}

void ConversationScreen::handleCaptured(const PasteCapture& result)
{
    switch (result.kind) {
    case PasteCapture::Kind::text:
        Q_EMIT insertRequested(result.text);
        return;
    case PasteCapture::Kind::image:
    case PasteCapture::Kind::document:
        if (ConversationCore* holder = conversation()) {
            // The file name's extension picks the upload, not the kind of capture: both kinds come
            // through here, so a capture marked as a document is uploaded as an image if its
            // extension is an image's. Lowercasing makes "PNG" and "png" equal.
            if (isImageExtension(extensionOf(result.file.name).toLower()))
                spawnGuarded(holder->uploadImagesCommon(std::nullopt, QList<PickedFile>{result.file}), kWhere);
            else
                spawnGuarded(holder->uploadFilesCommon(QList<PickedFile>{result.file}), kWhere);
        }
        return;
    case PasteCapture::Kind::none:
        qDebug().noquote() << "Unknown type: none";
        return;
    }
}

void ConversationScreen::drop(const QList<QUrl>& urls)
{
    // Cleared before the conversation is looked at, so the drop mark goes away even when there is
    // nowhere to upload to.
    setDropOver(false);
    ConversationCore* holder = conversation();
    if (!holder)
        return;
    QList<PickedFile> files;
    QList<ImageFileReference> images;
    for (const PickedFile& record : toPlatformFiles(droppedItemsFromUrls(urls))) {
        switch (ComposerController::classifyDrop(record.name, record.path, record.contents)) {
        case DropKind::imageFromPath:
            // The path is dereferenced unchecked: classifyDrop() must give imageFromPath only for
            // a record that has one.
            images.append(ImageFileReference{*record.path, std::nullopt});
            break;
        case DropKind::imageFromBytes:
            images.append(ImageFileReference{QString(), record.contents});
            break;
        case DropKind::file:
            files.append(record);
            break;
        case DropKind::skipped:
            break;
        }
    }
    // Files and images are collected apart because they go through different uploads; a drop
    // holding both starts two independent tasks.
    if (!files.isEmpty())
        spawnGuarded(holder->uploadFilesCommon(files), kWhere);
    if (!images.isEmpty())
        spawnGuarded(holder->uploadImagesCommon(images), kWhere);
    Q_EMIT focusRequested();
}

// ---- keys, lifecycle

void ConversationScreen::escape()
{
    // Select mode takes the key first and returns, so leaving both the selection and the chat
    // needs two presses.
    if (m_select && m_select->state().isSelectMode) {
        CancelSelectModeAction(*m_select).invoke(CancelSelectModeIntent{});
        return;
    }
    if (m_messenger)
        UnselectChatAction(*m_messenger).invoke(UnselectChatIntent{});
}

void ConversationScreen::resume()
{
    if (m_started)
        if (ConversationCore* core = conversation())
            spawnGuarded(core->getUnreadMessages(), kWhere);
}

void ConversationScreen::scrolledToBottom()
{
    // Asks without looking at the count or at m_readAllAskedAt, unlike readToBottom().
    readAll();
}

void ConversationScreen::readToBottom()
{
    // Recounted first, so the test below goes by the messenger's present state and not by its last
    // signal.
    refreshChatUnread();
    // Only while the list still counts some, and once per count: reaching
    // the end again (every scroll there reports it) while the first ask is
    // on its way asks nothing more.
    if (m_chatUnread <= 0 || m_chatUnread == m_readAllAskedAt)
        return;
    // Noted before asking. With 3 unread the first call asks and further calls at 3 return early;
    // a change to 4 or 2 lets the next call ask again.
    m_readAllAskedAt = m_chatUnread;
    readAll();
}

void ConversationScreen::clearUploadFileError()
{
    if (ConversationCore* core = conversation())
        core->clearUploadFileError();
}

// Does nothing when no conversation is open, so the tasks can call it without checking after a
// wait.
void ConversationScreen::setHolderPending(bool pending)
{
    if (ConversationCore* core = conversation())
        core->setIsMessagePending(pending);
}

// ---- drafts

void ConversationScreen::restoreDraft()
{
    // The draft is kept, not just its text: aboutToLeave() needs its id to update the stored copy.
    // A place without a composer restores none.
    m_draft = hasComposer() ? lookupDraft() : std::nullopt;
    m_draftRestored = m_draft.has_value();
    if (m_draft) {
        setCurrentText(m_draft->content);
        Q_EMIT composerTextRequested(m_draft->content);
    }
    Q_EMIT draftChanged();
}

void ConversationScreen::dropDraft()
{
    // Clears the draft and its mark together, so that leaving later saves the text as a new draft
    // instead of updating this one. The composer's text is not touched.
    m_draft.reset();
    m_draftRestored = false;
    Q_EMIT draftChanged();
}

void ConversationScreen::saveDraftNow(const DraftEntity& draft)
{
    // An empty draft is never stored; this also covers callers that did not check the text
    // themselves.
    if (!m_drafts || draft.content.isEmpty() || !hasComposer())
        return;
    spawnGuarded(m_drafts->saveDraft(CreateDraftsRequestEntity{{draft}}, m_organization), kWhere,
                 [](std::exception_ptr) {});
}

void ConversationScreen::aboutToLeave()
{
    // Before start() no draft has been looked up and m_organization is not set, so there is
    // nothing to store or a place to store it. m_left keeps a second call, such as an organization
    // switch after the page was left, from storing the text twice.
    if (m_left || !m_started)
        return;
    m_left = true;
    if (!hasComposer())
        return;
    switch (ConversationDrafts::onLeave(m_draftRestored, isEditMode(), m_currentText)) {
    case ConversationDrafts::Leave::save:
        saveDraftNow(draftOf(m_currentText));
        return;
    case ConversationDrafts::Leave::update:
        // A draft with an id is edited in place, even to an empty text. One without an id has no
        // stored copy to edit: it is forgotten when the text is now empty, and otherwise saved as
        // a new draft. Testing the id first matters, since an emptied draft that has one must go
        // through editDraft() and not forgetUnsaved().
        if (m_drafts && m_draft && m_draft->id)
            spawnGuarded(m_drafts->editDraft(*m_draft->id, m_currentText, m_organization, m_draft), kWhere,
                         [](std::exception_ptr) {});
        else if (m_drafts && m_draft && m_currentText.isEmpty())  // restored from a text not yet taken
            m_drafts->forgetUnsaved(*m_draft);
        else if (m_draft)
            saveDraftNow(draftOf(m_currentText));
        return;
    case ConversationDrafts::Leave::nothing:
        return;
    }
}
