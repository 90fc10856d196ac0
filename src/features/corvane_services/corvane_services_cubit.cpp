#include "features/corvane_services/corvane_services_cubit.h"

#include "core/utils/url_launcher.h"
#include "core/utils/web_address.h"
#include "domain/corvane/usecases/get_services_use_case.h"

#include <QPointer>

CorvaneServicesCubit::CorvaneServicesCubit(std::shared_ptr<GetServicesUseCase> getServices,
                                           std::shared_ptr<UrlLauncher> launcher, QObject* parent)
    : Cubit<CorvaneServicesState>(CorvaneServicesState{}, parent),
      m_getServices(std::move(getServices)),
      m_launcher(std::move(launcher))
{
}

CorvaneServicesCubit::~CorvaneServicesCubit() = default;

QCoro::Task<void> CorvaneServicesCubit::loadServices()
{
    const quint64 load = nextGeneration();
    QPointer<CorvaneServicesCubit> self(this);
    auto getServices = m_getServices;
    setState(CorvaneServicesState{CorvaneServicesState::Kind::loading, {}});
    CorvaneServicesState next{CorvaneServicesState::Kind::error, {}};
    try {
        next = CorvaneServicesState{CorvaneServicesState::Kind::loaded, co_await getServices->call()};
    } catch (...) {
        // Any failure is the error view; nothing more is shown or logged.
    }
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
