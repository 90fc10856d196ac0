/*
 * Carries what conversations do alike: uploads, edits, sends, read marks, mention suggestions and
 * message events. Nearly every step reads commonState(), changes a copy and writes it back through
 * copyWithCommon() or updateCommon(). Coroutines take a QPointer to the holder before they wait
 * and test it afterwards, because the holder may close meanwhile and members must not be touched
 * then. attachHolder() therefore has to run before work starts. Uploads, edits, sends and read
 * marks use the writers of the organization the conversation was opened in, so a later switch does
 * not redirect them.
 */
#include "features/chat/chat_cubit_mixin.h"

#include "core/config/app_constants.h"
#include "core/errors/http_exception.h"
#include "core/errors/request_failure.h"
#include "core/errors/state_error.h"
#include "core/http_adapters/http_cancel_token.h"
#include "core/state/cubit_base.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/file_names.h"
#include "core/utils/spawn_guarded.h"
#include "domain/messages/entities/messages_request_entity.h"
#include "domain/messages/entities/messages_response_entity.h"
#include "domain/messages/entities/send_message_request_entity.h"
#include "domain/messages/entities/update_message_request_entity.h"
#include "domain/messages/entities/update_messages_flags_request_entity.h"
#include "domain/messages/entities/upload_file_request_entity.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "domain/messages/usecases/send_message_use_case.h"
#include "domain/messages/usecases/update_message_use_case.h"
#include "domain/messages/usecases/update_messages_flags_use_case.h"
#include "domain/messages/usecases/upload_file_use_case.h"
#include "domain/users/entities/users_request_entity.h"
#include "domain/users/usecases/get_users_use_case.h"
#include "features/chat/message_merging.h"

#include <QCoro/QCoroTimer>

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <limits>

namespace {

// Label for failures reported here; sends and their confirmation report under the label their
// caller passes.
const QString kWhere = QStringLiteral("ChatCubitMixin");

// Matches a Markdown link and captures its label and its target: "[a.png](/user_uploads/1/a.png)"
// gives "a.png" and "/user_uploads/1/a.png". The label ends at the first ']' and the target at the
// first ')'. The static is compiled on the first call and shared afterwards.
const QRegularExpression& attachmentLinkPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\[([^\]]+)\]\(([^)]+)\))"));
    return pattern;
}

// Only the server's own upload links are attachments; any other link is
// part of what the user wrote.
bool isUploadLink(const QString& url)
{
    // Looks at the path alone, so a relative link and a full URL to the same upload both match.
    return QUrl(url).path().startsWith(QLatin1String("/user_uploads/"));
}

// The last segment of a path, whichever separator the platform wrote.
QString lastPathSegment(const QString& path)
{
    // A missing separator gives -1, so a bare name comes back whole. For "C:\pics\a.png" the last
    // backslash is at 7 and the result starts at 8: "a.png".
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

// The body's "message", else the chat server's "msg"; absent without either.
std::optional<QString> uploadErrorText(const HttpException& error)
{
    // A body that is not a JSON object parses to an empty object, so both lookups miss and the
    // caller falls back to its own text. A "message" that is no string is passed over in favour of
    // "msg".
    const QJsonObject body = QJsonDocument::fromJson(error.body()).object();
    for (const auto* key : {"message", "msg"}) {
        const QJsonValue value = body.value(QLatin1String(key));
        if (value.isString())
            return value.toString();
    }
    return std::nullopt;
}

// The name under which a flag stands in a message's flag list; whatever is not starred is treated
// as read.
QString flagName(MessageFlag flag)
{
    return flag == MessageFlag::starred ? QStringLiteral("starred") : QStringLiteral("read");
}

// Writes the link form that attachmentLinkPattern() reads, so an upload sent in a message is found
// again when that message is edited.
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

} // namespace

// Stores its arguments only. The holder and the read timer arrive with attachHolder(); until then
// read marks are collected but no timer sends them.
ChatCubitMixin::ChatCubitMixin(ChatMixinDependencies dependencies, ConversationTimings timings)
    : m_deps(std::move(dependencies)), m_timings(timings)
{
}

// Uploads still running end on their own: their coroutines find the holder
// gone and touch nothing.
ChatCubitMixin::~ChatCubitMixin() = default;

// Call once, before any other work: m_holder is what the coroutines test after a wait, and a null
// one reads as "gone". The timer is the holder's child and the holder is the connection's context,
// so no timeout can reach this object after the holder is destroyed. As a single shot it fires
// once per quiet period, not repeatedly.
void ChatCubitMixin::attachHolder(CubitBase* holder)
{
    m_holder = holder;
    m_readTimer = new QTimer(holder);
    m_readTimer->setSingleShot(true);
    m_readTimer->setInterval(m_timings.readMarkDebounceMs);
    QObject::connect(m_readTimer, &QTimer::timeout, holder, [this] { sendMarkAsReadCommon(); });
}

// ---- uploads ----

QCoro::Task<void> ChatCubitMixin::uploadImagesCommon(std::optional<QList<ImageFileReference>> droppedImages,
                                                     std::optional<QList<PickedFile>> droppedPlatformImages)
{
    // Nothing is thrown to the caller from here: a failed image upload shows through the state's
    // error fields, and the exception is only reported. uploadFilesCommon() differs and rethrows
    // the first failure.
    try {
        co_await uploadImagesAsync(std::move(droppedImages), std::move(droppedPlatformImages));
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
    }
}

