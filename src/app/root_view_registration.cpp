/*
 * Makes the app object and two image providers available to QML.
 */
#include "app/root_view_registration.h"

#include "app/app.h"
#include "core/utils/engine_singleton.h"
#include "core/widgets/emoji/emoji_image_provider.h"
#include "core/widgets/tinted_icon_provider.h"

#include <QQmlEngine>

void registerRootViewTypes(QQmlEngine& engine, App* app)
{
    EngineSingleton::provide(engine, app);
    // The engine takes ownership of added providers, so nothing here deletes them.
    engine.addImageProvider(QStringLiteral("icon"), new TintedIconProvider);
    engine.addImageProvider(QLatin1String(EmojiImageProvider::providerId), new EmojiImageProvider);
}
