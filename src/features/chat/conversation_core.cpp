/*
 * Runs a conversation for its holder: loads pages, sends and edits messages, applies server
 * events, collects read marks and ranks mentions. State is read through common() and written
 * through m_state.update(), directly or by apply() with a CommonChanges. m_kind supplies what
 * differs between kinds of conversation, and writersOf() the use cases for an organization. After
 * a wait the coroutines check that the holder or this object still lives, and page loads also that
 * the generation is unchanged, before they write state. Sent messages wait in m_outbox as echoes
 * until a reply, an event or a lookup settles them.
 */
#include "features/chat/conversation_core.h"

#include "core/config/app_constants.h"
#include "core/errors/http_exception.h"
#include "core/errors/request_failure.h"
#include "core/errors/state_error.h"
#include "core/state/cubit_base.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/spawn_guarded.h"
#include "domain/messages/entities/messages_response_entity.h"
#include "domain/messages/entities/update_message_request_entity.h"
#include "domain/messages/entities/update_messages_flags_request_entity.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "domain/messages/usecases/send_message_use_case.h"
#include "domain/messages/usecases/update_message_use_case.h"
#include "domain/messages/usecases/update_messages_flags_use_case.h"
#include "domain/messages/usecases/upload_file_use_case.h"
#include "domain/users/entities/users_request_entity.h"
#include "domain/users/usecases/get_users_use_case.h"
#include "features/chat/common_changes.h"
#include "features/chat/message_merging.h"
#include "services/real_time/multi_polling_service.h"
#include "services/real_time/real_time_connection.h"

#include <QCoro/QCoroTimer>

#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <limits>

namespace {

const QRegularExpression& attachmentLinkPattern()
{
    // Captures the name, then the URL: "[a.png](/user_uploads/1/a.png)" gives "a.png" and
    // "/user_uploads/1/a.png". The first "]" ends the name and the first ")" ends the URL. Static,
    // so the pattern is built once.
    static const QRegularExpression pattern(QStringLiteral(R"(\[([^\]]+)\]\(([^)]+)\))"));
    return pattern;
}

// Only the server's own upload links are attachments; any other link is
// part of what the user wrote.
bool isUploadLink(const QString& url)
{
    return QUrl(url).path().startsWith(QLatin1String("/user_uploads/"));
}

QString flagName(MessageFlag flag)
{
    return flag == MessageFlag::starred ? QStringLiteral("starred") : QStringLiteral("read");
}

QString attachmentLine(const QString& name, const QString& url)
{
    return QLatin1Char('[') + name + QStringLiteral("](") + url + QLatin1Char(')');
}

// The writers of a batch are built for it and their request holds only raw
// pointers to them: the task keeps them, and the client under them, until
// the request ends, whenever the holder goes.
QCoro::Task<void> markAsRead(std::shared_ptr<UpdateMessagesFlagsUseCase> update, UpdateMessagesFlagsRequestEntity request)
{
    co_await update->call(std::move(request));
}

// A message event of the open conversation: its echo goes, and a copy this
// program rendered from a reply gives way to the server's. False when the
// message is loaded already as the server sent it.
bool acceptOwnCopy(ChatCommonState& state, const MessageEntity& arriving)
{
    for (MessageEntity& loaded : state.messages) {
        if (loaded.id != arriving.id)
            continue;
        // A loaded message with a local id was put there by delivered() from an echo; one without
        // came from the server and stays.
        if (loaded.localId.isEmpty())
            return false;
        loaded = arriving;
        return true;
    }
    state.messages.append(arriving);
    return true;
}

} // namespace

// m_uploads is given the member m_state, because the parameter of that role has been moved from by
// then. It gets a callback instead of a use case, so writers() is evaluated when an upload asks
// for it and not once at construction.
ConversationCore::ConversationCore(ConversationCoreDependencies dependencies, ConversationKind kind,
                                   ConversationStateAccess state, CubitBase* holder, ConversationTimings timings)
    : ConversationSource(holder),
      m_deps(std::move(dependencies)),
      m_kind(std::move(kind)),
      m_state(std::move(state)),
      m_holder(holder),
      m_timings(timings),
      m_uploads(m_state, holder, [this] { return writers().uploadFile; }),
      m_readTimer(new QTimer(this))
{
    // Starting a running timer begins its interval again, so a burst of read marks goes out
    // together once the last one has been followed by a pause.
    m_readTimer->setSingleShot(true);
    m_readTimer->setInterval(m_timings.readMarkDebounceMs);
    connect(m_readTimer, &QTimer::timeout, this, [this] { sendMarkAsReadCommon(); });
    connect(holder, &CubitBase::stateChanged, this, &ConversationSource::changed);
}

// Uploads still running end on their own: their coroutines find the holder
// gone and touch nothing.
ConversationCore::~ConversationCore() = default;

QList<MessageEntity> ConversationCore::messages() const
{
    // The echoes of unsettled sends follow the loaded messages, whatever their ids.
    return common().messages + common().outbox;
}

void ConversationCore::apply(const CommonChanges& changes)
{
    m_state.update([&changes](ChatCommonState& state) { changes.applyTo(state); });
}

