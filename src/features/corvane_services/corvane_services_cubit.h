#pragma once

#include "core/state/cubit.h"
#include "features/corvane_services/corvane_services_state.h"

#include <QCoro/QCoroTask>
#include <QSizeF>
#include <memory>

class GetServicesUseCase;
class ServiceListModel;
class UrlLauncher;

// The holder of the services page, created with the page and closed with it.
class CorvaneServicesCubit : public Cubit<CorvaneServicesState> {
    Q_OBJECT
    Q_PROPERTY(int kind READ kind NOTIFY stateChanged)
    Q_MOC_INCLUDE("features/corvane_services/service_list_model.h")
    Q_PROPERTY(ServiceListModel* serviceList READ serviceList CONSTANT)
    Q_PROPERTY(bool loading READ isLoading NOTIFY stateChanged)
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
    bool isLoading() const { return state().kind == CorvaneServicesState::Kind::loading; }
    ServiceListModel* serviceList() const { return m_model.get(); }

    // For the page: a load (first, retry or pull-to-refresh), and Open of the
    // card at `index` of the loaded catalogue (a placeholder opens nothing).
    Q_INVOKABLE void load();
    Q_INVOKABLE bool open(int index);
    // The grid's cell size and column count for a width and layout class.
    Q_INVOKABLE static QSizeF cellSize(int screenSize);
    Q_INVOKABLE static int columns(double width, int screenSize);

private:
    std::shared_ptr<GetServicesUseCase> m_getServices;
    std::shared_ptr<UrlLauncher> m_launcher;
    std::unique_ptr<ServiceListModel> m_model;
};