// Takes the images from the first source that applies: a non-empty platform list, then the dropped
// references, then the picker. An empty platform list falls through to the others, while a given
// but empty reference list uploads nothing and does not open the picker. All uploads are started
// before the first is awaited, and the first failure is thrown only once all have ended.
QCoro::Task<void> ChatCubitMixin::uploadImagesAsync(std::optional<QList<ImageFileReference>> droppedImages,
                                                    std::optional<QList<PickedFile>> droppedPlatformImages)
{
    auto batch = std::make_shared<UploadBatch>();
    std::vector<QCoro::Task<void>> uploads;
    if (droppedPlatformImages && !droppedPlatformImages->isEmpty()) {
        for (const PickedFile& record : std::as_const(*droppedPlatformImages)) {
            const QByteArray bytes = record.contents.value_or(QByteArray());
            PickedFile file;
            // An empty path is turned into an absent one, so later code has just one form of "no
            // path" to handle.
            file.path = record.path && !record.path->isEmpty() ? record.path : std::nullopt;
            file.name = record.name;
            // The bytes in hand decide the size; the record's own figure counts only when there
            // are none.
            file.size = bytes.isEmpty() ? record.size : bytes.size();
            file.contents = bytes.isEmpty() ? std::nullopt : std::optional<QByteArray>(bytes);
            uploads.push_back(startUpload(file, UploadFileType::Image, batch));
        }
    } else {
        QList<ImageFileReference> references;
        if (droppedImages) {
            references = *droppedImages;
        } else if (std::shared_ptr<FilePicker> picker = m_filePicker) {
            QPointer<CubitBase> alive = m_holder;
            // The user may keep the picker open for long and leave the conversation meanwhile,
            // hence the check right after it.
            const QStringList paths = co_await pickImages(*picker);
            if (!alive)
                co_return;
            for (const QString& path : paths)
                references.append(ImageFileReference{path, std::nullopt});
        }
        for (const ImageFileReference& reference : std::as_const(references)) {
            // Bytes already in memory are sent from there; a file is streamed.
            const bool inMemory = reference.bytes && !reference.bytes->isEmpty();
            PickedFile file;
            // Either the bytes or the path is passed on, not both; with bytes in memory the path
            // is dropped.
            file.path = inMemory || reference.path.isEmpty() ? std::nullopt : std::optional<QString>(reference.path);
            file.name = lastPathSegment(reference.path);
            file.size = reference.bytes ? reference.bytes->size() : QFileInfo(reference.path).size();
            file.contents = inMemory ? reference.bytes : std::nullopt;
            uploads.push_back(startUpload(file, UploadFileType::Image, batch));
        }
    }
    co_await awaitAll(std::move(uploads));
    // Thrown only now, so one refused image does not stop the others of the same drop.
    if (batch->firstFailure)
        std::rethrow_exception(batch->firstFailure);
}

// An absent list means "ask the user" and an empty one means "nothing to do". Without a picker the
// call ends quietly. A failed upload is shown in the state and the first one is also thrown to the
// caller after every upload has ended.
QCoro::Task<void> ChatCubitMixin::uploadFilesCommon(std::optional<QList<PickedFile>> droppedFiles)
{
    if (!droppedFiles) {
        std::shared_ptr<FilePicker> picker = m_filePicker;
        if (!picker)
            co_return;
        QPointer<CubitBase> alive = m_holder;
        droppedFiles = co_await pickNonImageFiles(*picker);
        if (!alive)
            co_return;
    }
    if (!droppedFiles || droppedFiles->isEmpty())
        co_return;
    auto batch = std::make_shared<UploadBatch>();
    std::vector<QCoro::Task<void>> uploads;
    for (const PickedFile& record : std::as_const(*droppedFiles)) {
        // Images are left out here even when dropped among other files, since they travel by
        // uploadImagesCommon().
        if (isImageExtension(extensionOf(record.name)))
            continue;
        uploads.push_back(startUpload(record, UploadFileType::File, batch));
    }
    co_await awaitAll(std::move(uploads));
    if (batch->firstFailure)
        std::rethrow_exception(batch->firstFailure);
}

// QCoro tasks begin to run when they are created, so the uploads overlap and awaiting them in turn
// does not line them up one behind another.
QCoro::Task<void> ChatCubitMixin::awaitAll(std::vector<QCoro::Task<void>> uploads)
{
    // Each upload ends by itself and never throws; waiting for every one
    // keeps none of them unowned.
    for (QCoro::Task<void>& upload : uploads)
        co_await std::move(upload);
}

