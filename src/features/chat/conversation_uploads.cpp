/*
 * Runs a composer's uploads, from picked or dropped files to finished entries in the shared chat
 * state. Both entry points turn their input into PickedFile records, and start() puts an entry in
 * the list before uploadOne() sends the file. From then on the local id ties together the list
 * entry, the cancel token and the late callbacks. The state is changed by reading the list,
 * altering the copy and writing it back with no await in between, so parallel uploads do not
 * overwrite one another's entries.
 */
#include "features/chat/conversation_uploads.h"

#include "core/errors/http_exception.h"
#include "core/http_adapters/http_cancel_token.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/file_names.h"
#include "domain/messages/entities/upload_file_request_entity.h"
#include "domain/messages/usecases/upload_file_use_case.h"
#include "features/chat/common_changes.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {

const QString kWhere = QStringLiteral("ConversationUploads");

// The last segment of a path, whichever separator the platform wrote.
QString lastPathSegment(const QString& path)
{
    // For "a/b\c.png" the separators are at 1 and 3, so the name starts at 4: "c.png". Without a
    // separator both searches give -1 and the whole string is kept; a path ending in a separator
    // gives an empty name.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

// The body's "message", else the chat server's "msg"; absent without either.
std::optional<QString> uploadErrorText(const HttpException& error)
{
    // A body that is not a JSON object parses to an empty object here, so it ends in nullopt
    // instead of an error.
    const QJsonObject body = QJsonDocument::fromJson(error.body()).object();
    for (const auto* key : {"message", "msg"}) {
        // A "message" that is not a string is passed over and "msg" is tried; an empty string
        // still counts as found.
        const QJsonValue value = body.value(QLatin1String(key));
        if (value.isString())
            return value.toString();
    }
    return std::nullopt;
}

} // namespace

ConversationUploads::ConversationUploads(ConversationStateAccess state, QObject* holder,
                                         std::function<std::shared_ptr<UploadFileUseCase>()> uploader)
    : m_state(std::move(state)), m_holder(holder), m_uploader(std::move(uploader))
{
}

// Emitting the list clears a shown upload error, as every shared change does.
void ConversationUploads::setUploads(QList<ComposerUpload> uploads)
{
    CommonChanges changes;
    changes.uploadedFiles = std::move(uploads);
    m_state.update([&changes](ChatCommonState& state) { changes.applyTo(state); });
}

QCoro::Task<void> ConversationUploads::uploadImages(std::optional<QList<ImageFileReference>> droppedImages,
                                                     std::optional<QList<PickedFile>> droppedPlatformImages)
{
    try {
        co_await uploadImagesAsync(std::move(droppedImages), std::move(droppedPlatformImages));
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
    }
}

QCoro::Task<void> ConversationUploads::uploadImagesAsync(std::optional<QList<ImageFileReference>> droppedImages,
                                                    std::optional<QList<PickedFile>> droppedPlatformImages)
{
    // Shared with each upload started below, so whichever fails first in time can leave its
    // exception here.
    auto batch = std::make_shared<Batch>();
    std::vector<QCoro::Task<void>> uploads;
    // An empty record list counts as no records and falls through to the references or the picker.
    if (droppedPlatformImages && !droppedPlatformImages->isEmpty()) {
        for (const PickedFile& record : std::as_const(*droppedPlatformImages)) {
            // Empty contents are treated as absent: the record's own size is kept then and the
            // upload has to rely on the path.
            const QByteArray bytes = record.contents.value_or(QByteArray());
            PickedFile file;
            file.path = record.path && !record.path->isEmpty() ? record.path : std::nullopt;
            file.name = record.name;
            file.size = bytes.isEmpty() ? record.size : bytes.size();
            file.contents = bytes.isEmpty() ? std::nullopt : std::optional<QByteArray>(bytes);
            uploads.push_back(start(file, UploadFileType::Image, batch));
        }
    } else {
        QList<ImageFileReference> references;
        // A given but empty reference list uploads nothing; the picker opens only when the list is
        // absent.
        if (droppedImages) {
            references = *droppedImages;
        } else if (std::shared_ptr<FilePicker> picker = m_filePicker) {
            // A local copy, because m_holder itself is reached through this, which may no longer
            // be usable once the dialog closes.
            QPointer<QObject> alive = m_holder;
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
            file.path = inMemory || reference.path.isEmpty() ? std::nullopt : std::optional<QString>(reference.path);
            file.name = lastPathSegment(reference.path);
            file.size = reference.bytes ? reference.bytes->size() : QFileInfo(reference.path).size();
            file.contents = inMemory ? reference.bytes : std::nullopt;
            uploads.push_back(start(file, UploadFileType::Image, batch));
        }
    }
    // Nothing after this await touches a member, so the holder needs no check here; the batch
    // lives in the coroutine's own frame.
    co_await awaitAll(std::move(uploads));
    if (batch->firstFailure)
        std::rethrow_exception(batch->firstFailure);
}

