/*
 * Checks the text under a chat header's title by building a ChatState by hand, reducing it with
 * ChatPartnerValue::from and passing the result to chatStatusLine together with a text set, an
 * optional group size and a fixed time. One table drives the cases in English and Russian, and
 * each row sets up its own state, so rows don't depend on each other. A second test looks at the
 * reduced partner value directly. No clock, server or window takes part, so the expected strings
 * can be exact.
 */
#include "features/chat/chat_partner_value.h"
#include "features/chat/chat_state.h"
#include "features/chat/chat_status_line.h"
#include "i18n/translations.h"
#include "i18n/translations_ru.h"

#include <QtTest>

namespace {

constexpr qint64 me = 9;
constexpr qint64 partnerId = 20;
// Presence ages are counted back from this fixed instant, and the same value goes to
// chatStatusLine, so a row means the same age however long the run takes.
const QDateTime now = QDateTime::fromSecsSinceEpoch(1765000000);

// Selects which part of ChatState a row fills: nothing, the user entity or the group list.
enum class Who { loading, self, partner, bot, group };

// Starts from the shared fake entity and overwrites just the fields the status line tests vary. An
// age of 320 seconds gives the timestamp 1765000000 - 320 = 1764999680.
DmUserEntity user(qint64 id, const QString& name, bool bot, PresenceStatus status, qint64 secondsAgo)
{
    DmUserEntity user = UserEntity::fake().toDmUser();
    user.userId = id;
    user.fullName = name;
    user.isBot = bot;
    user.presenceStatus = status;
    user.presenceTimestamp = now.toSecsSinceEpoch() - secondsAgo;
    return user;
}

} // namespace

// Needed so that Who can be a column type of the test table. The macro specializes a template, so
// it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Who)