// Puts the entry into the state first and starts the transfer second, because progress and the
// final result find their entry there by local id. It is a plain function that returns the running
// task, so entries appear in the order of the files.
QCoro::Task<void> ChatCubitMixin::startUpload(const PickedFile& file, UploadFileType type,
                                              std::shared_ptr<UploadBatch> batch)
{
    UploadingFileEntity entry;
    // Two files of one name in one drop need two ids: the clock may not
    // have moved on between them.
    m_lastUploadMicros = std::max(UploadFileEntity::nowMicros(), m_lastUploadMicros + 1);
    // With the clock at 5000 for two files in a row, the first id uses 5000 and the second
    // max(5000, 5001) = 5001.
    entry.localId = UploadFileEntity::makeLocalId(file.name, m_lastUploadMicros);
    entry.filename = file.name;
    entry.size = file.size;
    entry.type = type;
    entry.path = file.path;
    entry.bytes = file.contents.value_or(QByteArray());
    entry.bytesSent = 0;
    // A size of 0 is taken as "not known", which leaves the total absent instead of giving
    // progress a zero to divide by.
    entry.total = file.size == 0 ? std::nullopt : std::optional<qint64>(file.size);
    QList<ComposerUpload> uploads = commonState().uploadedFiles;
    uploads.append(entry);
    CommonChanges changes;
    changes.uploadedFiles = std::move(uploads);
    copyWithCommon(changes);
    // The coroutine takes its arguments by value, so it does not depend on `entry` or on the
    // caller's loop variable once this returns.
    return uploadSingleFileCommon(entry.localId, file, type, std::move(batch));
}

// Runs one transfer and settles its entry: success replaces it, a cancel removes it, a refusal
// removes it and sets the error fields, and any other exception removes it and is reported.
// Nothing is thrown; a refusal reaches the caller through the batch. The token in m_cancelTokens
// marks the transfer as current for as long as it runs.
QCoro::Task<void> ChatCubitMixin::uploadSingleFileCommon(QString localId, PickedFile file, UploadFileType type,
                                                         std::shared_ptr<UploadBatch> batch)
{
    auto token = std::make_shared<HttpCancelToken>();
    m_cancelTokens[localId] = token;
    const QPointer<CubitBase> alive = m_holder;
    // The holder is tested before the map is read, since the map goes with this object. A cancel
    // takes the token out of the map, so progress or a reply that arrives afterwards is ignored.
    // Comparing the token itself, not just the id, ties the answer to this very transfer.
    const auto isRunning = [this, alive, localId, token] {
        if (!alive)
            return false;
        const auto found = m_cancelTokens.find(localId);
        return found != m_cancelTokens.end() && found->second == token;
    };
    // Chosen before the wait, so the transfer stays with the organization it began in.
    std::shared_ptr<UploadFileUseCase> upload = writers().uploadFile;
    // May be called after a cancel or after the holder has gone, so it asks isRunning() each time.
    UploadProgress progress = [this, isRunning, localId](qint64 sent, qint64 total) {
        if (isRunning())
            updateProgress(localId, sent, total);
    };
    try {
        const UploadFileResponseEntity reply = co_await upload->call(UploadFileRequestEntity{file}, token, progress);
        // A cancel that came after the transfer leaves no entry.
        if (isRunning()) {
            replaceWithUploaded(localId, reply.toUploadedFileEntity(localId, file.path.value_or(QString()), file.size,
                                                                     type, file.contents.value_or(QByteArray())));
        }
    } catch (const HttpException& error) {
        // A cancel arrives as an HttpException too, but it is the user's wish and no error: it
        // takes the branch below and shows no message.
        if (alive && error.type() != HttpException::Type::Cancelled) {
            QList<ComposerUpload> uploads = commonState().uploadedFiles;
            uploads.removeIf([&](const ComposerUpload& entry) { return localIdOf(entry) == localId; });
            CommonChanges changes;
            changes.uploadedFiles = std::move(uploads);
            // Without the server's words (a local read error, a cut
            // connection, a bare 5xx) the failure still shows, in our own.
            changes.uploadFileError = uploadErrorText(error).value_or(error.message());
            changes.uploadFileErrorName = file.name;
            copyWithCommon(changes);
            // The batch keeps the first failure, while the state's error fields are overwritten by
            // each one and so show the last.
            if (!batch->firstFailure)
                batch->firstFailure = std::current_exception();
        } else if (alive) {
            removeUploadedFileCommon(localId);
        }
    } catch (...) {
        if (alive)
            removeUploadedFileCommon(localId);
        DebugInspection::report(kWhere, std::current_exception());
    }
    // After a cancel the token is already out of the map, and without a holder the map must not be
    // touched; isRunning() covers both.
    if (isRunning())
        m_cancelTokens.erase(localId);
}

// Changes only an entry that is still uploading. A finished entry with the same id keeps its
// result.
void ChatCubitMixin::updateProgress(const QString& localId, qint64 bytesSent, qint64 total)
{
    QList<ComposerUpload> uploads = commonState().uploadedFiles;
    for (ComposerUpload& entry : uploads) {
        if (auto* sending = std::get_if<UploadingFileEntity>(&entry); sending && sending->localId == localId)
            entry = sending->copyWith(bytesSent, total);
    }
    CommonChanges changes;
    changes.uploadedFiles = std::move(uploads);
    copyWithCommon(changes);
}

// The entry is replaced in its place, so attachments keep the order in which they were added,
// whichever transfer ends first. If the entry has been removed meanwhile, nothing is added.
void ChatCubitMixin::replaceWithUploaded(const QString& localId, const UploadedFileEntity& uploaded)
{
    QList<ComposerUpload> uploads = commonState().uploadedFiles;
    for (ComposerUpload& entry : uploads) {
        if (localIdOf(entry) == localId)
            entry = uploaded;
    }
    CommonChanges changes;
    changes.uploadedFiles = std::move(uploads);
    copyWithCommon(changes);
}

