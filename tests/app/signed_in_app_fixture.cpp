/*
 * Starts and stops the whole signed-in program for a group of screen tests and gives them
 * shortcuts into it. start() builds profile, server and harness in that order, and stop() takes
 * the program down before its server. The non-static helpers work on the running program and so
 * need a start() that succeeded. Between cases backToMessenger() restores route and width, while
 * the chat lookups read the messenger holder's current state.
 */
#include "app/signed_in_app_fixture.h"
#include "features/messenger/chat_list_model.h"

#include "features/messenger/messenger_cubit.h"
#include "features/theme/theme_cubit.h"
#include "i18n/locale_settings.h"

namespace e2e {

SignedInAppFixture::~SignedInAppFixture()
{
    stop();
}

void SignedInAppFixture::start(const BeforeStart& beforeStart)
{
    // The profile is set first because stop() takes it as the sign that there is something to
    // close.
    m_profile = std::make_unique<Profile>();
    QVERIFY(m_profile->dir.isValid());
    m_server = std::make_unique<DemoServer>();
    m_harness = std::make_unique<Harness>(*m_profile);
    if (beforeStart)
        beforeStart(*m_server, *m_harness);
    m_harness->signInToDemo(*m_server);
}

void SignedInAppFixture::stop()
{
    // Makes a second call harmless: the destructor calls stop() again after a test has already
    // done so.
    if (!m_profile)
        return;
    m_harness.reset();
    // The closed program's deferred work runs down before its server goes.
    QTest::qWait(300);
    m_server.reset();
    m_profile.reset();
    // The locale lives in a process-wide instance and would carry over into the next start.
    LocaleSettings::instance().resetToDefaults();
}

MessengerCubit* SignedInAppFixture::messenger() const
{
    return m_harness->app()->messengerCubit();
}

void SignedInAppFixture::addLookRows()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<bool>("dark");
    QTest::newRow("en light") << false << false;
    QTest::newRow("ru dark") << true << true;
}

QString SignedInAppFixture::lookName(bool russian, bool dark)
{
    return QStringLiteral("%1_%2").arg(russian ? "ru" : "en", dark ? "dark" : "light");
}

void SignedInAppFixture::setLook(bool russian, bool dark) const
{
    runTask(LocaleSettings::instance().setLocale(russian ? AppLocale::ru : AppLocale::en));
    m_harness->app()->themeCubit()->switchDarkMode(dark);
}

void SignedInAppFixture::resize(int width) const
{
    m_harness->window()->resize(width, 800);
    QTRY_COMPARE(m_harness->window()->width(), width);
}

void SignedInAppFixture::backToMessenger() const
{
    AppRouter* router = m_harness->app()->router();
    // Ends also when nothing is left to pop, so a route reached without pushing cannot keep the
    // loop going.
    while (router->location() != QStringLiteral("/messenger") && router->canPop())
        router->pop();
    resize(1280);
    // A popped page stays on screen while it slides out: the next case
    // would find its items (a chat view, a composer) and lose them.
    m_harness->settle();
}

std::optional<ChatEntity> SignedInAppFixture::directChatWith(qint64 userId) const
{
    for (const ChatEntity& chat : messenger()->state().chats) {
        // Exactly two members: a chat with ids 5, 9 and 12 is passed over even if userId is one of
        // them.
        if (chat.dmIds && chat.dmIds->size() == 2 && chat.dmIds->contains(userId))
            return chat;
    }
    return std::nullopt;
}

std::optional<ChatEntity> SignedInAppFixture::channelChat(const QString& name) const
{
    for (const ChatEntity& chat : messenger()->state().chats) {
        if (chat.channelId && chat.displayTitle == name)
            return chat;
    }
    return std::nullopt;
}

int SignedInAppFixture::chatRow(const ChatListModel& model, const QString& title)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        if (model.data(index, ChatListModel::KindRole).toInt() == int(ChatListRowKind::chat)
            && model.data(index, ChatListModel::TitleRole).toString() == title)
            return row;
    }
    return -1;
}

void SignedInAppFixture::pushDirectChat(const ChatEntity& direct) const
{
    QStringList ids;
    // dmIds must be set here, as it is in a chat from directChatWith(). Ids 5 and 9 become the
    // single parameter 5,9.
    for (qint64 id : *direct.dmIds)
        ids << QString::number(id);
    m_harness->app()->router()->pushNamed(QStringLiteral("/group-chat"),
                                          {{QStringLiteral("chatId"), QString::number(direct.chatId)},
                                           {QStringLiteral("userIds"), ids.join(QLatin1Char(','))}});
}

QQuickItem* SignedInAppFixture::lowestBubble() const
{
    QQuickItem* view = m_harness->findShown(QStringLiteral("messagesView"));
    if (!view)
        return nullptr;
    QQuickItem* lowest = nullptr;
    double bottom = -1;
    for (QQuickItem* row : view->property("contentItem").value<QQuickItem*>()->childItems()) {
        if (!row->isVisible() || !row->objectName().startsWith(QLatin1String("messageRow_")))
            continue;
        QQuickItem* bubble = Harness::findIn(row, QStringLiteral("bubble"));
        const double y = bubble ? bubble->mapToItem(view, QPointF(0, bubble->height())).y() : -1;
        // Takes the bubble whose lower edge is furthest down yet still inside the view: with a
        // height of 600 and edges at 350, 580 and 640 it is the one at 580.
        if (bubble && y <= view->height() && y > bottom) {
            bottom = y;
            lowest = bubble;
        }
    }
    return lowest;
}

const devserver::ChatMessage* SignedInAppFixture::lastMessage() const
{
    const auto& all = dev().organization().chat.messages();
    // Points into the server's own list, so read it before another message is added.
    return all.isEmpty() ? nullptr : &all.constLast();
}

} // namespace e2e