QCoro::Task<void> ConversationUploads::uploadFiles(std::optional<QList<PickedFile>> droppedFiles)
{
    // An absent list opens the picker, while a present but empty one ends the call below without a
    // dialog.
    if (!droppedFiles) {
        std::shared_ptr<FilePicker> picker = m_filePicker;
        if (!picker)
            co_return;
        QPointer<QObject> alive = m_holder;
        droppedFiles = co_await pickNonImageFiles(*picker);
        if (!alive)
            co_return;
    }
    if (!droppedFiles || droppedFiles->isEmpty())
        co_return;
    auto batch = std::make_shared<Batch>();
    std::vector<QCoro::Task<void>> uploads;
    for (const PickedFile& record : std::as_const(*droppedFiles)) {
        // Judged by the name's extension alone; the contents are not looked at.
        if (isImageExtension(extensionOf(record.name)))
            continue;
        uploads.push_back(start(record, UploadFileType::File, batch));
    }
    co_await awaitAll(std::move(uploads));
    if (batch->firstFailure)
        std::rethrow_exception(batch->firstFailure);
}

QCoro::Task<void> ConversationUploads::awaitAll(std::vector<QCoro::Task<void>> uploads)
{
    // Each upload ends by itself and never throws; waiting for every one
    // keeps none of them unowned.
    for (QCoro::Task<void>& upload : uploads)
        co_await std::move(upload);
}

// An ordinary function, not a coroutine: the entry is in the state before it returns, and the file
// reference is copied into uploadOne's by-value parameter. With a co_await in here, that reference
// could dangle after the first suspension.
QCoro::Task<void> ConversationUploads::start(const PickedFile& file, UploadFileType type,
                                              std::shared_ptr<Batch> batch)
{
    UploadingFileEntity entry;
    // Two files of one name in one drop need two ids: the clock may not
    // have moved on between them.
    m_lastUploadMicros = std::max(UploadFileEntity::nowMicros(), m_lastUploadMicros + 1);
    // If the clock reads 1000 for two files in a row, the first gets 1000 and the second max(1000,
    // 1001) = 1001.
    entry.localId = UploadFileEntity::makeLocalId(file.name, m_lastUploadMicros);
    entry.filename = file.name;
    entry.size = file.size;
    entry.type = type;
    entry.path = file.path;
    entry.bytes = file.contents.value_or(QByteArray());
    entry.bytesSent = 0;
    // A size of 0 is taken as unknown, so the entry has no total until progress reports one.
    entry.total = file.size == 0 ? std::nullopt : std::optional<qint64>(file.size);
    QList<ComposerUpload> uploads = m_state.read().uploadedFiles;
    uploads.append(entry);
    setUploads(std::move(uploads));
    return uploadOne(entry.localId, file, type, std::move(batch));
}