// An unknown id leaves the list as it was. That matters for a cancel, where both
// cancelUploadCommon() and the ending transfer call this.
void ChatCubitMixin::removeUploadedFileCommon(const QString& localId)
{
    QList<ComposerUpload> uploads = commonState().uploadedFiles;
    uploads.removeIf([&](const ComposerUpload& entry) { return localIdOf(entry) == localId; });
    CommonChanges changes;
    changes.uploadedFiles = std::move(uploads);
    copyWithCommon(changes);
}

// Serves running and finished uploads alike: a finished one has no token any more, so only its
// entry goes.
void ChatCubitMixin::cancelUploadCommon(const QString& localId)
{
    const auto found = m_cancelTokens.find(localId);
    if (found != m_cancelTokens.end()) {
        const std::shared_ptr<HttpCancelToken> token = found->second;
        // Erased before cancel(), so isRunning() already says no if the cancel resumes the
        // transfer at once. The shared pointer was copied first because erasing invalidates
        // `found`.
        m_cancelTokens.erase(found);
        token->cancel(QStringLiteral("canceled_by_user:") + localId);
    }
    removeUploadedFileCommon(localId);
}

void ChatCubitMixin::cancelAllUploads()
{
    std::map<QString, std::shared_ptr<HttpCancelToken>> running;
    // The map is emptied before the first cancel, so a transfer that resumes during the loop
    // cannot change what is being iterated. The entries in the state are not removed here.
    running.swap(m_cancelTokens);
    for (auto& [localId, token] : running)
        token->cancel(QStringLiteral("canceled_by_user:") + localId);
}

// ---- editing ----

QList<EditingAttachment> ChatCubitMixin::parseAttachments(const QString& text)
{
    // Keeps the order of the text and does not merge repeated links; buildMessageContent() does
    // that. Links that lead elsewhere are skipped and so stay part of the text.
    QList<EditingAttachment> attachments;
    QRegularExpressionMatchIterator matches = attachmentLinkPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (isUploadLink(match.captured(2)))
            attachments.append(EditingAttachment::fromLink(match.captured(1), match.captured(2), match.captured(0)));
    }
    return attachments;
}

