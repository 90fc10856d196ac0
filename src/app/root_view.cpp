#include "app/root_view.h"

#include "core/config/app_constants.h"
#include "core/errors/state_error.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>

RootView::RootView() = default;
RootView::~RootView() = default;

QUrl RootView::mainQmlUrl()
{
    return QUrl(QStringLiteral("qrc:/Halvory/app/Main.qml"));
}

void RootView::show()
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->rootContext()->setContextProperty(QStringLiteral("appConstants"), &AppConstants::notifier());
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
