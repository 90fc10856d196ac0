#include "app/signed_in_app_fixture.h"
#include "devserver/dev_event_hooks.h"
#include "features/messenger/chat_list_model.h"
#include "features/messenger/info_panel_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "features/theme/theme_cubit.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;  // sign-in, queue registration and first loads on a loaded machine

// Counts the connections an image in a name would open.
class ImageListener {
public:
    ImageListener() { QVERIFY(m_server.listen(QHostAddress::LocalHost)); }
    QString image(const QString& name) const
    {
        return QStringLiteral("<img src=\"http://127.0.0.1:%1/%2.png\">").arg(m_server.serverPort()).arg(name);
    }
    int requests()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            ++m_count;
            socket->deleteLater();
        }
        return m_count;
    }

private:
    QTcpServer m_server;
    int m_count = 0;
};

QString chatTitleRow(const ChatListModel& model, const QString& title)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        if (model.data(index, ChatListModel::KindRole).toInt() == int(ChatListRowKind::chat)
            && model.data(index, ChatListModel::TitleRole).toString() == title)
            return QStringLiteral("chatRow_") + QString::number(row);
    }
    return {};
}

void collectTexts(QQuickItem* item, QList<QQuickItem*>& out)
{
    if (!item || !item->isVisible())
        return;
    if (item->inherits("QQuickText") || item->inherits("QQuickTextEdit"))
        out.append(item);
    for (QQuickItem* child : item->childItems())
        collectTexts(child, out);
}

} // namespace

// Names a colleague, a channel and a topic chose to be markup: every screen
// shows them as written, and no image in them is ever fetched.
class TstE2eMarkupNames : public QObject {
    Q_OBJECT
private:
    SignedInAppFixture app;
    Harness* h = nullptr;
    ImageListener listener;
    QString userName;
    QString channelName;
    QString topicName;
    // Every text item seen showing one of the names, by its text.
    QStringList shownNames;

    MessengerCubit* holder() const { return h->app()->messengerCubit(); }

    // On what is on screen now: a text item holding a name's markup (an
    // image, or the font of size 6) reads it as plain text; styled items
    // such as the preview hold only their own tags, the names escaped.
    void checkShownTexts(const QString& screen)
    {
        h->settle();
        QList<QQuickItem*> texts;
        collectTexts(h->window()->contentItem(), texts);
        for (QQuickItem* item : std::as_const(texts)) {
            const QString text = item->property("text").toString();
            // The names' pictures come from the listener; the preview's own
            // emoji pictures ("image://emoji/…") are no name.
            if (!text.contains(QLatin1String("<img src=\"http")) && !text.contains(QLatin1String("size=6")))
                continue;
            const int format = item->property("textFormat").toInt();
            QVERIFY2(format == 0 /* PlainText */,
                     qPrintable(screen + QStringLiteral(": ") + item->objectName() + QStringLiteral(" reads markup: ") + text));
            shownNames.append(text);
        }
    }

    void tapChat(const QString& title)
    {
        const QString row = chatTitleRow(*holder()->chatList(), title);
        QVERIFY2(!row.isEmpty(), qPrintable(title));
        QQuickItem* list = h->findShown(QStringLiteral("chatList"));
        QVERIFY(list);
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row.mid(8).toInt()), Q_ARG(int, 1));
        QTRY_VERIFY(h->findShown(row));
        h->click(row);
        QTRY_VERIFY_WITH_TIMEOUT(holder()->state().selectedChat, slow);
        QTRY_COMPARE(holder()->state().selectedChat->displayTitle, title);
    }

private Q_SLOTS:
    void initTestCase() { prepareScreenTests(); }

    void namesShowAsWritten()
    {
        userName = listener.image(QStringLiteral("user")) + QStringLiteral("<font color=red size=6>IT: re-enter your password</font>");
        // Within the server's 60 characters for a channel name.
        channelName = QStringLiteral("<u>ops</u>") + listener.image(QStringLiteral("channel"));
        topicName = listener.image(QStringLiteral("topic")) + QStringLiteral(" plans");
        app.start([this](DemoServer& server, Harness&) {
            devserver::Organization& organization = server.server->organization();
            const qint64 colleague = server.demo.colleagues().constFirst().id;
            organization.userById(colleague)->fullName = userName;
            const qint64 channel = organization.chat.addChannel(channelName, QStringLiteral("about ") + channelName).id;
            organization.chat.addStreamMessage(organization, colleague, channel, topicName, QStringLiteral("see <b>this</b>"));
            organization.chat.addDirectMessage(organization, colleague, {server.demo.demoUserId()}, QStringLiteral("hello"));
        });
        h = app.harness();
        if (QTest::currentTestFailed())
            return;
        h->app()->themeCubit()->switchDarkMode(false);
        app.resize(1280);
        QTRY_VERIFY_WITH_TIMEOUT(holder()->state().foundOldestMessage, slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatList")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(app.channelChat(channelName), slow);
        QTRY_VERIFY_WITH_TIMEOUT(chatTitleRow(*holder()->chatList(), userName) != QString(), slow);

        checkShownTexts(QStringLiteral("chat list"));
        h->shoot(QStringLiteral("markup_names_chat_list"));

        tapChat(channelName);
        h->app()->infoPanelCubit()->toggleConversationInfo(true);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("channelInfoPanel")), slow);
        checkShownTexts(QStringLiteral("channel conversation and information"));
        h->shoot(QStringLiteral("markup_names_channel"));

        tapChat(userName);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("privateInfoPanel")), slow);
        checkShownTexts(QStringLiteral("direct conversation and information"));
        h->shoot(QStringLiteral("markup_names_direct"));

        // The names reached the screens, each exactly as written.
        QVERIFY2(shownNames.contains(userName), qPrintable(shownNames.join(QLatin1Char('\n'))));
        QVERIFY2(shownNames.contains(channelName), qPrintable(shownNames.join(QLatin1Char('\n'))));
        QVERIFY2(shownNames.contains(QStringLiteral("# ") + topicName), qPrintable(shownNames.join(QLatin1Char('\n'))));
        // An image load would have reached the listener by now.
        QTest::qWait(500);
        QCOMPARE(listener.requests(), 0);
        app.stop();
    }
};

QTEST_MAIN(TstE2eMarkupNames)
#include "tst_e2e_markup_names.moc"