// Gives the text for the composer without its upload links, which setUploadedFiles() holds
// separately. "Hi", a line with only an upload link, and "Bye" become "Hi" and "Bye". A blank line
// the user wrote stays, because only a line that held an upload can be dropped.
QString ChatCubitMixin::editableText(const QString& rawContent)
{
    QStringList kept;
    for (QString line : rawContent.split(QLatin1Char('\n'))) {
        bool hadUpload = false;
        // The attachments are parsed once, before the loop body shortens `line`, so the removals
        // do not disturb the iteration.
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

// Fills the attachments of the message being edited, replacing earlier ones. The composer's own
// uploads, in uploadedFiles, are not touched.
void ChatCubitMixin::setUploadedFiles(const QString& rawContent)
{
    CommonChanges changes;
    changes.editingAttachments = parseAttachments(rawContent);
    copyWithCommon(changes);
}

// Takes out the first equal attachment and marks the message as edited, so a change counts even
// when its text stayed the same.
void ChatCubitMixin::removeEditingAttachment(const EditingAttachment& attachment)
{
    QList<EditingAttachment> attachments = commonState().editingAttachments;
    attachments.removeOne(attachment);
    CommonChanges changes;
    changes.editingAttachments = std::move(attachments);
    changes.isEdited = true;
    copyWithCommon(changes);
}

// Empties both lists, the links of the edited message and the composer's uploads. An upload that
// ends later finds no entry to replace and adds nothing.
void ChatCubitMixin::cancelEdit()
{
    CommonChanges changes;
    changes.isEdited = false;
    changes.editingAttachments = QList<EditingAttachment>();
    changes.uploadedFiles = QList<ComposerUpload>();
    copyWithCommon(changes);
}

// Builds the body that is sent: one line per attachment, first those of the edited message, then
// finished uploads, then the text. Uploads still running are left out. With the attachment
// "[a](/user_uploads/1/a)" and a text of "Hi" followed by that same link on its own line, the link
// is stripped from the text and the result is the link, then "Hi". With nothing attached and no
// text the result is empty.
QString ChatCubitMixin::buildMessageContent(const QString& text, bool stripExistingAttachmentsFromContent) const
{
    QStringList lines;
    for (const EditingAttachment& attachment : commonState().editingAttachments) {
        const QString raw = attachment.rawMatch.trimmed();
        lines.append(raw.isEmpty() ? attachmentLine(attachment.name, attachment.url) : raw);
    }
    for (const ComposerUpload& entry : commonState().uploadedFiles) {
        if (const auto* uploaded = std::get_if<UploadedFileEntity>(&entry))
            lines.append(attachmentLine(uploaded->filename, uploaded->url));
    }
    lines.removeAll(QString());
    // A file both kept from the edited message and listed again is sent once; the first place
    // wins.
    lines.removeDuplicates();

    QString body = text.trimmed();
    if (stripExistingAttachmentsFromContent && !lines.isEmpty()) {
        const QSet<QString> attached(lines.cbegin(), lines.cend());
        QStringList kept = body.split(QLatin1Char('\n'));
        // Whole trimmed lines are compared, so a link inside a sentence stays where the user put
        // it.
        kept.removeIf([&](const QString& line) { return attached.contains(line.trimmed()); });
        body = kept.join(QLatin1Char('\n')).trimmed();
    }
    if (!body.isEmpty())
        lines.append(body);
    return lines.join(QLatin1Char('\n'));
}

// The content is built before the wait, so what the composer does meanwhile cannot alter it. A
// failure is reported and thrown on with attachments and uploads untouched, so the edit can be
// tried again; only success clears them.
QCoro::Task<void> ChatCubitMixin::updateMessage(QString text, qint64 messageId)
{
    UpdateMessageRequestEntity request;
    request.messageId = messageId;
    request.content = buildMessageContent(text);
    const QPointer<CubitBase> alive = m_holder;
    std::shared_ptr<UpdateMessageUseCase> update = writers().updateMessage;
    try {
        co_await update->call(request);
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
        throw;
    }
    if (!alive)
        co_return;
    CommonChanges changes;
    changes.uploadedFiles = QList<ComposerUpload>();
    changes.editingAttachments = QList<EditingAttachment>();
    changes.isEdited = false;
    copyWithCommon(changes);
}

// ---- read marks ----

void ChatCubitMixin::scheduleMarkAsReadCommon(qint64 messageId)
{
    // The organization the conversation was opened in comes first, so ids are not mixed with those
    // of another one selected since. pendingReadMessageIds() picks its batch by the same rule, and
    // the two must stay alike.
    const OrganizationRef organization = m_openedIn.isSet() ? m_openedIn : OrganizationRef::current();
    ReadBatch& batch = m_pendingReads[organization.baseUrl];
    batch.organization = organization;
    // Queued even when the message is not among the loaded ones; only the local flag below needs
    // it there.
    batch.ids.insert(messageId);
    QList<MessageEntity> messages = commonState().messages;
    for (MessageEntity& message : messages) {
        if (message.id != messageId)
            continue;
        QList<QString> flags = message.flags.value_or(QList<QString>());
        // The flag is shown at once, ahead of the server, and an already read message causes no
        // state change.
        if (!flags.contains(QStringLiteral("read"))) {
            flags.append(QStringLiteral("read"));
            message = message.copyWith(std::nullopt, std::nullopt, flags);
            CommonChanges changes;
            changes.messages = std::move(messages);
            copyWithCommon(changes);
        }
        // The list may just have been moved into the changes, so the loop must not go on over it.
        break;
    }
    // Each call starts the wait anew, so a quick scroll over many messages ends in one request per
    // organization.
    restartReadTimer();
}

QList<qint64> ChatCubitMixin::pendingReadMessageIds() const
{
    const OrganizationRef organization = m_openedIn.isSet() ? m_openedIn : OrganizationRef::current();
    const auto found = m_pendingReads.find(organization.baseUrl);
    return found == m_pendingReads.end() ? QList<qint64>() : found->second.ids.toList();
}

void ChatCubitMixin::restartReadTimer()
{
    // A closed holder gets no new timer; what has been collected goes out through
    // flushReadMarks().
    if (m_readTimer && m_holder && !m_holder->isClosed())
        m_readTimer->start();
}

// With per-organization writers any known organization can be reached. Without them the shared
// writers serve the current one, so a batch may go only if it belongs there.
bool ChatCubitMixin::canSend(const OrganizationRef& organization) const
{
    return m_deps.writersFor ? organization.isSet() : organization.baseUrl == OrganizationRef::current().baseUrl;
}

// Each batch goes to the organization it was collected in; a batch that
// cannot go there now waits until it can.
void ChatCubitMixin::sendMarkAsReadCommon()
{
    // The iterator moves either by ++ for a waiting batch or by the result of erase() for a sent
    // one, never by both.
    for (auto it = m_pendingReads.begin(); it != m_pendingReads.end();) {
        if (!canSend(it->second.organization)) {
            ++it;
            continue;
        }
        const QList<qint64> ids = it->second.ids.toList();
        // Ids and writers are read out before the erase invalidates `it`. The batch leaves the map
        // before its request starts, so ids marked from then on open a new batch.
        const ConversationWriters target = writersOf(it->second.organization);
        it = m_pendingReads.erase(it);
        if (ids.isEmpty())
            continue;
        UpdateMessagesFlagsRequestEntity request;
        request.messages = ids;
        request.op = UpdateMessageFlagsOp::add;
        request.flag = MessageFlag::read;
        spawnGuarded(markAsRead(target.updateMessagesFlags, std::move(request)),
                     QStringLiteral("ChatCubitMixin.sendMarkAsRead"));
    }
}

// Sends at once instead of after the pause; the timer is stopped so that it does not fire for the
// same marks. Batches that cannot go now stay in the map.
void ChatCubitMixin::flushReadMarks()
{
    if (m_readTimer)
        m_readTimer->stop();
    sendMarkAsReadCommon();
}

// ---- organization of the conversation ----

void ChatCubitMixin::openInCurrentOrganization()
{
    // Fixes the organization that writers(), the outbox and the read marks refer to from here on,
    // until the next call.
    m_openedIn = OrganizationRef::current();
}

// Falls back to the shared use cases when there is no per-organization factory or the organization
// is not set.
ConversationWriters ChatCubitMixin::writersOf(const OrganizationRef& organization) const
{
    if (m_deps.writersFor && organization.isSet())
        return m_deps.writersFor(organization);
    // Filled by position, so the order must follow the fields of ConversationWriters.
    return ConversationWriters{m_deps.sendMessage, m_deps.updateMessage, m_deps.updateMessagesFlags, m_deps.uploadFile,
                               m_deps.getMessages};
}

ConversationWriters ChatCubitMixin::writers() const
{
    return writersOf(m_openedIn);
}

void ChatCubitMixin::setIsMessagePending(bool pending)
{
    updateCommon([pending](ChatCommonState& state) { state.isMessagePending = pending; });
}

void ChatCubitMixin::clearUploadFileError()
{
    // Text and file name are reset in one update, so no screen sees a name without its error.
    updateCommon([](ChatCommonState& state) {
        state.uploadFileError.reset();
        state.uploadFileErrorName.reset();
    });
}

// Shows the message as an echo, sends it and sorts the outcome. An id from the server turns the
// echo into a message. A failure that may still have reached the server leaves it "sending" while
// confirmSend() looks for it. A clear refusal marks it failed or, from the composer, drops it and
// throws the HttpException on; other refusals are only reported.
QCoro::Task<void> ChatCubitMixin::sendCommon(SendMessageRequestEntity request, QString where, bool fromComposer)
{
    std::shared_ptr<SendMessageUseCase> send = writers().sendMessage;
    if (!send) {
        DebugInspection::report(where, std::make_exception_ptr(StateError(QStringLiteral("No conversation is open"))));
        co_return;
    }
    setIsMessagePending(true);
    const QPointer<CubitBase> alive = m_holder;
    const QList<MessageEntity>& loaded = commonState().messages;
    // The highest loaded id, or 0 with nothing loaded, is recorded with the entry as it stands
    // before the send.
    qint64 newestKnown = 0;
    for (const MessageEntity& message : loaded)
        newestKnown = std::max(newestKnown, message.id);
    QList<MessageNarrowEntity> narrow;
    try {
        narrow = sendNarrow();
    } catch (const StateError&) {
        // Without a narrow an unanswered send cannot be looked up later; it
        // then shows as failed rather than as sent.
    }
    const ConversationOutbox::Entry& entry =
        m_outbox.add(m_openedIn, std::move(request), std::move(narrow), ownUserId().value_or(0), newestKnown,
                     QDateTime::currentDateTimeUtc());
    // Id and request are copied out because `entry` refers into the outbox, which may change
    // during the wait below.
    const QString localId = entry.echo.localId;
    SendMessageRequestEntity outgoing = entry.request;
    // Without a queue the server would not name the message in an event.
    outgoing.queueId = eventQueueOf(m_openedIn);
    if (!outgoing.queueId)
        outgoing.localId.reset();
    // Makes the echo visible before the request is made.
    refreshOutbox();

    std::exception_ptr refusal;
    try {
        const qint64 id = co_await send->call(outgoing);
        if (alive) {
            if (fromComposer)
                updateCommon([](ChatCommonState& state) { state.uploadedFiles.clear(); });
            delivered(localId, id);
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // Separates a send that surely did not take place from one whose answer was merely lost;
        // only the first may be handed back, or the message could be written twice.
        if (!RequestFailure::mayHaveHappened(failure)) {
            refusal = failure;
        } else {
            DebugInspection::report(where, failure);
        }
        if (!refusal && alive) {
            // An unclear outcome empties the composer like a success, since the message is still
            // on its way in the list.
            if (fromComposer)
                updateCommon([](ChatCommonState& state) { state.uploadedFiles.clear(); });
            // Runs on its own, so the composer is released below while the check may go on for a
            // long time.
            spawnGuarded(confirmSend(localId, where), where);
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
    dropEcho(localId);
    // Rethrown only to learn its type: an HTTP error goes on to the caller with the server's
    // reason, anything else ends here.
    try {
        std::rethrow_exception(refusal);
    } catch (const HttpException&) {
        throw;
    } catch (...) {
        DebugInspection::report(where, std::current_exception());
    }
}

// Finds out whether an unanswered send arrived by reading the newest messages of its conversation.
// It ends when the message is found, when a page without it arrives, or when the echo has been
// settled elsewhere; a failed read only means another try.
QCoro::Task<void> ChatCubitMixin::confirmSend(QString localId, QString where)
{
    const QPointer<CubitBase> alive = m_holder;
    int pause = m_timings.sendCheckFirstMs;
    while (true) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(pause));
        // Looked up afresh after each wait, since a pointer from before may no longer hold. An
        // entry that is gone or no longer "sending" has been settled by an event or another path.
        const ConversationOutbox::Entry* entry = alive ? m_outbox.find(localId) : nullptr;
        if (!entry || entry->echo.delivery != MessageEntity::Delivery::sending)
            co_return;
        if (entry->narrow.isEmpty()) {
            failedToArrive(localId);
            co_return;
        }
        // Asks for the 50 newest messages and none after them; a send not found among these counts
        // as failed.
        MessagesRequestEntity look;
        look.anchor = MessageAnchor::newest();
        look.narrow = entry->narrow;
        look.numBefore = 50;
        look.numAfter = 0;
        look.applyMarkdown = false;
        look.includeAnchor = true;
        // Reads from the organization the message was sent in, which need not be the open one by
        // now.
        std::shared_ptr<GetMessagesUseCase> read = writersOf(entry->organization).getMessages;
        if (!read) {
            failedToArrive(localId);
            co_return;
        }
        // Empty means the read itself failed, which says nothing about the message; a page, even
        // one without messages, is an answer.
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
        // Doubles up to the limit: with a first pause of 2000 ms and a longest of 15000 ms the
        // waits are 2000, 4000, 8000, 15000 and then 15000 again.
        pause = std::min(pause * 2, m_timings.sendCheckLongestMs);
    }
}

// Turns an echo into a delivered message with the server's id. If the entry is already gone,
// because the message's own event came first and takeOwnEcho() took it, nothing is left to do.
void ChatCubitMixin::delivered(const QString& localId, qint64 id)
{
    std::optional<ConversationOutbox::Entry> entry = m_outbox.take(localId);
    if (!entry)
        return;
    // A message sent from a conversation that is no longer shown leaves the outbox but is not put
    // among the messages on screen.
    const bool shown = entry->organization == m_openedIn && showsSend(entry->request);
    MessageEntity sent = entry->echo;
    sent.id = id;
    sent.delivery = MessageEntity::Delivery::delivered;
    const QList<MessageEntity> echoes = m_outbox.echoes(m_openedIn, [this](const auto& r) { return showsSend(r); });
    // The message may have been loaded by a page or an event before the reply came; it is not
    // added a second time.
    const bool add = shown && !isLoaded(id);
    // Echo out and message in are one state change, so the list shows neither both nor a gap.
    updateCommon([&](ChatCommonState& state) {
        state.outbox = echoes;
        if (add)
            state.messages = message_merging::mergeInIdOrder(state.messages, {sent});
    });
}

// The entry stays in the outbox as failed, which is what sendAgain() requires.
void ChatCubitMixin::failedToArrive(const QString& localId)
{
    if (m_outbox.markFailed(localId))
        refreshOutbox();
}

void ChatCubitMixin::dropEcho(const QString& localId)
{
    if (m_outbox.take(localId))
        refreshOutbox();
}

// Accepts only a failed echo of the open organization; a second tap finds it gone and does
// nothing.
void ChatCubitMixin::sendAgain(const QString& localId)
{
    const ConversationOutbox::Entry* entry = m_outbox.find(localId);
    if (!entry || entry->echo.delivery != MessageEntity::Delivery::failed || !(entry->organization == m_openedIn))
        return;
    // Copied before dropEcho() removes the entry it comes from. Its local and queue ids are
    // cleared because the new send gets its own.
    SendMessageRequestEntity request = entry->request;
    request.localId.reset();
    request.queueId.reset();
    dropEcho(localId);
    spawnGuarded(sendCommon(std::move(request), kWhere, false), kWhere);
}

// The event of an own message names the echo it belongs to, which can now go. Events without a
// local id, or with one the outbox does not hold, change nothing.
void ChatCubitMixin::takeOwnEcho(const MessageEventEntity& event)
{
    if (event.localMessageId && m_outbox.take(*event.localMessageId))
        refreshOutbox();
}

void ChatCubitMixin::refreshOutbox()
{
    const QList<MessageEntity> echoes = m_outbox.echoes(m_openedIn, [this](const auto& r) { return showsSend(r); });
    // An unchanged list is not written, which spares the screen a needless update.
    if (echoes == commonState().outbox)
        return;
    updateCommon([&echoes](ChatCommonState& state) { state.outbox = echoes; });
}

// ---- mentions ----

QCoro::Task<void> ChatCubitMixin::getMentionSuggestions(QString query)
{
    // Read before any wait, so the ranking uses the members of the conversation the query was
    // typed in.
    const QList<qint64> members = mentionMembers();
    if (!commonState().showMentionPopup)
        co_return;
    CommonChanges pending;
    pending.isSuggestionsPending = true;
    copyWithCommon(pending);
    const QPointer<CubitBase> alive = m_holder;
    const std::optional<qint64> organization = AppConstants::selectedOrganizationId();
    try {
        QList<UserEntity> users = commonState().suggestedMentions;
        // The user list is fetched once per organization and then filtered locally for each query.
        // The first test is needed because two absent ids compare equal, and then nothing would be
        // fetched.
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
                copyWithCommon(changes);
            } else {
                // The organization was switched during the request: neither the reply nor the list
                // held before it may be offered.
                users.clear();
            }
        }
        const QString needle = query.toLower();
        // A user stays if name or email contains the query, ignoring case; an empty query keeps
        // everyone.
        if (!needle.isEmpty()) {
            users.removeIf([&](const UserEntity& user) {
                return !user.fullName.toLower().contains(needle) && !user.email.toLower().contains(needle);
            });
        }
        CommonChanges changes;
        changes.filteredSuggestedMentions = rankMentions(std::move(users), members, query);
        copyWithCommon(changes);
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
    }
    // Reached after a failure as well, so the pending mark is cleared either way, provided the
    // holder still exists.
    if (!alive)
        co_return;
    CommonChanges done;
    done.isSuggestionsPending = false;
    copyWithCommon(done);
}

// Members come first, in the order of `members`; the rest follow by how well the name matches.
// With members 7 and 3 and the query "an", the order is 7, 3, Anna, Maria Anders, Ivanova. The
// sort is stable, so equals keep the order of the list.
QList<UserEntity> ChatCubitMixin::rankMentions(QList<UserEntity> users, const QList<qint64>& members,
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
        // The query sits inside a word, or only the email matched.
        return 2;
    };
    const auto rank = [&](const UserEntity& user) {
        const qsizetype index = members.indexOf(user.userId);
        // The largest index puts every non-member behind the members. A member's second value is 0
        // because its place alone decides.
        return index < 0 ? std::pair<qsizetype, int>(std::numeric_limits<qsizetype>::max(), nameMatch(user))
                         : std::pair<qsizetype, int>(index, 0);
    };
    std::stable_sort(users.begin(), users.end(),
                     [&](const UserEntity& a, const UserEntity& b) { return rank(a) < rank(b); });
    return users;
}