// The caller gets the connections and can cut them itself; with `this` as receiver or context they
// also end with this object.
QList<QMetaObject::Connection> ConversationCore::followEvents()
{
    MultiPollingService* hub = m_deps.polling.get();
    return {
        connect(hub, &MultiPollingService::messageEvent, this, &ConversationCore::onMessageEvents),
        connect(hub, &MultiPollingService::connectionStatus, this,
                [this](const ConnectionEntity& status) {
                    // regained() has to see the inactive statuses too, since those set the flag
                    // that a later active one reports.
                    if (m_outage.regained(status))
                        spawnGuarded(catchUpAfterOutage(), m_kind.where);
                }),
        connect(hub, &MultiPollingService::messageFlagsEvent, this, &ConversationCore::onMessageFlagsEvents),
        connect(hub, &MultiPollingService::reactionEvent, this, &ConversationCore::onReactionEvents),
        connect(hub, &MultiPollingService::deleteMessageEvent, this, &ConversationCore::onDeleteMessageEvents),
        connect(hub, &MultiPollingService::updateMessageEvent, this, &ConversationCore::onUpdateMessageEvents),
    };
}

// ---- opening ----

bool ConversationCore::isCurrent(quint64 generation) const
{
    // Lets a late reply be dropped when the holder was destroyed, closed or given a new generation
    // while the request ran.
    return m_holder && generation == m_holder->generation() && !m_holder->isClosed();
}

// Call it from a catch block only, since it reads std::current_exception(). The first failure of
// the current generation is kept for throwOpenFailure(); later ones are just reported.
void ConversationCore::noteOpenFailure(quint64 generation)
{
    DebugInspection::report(m_kind.where, std::current_exception());
    if (isCurrent(generation) && !m_openFailure)
        m_openFailure = std::current_exception();
}

void ConversationCore::throwOpenFailure(quint64 generation)
{
    // Taken out before the check, so a failure left from an earlier generation is dropped and
    // cannot be thrown by a later open.
    std::exception_ptr failure = std::exchange(m_openFailure, nullptr);
    if (failure && isCurrent(generation))
        std::rethrow_exception(failure);
}

// Asks backwards only: with numAfter 0 a page holds up to numBefore messages ahead of the anchor,
// plus the anchor itself when includeAnchor is set.
MessagesRequestEntity ConversationCore::pageRequest(MessageAnchor anchor, QList<MessageNarrowEntity> narrow,
                                                    qint64 numBefore, bool includeAnchor)
{
    MessagesRequestEntity request;
    request.anchor = anchor;
    request.narrow = std::move(narrow);
    request.numBefore = numBefore;
    request.numAfter = 0;
    request.applyMarkdown = true;
    request.includeAnchor = includeAnchor;
    return request;
}

void ConversationCore::applyFirstPage(ChatCommonState& state, const MessagesResponseEntity& reply)
{
    state.messages = reply.messages;
    state.isAllMessagesLoaded = reply.foundOldest;
    // The reply's first message counts as the oldest, and its id is where loadMoreMessages()
    // continues. An empty reply leaves no id, which keeps loadMoreMessages() from asking at all.
    state.lastMessageId = reply.messages.isEmpty() ? std::nullopt
                                                   : std::optional<qint64>(reply.messages.constFirst().id);
}

// Empty unless the organization has an active connection; send() then leaves out the queue and the
// local id.
std::optional<QString> ConversationCore::queueIdOf(const OrganizationRef& organization) const
{
    if (!organization.id)
        return std::nullopt;
    const std::shared_ptr<RealTimeConnection> connection = m_deps.polling->connection(*organization.id);
    if (!connection || !connection->isActive())
        return std::nullopt;
    return connection->queueId();
}

// ---- pages ----

QCoro::Task<void> ConversationCore::loadMoreMessages()
{
    // Older pages run back from the oldest message loaded: before the first
    // page there is none, and a page before id 0 (empty, "the oldest")
    // landing after the first page would end the paging early.
    if (common().isAllMessagesLoaded || !m_kind.isOpen() || !common().lastMessageId)
        co_return;
    // Taken before the wait, so that isCurrent() can tell afterwards whether the holder has moved
    // on.
    const quint64 generation = m_holder->generation();
    m_state.update([](ChatCommonState& state) { state.isLoadingMore = true; });
    // Tested before isCurrent() after the wait, because calling a member of a destroyed object
    // would already be an error.
    QPointer<ConversationCore> alive(this);
    try {
        // The local pointer keeps the use case alive through the wait even if this object and
        // m_deps go.
        auto getMessages = m_deps.getMessages;
        // Asks for up to 25 messages before the oldest loaded one, which is itself left out
        // because it is shown already.
        const MessagesResponseEntity reply = co_await getMessages->call(
            pageRequest(MessageAnchor::id(*common().lastMessageId), m_kind.narrow(), 25, false));
        if (!alive || !isCurrent(generation))
            co_return;
        m_state.update([&reply](ChatCommonState& state) { message_merging::applyOlderPage(state, reply); });
    } catch (...) {
        DebugInspection::report(m_kind.where, std::current_exception());
    }
    // A failed load also comes through here, so isLoadingMore does not stay on. An outdated one
    // leaves the flag alone, as it may belong to a newer load by now.
    if (!alive || !isCurrent(generation))
        co_return;
    m_state.update([](ChatCommonState& state) { state.isLoadingMore = false; });
}

