/*
 * Hands the picked file, the cancel token and the progress callback to the repository, moving all
 * three, and awaits the upload response.
 */
#include "domain/messages/usecases/upload_file_use_case.h"

QCoro::Task<UploadFileResponseEntity> UploadFileUseCase::call(UploadFileRequestEntity request,
                                                              std::shared_ptr<HttpCancelToken> cancelToken,
                                                              UploadProgress onProgress)
{
    co_return co_await m_repository->uploadFile(std::move(request), std::move(cancelToken), std::move(onProgress));
}
