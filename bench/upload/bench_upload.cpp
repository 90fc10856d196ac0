// A 200 MiB file sent by tus to the loopback devserver: throughput, and the
// growth of the process's peak resident memory (the file reader holds one
// 5 MiB chunk at a time, so the growth must stay far below the file size).
#include <QCoro/QCoroTask>

#include "core/http_adapters/http_cancel_token.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/http_interceptor.h"
#include "core/http_adapters/http_request_options.h"
#include "core/utils/file_picking.h"
#include "data/messages/tus/tus_client.h"
#include "devserver/dev_server.h"
#include "devserver/endpoints/upload_store.h"
#include "bench_smoke.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr qint64 MiB = 1024 * 1024;

class BasicAuth : public HttpInterceptor {
public:
    explicit BasicAuth(QByteArray credentials) : m_header("Basic " + credentials.toBase64()) {}
    QCoro::Task<void> onRequest(HttpRequestOptions& options) override
    {
        options.setHeader("Authorization", m_header);
        co_return;
    }

private:
    QByteArray m_header;
};

// Peak resident set size of this process in KiB (Linux).
qint64 peakRssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

bool upload(TusClient& tus, const QString& path)
{
    bool done = false;
    bool ok = false;
    auto run = [&]() -> QCoro::Task<void> {
        try {
            co_await tus.upload(PickedFile::fromPath(path), std::make_shared<HttpCancelToken>(), {});
            ok = true;
        } catch (...) {
        }
        done = true;
    };
    auto task = run();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return ok;
}

void BM_TusUpload200MiB(benchmark::State& state)
{
    DevServer server;
    server.start();
    devserver::User& user = server.seedDemo(QStringLiteral("bench@halvory.local"), QStringLiteral("bench-password"));
    const QByteArray credentials = (user.email + QLatin1Char(':') + user.apiKey).toUtf8();
    // The bench keeps neither the request log nor the uploaded bytes, so
    // the memory measured is the client's.
    QObject::connect(&server, &DevServer::requestArrived, &server, [&server] { server.clearRequestLog(); });
    devserver::UploadStore::of(server).keepTusBytes = false;

    auto client = std::make_shared<HttpClient>(HttpClientOptions{server.url() + QStringLiteral("/api/v1")});
    client->addInterceptor(std::make_shared<BasicAuth>(credentials));
    TusClient tus(client);

    QTemporaryDir dir;
    const qint64 size = state.range(0) * MiB;
    const QString warmPath = dir.filePath(QStringLiteral("warm.bin"));
    const QString path = dir.filePath(QStringLiteral("large.bin"));
    QFile(warmPath).open(QIODevice::WriteOnly) && QFile::resize(warmPath, 16 * MiB);
    QFile(path).open(QIODevice::WriteOnly) && QFile::resize(path, size);
    // Measured from before the first upload, so the network stack's own
    // start-up counts against the budget too.
    const qint64 before = peakRssKiB();
    if (!upload(tus, warmPath)) {
        state.SkipWithError("warm-up upload failed");
        return;
    }
    for (auto _ : state) {
        if (!upload(tus, path)) {
            state.SkipWithError("upload failed");
            return;
        }
    }
    const double growthMiB = double(peakRssKiB() - before) / 1024.0;
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["peak_rss_growth_MiB"] = growthMiB;
    if (growthMiB >= 32.0)
        state.SkipWithError("peak RSS grew by 32 MiB or more");
}


} // namespace

int main(int argc, char** argv)
{
    bench_smoke::take(argc, argv);
    QCoreApplication app(argc, argv);
    bench_smoke::initialize(argc, argv);
    benchmark::RegisterBenchmark("BM_TusUpload200MiB", BM_TusUpload200MiB)
        ->Arg(bench_smoke::pick(200, 8))
        ->Iterations(bench_smoke::pick(3, 1))
        ->Unit(benchmark::kMillisecond);
    return bench_smoke::runBenchmarks() ? 0 : 1;
}
