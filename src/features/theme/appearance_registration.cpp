#include "features/theme/appearance_registration.h"

#include "features/theme/animated_theme.h"
#include "features/theme/theme_cubit.h"
#include "features/settings/settings_cubit.h"
#include "i18n/translation_provider.h"

#include <QQmlEngine>

namespace {

constexpr const char* uri = "Halvory.Appearance";

// The singletons are registered once per process; each engine keeps its own
// objects in dynamic properties the factories read back.
template <typename T>
QObject* engineObject(QQmlEngine* engine, const char* name)
{
    auto* object = qvariant_cast<QObject*>(engine->property(name));
    if (object)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

} // namespace

void registerAppearanceTypes(QQmlEngine& engine, AnimatedTheme* theme, TranslationProvider* texts)
{
    engine.setProperty("halvoryTheme", QVariant::fromValue<QObject*>(theme));
    engine.setProperty("halvoryTexts", QVariant::fromValue<QObject*>(texts));
    static const bool registered = [] {
        qmlRegisterSingletonType<AnimatedTheme>(uri, 1, 0, "Theme", [](QQmlEngine* e, QJSEngine*) {
            return engineObject<AnimatedTheme>(e, "halvoryTheme");
        });
        qmlRegisterSingletonType<TranslationProvider>(uri, 1, 0, "Texts", [](QQmlEngine* e, QJSEngine*) {
            return engineObject<TranslationProvider>(e, "halvoryTexts");
        });
        const QString reason = QStringLiteral("Provided by the root view");
        qmlRegisterUncreatableType<ThemeCubit>(uri, 1, 0, "ThemeCubit", reason);
        qmlRegisterUncreatableType<SettingsCubit>(uri, 1, 0, "SettingsCubit", reason);
        return true;
    }();
    Q_UNUSED(registered);
}
