#include "app/root_view.h"

#include "app/app.h"
#include "app/root_view_registration.h"
#include "core/config/app_constants.h"
#include "core/errors/state_error.h"
#include "features/theme/appearance_registration.h"
#include "i18n/translation_provider.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>

RootView::RootView() = default;

RootView::~RootView()
{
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
    m_engine->rootContext()->setContextProperty(QStringLiteral("appConstants"), &AppConstants::notifier());
    registerAppearanceTypes(*m_engine, m_app->animatedTheme(), m_texts.get());
    registerRootViewTypes(*m_engine, m_app.get());
    m_engine->load(mainQmlUrl());
    if (!window())
        throw StateError(QStringLiteral("The main window could not be loaded from ") + mainQmlUrl().toString());
}

QQuickWindow* RootView::window() const
{
    if (!m_engine || m_engine->rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
}
