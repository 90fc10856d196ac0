#pragma once

#include "domain/messages/repositories/messages_repository.h"

#include <memory>

// Uploads one picked file; the caller cancels through the token and hears
// (bytes sent, total) through the progress callback.
class UploadFileUseCase {
public:
    explicit UploadFileUseCase(std::shared_ptr<MessagesRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<UploadFileResponseEntity> call(UploadFileRequestEntity request,
                                               std::shared_ptr<HttpCancelToken> cancelToken,
                                               UploadProgress onProgress = {});
    QCoro::Task<UploadFileResponseEntity> operator()(UploadFileRequestEntity request,
                                                     std::shared_ptr<HttpCancelToken> cancelToken,
                                                     UploadProgress onProgress = {})
    {
        return call(std::move(request), std::move(cancelToken), std::move(onProgress));
    }

private:
    std::shared_ptr<MessagesRepository> m_repository;
};