QCoro::Task<void> ConversationUploads::uploadOne(QString localId, PickedFile file, UploadFileType type,
                                                         std::shared_ptr<Batch> batch)
{
    // The token also identifies this run. It is registered before the first await, so cancel() can
    // find it as soon as start() has returned.
    auto token = std::make_shared<HttpCancelToken>();
    m_cancelTokens[localId] = token;
    const QPointer<QObject> alive = m_holder;
    // The holder is tested first because the map is reached through the raw this. Comparing the
    // token as well as the id means that a run whose token was taken out of the map no longer
    // counts as running.
    const auto isRunning = [this, alive, localId, token] {
        if (!alive)
            return false;
        const auto found = m_cancelTokens.find(localId);
        return found != m_cancelTokens.end() && found->second == token;
    };
    // Held in the coroutine frame so that the use case outlives the await on its call.
    std::shared_ptr<UploadFileUseCase> upload = m_uploader();
    UploadProgress progress = [this, isRunning, localId](qint64 sent, qint64 total) {
        if (isRunning())
            updateProgress(localId, sent, total);
    };
    try {
        const UploadFileResponseEntity reply = co_await upload->call(UploadFileRequestEntity{file}, token, progress);
        // A cancel that came after the transfer leaves no entry.
        if (isRunning()) {
            // The finished entry keeps the local id, so cancel() and remove() still find it by the
            // same key.
            replaceWithUploaded(localId, reply.toUploadedFileEntity(localId, file.path.value_or(QString()), file.size,
                                                                     type, file.contents.value_or(QByteArray())));
        }
    } catch (const HttpException& error) {
        // The holder may have gone during the transfer; then neither the state nor the batch is
        // touched.
        if (alive && error.type() != HttpException::Type::Cancelled) {
            QList<ComposerUpload> uploads = m_state.read().uploadedFiles;
            uploads.removeIf([&](const ComposerUpload& entry) { return localIdOf(entry) == localId; });
            // The shortened list and the error go out in one change, since a later setUploads()
            // would clear the error again.
            CommonChanges changes;
            changes.uploadedFiles = std::move(uploads);
            // Without the server's words (a local read error, a cut
            // connection, a bare 5xx) the failure still shows, in our own.
            changes.uploadFileError = uploadErrorText(error).value_or(error.message());
            changes.uploadFileErrorName = file.name;
            m_state.update([&changes](ChatCommonState& state) { changes.applyTo(state); });
            // Later failures still show in the state, but the batch passes on just the earliest.
            if (!batch->firstFailure)
                batch->firstFailure = std::current_exception();
        } else if (alive) {
            // After cancel() the entry is already gone and this finds nothing to remove; after
            // cancelAll(), which leaves the list alone, this is what takes the entry out.
            remove(localId);
        }
    } catch (...) {
        // Failures that are not HTTP ones are reported and dropped from the list without an error
        // text, and they do not reach the batch.
        if (alive)
            remove(localId);
        DebugInspection::report(kWhere, std::current_exception());
    }
    // After a cancel the token is already out of the map, so there is nothing left to erase.
    if (isRunning())
        m_cancelTokens.erase(localId);
}

void ConversationUploads::updateProgress(const QString& localId, qint64 bytesSent, qint64 total)
{
    QList<ComposerUpload> uploads = m_state.read().uploadedFiles;
    for (ComposerUpload& entry : uploads) {
        // Only an entry still uploading takes progress; one already replaced by its uploaded form
        // is left as it is.
        if (auto* sending = std::get_if<UploadingFileEntity>(&entry); sending && sending->localId == localId)
            entry = sending->copyWith(bytesSent, total);
    }
    setUploads(std::move(uploads));
}

void ConversationUploads::replaceWithUploaded(const QString& localId, const UploadedFileEntity& uploaded)
{
    QList<ComposerUpload> uploads = m_state.read().uploadedFiles;
    for (ComposerUpload& entry : uploads) {
        // Overwritten in place, so the entry keeps its position however the parallel uploads
        // finish.
        if (localIdOf(entry) == localId)
            entry = uploaded;
    }
    setUploads(std::move(uploads));
}

// Takes out the list entry but does not stop a transfer; cancel() does both.
void ConversationUploads::remove(const QString& localId)
{
    QList<ComposerUpload> uploads = m_state.read().uploadedFiles;
    uploads.removeIf([&](const ComposerUpload& entry) { return localIdOf(entry) == localId; });
    setUploads(std::move(uploads));
}

void ConversationUploads::cancel(const QString& localId)
{
    const auto found = m_cancelTokens.find(localId);
    if (found != m_cancelTokens.end()) {
        // This copy keeps the token alive once its map entry is erased. Erasing comes before
        // cancelling, so any code that cancel() sets off already sees the upload as not running.
        const std::shared_ptr<HttpCancelToken> token = found->second;
        m_cancelTokens.erase(found);
        token->cancel(QStringLiteral("canceled_by_user:") + localId);
    }
    // Runs without a token too, so cancelling a finished upload simply takes its entry away.
    remove(localId);
}

void ConversationUploads::cancelAll()
{
    std::map<QString, std::shared_ptr<HttpCancelToken>> running;
    // Emptying the member first makes isRunning() false for all of them, and the loop walks a
    // local map that no resumed upload can change.
    running.swap(m_cancelTokens);
    for (auto& [localId, token] : running)
        token->cancel(QStringLiteral("canceled_by_user:") + localId);
}

// ---- editing ----
