/*
 * Drives the drafts page with real clicks against a devserver that lives in the test's own
 * process. Each test writes drafts straight into the server's state, then show() loads them into
 * the cubit and builds the screen, so whatever a test stores has to be stored before show().
 * Clicks travel through the cubit and its use cases to the server over HTTP, or to a recorder that
 * notes which conversation was asked for. Results are read back from the items on screen, the
 * recorder or the server's own draft list. Each test gets a new server, cubits and screen.
 */
#include "../../data/corvane/extension_test_env.h"
#include "../organizations/organizations_fakes.h"

#include "core/config/app_constants.h"
#include "data/drafts/datasources/drafts_remote_data_source_impl.h"
#include "data/drafts/repositories_impl/drafts_repository_impl.h"
#include "devserver/dev_channel_state.h"
#include "domain/drafts/usecases/create_drafts_use_case.h"
#include "domain/drafts/usecases/delete_draft_use_case.h"
#include "domain/drafts/usecases/edit_draft_use_case.h"
#include "domain/drafts/usecases/get_drafts_use_case.h"
#include "domain/users/usecases/get_own_user_use_case.h"
#include "domain/users/usecases/update_presence_use_case.h"
#include "features/authentication/screen_fixture.h"
#include "features/drafts/draft_opener.h"
#include "features/drafts/drafts_cubit.h"
#include "features/profile/profile_cubit.h"
#include "navigation/holders/messenger_chats.h"

#include <QQmlExpression>
#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

// A statically linked QML plugin needs this reference: without it the linker may drop the plugin
// and the module's import fails at run time.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

// Milliseconds for waits that span a whole deletion, from click to server answer to removed card;
// QTest's default wait is 5000.
constexpr int slow = 30000;
// The id the profile reports. The server files drafts under env->userId(), which is set up
// separately, so the two must not be used in place of each other.
constexpr qint64 own = 11;

// Returns exactly the chats a test puts in list. Selecting and creating do nothing, because these
// tests observe the opening of a conversation through ChatOpening.
struct FixedChats : MessengerChats {
    QList<ChatEntity> list;
    QList<ChatEntity> chats() const override { return list; }
    void selectChat(const ChatEntity&, const std::optional<QString>&) override {}
    void createEmptyChat(const OrderedIdSet&) override {}
};

// Turns each request to open a conversation into one line of text, so a test compares both the
// target and the number of requests at once.
struct RecordingOpening : ChatOpening {
    QStringList opened;
    void openChat(int, qint64 chatId, const QList<qint64>& userIds) override
    {
        // The order of the ids carries no meaning, so they are sorted before joining: {9, 11, 5}
        // and {5, 9, 11} both give "{5,9,11}".
        QList<qint64> sorted = userIds;
        std::sort(sorted.begin(), sorted.end());
        QStringList ids;
        for (const qint64 id : sorted)
            ids << QString::number(id);
        opened << QStringLiteral("chat %1 {%2}").arg(chatId).arg(ids.join(QLatin1Char(',')));
    }
    void openChannel(int, qint64 channelId, const QString& topic) override
    {
        opened << QStringLiteral("channel %1 %2").arg(channelId).arg(topic);
    }
};

// Fills only what tells one direct chat from another: its id, its type and its members. The own
// user is a member only if the caller lists it.
ChatEntity directChat(qint64 chatId, QList<qint64> members)
{
    ChatEntity chat;
    chat.chatId = chatId;
    chat.type = ChatType::direct;
    chat.dmIds = std::move(members);
    return chat;
}

} // namespace

