/*
 * Asks the catalogue for one service, checks its address and publishes it as ready or error. load
 * starts a new generation, so the latest load decides the state; refresh only borrows the current
 * generation and gives way to a load begun meanwhile.
 */
#include "features/lk/lk_address_loader.h"

#include "core/utils/debug_inspection.h"
#include "core/utils/spawn_guarded.h"
#include "core/utils/web_address.h"
#include "domain/corvane/entities/corvane_service_entity.h"
#include "domain/corvane/entities/corvane_service_request_entity.h"
#include "domain/corvane/usecases/get_service_by_id_use_case.h"

#include <QPointer>

namespace {

const QString kWhere = QStringLiteral("LkAddressLoader");

LkAddressState errorState()
{
    return {LkAddressState::Kind::error, {}};
}

} // namespace

LkAddressLoader::LkAddressLoader(std::shared_ptr<GetServiceByIdUseCase> getServiceById, QObject* parent)
    : Cubit<LkAddressState>(LkAddressState{}, parent), m_getServiceById(std::move(getServiceById))
{
}

LkAddressLoader::~LkAddressLoader() = default;

QCoro::Task<LkAddressState> LkAddressLoader::fetch()
{
    // The local copy keeps the use case alive during the wait, even if the loader is destroyed; no
    // member is used afterwards.
    auto getServiceById = m_getServiceById;
    const CorvaneServiceEntity service = co_await getServiceById->call(
        CorvaneServiceRequestEntity{QString::fromLatin1(CorvaneServiceEntity::personalAccountUuid)});
    const std::optional<QUrl> url = webAddress(service.serviceUrl);
    if (!url)
        co_return errorState();
    co_return LkAddressState{LkAddressState::Kind::ready, *url};
}

QCoro::Task<void> LkAddressLoader::load()
{
    const quint64 load = nextGeneration();
    QPointer<LkAddressLoader> self(this);
    setState(LkAddressState{});
    // Starting from the error state means a throwing request needs no further handling than the
    // report.
    LkAddressState next = errorState();
    try {
        next = co_await fetch();
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
    }
    if (self && load == generation())
        setState(std::move(next));
}

QCoro::Task<void> LkAddressLoader::retry()
{
    co_await load();
}

QCoro::Task<void> LkAddressLoader::refresh()
{
    // Reads the generation without advancing it, so a refresh never voids a load in progress.
    const quint64 load = generation();
    QPointer<LkAddressLoader> self(this);
    try {
        const LkAddressState next = co_await fetch();
        // Only a shown page takes the new address; a newer load decides by itself.
        if (!self || load != generation() || state().kind != LkAddressState::Kind::ready)
            co_return;
        // An answer without a usable address switches even a shown page to the error view and
        // emits nothing; a request that throws leaves the page as it is.
        setState(next);
        if (next.kind == LkAddressState::Kind::ready)
            Q_EMIT addressRefreshed(next.url);
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
    }
}

void LkAddressLoader::start()
{
    spawnGuarded(load(), kWhere);
}

void LkAddressLoader::tryAgain()
{
    spawnGuarded(retry(), kWhere);
}

void LkAddressLoader::refreshPage()
{
    spawnGuarded(refresh(), kWhere);
}
