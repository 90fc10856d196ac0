#include "features/theme/appearance_registration.h"

#include "features/settings/settings_cubit.h"
#include "features/theme/animated_theme.h"
#include "features/theme/theme_cubit.h"
#include "i18n/translation_provider.h"

#include <QQmlContext>
#include <QQmlEngine>

void registerAppearanceTypes(QQmlEngine& engine, AnimatedTheme* theme, TranslationProvider* texts)
{
    // Root-context objects rather than module singletons: the views of the
    // Halvory module reach them without importing their own module again.
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(texts, QJSEngine::CppOwnership);
    // The Halvory module's qmldir sits at ":/Halvory/qmldir"; without this
    // path "import Halvory" sees only its C++ types, not its QML files.
    if (!engine.importPathList().contains(QStringLiteral("qrc:/")))
        engine.addImportPath(QStringLiteral("qrc:/"));
    engine.rootContext()->setContextProperty(QStringLiteral("theme"), theme);
    engine.rootContext()->setContextProperty(QStringLiteral("texts"), texts);
    static const bool registered = [] {
        const QString reason = QStringLiteral("Provided by the root view");
        qmlRegisterUncreatableType<ThemeCubit>("Halvory.Appearance", 1, 0, "ThemeCubit", reason);
        qmlRegisterUncreatableType<SettingsCubit>("Halvory.Appearance", 1, 0, "SettingsCubit", reason);
        qmlRegisterUncreatableType<AnimatedTheme>("Halvory.Appearance", 1, 0, "AnimatedTheme", reason);
        qmlRegisterUncreatableType<TranslationProvider>("Halvory.Appearance", 1, 0, "TranslationProvider", reason);
        return true;
    }();
    Q_UNUSED(registered);
}