// The drafts page over the devserver's drafts, the messenger's chats and a
// recorder in place of the conversations' opener.
class TstDraftsPage : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ExtensionTestEnv> env;
    std::shared_ptr<DraftsCubit> drafts;
    std::shared_ptr<ProfileCubit> profile;
    std::shared_ptr<FixedChats> chats;
    std::shared_ptr<RecordingOpening> opening;
    // Its setup function reads the members above through this, so they are assigned before it is
    // made and released after it.
    std::unique_ptr<ScreenFixture> f;

    // Writes to the server's memory without a request, so the cubit learns of the draft only at
    // its next getDrafts(). The returned id also names the draft's card, as in "draftCard_7" for
    // id 7.
    qint64 store(const QString& type, QList<qint64> to, const QString& topic, const QString& content)
    {
        devserver::ChannelState& state = env->server().organization().chat.channelState;
        devserver::Draft draft;
        draft.id = state.nextDraftId();
        draft.type = type;
        draft.to = std::move(to);
        draft.topic = topic;
        draft.content = content;
        // drafts() gives access to the server's own list for this user, so the append is what a
        // later fetch returns.
        state.drafts(env->userId()).append(draft);
        return draft.id;
    }
    // The cast lets QCOMPARE match the count against a plain int literal, as it wants both sides
    // of one type.
    int storedDrafts() { return int(env->server().organization().chat.channelState.drafts(env->userId()).size()); }

    // Every card uses the same names for its buttons, so the card is found by draft id first and
    // the name is searched inside it. Gives null while the card does not exist, which lets the
    // QTRY macros poll it.
    QQuickItem* inCard(qint64 id, const QString& name) const
    {
        QQuickItem* card = f->find(QStringLiteral("draftCard_%1").arg(id));
        return card ? ShellHarness::findIn(card, name) : nullptr;
    }

    // The fetch finishes before the page is built, so the page starts with the drafts already in
    // the cubit.
    void show()
    {
        runTask(drafts->getDrafts());
        QVERIFY(f->make("Drafts", false));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Qt Quick Controls takes its style when its QML is first loaded, so this has to run
        // before any screen is made.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // A directory set from outside wins; otherwise screenshots go beside the test binary.
        if (qEnvironmentVariableIsEmpty("HALVORY_SCREENSHOT_DIR"))
            qputenv("HALVORY_SCREENSHOT_DIR", (QCoreApplication::applicationDirPath() + "/screenshots").toUtf8());
    }

    void init()
    {
        env = std::make_unique<ExtensionTestEnv>();
        // The same organization id under which the fake repository holds the own user below; with
        // another id the profile would not find it.
        AppConstants::setSelectedOrganizationId(1);
        auto repository = std::make_shared<DraftsRepositoryImpl>(std::make_shared<DraftsRemoteDataSourceImpl>(env->http));
        drafts = std::make_shared<DraftsCubit>(
            std::make_shared<CreateDraftsUseCase>(repository), std::make_shared<GetDraftsUseCase>(repository),
            std::make_shared<DeleteDraftUseCase>(repository), std::make_shared<EditDraftUseCase>(repository));
        auto users = std::make_shared<FakeUsersRepository>(std::make_shared<QStringList>());
        users->ownUsers.insert(1, makeUser(own, QStringLiteral("Me")));
        profile = std::make_shared<ProfileCubit>(std::make_shared<GetOwnUserUseCase>(users),
                                                 std::make_shared<UpdatePresenceUseCase>(users));
        // Loaded before any screen exists, since opening a private draft adds the own user's id to
        // the recipients.
        runTask(profile->getOwnUser());
        chats = std::make_shared<FixedChats>();
        opening = std::make_shared<RecordingOpening>();
        f = std::make_unique<ScreenFixture>([this](ShellHarness& h) {
            h.provide<DraftsCubit>(drafts);
            h.provide<ProfileCubit>(profile);
            h.provide<MessengerChats>(chats);
            h.provide<ChatOpening>(opening);
        });
    }

    void cleanup()
    {
        // Torn down from the outside in: the screen uses the cubits, and the drafts cubit sends
        // its requests through env's client.
        f.reset();
        drafts.reset();
        profile.reset();
        env.reset();
        // The selection is global and would otherwise outlast the test.
        AppConstants::setSelectedOrganizationId(std::nullopt);
    }

    void noDrafts()
    {
        show();
        QTRY_VERIFY(f->findShown("draftsEmpty"));
        QCOMPARE(f->find("draftsEmpty")->property("text").toString(), QStringLiteral("No drafts"));
        QVERIFY(!f->findShown("draftsList"));
        f->shootAll(QStringLiteral("drafts_empty"));
    }

    // A private draft to 5 and 9 opens the chat of 5, 9 and the own user,
    // not the chat of 5 alone nor of 5 and 9 without one.
    void openPrivateDraftSelectsTheChatWithTheOwnUser()
    {
        // The server's user is the author of the draft, so it must not be one of the two
        // recipients either.
        QVERIFY(env->userId() != 5 && env->userId() != 9);
        // Near misses around the right chat: 50 lacks user 9, 51 lacks the own user and 53 has 7
        // as well. Only 52 holds exactly {5, 9, 11}, and its members are listed in another order,
        // so the match has to be by set.
        chats->list = {directChat(50, {5, own}), directChat(51, {5, 9}), directChat(52, {9, own, 5}),
                       directChat(53, {5, 9, own, 7})};
        const qint64 id = store(QStringLiteral("private"), {5, 9}, QString(), QStringLiteral("to five and nine"));
        // Gives the page a second card, of a channel draft, so the click below has to reach the
        // right one.
        store(QStringLiteral("stream"), {77}, QStringLiteral("plans"), QStringLiteral("a channel no longer listed"));
        show();
        QTRY_VERIFY(inCard(id, "draftOpen"));
        f->shootAll(QStringLiteral("drafts_page"));
        f->h->click(inCard(id, "draftOpen"));
        // The draft names only 5 and 9; the 11 was added on the way to the opener.
        QTRY_COMPARE(opening->opened, QStringList{QStringLiteral("chat 52 {5,9,11}")});
    }

    // While a deletion runs, the card's Edit and Delete are disabled and Open
    // is not; the card goes once the server confirms.
    void busyCardKeepsOnlyOpen()
    {
        const qint64 id = store(QStringLiteral("private"), {5}, QString(), QStringLiteral("going"));
        show();
        QTRY_VERIFY(inCard(id, "draftDelete"));
        // Set before the click, or the server could answer before the busy state is seen.
        env->server().holds().holdNext(QStringLiteral("/drafts/%1").arg(id));
        f->h->click(inCard(id, "draftDelete"));
        // One held request shows that the deletion has reached the server and is still unanswered,
        // so the checks below look at the card while it is busy.
        QTRY_COMPARE(env->server().holds().heldCount(), 1);
        QTRY_VERIFY(!inCard(id, "draftDelete")->isEnabled());
        QVERIFY(!inCard(id, "draftEdit")->isEnabled());
        QVERIFY(inCard(id, "draftOpen")->isEnabled());
        env->server().holds().releaseAll();
        QTRY_VERIFY_WITH_TIMEOUT(!f->find(QStringLiteral("draftCard_%1").arg(id)), slow);
        QCOMPARE(storedDrafts(), 0);
    }

    void deleteIconInTheErrorColour_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    // The style tints a button's icon with its foreground unless the button
    // names a colour: Delete keeps the theme's error colour.
    void deleteIconInTheErrorColour()
    {
        QFETCH(bool, dark);
        const qint64 id = store(QStringLiteral("private"), {5}, QString(), QStringLiteral("red bin"));
        show();
        // The mode is set after the page is built, so an existing button has to follow the change.
        runTask(f->h->app()->themeCubit()->setThemeMode(dark ? ThemeMode::dark : ThemeMode::light));
        QQuickItem* button = nullptr;
        // The assignment is repeated at each poll, and the inner parentheses mark it as meant.
        QTRY_VERIFY((button = inCard(id, "draftDelete")));
        // Evaluated in the button's own QML context, where Theme resolves as it does for the
        // button itself.
        QQmlExpression error(qmlContext(button), button, QStringLiteral("Theme.colors.error"));
        // The icon is a value type without a public C++ class, so its colour is read through the
        // meta-object. The local QVariant keeps the value alive during the read.
        const auto tint = [button] {
            const QVariant icon = button->property("icon");
            const QMetaObject* gadget = icon.metaType().metaObject();
            return gadget->property(gadget->indexOfProperty("color")).readOnGadget(icon.constData()).value<QColor>();
        };
        // Both sides are evaluated anew at each poll, so a tint that settles late still passes.
        QTRY_COMPARE(tint(), error.evaluate().value<QColor>());
        runTask(f->h->app()->themeCubit()->setThemeMode(ThemeMode::light));
    }

    // Confirming the edit dialog with an emptied field deletes the draft.
    void emptiedEditDeletes()
    {
        const qint64 id = store(QStringLiteral("stream"), {3}, QStringLiteral("plans"), QStringLiteral("old text"));
        show();
        QTRY_VERIFY(inCard(id, "draftEdit"));
        f->h->click(inCard(id, "draftEdit"));
        QTRY_VERIFY(f->findShown("editDraftField"));
        // The dialog opens with the stored text, so the field is empty later only because the test
        // clears it.
        QCOMPARE(f->find("editDraftField")->property("text").toString(), QStringLiteral("old text"));
        f->h->shoot("drafts_edit_dialog");
        f->find("editDraftField")->setProperty("text", QString());
        f->click("editDraftConfirm");
        // The card goes only after a round trip to the server, hence the longer wait.
        QTRY_VERIFY_WITH_TIMEOUT(!f->find(QStringLiteral("draftCard_%1").arg(id)), slow);
        QCOMPARE(storedDrafts(), 0);
        QVERIFY(f->findShown("draftsEmpty"));
    }
};

int main(int argc, char** argv)
{
    // The application object has to exist before qExec(): the screens need it, and initTestCase()
    // asks it for the binary's directory.
    QGuiApplication app(argc, argv);
    TstDraftsPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_drafts_page.moc"
