#pragma once

#include "core/state/cubit.h"
#include "features/corvane_services/corvane_services_state.h"

#include <QCoro/QCoroTask>
#include <memory>

class GetServicesUseCase;
class UrlLauncher;

// The holder of the services page, created with the page and closed with it.
class CorvaneServicesCubit : public Cubit<CorvaneServicesState> {
    Q_OBJECT
    Q_PROPERTY(int kind READ kind NOTIFY stateChanged)
public:
    CorvaneServicesCubit(std::shared_ptr<GetServicesUseCase> getServices, std::shared_ptr<UrlLauncher> launcher,
                         QObject* parent = nullptr);
    ~CorvaneServicesCubit() override;

    // Loading, then the catalogue or the error; every retry and refresh goes
    // through loading again. Only the latest load decides the state.
    QCoro::Task<void> loadServices();
    // Opens the service in the browser; a service whose address is not http
    // or https with a host opens nothing. Whether anything was opened.
    bool openService(const CorvaneServiceEntity& service);
    // The icon to fetch; "" (the fallback box) unless it is http or https.
    static QString iconAddress(const CorvaneServiceEntity& service);

    int kind() const { return int(state().kind); }

private:
    std::shared_ptr<GetServicesUseCase> m_getServices;
    std::shared_ptr<UrlLauncher> m_launcher;
};
