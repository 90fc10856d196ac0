/*
 * Loads the service catalogue into the page's state and opens the chosen service's address. Each
 * load publishes a loading state, awaits the use case and then publishes the outcome, unless the
 * holder is gone or a newer load has begun. The owned list model follows these state changes and
 * turns them into cards.
 */
#include "features/corvane_services/corvane_services_cubit.h"

#include "core/utils/spawn_guarded.h"
#include "core/utils/url_launcher.h"
#include "core/utils/web_address.h"
#include "domain/corvane/usecases/get_services_use_case.h"
#include "features/corvane_services/service_list_model.h"
#include "features/corvane_services/services_grid.h"

#include <QPointer>

// The model reads the state in its own constructor, which works because the base class is built
// before the members.
CorvaneServicesCubit::CorvaneServicesCubit(std::shared_ptr<GetServicesUseCase> getServices,
                                           std::shared_ptr<UrlLauncher> launcher, QObject* parent)
    : Cubit<CorvaneServicesState>(CorvaneServicesState{}, parent),
      m_getServices(std::move(getServices)),
      m_launcher(std::move(launcher)),
      m_model(std::make_unique<ServiceListModel>(this))
{
}

// Defined here, where the list model's type is complete, as its unique_ptr needs.
CorvaneServicesCubit::~CorvaneServicesCubit() = default;

QCoro::Task<void> CorvaneServicesCubit::loadServices()
{
    const quint64 load = nextGeneration();
    QPointer<CorvaneServicesCubit> self(this);
    // The coroutine's own reference keeps the use case alive if the holder is destroyed during the
    // wait.
    auto getServices = m_getServices;
    setState(CorvaneServicesState{CorvaneServicesState::Kind::loading, {}});
    // Error is the starting value, so a throw during the call leaves it in place.
    CorvaneServicesState next{CorvaneServicesState::Kind::error, {}};
    try {
        next = CorvaneServicesState{CorvaneServicesState::Kind::loaded, co_await getServices->call()};
    } catch (...) {
        // Any failure is the error view; nothing more is shown or logged.
    }
    // The pointer is tested first because the generation cannot be read from a destroyed holder.
    if (self && load == generation())
        setState(std::move(next));
}

bool CorvaneServicesCubit::openService(const CorvaneServiceEntity& service)
{
    const std::optional<QUrl> url = webAddress(service.serviceUrl);
    return url && m_launcher && m_launcher->launch(*url);
}

QString CorvaneServicesCubit::iconAddress(const CorvaneServiceEntity& service)
{
    const std::optional<QUrl> url = webAddress(service.icon);
    return url ? url->toString() : QString();
}

void CorvaneServicesCubit::load()
{
    spawnGuarded(loadServices(), QStringLiteral("services"));
}

bool CorvaneServicesCubit::open(int index)
{
    // Placeholder cards carry negative indexes, so they stop here.
    if (state().kind != CorvaneServicesState::Kind::loaded || index < 0 || index >= state().services.size())
        return false;
    return openService(state().services.at(index));
}

QSizeF CorvaneServicesCubit::cellSize(int screenSize)
{
    return services_grid::cellSize(ScreenSize(screenSize));
}

int CorvaneServicesCubit::columns(double width, int screenSize)
{
    return services_grid::gridColumns(width, ScreenSize(screenSize));
}