QCoro::Task<void> ConversationCore::getUnreadMessages()
{
    // An active connection brings new messages as events, so the fetch is left to the times
    // without one.
    if (const std::optional<qint64> organization = AppConstants::selectedOrganizationId()) {
        const std::shared_ptr<RealTimeConnection> connection = m_deps.polling->connection(*organization);
        if (connection && connection->isActive())
            co_return;
    }
    if (!m_kind.isOpen())
        co_return;
    const MessageNarrowEntity unread{NarrowOperator::isFilter, QStringLiteral("unread")};
    QList<MessageNarrowEntity> terms = m_kind.narrow();
    if (m_kind.unreadFilterFirst)
        terms.prepend(unread);
    else
        terms.append(unread);
    // Merges up to 5000 unread messages into those shown. The oldest id is set anew, because an
    // unread message can be older than what was loaded before.
    co_await applyNewest(std::move(terms), 5000, [](ChatCommonState& state, const MessagesResponseEntity& reply) {
        state.messages = message_merging::mergeInIdOrder(state.messages, reply.messages);
        if (!state.messages.isEmpty())
            state.lastMessageId = state.messages.constFirst().id;
    });
}

QCoro::Task<void> ConversationCore::catchUpAfterOutage()
{
    // Fetches without the unread filter, in a size worked out from the number of messages loaded.
    // Used after an outage and by followMove() when a moved message is not loaded here.
    if (!m_kind.isOpen())
        co_return;
    co_await applyNewest(m_kind.narrow(), message_merging::outagePageSize(common().messages.size()),
                         [](ChatCommonState& state, const MessagesResponseEntity& reply) {
                             message_merging::applyNewestPage(state, reply);
                         });
}

// The newest `size` messages of `terms`, applied while their conversation is
// still the open one. Best effort, as every catch-up: events carry on
// meanwhile and the next resume or outage tries again.
template <typename Apply>
QCoro::Task<void> ConversationCore::applyNewest(QList<MessageNarrowEntity> terms, qint64 size, Apply apply)
{
    const quint64 generation = m_holder->generation();
    QPointer<ConversationCore> alive(this);
    try {
        auto getMessages = m_deps.getMessages;
        const MessagesResponseEntity reply =
            co_await getMessages->call(pageRequest(MessageAnchor::newest(), std::move(terms), size, true));
        if (!alive || !isCurrent(generation))
            co_return;
        m_state.update([&](ChatCommonState& state) { apply(state, reply); });
    } catch (...) {
        // What is shown stays; the next resume or outage asks again.
        DebugInspection::report(m_kind.where, std::current_exception());
    }
}

// ---- message events ----

void ConversationCore::onMessageEvents(const MessageEventPtr& event)
{
    if (!isSelectedOrganization(event->organizationId))
        return;
    // The echo goes whichever conversation is open now.
    takeOwnEcho(*event);
    if (!m_kind.isOpen() || !m_kind.belongsHere(event->message))
        return;
    // The event carries the flags beside the message; they are copied in so that a message that is
    // already read also arrives as read.
    const MessageEntity arriving = event->message.copyWith(std::nullopt, std::nullopt, event->flags);
    m_state.update([&arriving](ChatCommonState& state) { acceptOwnCopy(state, arriving); });
}

// Expects onUpdateMessageEvents() to have rewritten the moved messages in the state, so that
// belongsHere() judges their new place. Those that no longer belong are removed, and if the move
// leads here with some of its messages not loaded, the newest page is fetched.
void ConversationCore::followMove(const UpdateMessageEventEntity& move)
{
    if (!m_kind.isOpen())
        return;
    QList<MessageEntity> kept = common().messages;
    const qsizetype before = kept.size();
    kept.removeIf([&](const MessageEntity& message) { return move.moves(message.id) && !m_kind.belongsHere(message); });
    if (kept.size() != before) {
        m_state.update([&kept](ChatCommonState& state) {
            state.messages = std::move(kept);
            // The oldest message may have moved away, so older pages continue from the first one
            // left. When none is left the former id stays, since loadMoreMessages() does nothing
            // without one.
            if (!state.messages.isEmpty())
                state.lastMessageId = state.messages.constFirst().id;
        });
    }
    // Where the moved messages went, as a message placed there.
    MessageEntity target;
    target.streamId = move.targetStreamId();
    target.subject = move.targetSubject().value_or(QString());
    // With messages 7 and 8 moved here and only 7 loaded, a fetch starts; with both loaded it is
    // not needed.
    const bool allLoaded = std::all_of(move.messageIds.cbegin(), move.messageIds.cend(),
                                       [this](qint64 id) { return isLoaded(id); });
    if (m_kind.belongsHere(target) && !allLoaded)
        spawnGuarded(catchUpAfterOutage(), m_kind.where);
}

// ---- editing ----

QList<EditingAttachment> ConversationCore::parseAttachments(const QString& text)
{
    // Keeps the links in their order of appearance and hands on the full matched text besides name
    // and URL, so that the link can later be found in the message exactly as written.
    QList<EditingAttachment> attachments;
    QRegularExpressionMatchIterator matches = attachmentLinkPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (isUploadLink(match.captured(2)))
            attachments.append(EditingAttachment::fromLink(match.captured(1), match.captured(2), match.captured(0)));
    }
    return attachments;
}

// Shows the text without its upload links, which are edited as attachments. "Hi
// [a](/user_uploads/a)" becomes "Hi " and a line with just the link disappears, while a line that
// was blank from the start stays, because hadUpload is false for it.
QString ConversationCore::editableText(const QString& rawContent)
{
    QStringList kept;
    for (QString line : rawContent.split(QLatin1Char('\n'))) {
        bool hadUpload = false;
        for (const EditingAttachment& attachment : parseAttachments(line)) {
            line.remove(attachment.rawMatch);
            hadUpload = true;
        }
        // A line that held nothing but upload links goes with them.
        if (hadUpload && line.trimmed().isEmpty())
            continue;
        kept.append(line);
    }
    return kept.join(QLatin1Char('\n'));
}

