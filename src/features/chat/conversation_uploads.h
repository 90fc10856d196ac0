#pragma once

#include "core/utils/file_picking.h"
#include "domain/messages/entities/upload_file_type.h"
#include "features/chat/conversation_kind.h"
#include "features/chat/image_file_reference.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class HttpCancelToken;
class UploadFileUseCase;

// The composer's uploads of one conversation holder: each entry shows in
// `uploadedFiles` from its start, with its progress, until it is done,
// cancelled or failed. Uploads run side by side; each changes only its own
// entry. Coroutines check after every await that the holder still exists.
class ConversationUploads {
public:
    // `uploader` gives the upload writer of the conversation's organization.
    ConversationUploads(ConversationStateAccess state, QObject* holder,
                        std::function<std::shared_ptr<UploadFileUseCase>()> uploader);

    // Images: the pasted or dropped records when there are any, else the
    // given references, else the image picker's choice. Failures reach the
    // debug hook only.
    QCoro::Task<void> uploadImages(std::optional<QList<ImageFileReference>> droppedImages,
                                   std::optional<QList<PickedFile>> droppedPlatformImages);
    // Other files: the given records, else the file picker's choice; images
    // among them are skipped. The first HTTP failure other than a cancel is
    // passed on once every upload has ended.
    QCoro::Task<void> uploadFiles(std::optional<QList<PickedFile>> droppedFiles);
    void cancel(const QString& localId);
    void remove(const QString& localId);
    // Every running upload stops (another organization became current).
    void cancelAll();

    // The pickers' dialog; without one, asking to pick does nothing.
    void setFilePicker(std::shared_ptr<FilePicker> picker) { m_filePicker = std::move(picker); }

private:
    struct Batch {
        std::exception_ptr firstFailure;
    };

    QCoro::Task<void> uploadImagesAsync(std::optional<QList<ImageFileReference>> droppedImages,
                                        std::optional<QList<PickedFile>> droppedPlatformImages);
    static QCoro::Task<void> awaitAll(std::vector<QCoro::Task<void>> uploads);
    // Adds the entry, then starts the upload without waiting for it.
    QCoro::Task<void> start(const PickedFile& file, UploadFileType type, std::shared_ptr<Batch> batch);
    QCoro::Task<void> uploadOne(QString localId, PickedFile file, UploadFileType type, std::shared_ptr<Batch> batch);
    void updateProgress(const QString& localId, qint64 bytesSent, qint64 total);
    void replaceWithUploaded(const QString& localId, const UploadedFileEntity& uploaded);
    void setUploads(QList<ComposerUpload> uploads);

    ConversationStateAccess m_state;
    QPointer<QObject> m_holder;
    std::function<std::shared_ptr<UploadFileUseCase>()> m_uploader;
    std::shared_ptr<FilePicker> m_filePicker;
    std::map<QString, std::shared_ptr<HttpCancelToken>> m_cancelTokens;
    // The time part of the last upload id given out: every id is new.
    qint64 m_lastUploadMicros = 0;
};
