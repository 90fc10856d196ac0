#pragma once

#include "features/update/update_cubit.h"
#include "fake_process_host.h"
#include "support/update_host_server.h"

#include <QList>
#include <QTemporaryDir>
#include <memory>

// An update holder wired to a local update host, a fake process host and a
// temporary install folder, recording every state it emits.
struct UpdateHarness {
    explicit UpdateHarness(UpdateCubitSettings settings = {}, std::chrono::milliseconds indexTimeout = std::chrono::milliseconds(2000));

    // Serves `index` with a checksum that matches it (or `checksum` when given).
    void publish(const QJsonObject& index, std::optional<QByteArray> checksum = std::nullopt);
    QString bundleUrl(const QString& name = QStringLiteral("bundle.zip")) const;
    // Entries of the temporary parent (each run's temporary folder lies there).
    QStringList temporaryLeftovers() const;

    QTemporaryDir root;
    UpdateHostServer server;
    std::shared_ptr<FakeProcessHost> host;
    std::unique_ptr<UpdateCubit> cubit;
    QList<UpdateState> states;
};