// Sets the attachments already linked in the message under edit; the composer's own uploads in
// uploadedFiles are left as they are.
void ConversationCore::setUploadedFiles(const QString& rawContent)
{
    CommonChanges changes;
    changes.editingAttachments = parseAttachments(rawContent);
    apply(changes);
}

void ConversationCore::removeEditingAttachment(const EditingAttachment& attachment)
{
    // Works on a copy, because `attachment` can be a reference into the state's own list. isEdited
    // is set even if no entry was equal.
    QList<EditingAttachment> attachments = common().editingAttachments;
    attachments.removeOne(attachment);
    CommonChanges changes;
    changes.editingAttachments = std::move(attachments);
    changes.isEdited = true;
    apply(changes);
}

void ConversationCore::cancelEdit()
{
    CommonChanges changes;
    changes.isEdited = false;
    changes.editingAttachments = QList<EditingAttachment>();
    changes.uploadedFiles = QList<ComposerUpload>();
    apply(changes);
}

// Puts the attachment links first, one on each line, and the trimmed text after them: an uploaded
// a.png and the text "Hi" give the link line followed by "Hi". Uploads still running are left out,
// as they have no URL yet.
QString ConversationCore::buildMessageContent(const QString& text, bool stripExistingAttachmentsFromContent) const
{
    QStringList lines;
    for (const EditingAttachment& attachment : common().editingAttachments) {
        const QString raw = attachment.rawMatch.trimmed();
        // A link from the existing message is reused as it was written; only an entry without raw
        // text is built from name and URL.
        lines.append(raw.isEmpty() ? attachmentLine(attachment.name, attachment.url) : raw);
    }
    for (const ComposerUpload& entry : common().uploadedFiles) {
        if (const auto* uploaded = std::get_if<UploadedFileEntity>(&entry))
            lines.append(attachmentLine(uploaded->filename, uploaded->url));
    }
    lines.removeAll(QString());
    // A link that is both an existing attachment and a new upload goes in once, at its first
    // place.
    lines.removeDuplicates();

    QString body = text.trimmed();
    if (stripExistingAttachmentsFromContent && !lines.isEmpty()) {
        // Takes out text lines that equal an attachment line, or the link would appear twice. With
        // [a](u) attached, a line "[a](u)" above "Hi" leaves "Hi", while "See [a](u)" stays
        // because only whole lines are compared.
        const QSet<QString> attached(lines.cbegin(), lines.cend());
        QStringList kept = body.split(QLatin1Char('\n'));
        kept.removeIf([&](const QString& line) { return attached.contains(line.trimmed()); });
        body = kept.join(QLatin1Char('\n')).trimmed();
    }
    if (!body.isEmpty())
        lines.append(body);
    return lines.join(QLatin1Char('\n'));
}

// Clears the composer's edit state only after the server has accepted the change. On failure the
// uploads and attachments stay for another try, and the exception reaches the caller.
QCoro::Task<void> ConversationCore::updateMessage(QString text, qint64 messageId)
{
    UpdateMessageRequestEntity request;
    request.messageId = messageId;
    request.content = buildMessageContent(text);
    const QPointer<CubitBase> alive = m_holder;
    // Held here through the wait, since writersOf() can build writers that nothing else keeps.
    std::shared_ptr<UpdateMessageUseCase> update = writers().updateMessage;
    try {
        co_await update->call(request);
    } catch (...) {
        DebugInspection::report(m_kind.where, std::current_exception());
        throw;
    }
    if (!alive)
        co_return;
    CommonChanges changes;
    changes.uploadedFiles = QList<ComposerUpload>();
    changes.editingAttachments = QList<EditingAttachment>();
    changes.isEdited = false;
    apply(changes);
}

// ---- read marks ----

void ConversationCore::scheduleMarkAsReadCommon(qint64 messageId)
{
    // Marks are filed by the base URL of the organization the conversation was opened in, or of
    // the current one if none is set, so switching organizations does not send them to the wrong
    // server.
    const OrganizationRef organization = m_openedIn.isSet() ? m_openedIn : OrganizationRef::current();
    ReadBatch& batch = m_pendingReads[organization.baseUrl];
    batch.organization = organization;
    batch.ids.insert(messageId);
    QList<MessageEntity> messages = common().messages;
    for (MessageEntity& message : messages) {
        if (message.id != messageId)
            continue;
        QList<QString> flags = message.flags.value_or(QList<QString>());
        // The message shows as read at once, before the server is told. If it has the flag
        // already, no change is emitted.
        if (!flags.contains(QStringLiteral("read"))) {
            flags.append(QStringLiteral("read"));
            message = message.copyWith(std::nullopt, std::nullopt, flags);
            CommonChanges changes;
            changes.messages = std::move(messages);
            apply(changes);
        }
        break;
    }
    // Started even when the message is not loaded or was read already, because its id has joined
    // the batch either way.
    restartReadTimer();
}

QList<qint64> ConversationCore::pendingReadMessageIds() const
{
    // Picks the organization as scheduleMarkAsReadCommon() does, so these are the ids of that one
    // batch; those waiting for other organizations are not included.
    const OrganizationRef organization = m_openedIn.isSet() ? m_openedIn : OrganizationRef::current();
    const auto found = m_pendingReads.find(organization.baseUrl);
    return found == m_pendingReads.end() ? QList<qint64>() : found->second.ids.toList();
}

