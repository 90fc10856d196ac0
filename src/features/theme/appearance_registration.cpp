#include "features/theme/appearance_registration.h"

#include "core/utils/engine_singleton.h"
#include "features/theme/animated_theme.h"
#include "i18n/translation_provider.h"

#include <QQmlEngine>

void registerAppearanceTypes(QQmlEngine& engine, AnimatedTheme* theme, TranslationProvider* texts)
{
    // The Halvory module's qmldir sits at ":/Halvory/qmldir"; without this
    // path "import Halvory" sees only its C++ types, not its QML files.
    if (!engine.importPathList().contains(QStringLiteral("qrc:/")))
        engine.addImportPath(QStringLiteral("qrc:/"));
    EngineSingleton::provide(engine, theme);
    EngineSingleton::provide(engine, texts);
}