void ChatCubitMixin::setShowMentionPopup(bool show)
{
    if (commonState().showMentionPopup == show)
        return;
    CommonChanges changes;
    changes.showMentionPopup = show;
    copyWithCommon(changes);
}

// ---- organization switch ----

void ChatCubitMixin::onOrganizationChangedCommon()
{
    // The tokens go first, so late replies of the old organization are ignored, and then the
    // entries are cleared below. Messages, outbox and collected read marks are kept here.
    cancelAllUploads();
    // Makes the next mention query fetch the users again; the old list is emptied below.
    m_mentionsOrganization.reset();
    CommonChanges changes;
    changes.uploadedFiles = QList<ComposerUpload>();
    changes.editingAttachments = QList<EditingAttachment>();
    changes.isEdited = false;
    changes.suggestedMentions = QList<UserEntity>();
    changes.filteredSuggestedMentions = QList<UserEntity>();
    copyWithCommon(changes);
    // A batch that had to wait for its organization may be able to go now, so the timer gives it
    // another try.
    if (!m_pendingReads.empty())
        restartReadTimer();
}

// ---- events ----

bool ChatCubitMixin::isSelectedOrganization(qint64 organizationId)
{
    // With no organization selected the comparison is false, so no event applies.
    return AppConstants::selectedOrganizationId() == organizationId;
}

