/*
 * Downloads the version index and its checksum text from one host and turns the index into an
 * entity. Each address passes the download URL rule before its request is made. The index is
 * hashed as received and parsed strictly, then its signature is fetched and judged; an unsigned
 * index is still returned, with the outcome in isSigned.
 */
#include "data/common/repositories_impl/version_index_repository_impl.h"

#include "core/config/update_host.h"
#include "core/http_adapters/http_client.h"
#include "core/utils/download_url.h"
#include "core/utils/strict_utf8.h"
#include "data/common/dto/version_config_dto.h"

#include <QCryptographicHash>

namespace {

std::unique_ptr<HttpClient> plainClient(std::chrono::milliseconds timeout)
{
    HttpClientOptions options;
    options.receiveTimeout = timeout;
    // Redirects are not followed: every hop would need the https rule.
    options.followRedirects = false;
    return std::make_unique<HttpClient>(options);
}

QString checkedUrl(const QString& host, const char* path)
{
    const QString url = host + QLatin1String(path);
    // Judges the joined address rather than the host alone, and throws before the caller gets a
    // URL to request.
    requireAllowedDownloadUrl(QUrl(url));
    return url;
}

} // namespace

VersionIndexRepositoryImpl::VersionIndexRepositoryImpl(QString host, IndexSignatureCheck checkSignature,
                                                       std::chrono::milliseconds timeout)
    : m_host(std::move(host)),
      m_checkSignature(std::move(checkSignature)),
      m_indexClient(plainClient(timeout)),
      m_checksumClient(plainClient(timeout))
{
}

// Defined here because the header only declares HttpClient, and deleting the unique_ptr members
// needs the full type.
VersionIndexRepositoryImpl::~VersionIndexRepositoryImpl() = default;

QCoro::Task<VersionConfigEntity> VersionIndexRepositoryImpl::getVersionConfig()
{
    const QString url = checkedUrl(m_host, versionIndexPath);
    const HttpResponse response = co_await m_indexClient->get(url);
    // Taken over the raw bytes of the reply, so a mere change of whitespace in the file gives
    // another digest.
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(response.body, QCryptographicHash::Sha256).toHex());
    VersionConfigEntity index = VersionConfigDto::fromBytes(response.body).toEntity().copyWith(digest);
    index.isSigned = co_await isSigned(response.body);
    co_return index;
}

// The signature file is read only after the index itself read well; any
// failure to fetch or decode it leaves the index unsigned.
QCoro::Task<bool> VersionIndexRepositoryImpl::isSigned(QByteArray index)
{
    // With no check supplied, the signature could not be judged, so it is not requested either.
    if (!m_checkSignature)
        co_return false;
    QByteArray body;
    try {
        const HttpResponse response = co_await m_checksumClient->get(checkedUrl(m_host, versionIndexSignaturePath));
        body = response.body;
    } catch (...) {
        co_return false;
    }
    // Decoding stops at characters outside the Base64 alphabet, so a closing line break has to go
    // first: "QUJD\n" is trimmed to "QUJD" and decodes to "ABC".
    const auto signature = QByteArray::fromBase64Encoding(body.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    co_return signature && m_checkSignature(index, *signature);
}

QCoro::Task<QString> VersionIndexRepositoryImpl::getVersionConfigSha()
{
    const QString url = checkedUrl(m_host, versionIndexChecksumPath);
    const HttpResponse response = co_await m_checksumClient->get(url);
    co_return decodeStrictUtf8(response.body, QStringLiteral("checksum file"));
}
