/*
 * Hands the QML engine its singletons by three routes: an instance looked up for the calling
 * engine, one process-wide object, or a new object per call. The route settles who deletes the
 * object.
 */
#include "app/qml_types.h"

#include "core/utils/engine_singleton.h"

App* AppQmlType::create(QQmlEngine* engine, QJSEngine*)
{
    return EngineSingleton::of<App>(engine);
}

AnimatedTheme* ThemeQmlType::create(QQmlEngine* engine, QJSEngine*)
{
    return EngineSingleton::of<AnimatedTheme>(engine);
}

TranslationProvider* TextsQmlType::create(QQmlEngine* engine, QJSEngine*)
{
    return EngineSingleton::of<TranslationProvider>(engine);
}

AppConstants* AppConstantsQmlType::create(QQmlEngine*, QJSEngine*)
{
    // The engine deletes a singleton it gets from create() unless C++ ownership is set first; this
    // object must outlive every engine.
    QJSEngine::setObjectOwnership(&AppConstants::notifier(), QJSEngine::CppOwnership);
    return &AppConstants::notifier();
}

SignInFormSupport* SignInFormsQmlType::create(QQmlEngine*, QJSEngine*)
{
    // Without a parent or an ownership mark, the new object belongs to the calling engine.
    return new SignInFormSupport;
}

MediaViews* MediaViewsQmlType::create(QQmlEngine* engine, QJSEngine*)
{
    return EngineSingleton::of<MediaViews>(engine);
}

MeetingPageRules* MeetingPageRulesQmlType::create(QQmlEngine*, QJSEngine*)
{
    return new MeetingPageRules;
}

WebEngineSandbox* WebEngineSandboxQmlType::create(QQmlEngine*, QJSEngine*)
{
    return new WebEngineSandbox;
}