void ConversationCore::restartReadTimer()
{
    // A closed holder starts no new countdown; its waiting marks can still go out through
    // flushReadMarks().
    if (m_readTimer && m_holder && !m_holder->isClosed())
        m_readTimer->start();
}

bool ConversationCore::canSend(const OrganizationRef& organization) const
{
    // With writersFor a batch can go to whichever organization it names. Without it the writers in
    // m_deps serve the current organization, so other batches have to wait.
    return m_deps.writersFor ? organization.isSet() : organization.baseUrl == OrganizationRef::current().baseUrl;
}

// Each batch goes to the organization it was collected in; a batch that
// cannot go there now waits until it can.
void ConversationCore::sendMarkAsReadCommon()
{
    for (auto it = m_pendingReads.begin(); it != m_pendingReads.end();) {
        if (!canSend(it->second.organization)) {
            ++it;
            continue;
        }
        // The ids and writers are copied out first, because erase() destroys the batch. Erasing
        // before the request starts also means that the next run cannot send the same ids again.
        const QList<qint64> ids = it->second.ids.toList();
        const ConversationWriters target = writersOf(it->second.organization);
        it = m_pendingReads.erase(it);
        if (ids.isEmpty())
            continue;
        UpdateMessagesFlagsRequestEntity request;
        request.messages = ids;
        request.op = UpdateMessageFlagsOp::add;
        request.flag = MessageFlag::read;
        // Not awaited, so a slow organization does not hold up the batches of the others.
        spawnGuarded(markAsRead(target.updateMessagesFlags, std::move(request)),
                     m_kind.where);
    }
}

void ConversationCore::flushReadMarks()
{
    // The marks go out right now, so the countdown for them is no longer needed.
    if (m_readTimer)
        m_readTimer->stop();
    sendMarkAsReadCommon();
}

// ---- organization of the conversation ----

void ConversationCore::openInCurrentOrganization()
{
    // Sends, read marks and echoes refer to this value from here on; selecting another
    // organization later does not change it.
    m_openedIn = OrganizationRef::current();
}

ConversationWriters ConversationCore::writersOf(const OrganizationRef& organization) const
{
    if (m_deps.writersFor && organization.isSet())
        return m_deps.writersFor(organization);
    // The braces fill the fields by position, so this order has to match that of
    // ConversationWriters.
    return ConversationWriters{m_deps.sendMessage, m_deps.updateMessage, m_deps.updateMessagesFlags, m_deps.uploadFile,
                               m_deps.getMessages};
}

void ConversationCore::setIsMessagePending(bool pending)
{
    m_state.update([pending](ChatCommonState& state) { state.isMessagePending = pending; });
}

QCoro::Task<void> ConversationCore::uploadImagesCommon(std::optional<QList<ImageFileReference>> droppedImages,
                                                       std::optional<QList<PickedFile>> droppedPlatformImages)
{
    return m_uploads.uploadImages(std::move(droppedImages), std::move(droppedPlatformImages));
}

QCoro::Task<void> ConversationCore::uploadFilesCommon(std::optional<QList<PickedFile>> droppedFiles)
{
    return m_uploads.uploadFiles(std::move(droppedFiles));
}

void ConversationCore::clearUploadFileError()
{
    m_state.update([](ChatCommonState& state) {
        state.uploadFileError.reset();
        state.uploadFileErrorName.reset();
    });
}

QCoro::Task<void> ConversationCore::sendText(SendMessageRequestEntity place, QString text)
{
    place.content = buildMessageContent(text, m_kind.sendDropsAttachmentLines);
    // `true` marks a send from the composer: it clears the uploads once sent and lets a server
    // refusal through to the caller.
    co_await send(std::move(place), true);
}

