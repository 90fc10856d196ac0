/*
 * Lets a test put update files on a local dev server and watch how an update cubit reacts to them.
 * Paths given to set() are translated into fields of the server's UpdateHost, and publish() uses
 * that to place an index with its checksum and signature. The harness constructor points the
 * cubit's repository at the same server's URL and key, then appends each later state change to a
 * list the test can read.
 */
#include "update_test_support.h"

#include "crypto/ed25519.h"
#include "data/common/repositories_impl/version_index_repository_impl.h"
#include "domain/common/usecases/get_version_config_sha_use_case.h"
#include "domain/common/usecases/get_version_config_use_case.h"
#include "version_index_fixture.h"

#include <QDir>

// m_host refers into the server that m_fixture owns, so m_fixture must stay declared before it.
UpdateHostFiles::UpdateHostFiles() : m_host(devserver::UpdateHost::of(*m_fixture.server)) {}

void UpdateHostFiles::set(const QString& path, const Route& route)
{
    const QString prefix = QStringLiteral("/corvane_halvory/");
    Q_ASSERT(path.startsWith(prefix));
    const QString name = path.mid(prefix.size());
    // A 404 is stored as a null body, which also withdraws a body set earlier for the same path.
    const QByteArray body = route.status == 404 ? QByteArray() : route.body;
    if (name == QStringLiteral("halvory-index.json"))
        m_host.index = body;
    else if (name == QStringLiteral("halvory-index.json.sha256"))
        m_host.checksum = body;
    else if (name == QStringLiteral("halvory-index.json.sig"))
        m_host.signature = body;
    else
        m_host.bundles.insert(name.mid(QStringLiteral("bundles/").size()), body);
    // Deliveries and redirects are keyed by the name with its folder ("bundles/b.zip"), while the
    // bundle map above uses the bare "b.zip".
    m_host.deliveries.insert(name, route.mode);
    if (route.location.isEmpty())
        m_host.redirects.remove(name);
    else
        m_host.redirects.insert(name, route.location);
    // 200 and 404 are already expressed by the body and a redirect by its target, so just the
    // remaining statuses are handed to failNext, with a count of 1.
    if (route.status != 200 && route.status != 404 && route.location.isEmpty())
        m_fixture.server->failNext(path, 1, route.status);
}

IndexSignatureCheck signatureCheckOf(DevServer& server)
{
    // The key is read once and copied into the closure, so the check does not touch the server
    // when it runs.
    return [key = devserver::UpdateHost::of(server).publicKey()](const QByteArray& index, const QByteArray& signature) {
        return Ed25519::verify(key, index, signature);
    };
}

IndexSignatureCheck UpdateHostFiles::signatureCheck() const
{
    return signatureCheckOf(*m_fixture.server);
}

UpdateHarness::UpdateHarness(UpdateCubitSettings settings, std::chrono::milliseconds indexTimeout)
    : host(std::make_shared<FakeProcessHost>())
{
    QDir(root.path()).mkpath(QStringLiteral("tmp"));
    QDir(root.path()).mkpath(QStringLiteral("install"));
    host->executable = root.filePath(QStringLiteral("install/halvory"));
    settings.temporaryParent = root.filePath(QStringLiteral("tmp"));
    auto repository = std::make_shared<VersionIndexRepositoryImpl>(server.url(), server.signatureCheck(), indexTimeout);
    cubit = std::make_unique<UpdateCubit>(UpdateCubitDependencies{std::make_shared<GetVersionConfigUseCase>(repository),
                                                                  std::make_shared<GetVersionConfigShaUseCase>(repository),
                                                                  host, settings});
    // Connected after construction, so the state the cubit starts with is not in the list.
    QObject::connect(cubit.get(), &CubitBase::stateChanged, cubit.get(), [this] { states.append(cubit->state()); });
}

void UpdateHarness::publish(const QJsonObject& index, std::optional<QByteArray> checksum,
                            std::optional<QByteArray> signature)
{
    const QByteArray bytes = indexBytes(index);
    server.serve(QStringLiteral("/corvane_halvory/halvory-index.json"), bytes);
    server.serve(QStringLiteral("/corvane_halvory/halvory-index.json.sha256"), checksum.value_or(checksumFileFor(bytes)));
    const QByteArray signatureFile = signature.value_or(server.signatureFor(bytes));
    server.set(QStringLiteral("/corvane_halvory/halvory-index.json.sig"),
               UpdateHostFiles::Route{signatureFile.isEmpty() ? 404 : 200, signatureFile});
}

QString UpdateHarness::bundleUrl(const QString& name) const
{
    return server.url() + QStringLiteral("/corvane_halvory/bundles/") + name;
}

QStringList UpdateHarness::temporaryLeftovers() const
{
    return QDir(root.filePath(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