bool ChatCubitMixin::isLoaded(qint64 messageId) const
{
    const QList<MessageEntity>& messages = commonState().messages;
    return std::any_of(messages.cbegin(), messages.cend(),
                       [messageId](const MessageEntity& message) { return message.id == messageId; });
}

// One event can change content and move messages, so both are tested for each message, and the
// move works on the message with its new content.
void ChatCubitMixin::onUpdateMessageEvents(const UpdateMessageEventPtr& event)
{
    if (!isSelectedOrganization(event->organizationId))
        return;
    QList<MessageEntity> messages = commonState().messages;
    bool changed = false;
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
        copyWithCommon(changes);
    }
    // Called after the state is written and even when no loaded message was concerned, so the
    // handler sees the moved messages already in their new form.
    if (event->isMove())
        onMessagesMoved(*event);
}

void ChatCubitMixin::onDeleteMessageEvents(const DeleteMessageEventPtr& event)
{
    if (!isSelectedOrganization(event->organizationId))
        return;
    QList<MessageEntity> messages = commonState().messages;
    // An id that is not loaded leaves the list as it was.
    messages.removeIf([&](const MessageEntity& message) { return message.id == event->messageId; });
    CommonChanges changes;
    changes.messages = std::move(messages);
    copyWithCommon(changes);
}

void ChatCubitMixin::onReactionEvents(const ReactionEventPtr& event)
{
    if (!isSelectedOrganization(event->organizationId))
        return;
    QList<MessageEntity> messages = commonState().messages;
    for (MessageEntity& message : messages) {
        if (message.id != event->messageId)
            continue;
        QList<ReactionEntity> reactions = message.reactions;
        // A reaction is identified by user and emoji name; the same pair decides both the
        // duplicate test and the removal.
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
        copyWithCommon(changes);
        // Ids are unique in the list, and it has been moved away just above, so the loop ends with
        // the first match.
        return;
    }
}

// Applies one flag to every loaded message the event names and writes the state once for all of
// them. Ids that are not loaded are skipped, and absent flags are read as an empty list.
void ChatCubitMixin::onMessageFlagsEvents(const UpdateMessageFlagsEventPtr& event)
{
    if (!isSelectedOrganization(event->organizationId))
        return;
    QList<MessageEntity> messages = commonState().messages;
    const QString name = flagName(event->flag);
    bool changed = false;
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
        changed = true;
    }
    if (!changed)
        return;
    CommonChanges changes;
    changes.messages = std::move(messages);
    copyWithCommon(changes);
}
