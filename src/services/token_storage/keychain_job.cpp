#include "services/token_storage/keychain_job.h"

#include <coroutine>
#include <qt6keychain/keychain.h>

namespace {

// Starts the job and resumes the coroutine when it finishes. (A hand-written
// awaiter: QCoro's signal awaiter trips clang 14 under the sanitizers.)
struct JobFinished {
    QKeychain::Job* job;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter)
    {
        QObject::connect(
            job, &QKeychain::Job::finished, job, [waiter](QKeychain::Job*) { waiter.resume(); },
            Qt::SingleShotConnection);
        job->start();
    }
    void await_resume() const noexcept {}
};

} // namespace

QCoro::Task<KeychainJobOutcome> runKeychainJob(QKeychain::Job* job, bool readsText)
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    co_await JobFinished{job};
    KeychainJobOutcome outcome{int(job->error()), job->errorString(), {}};
    if (readsText)
        outcome.text = static_cast<QKeychain::ReadPasswordJob*>(job)->textData();
    job->deleteLater();
    co_return outcome;
}