// Adds an echo to the outbox, sends the request and settles the echo by the outcome. An answer
// makes it delivered, a failure that may still have reached the server is left to confirmSend(),
// and a certain refusal either removes it or, for a message sent again, marks it failed.
QCoro::Task<void> ConversationCore::send(SendMessageRequestEntity request, bool fromComposer)
{
    // A copy, because it is used after the wait before any check that this object still exists.
    const QString where = m_kind.where;
    std::shared_ptr<SendMessageUseCase> sender = writers().sendMessage;
    if (!sender) {
        DebugInspection::report(where, std::make_exception_ptr(StateError(QStringLiteral("No conversation is open"))));
        co_return;
    }
    setIsMessagePending(true);
    const QPointer<CubitBase> alive = m_holder;
    const QList<MessageEntity>& loaded = common().messages;
    qint64 newestKnown = 0;
    // The highest loaded id is searched for, so the result does not depend on the order of the
    // list; it is 0 when nothing is loaded.
    for (const MessageEntity& message : loaded)
        newestKnown = std::max(newestKnown, message.id);
    QList<MessageNarrowEntity> narrow;
    try {
        narrow = m_kind.narrow();
    } catch (const StateError&) {
        // Without a narrow an unanswered send cannot be looked up later; it
        // then shows as failed rather than as sent.
    }
    const ConversationOutbox::Entry& entry =
        m_outbox.add(m_openedIn, std::move(request), std::move(narrow), common().myUserId.value_or(0), newestKnown,
                     QDateTime::currentDateTimeUtc());
    // `entry` refers into the outbox, which can change during the wait, so what is needed
    // afterwards is copied here.
    const QString localId = entry.echo.localId;
    SendMessageRequestEntity outgoing = entry.request;
    // Without a queue the server would not name the message in an event.
    outgoing.queueId = queueIdOf(m_openedIn);
    if (!outgoing.queueId)
        outgoing.localId.reset();
    // Shows the echo before the request starts, so the message appears without waiting for the
    // server.
    refreshOutbox();

    // Set only when the request certainly had no effect; empty means that the message was sent or
    // that its fate is open.
    std::exception_ptr refusal;
    try {
        const qint64 id = co_await sender->call(outgoing);
        if (alive) {
            // The composer's uploads went out with this message. A message sent again leaves them
            // alone, since they belong to the next one.
            if (fromComposer)
                m_state.update([](ChatCommonState& state) { state.uploadedFiles.clear(); });
            delivered(localId, id);
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!RequestFailure::mayHaveHappened(failure)) {
            refusal = failure;
        } else {
            DebugInspection::report(where, failure);
        }
        if (!refusal && alive) {
            if (fromComposer)
                m_state.update([](ChatCommonState& state) { state.uploadedFiles.clear(); });
            // The echo stays in its sending state while this looks for the message on the server.
            spawnGuarded(confirmSend(localId), where);
        }
    }
    if (!alive)
        co_return;
    setIsMessagePending(false);
    if (!refusal)
        co_return;
    // Sent again from the list, a refusal leaves it there, failed; from the
    // composer, the screen gives the text back with the server's reason.
    if (!fromComposer) {
        failedToArrive(localId);
        DebugInspection::report(where, refusal);
        co_return;
    }
    // Removed before the failure is passed on, so the text is not in the list and back in the
    // composer at once.
    dropEcho(localId);
    // Thrown again only to sort it by type: an HttpException goes on to the caller, other failures
    // end in a report.
    try {
        std::rethrow_exception(refusal);
    } catch (const HttpException&) {
        throw;
    } catch (...) {
        DebugInspection::report(where, std::current_exception());
    }
}

// Looks for an unanswered send among the newest messages of its conversation. A page that arrives
// decides: found means delivered, not found means failed. If the request itself fails, the
// question stays open and another look follows after a longer pause.
QCoro::Task<void> ConversationCore::confirmSend(QString localId)
{
    const QString where = m_kind.where;
    const QPointer<CubitBase> alive = m_holder;
    int pause = m_timings.sendCheckFirstMs;
    while (true) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(pause));
        // Looked up anew after each wait, because an event may have taken the entry meanwhile and
        // an earlier pointer may no longer be valid.
        const ConversationOutbox::Entry* entry = alive ? m_outbox.find(localId) : nullptr;
        if (!entry || entry->echo.delivery != MessageEntity::Delivery::sending)
            co_return;
        if (entry->narrow.isEmpty()) {
            failedToArrive(localId);
            co_return;
        }
        MessagesRequestEntity look;
        look.anchor = MessageAnchor::newest();
        look.narrow = entry->narrow;
        look.numBefore = 50;
        look.numAfter = 0;
        // Asked for unrendered, so the contents come as they were written, like the content of the
        // entry's own request.
        look.applyMarkdown = false;
        look.includeAnchor = true;
        // Reads from the organization the message was sent in, which need not be the one open by
        // now.
        std::shared_ptr<GetMessagesUseCase> read = writersOf(entry->organization).getMessages;
        if (!read) {
            failedToArrive(localId);
            co_return;
        }
        // Stays empty when the request fails, which differs from a page without messages: that one
        // proves an answer and ends the search.
        std::optional<MessagesResponseEntity> page;
        try {
            page = co_await read->call(std::move(look));
        } catch (...) {
            // Still out of reach: look again later.
            DebugInspection::report(where, std::current_exception());
        }
        entry = alive ? m_outbox.find(localId) : nullptr;
        if (!entry || entry->echo.delivery != MessageEntity::Delivery::sending)
            co_return;
        if (page) {
            if (const std::optional<MessageEntity> sent = ConversationOutbox::findSent(*entry, page->messages))
                delivered(localId, sent->id);
            else
                failedToArrive(localId);
            co_return;
        }
        // Doubles up to the limit: with a first pause of 2000 and a limit of 30000 the pauses are
        // 2000, 4000, 8000, 16000 and then 30000 each time.
        pause = std::min(pause * 2, m_timings.sendCheckLongestMs);
    }
}

// Turns the echo into a normal message under the server's id. If the message event came before the
// reply, takeOwnEcho() has taken the entry already and nothing is left to do.
void ConversationCore::delivered(const QString& localId, qint64 id)
{
    std::optional<ConversationOutbox::Entry> entry = m_outbox.take(localId);
    if (!entry)
        return;
    // The user may have moved on since sending, so the message is added only if its organization
    // and place are still the ones shown.
    const bool shown = entry->organization == m_openedIn && m_kind.showsSend(entry->request);
    // The copy keeps the echo's local id, by which acceptOwnCopy() knows to replace it when the
    // server's message arrives.
    MessageEntity sent = entry->echo;
    sent.id = id;
    sent.delivery = MessageEntity::Delivery::delivered;
    const QList<MessageEntity> echoes = m_outbox.echoes(m_openedIn, m_kind.showsSend);
    const bool add = shown && !isLoaded(id);
    // One update removes the echo and adds the message, so no state in between shows both or
    // neither. A message that an event has already loaded is not added again.
    m_state.update([&](ChatCommonState& state) {
        state.outbox = echoes;
        if (add)
            state.messages = message_merging::mergeInIdOrder(state.messages, {sent});
    });
}

