/*
 * Checks the container's wiring of the message holders: which are shared and which are made anew.
 * Both tests start from a fresh Wiring, so what one builds cannot show up as built in the other.
 * The first reads kinds without creating anything; the second looks objects up, compares them, and
 * then switches select mode through an interface to prove that it reaches the shared holder.
 */
#include "core/config/app_constants.h"
#include "core/dependency_injection/dependency_container.h"
#include "app/registrations/injection.h"
#include "core/shortcuts/select_mode_control.h"
#include "features/direct_messages/direct_messages_cubit.h"
#include "features/emoji_keyboard/emoji_keyboard_cubit.h"
#include "features/messages/channel_members_info_cubit.h"
#include "features/messages/message_readers_cubit.h"
#include "features/messages/messages_cubit.h"
#include "features/messages/messages_select_cubit.h"
#include "services/paste/paste_capture_service.h"
#include "support/memory_preferences_store.h"
#include "support/task_helpers.h"

#include <QtTest>

namespace {

using Kind = DependencyContainer::Kind;

struct Wiring {
    DependencyContainer container;
    std::shared_ptr<MemoryPreferencesStore> preferences = std::make_shared<MemoryPreferencesStore>();

    Wiring()
    {
        container.makeCurrent();
        runTask(AppConstants::init(*preferences));
        runTask(configureDependencies(container, preferences));
    }
};

} // namespace

class TestMessageActionsRegistrations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // App-wide holders are single instances built on first use; the dialogs'
    // and panels' holders are new on every lookup.
    void kinds()
    {
        Wiring wiring;
        DependencyContainer& c = wiring.container;
        QCOMPARE(c.kindOf<MessagesCubit>(), Kind::LazySingleton);
        QCOMPARE(c.kindOf<MessagesSelectCubit>(), Kind::LazySingleton);
        QCOMPARE(c.kindOf<SelectModeControl>(), Kind::LazySingleton);
        QCOMPARE(c.kindOf<EmojiKeyboardCubit>(), Kind::LazySingleton);
        QCOMPARE(c.kindOf<PasteCaptureService>(), Kind::LazySingleton);
        QCOMPARE(c.kindOf<MessageReadersCubit>(), Kind::Factory);
        QCOMPARE(c.kindOf<ChannelMembersInfoCubit>(), Kind::Factory);
        QCOMPARE(c.kindOf<DirectMessagesCubit>(), Kind::Factory);
        // Neither the registration run nor the kind queries above may build these; a lookup placed
        // before this point would break the check.
        QVERIFY(!c.isBuilt<MessagesCubit>());
        QVERIFY(!c.isBuilt<MessagesSelectCubit>());
    }

    void instances()
    {
        Wiring wiring;
        DependencyContainer& c = wiring.container;
        QCOMPARE(c.get<MessagesCubit>(), c.get<MessagesCubit>());
        QCOMPARE(c.get<EmojiKeyboardCubit>(), c.get<EmojiKeyboardCubit>());
        QVERIFY(c.get<DirectMessagesCubit>() != c.get<DirectMessagesCubit>());
        QVERIFY(c.get<MessageReadersCubit>() != c.get<MessageReadersCubit>());
        QVERIFY(c.get<ChannelMembersInfoCubit>() != c.get<ChannelMembersInfoCubit>());
        // Escape reaches the very selection the screens show.
        auto selection = c.get<MessagesSelectCubit>();
        // Select mode starts with one message, an empty entity, which gives the count of 1 read at
        // the end.
        selection->setSelectMode(true, MessageEntity{});
        // Had the container a separate object behind this interface, the selection held above
        // would stay in select mode.
        c.get<SelectModeControl>()->setSelectMode(false);
        QVERIFY(!selection->isSelectMode());
        // Leaving select mode this way keeps the picked message: the count is still 1, not 0.
        QCOMPARE(selection->selectedCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestMessageActionsRegistrations)
#include "tst_message_actions_registrations.moc"
