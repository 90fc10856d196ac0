#pragma once

#include "domain/common/repositories/version_index_repository.h"
#include "features/update/update_cubit.h"
#include "fake_process_host.h"
#include "devserver/endpoints/update_host.h"
#include "support/dev_server_fixture.h"

#include <QList>
#include <QTemporaryDir>
#include <memory>

// The client's signature check against the devserver update host's key.
IndexSignatureCheck signatureCheckOf(DevServer& server);

// The devserver's update host as the updater's tests set it: files by their
// path ("/corvane_halvory/..."), each with a status, a body, a way of
// delivery and, for a redirect, its target. Unset files answer 404.
class UpdateHostFiles {
public:
    using Mode = devserver::UpdateHost::Delivery;
    struct Route {
        Route(int status = 200, QByteArray body = {}, Mode mode = Mode::Normal, QByteArray location = {})
            : status(status), body(std::move(body)), mode(mode), location(std::move(location))
        {
        }

        int status;
        QByteArray body;
        Mode mode;
        QByteArray location;  // a redirect's target
    };

    UpdateHostFiles();

    // "http://127.0.0.1:<port>"
    QString url() const { return m_fixture.url(); }
    void set(const QString& path, const Route& route);
    void serve(const QString& path, QByteArray body) { set(path, Route{200, std::move(body)}); }
    int hits(const QString& path) const { return int(m_fixture.server->requestsTo(path).size()); }
    // The signature file of those bytes by this host's key, and the check
    // the client makes with the host's public key.
    QByteArray signatureFor(const QByteArray& bytes) const { return m_host.signatureFileFor(bytes); }
    IndexSignatureCheck signatureCheck() const;

private:
    DevServerFixture m_fixture;
    devserver::UpdateHost& m_host;
};
Q_DECLARE_METATYPE(UpdateHostFiles::Route)

// An update holder wired to a local update host, a fake process host and a
// temporary install folder, recording every state it emits.
struct UpdateHarness {
    explicit UpdateHarness(UpdateCubitSettings settings = {}, std::chrono::milliseconds indexTimeout = std::chrono::milliseconds(2000));

    // Serves `index` with a checksum and a signature that match it (or
    // `checksum` and `signature` when given; an empty signature: none served).
    void publish(const QJsonObject& index, std::optional<QByteArray> checksum = std::nullopt,
                 std::optional<QByteArray> signature = std::nullopt);
    QString bundleUrl(const QString& name = QStringLiteral("bundle.zip")) const;
    // Entries of the temporary parent (each run's temporary folder lies there).
    QStringList temporaryLeftovers() const;

    QTemporaryDir root;
    UpdateHostFiles server;
    std::shared_ptr<FakeProcessHost> host;
    std::unique_ptr<UpdateCubit> cubit;
    QList<UpdateState> states;
};