void ConversationCore::failedToArrive(const QString& localId)
{
    if (m_outbox.markFailed(localId))
        refreshOutbox();
}

void ConversationCore::dropEcho(const QString& localId)
{
    if (m_outbox.take(localId))
        refreshOutbox();
}

void ConversationCore::sendAgain(const QString& localId)
{
    const ConversationOutbox::Entry* entry = m_outbox.find(localId);
    // Only a failed entry qualifies; one still sending could arrive after all and the message
    // would then exist twice.
    if (!entry || entry->echo.delivery != MessageEntity::Delivery::failed || !(entry->organization == m_openedIn))
        return;
    // Copied before dropEcho() destroys the entry. The ids of the failed attempt are cleared, and
    // send() files the message as a new entry.
    SendMessageRequestEntity request = entry->request;
    request.localId.reset();
    request.queueId.reset();
    dropEcho(localId);
    spawnGuarded(send(std::move(request), false), m_kind.where);
}

void ConversationCore::takeOwnEcho(const MessageEventEntity& event)
{
    // An event names the local id only if the send carried one. Taking the echo here lets the
    // event arrive before the reply without showing the message twice.
    if (event.localMessageId && m_outbox.take(*event.localMessageId))
        refreshOutbox();
}

void ConversationCore::refreshOutbox()
{
    const QList<MessageEntity> echoes = m_outbox.echoes(m_openedIn, m_kind.showsSend);
    // Often the entry belongs to another conversation and the visible echoes are the same, so no
    // update is made.
    if (echoes == common().outbox)
        return;
    m_state.update([&echoes](ChatCommonState& state) { state.outbox = echoes; });
}

// ---- mentions ----

QCoro::Task<void> ConversationCore::getMentionSuggestions(QString query)
{
    // Read before the wait, so the ranking uses the members of the conversation in which the query
    // was typed. The users are fetched once for an organization and kept in suggestedMentions;
    // further queries filter and rank that list locally.
    const QList<qint64> members = m_kind.mentionMembers();
    if (!common().showMentionPopup)
        co_return;
    CommonChanges pending;
    pending.isSuggestionsPending = true;
    apply(pending);
    const QPointer<CubitBase> alive = m_holder;
    const std::optional<qint64> organization = AppConstants::selectedOrganizationId();
    try {
        QList<UserEntity> users = common().suggestedMentions;
        // The first test is needed when no organization is selected: two absent values compare
        // equal, and the users would never be fetched.
        if (!m_mentionsOrganization || m_mentionsOrganization != organization) {
            std::shared_ptr<GetUsersUseCase> getUsers = m_deps.getUsers;
            QList<UserEntity> fetched = co_await getUsers->call(UsersRequestEntity{});
            if (!alive)
                co_return;
            // The list of the organization it was asked in, or nothing.
            if (organization == AppConstants::selectedOrganizationId()) {
                users = fetched;
                m_mentionsOrganization = organization;
                CommonChanges changes;
                changes.suggestedMentions = fetched;
                apply(changes);
            } else {
                // The organization changed during the fetch, so its users are not offered.
                // m_mentionsOrganization stays as it was, and a later query fetches again.
                users.clear();
            }
        }
        const QString needle = query.toLower();
        // An empty query, a bare "@", keeps all users. Otherwise the typed text may stand anywhere
        // in the name or the email, in either case.
        if (!needle.isEmpty()) {
            users.removeIf([&](const UserEntity& user) {
                return !user.fullName.toLower().contains(needle) && !user.email.toLower().contains(needle);
            });
        }
        CommonChanges changes;
        changes.filteredSuggestedMentions = rankMentions(std::move(users), members, query);
        apply(changes);
    } catch (...) {
        DebugInspection::report(m_kind.where, std::current_exception());
    }
    // Failures come through here as well, so the pending flag does not stay on.
    if (!alive)
        co_return;
    CommonChanges done;
    done.isSuggestionsPending = false;
    apply(done);
}

// Sorts members of the conversation first, in the order of `members`, and the others by how well
// the name fits. With members 5 and 9 and the query "an", user 9 ranks (1, 0), an outside Anna
// (max, 0), Maria Anders (max, 1) and Ivanova (max, 2), so they come out in that order.
QList<UserEntity> ConversationCore::rankMentions(QList<UserEntity> users, const QList<qint64>& members,
                                                 const QString& query)
{
    const QString needle = query.toLower();
    // How closely a name answers what was typed: "An" finds Anna before Ivanova.
    const auto nameMatch = [&](const UserEntity& user) {
        if (needle.isEmpty())
            return 0;
        const QString name = user.fullName.toLower();
        if (name.startsWith(needle))
            return 0;
        for (const QString& word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (word.startsWith(needle))
                return 1;
        }
        return 2;
    };
    const auto rank = [&](const UserEntity& user) {
        const qsizetype index = members.indexOf(user.userId);
        return index < 0 ? std::pair<qsizetype, int>(std::numeric_limits<qsizetype>::max(), nameMatch(user))
                         : std::pair<qsizetype, int>(index, 0);
    };
    // Stable, so users of equal rank keep the order in which they were fetched.
    std::stable_sort(users.begin(), users.end(),
                     [&](const UserEntity& a, const UserEntity& b) { return rank(a) < rank(b); });
    return users;
}

