#include "app/root_view.h"

#include "app/app.h"
#include "app/frame_pacer.h"
#include "app/media_views_registration.h"
#include "navigation/app_router.h"
#include "app/root_view_registration.h"
#include "app/startup_heap_release.h"
#include "app/steady_heap_release.h"
#include "core/config/app_constants.h"
#include "core/shortcuts/back_dispatcher.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/errors/state_error.h"
#include "core/utils/quick_file_picker.h"
#include "features/organizations/organizations_cubit.h"
#include "services/authorized_media/authorized_fetcher.h"
#include "services/authorized_media/authorized_image_provider.h"
#include "features/theme/appearance_registration.h"
#include "i18n/translation_provider.h"
#include "services/images/organization_image_provider.h"
#include "services/real_time/per_organization_http_client_factory.h"
#include "core/token_storage/token_storage.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace {

// Start-up's second release is the one after the signed-in shell has loaded.
constexpr int settledStartupReleases = 2;

// Organization icons on a stored organization's origin load with that
// organization's credentials, when the program has a credential store;
// others load plainly. The engine's image reader can outlive the root view
// (and the container after it): without the app object nothing is looked up.
OrganizationImageSources organizationImageSources(DependencyContainer& container, App* app)
{
    OrganizationImageSources sources;
    const QPointer<App> alive(app);
    sources.organizationBaseUrls = [&container, alive] {
        if (!alive)
            return QStringList();
        QStringList baseUrls{AppConstants::baseUrl()};
        if (container.isRegistered<OrganizationsCubit>()) {
            for (const OrganizationEntity& organization : container.get<OrganizationsCubit>()->state().organizations) {
                if (!baseUrls.contains(organization.baseUrl))
                    baseUrls.append(organization.baseUrl);
            }
        }
        return baseUrls;
    };
    sources.clientFor = [&container, alive](const QString& baseUrl) -> std::shared_ptr<HttpClient> {
        if (!alive || !container.isRegistered<PerOrganizationHttpClientFactory>() || !container.isRegistered<TokenStorage>())
            return nullptr;
        return container.get<PerOrganizationHttpClientFactory>()->build(baseUrl, container.get<TokenStorage>());
    };
    return sources;
}

} // namespace

RootView::RootView() = default;

RootView::~RootView()
{
    m_framePacer.reset();
    m_steadyHeapRelease.reset();
    m_heapRelease.reset();
    // The engine's bindings read the app and the texts: it goes first.
    m_engine.reset();
    m_app.reset();
    m_texts.reset();
}

QUrl RootView::mainQmlUrl()
{
    return QUrl(QStringLiteral("qrc:/Halvory/app/Main.qml"));
}

void RootView::show(DependencyContainer& container, AppTimings timings)
{
    m_texts = std::make_unique<TranslationProvider>();
    m_app = std::make_unique<App>(container, timings);
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_app->setFilePicker(std::make_shared<QuickFilePicker>(*m_engine));
    registerAppearanceTypes(*m_engine, m_app->animatedTheme(), m_texts.get());
    registerRootViewTypes(*m_engine, m_app.get());
    registerOrganizationImages(*m_engine, organizationImageSources(container, m_app.get()));
    if (container.isRegistered<AuthorizedFetcher>())
        registerAuthorizedImages(*m_engine, container.get<AuthorizedFetcher>());
    registerMediaViews(*m_engine, container, m_app->router());
    m_engine->load(mainQmlUrl());
    if (!window())
        throw StateError(QStringLiteral("The main window could not be loaded from ") + mainQmlUrl().toString());
    m_framePacer = std::make_unique<FramePacer>(window());
    AppRouter* router = m_app->router();
    m_back = std::make_unique<BackDispatcher>(window(), [router] { return router->pop(); });
    m_heapRelease = std::make_unique<StartupHeapRelease>(window(), m_app->shell());
    // The session's own churn is given back once start-up has given back its
    // settled heap: sooner, the load's pages would be handed back mid-way.
    m_steadyHeapRelease = std::make_unique<SteadyHeapRelease>(timings.heapReleaseIntervalMs);
    QObject::connect(m_heapRelease.get(), &StartupHeapRelease::released, m_steadyHeapRelease.get(), [this] {
        if (m_heapRelease->releases() >= settledStartupReleases)
            m_steadyHeapRelease->start();
    });
}

QQuickWindow* RootView::window() const
{
    if (!m_engine || m_engine->rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
}