// The second line of a direct or group header, from the holder's state and
// a fixed clock, in both languages.
class TstChatStatusLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statusLine_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<Who>("who");
        QTest::addColumn<PresenceStatus>("status");
        QTest::addColumn<qint64>("secondsAgo");
        // The typing user's id, -1 for nobody.
        QTest::addColumn<qint64>("typing");
        QTest::addColumn<QString>("expected");
        const auto idle = PresenceStatus::idle;
        const auto active = PresenceStatus::active;
        QTest::newRow("self") << false << Who::self << active << qint64(0) << qint64(-1) << QString();
        // One's own chat has no presence text, yet typing still shows there, because the typing id
        // equals the id of the user the chat is with.
        QTest::newRow("self typing elsewhere") << false << Who::self << idle << qint64(300) << me << QStringLiteral("Typing");
        QTest::newRow("bot") << false << Who::bot << active << qint64(0) << qint64(-1) << QStringLiteral("Bot");
        QTest::newRow("bot typing") << false << Who::bot << idle << qint64(0) << partnerId << QStringLiteral("Typing");
        QTest::newRow("partner typing") << false << Who::partner << idle << qint64(900) << partnerId << QStringLiteral("Typing");
        // Id 77 is not the partner's 20, so the typing is ignored and presence decides.
        QTest::newRow("someone else typing") << false << Who::partner << active << qint64(0) << qint64(77) << QStringLiteral("Online");
        // An active status wins over an old timestamp: two hours of age still read as online.
        QTest::newRow("online") << false << Who::partner << active << qint64(7200) << qint64(-1) << QStringLiteral("Online");
        QTest::newRow("just now at 30 s") << false << Who::partner << idle << qint64(30) << qint64(-1)
                                          << QStringLiteral("was online just now");
        // The last second before minutes are counted; offline reads the same here as idle does.
        QTest::newRow("59 s") << false << Who::partner << PresenceStatus::offline << qint64(59) << qint64(-1)
                              << QStringLiteral("was online just now");
        // Part minutes are dropped: 320 seconds are 5 minutes and 20 seconds, shown as 5.
        QTest::newRow("5 minutes") << false << Who::partner << idle << qint64(5 * 60 + 20) << qint64(-1)
                                   << QStringLiteral("was online 5 minutes ago");
        QTest::newRow("group of four") << false << Who::group << idle << qint64(0) << qint64(-1) << QStringLiteral("4 members");
        QTest::newRow("loading") << false << Who::loading << idle << qint64(0) << qint64(-1) << QString();
        QTest::newRow("ru online") << true << Who::partner << active << qint64(0) << qint64(-1) << QStringLiteral("В сети");
        QTest::newRow("ru just now") << true << Who::partner << idle << qint64(30) << qint64(-1)
                                     << QStringLiteral("был(а) онлайн только что");
        QTest::newRow("ru 5 minutes") << true << Who::partner << idle << qint64(5 * 60) << qint64(-1)
                                      << QStringLiteral("был(а) онлайн 5 минут назад");
        QTest::newRow("ru bot") << true << Who::bot << idle << qint64(0) << qint64(-1) << QStringLiteral("Бот");
        QTest::newRow("ru typing") << true << Who::partner << idle << qint64(0) << partnerId << QStringLiteral("Печатает");
        QTest::newRow("ru group of four") << true << Who::group << idle << qint64(0) << qint64(-1)
                                          << QStringLiteral("4 участников");
    }
    void statusLine()
    {
        QFETCH(bool, russian);
        QFETCH(Who, who);
        QFETCH(PresenceStatus, status);
        QFETCH(qint64, secondsAgo);
        QFETCH(qint64, typing);
        QFETCH(QString, expected);
        ChatState state;
        state.myUserId = me;
        // A row with -1 leaves typingId as a new state has it, which stands for nobody typing.
        if (typing >= 0)
            state.typingId = typing;
        switch (who) {
        case Who::loading:
            break;
        case Who::self:
            state.userEntity = user(me, QStringLiteral("Me"), false, status, secondsAgo);
            break;
        case Who::partner:
        case Who::bot:
            state.userEntity = user(partnerId, QStringLiteral("Ann"), who == Who::bot, status, secondsAgo);
            break;
        case Who::group:
            // The current user counts as a member: ids 9, 21, 22 and 23 make the expected 4.
            state.groupUsers = QList<DmUserEntity>{user(me, QStringLiteral("Me"), false, status, 0),
                                                   user(21, QStringLiteral("Ann"), false, status, 0),
                                                   user(22, QStringLiteral("Bob"), false, status, 0),
                                                   user(23, QStringLiteral("Cid"), false, status, 0)};
            break;
        }
        const Translations english;
        const TranslationsRu russianTexts;
        // The cast gives both arms one type, so the reference binds to the chosen local itself and
        // no sliced copy is made.
        const Translations& texts = russian ? static_cast<const Translations&>(russianTexts) : english;
        // Without a group list the size stays empty instead of 0, which keeps a direct or loading
        // chat apart from a group.
        const std::optional<int> groupSize =
            state.groupUsers ? std::optional<int>(int(state.groupUsers->size())) : std::nullopt;
        QCOMPARE(chatStatusLine(texts, ChatPartnerValue::from(state), groupSize, now), expected);
    }

    // What the header reads of the partner.
    void partnerValue()
    {
        ChatState state;
        state.myUserId = me;
        // A state that knows its own user id but has no partner yet yields a value marked as not
        // present.
        QVERIFY(!ChatPartnerValue::from(state).present);
        DmUserEntity ann = user(partnerId, QStringLiteral("Ann"), false, PresenceStatus::active, 0);
        ann.avatarUrl = QStringLiteral("/avatar/20");
        state.userEntity = ann;
        state.typingId = partnerId;
        const ChatPartnerValue value = ChatPartnerValue::from(state);
        QVERIFY(value.present && value.isOnline && value.isTyping && !value.isOwn);
        QCOMPARE(value.avatarUrl, QStringLiteral("/avatar/20"));
        state.userEntity = user(me, QStringLiteral("Me"), false, PresenceStatus::idle, 0);
        QVERIFY(ChatPartnerValue::from(state).isOwn);
        // The typing id is still 20 while the partner is now user 9, so the old typing mark must
        // not carry over to the new partner.
        QVERIFY(!ChatPartnerValue::from(state).isTyping);
    }
};

// Needs no GUI application, since the code under test just turns values into strings.
QTEST_GUILESS_MAIN(TstChatStatusLine)
#include "tst_chat_status_line.moc"