void ConversationCore::setShowMentionPopup(bool show)
{
    // Called for each caret move, mostly without a change; apply() would then also clear a pending
    // upload error for nothing.
    if (common().showMentionPopup == show)
        return;
    CommonChanges changes;
    changes.showMentionPopup = show;
    apply(changes);
}

// ---- organization switch ----

void ConversationCore::onOrganizationChanged()
{
    // Drops what belongs to the organization being left: uploads, attachments under edit and the
    // mention users. The messages are not touched here, and unsent read marks stay in
    // m_pendingReads.
    m_uploads.cancelAll();
    m_mentionsOrganization.reset();
    CommonChanges changes;
    changes.uploadedFiles = QList<ComposerUpload>();
    changes.editingAttachments = QList<EditingAttachment>();
    changes.isEdited = false;
    changes.suggestedMentions = QList<UserEntity>();
    changes.filteredSuggestedMentions = QList<UserEntity>();
    apply(changes);
    // The switch can make a waiting batch sendable, as canSend() may depend on the current
    // organization. sendMarkAsReadCommon() does not start the timer for batches it leaves behind,
    // so it is started here.
    if (!m_pendingReads.empty())
        restartReadTimer();
}

// ---- events ----

bool ConversationCore::isSelectedOrganization(qint64 organizationId)
{
    // Compares an optional with a plain id, so with no organization selected the answer is false
    // for any event.
    return AppConstants::selectedOrganizationId() == organizationId;
}

bool ConversationCore::isLoaded(qint64 messageId) const
{
    const QList<MessageEntity>& messages = common().messages;
    // Looks through the loaded messages only; echoes in the outbox do not count.
    return std::any_of(messages.cbegin(), messages.cend(),
                       [messageId](const MessageEntity& message) { return message.id == messageId; });
}

void ConversationCore::onUpdateMessageEvents(const UpdateMessageEventPtr& event)
{
    if (!isSelectedOrganization(event->organizationId))
        return;
    QList<MessageEntity> messages = common().messages;
    bool changed = false;
    // Content and place are handled separately because one event can change both: new content
    // concerns the single messageId, while a move can cover many messages.
    for (MessageEntity& message : messages) {
        if (event->hasContent && message.id == event->messageId) {
            message = message.copyWith(std::nullopt, event->renderedContent);
            changed = true;
        }
        if (event->moves(message.id)) {
            message = event->movedMessage(message);
            changed = true;
        }
    }
    if (changed) {
        CommonChanges changes;
        changes.messages = std::move(messages);
        apply(changes);
    }
    if (event->isMove())
        followMove(*event);
}

void ConversationCore::onDeleteMessageEvents(const DeleteMessageEventPtr& event)
{
    if (!isSelectedOrganization(event->organizationId))
        return;
    QList<MessageEntity> messages = common().messages;
    // lastMessageId stays even if the oldest message is deleted, so the next older page is asked
    // for from the same id.
    messages.removeIf([&](const MessageEntity& message) { return message.id == event->messageId; });
    CommonChanges changes;
    changes.messages = std::move(messages);
    apply(changes);
}

void ConversationCore::onReactionEvents(const ReactionEventPtr& event)
{
    if (!isSelectedOrganization(event->organizationId))
        return;
    QList<MessageEntity> messages = common().messages;
    for (MessageEntity& message : messages) {
        if (message.id != event->messageId)
            continue;
        QList<ReactionEntity> reactions = message.reactions;
        // User and emoji name identify a reaction; the emoji code and type are not compared.
        const auto same = [&](const ReactionEntity& reaction) {
            return reaction.userId == event->userId && reaction.emojiName == event->emojiName;
        };
        if (event->op == ReactionOp::add) {
            // A user's reaction counts once, even when its event comes again
            // (over a page that already holds it).
            if (std::any_of(reactions.cbegin(), reactions.cend(), same))
                return;
            reactions.append(ReactionEntity(event->emojiName, event->emojiCode, event->reactionType, event->userId));
        } else {
            reactions.removeIf(same);
        }
        message = message.copyWith(std::nullopt, std::nullopt, std::nullopt, reactions);
        CommonChanges changes;
        changes.messages = std::move(messages);
        apply(changes);
        // `messages` has been moved from at this point, so the loop must not go on.
        return;
    }
}

void ConversationCore::onMessageFlagsEvents(const UpdateMessageFlagsEventPtr& event)
{
    if (!isSelectedOrganization(event->organizationId))
        return;
    QList<MessageEntity> messages = common().messages;
    const QString name = flagName(event->flag);
    bool changed = false;
    // One event can name many messages. Those not loaded are skipped, and the changes to the
    // others go out together in one apply() after the loop.
    for (const qint64 id : event->messages) {
        const auto found = std::find_if(messages.begin(), messages.end(),
                                        [id](const MessageEntity& message) { return message.id == id; });
        if (found == messages.end())
            continue;
        QList<QString> flags = found->flags.value_or(QList<QString>());
        // A flag is held once: the local read mark and the server's event
        // for it must not stack, or a later removal would leave one behind.
        if (event->op == UpdateMessageFlagsOp::add && !flags.contains(name))
            flags.append(name);
        else if (event->op == UpdateMessageFlagsOp::remove)
            flags.removeOne(name);
        *found = found->copyWith(std::nullopt, std::nullopt, flags);
        // Set for each message found, even if its flags turned out the same.
        changed = true;
    }
    if (!changed)
        return;
    CommonChanges changes;
    changes.messages = std::move(messages);
    apply(changes);
}

