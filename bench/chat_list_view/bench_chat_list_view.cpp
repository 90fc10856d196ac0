// The wide chat list view over 2,000 chats, one channel of 1,000 topics,
// in the program's root view (Xvfb, 1280x800):
//   first frame         the list created to its first frame
//   unfold              the channel unfolded with all topics to the next frame
//   scroll              mean and p95 frame time scrolling 2,000 px
//   previews            200 message previews converted cold, then cached
// Last line "ratio: X": the unfold against a bare ListView of the same
// 1,000 topics with the topic row as delegate, its model set to the next
// frame. A list that built every topic row at once would show here.
#include "app/shell_harness.h"
#include "features/messenger/chat_list_model.h"
#include "features/messenger/messenger_cubit.h"
#include "features/messenger/view/message_preview.h"
#include "i18n/locale_settings.h"
#include "bench_smoke.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>

// Refers to the module's plugin so that a static build links it in and the import of Halvory in
// create finds its types.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

constexpr int chatCount = 2000;
constexpr int topicCount = 1000;
// Must be odd and no larger than chatCount: state() makes odd ids channels, and this one alone
// gets topics.
constexpr qint64 channelChatId = 5;

struct BenchHolder : MessengerCubit {
    BenchHolder() : MessengerCubit(MessengerCubitDependencies{}) {}
    void put(const MessengerState& next) { publishCounted(next); }
};

QString html(int i)
{
    // Every third text carries a mention and an emoji, the others bold text and a second
    // paragraph, so the previews meet different markup.
    if (i % 3 == 0)
        return QStringLiteral("<p>Ping <span class=\"user-mention\" data-user-id=\"7\">@Anna Smirnova</span> about "
                              "build %1 <span class=\"emoji emoji-1f604\" title=\"smile\">:smile:</span></p>")
            .arg(i);
    return QStringLiteral("<p>Build %1 is green: <strong>all checks passed</strong>, see the notes.</p><p>more</p>")
        .arg(i);
}

MessengerState state()
{
    MessengerState next;
    // Read once, so that chat i is exactly i minutes old and chat 5 lies near the top by date,
    // where its topics unfold into view.
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 1; i <= chatCount; ++i) {
        ChatEntity chat;
        chat.chatId = i;
        chat.type = i % 2 ? ChatType::channel : ChatType::direct;
        chat.displayTitle = QStringLiteral("chat %1").arg(i);
        chat.lastMessageId = 100000 + i;
        chat.lastMessagePreview = html(i);
        chat.lastMessageSenderName = QStringLiteral("Colleague %1").arg(i % 50);
        chat.lastMessageDate = now.addSecs(-i * 60);
        if (i % 7 == 0)
            chat.unreadMessages.insert(100000 + i);
        if (chat.type == ChatType::channel)
            chat.channelId = i;
        if (i == channelChatId) {
            QList<TopicEntity> topics;
            for (int t = 0; t < topicCount; ++t) {
                TopicEntity topic;
                topic.topicName = QStringLiteral("topic %1").arg(t);
                topic.maxId = 200000 + t;
                topic.lastMessagePreview = html(t);
                topic.lastMessageSenderName = QStringLiteral("Colleague %1").arg(t % 50);
                topics.append(topic);
            }
            chat.topics = topics;
        }
        next.chats.append(chat);
    }
    next.foundOldestMessage = true;
    return next;
}

// Milliseconds from now to the window's next frame.
double toNextFrame(QQuickWindow* window, const std::function<void()>& change)
{
    // Runs the change, then keeps the event loop going until the window swaps a frame; the time
    // includes the change itself.
    QElapsedTimer timer;
    bool swapped = false;
    // Connected before the change, so a frame it brings at once is not missed. The lambda refers
    // to a local variable, hence the disconnect before returning.
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    timer.start();
    change();
    // Asks for a frame even if the change altered nothing visible; otherwise the loop below could
    // wait forever.
    window->update();
    while (!swapped)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(connection);
    return double(timer.nsecsElapsed()) / 1e6;
}

QQuickItem* create(ShellHarness& h, const QByteArray& qml, const QVariantMap& properties)
{
    QQmlComponent component(h.root.engine());
    component.setData("import QtQuick\nimport Halvory\n" + qml, QUrl(QStringLiteral("qrc:/bench/View.qml")));
    // The model goes in at creation because the chat list declares rows as a required property,
    // which cannot be filled in afterwards.
    auto* item = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
    // Null when the QML fails to compile or its root is not an item; there is nothing to measure
    // then, so the program ends.
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    // Makes the item part of the scene; main deletes it when its measurement is over.
    item->setParentItem(h.window()->contentItem());
    return item;
}

const QByteArray chatListQml = R"(
ListView {
    id: list
    required property ChatListModel rows
    width: 315
    height: 800
    clip: true
    model: rows
    delegate: ChatListEntry { width: list.width; rows: list.rows }
})";

// No model here: main sets it inside the timing, so the rows are created within the measured
// frame.
const QByteArray bareTopicsQml = R"(
ListView {
    id: bare
    width: 315
    height: 800
    clip: true
    delegate: TopicItem {
        required property int index
        width: bare.width
        topicName: "topic " + index
        senderName: "Colleague " + (index % 50)
        preview: "Build " + index + " is green: all checks passed"
    }
})";

} // namespace

int main(int argc, char** argv)
{
    bench_smoke::take(argc, argv);
    QGuiApplication app(argc, argv);
    // The style has to be chosen before any QML that uses the controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    LocaleSettings::instance().resetToDefaults();
    ShellHarness h;
    AppTimings timings;
    timings.splashDelayMs = 600000;
    h.show(timings);
    h.window()->resize(1280, 800);
    QQuickWindow* window = h.window();
    // An unexposed window draws no frames, and toNextFrame would never return.
    if (!QTest::qWaitForWindowExposed(window))
        return 1;

    BenchHolder holder;
    ChatListModel* rows = holder.chatList();
    holder.put(state());

    QQuickItem* list = nullptr;
    const double first = toNextFrame(window, [&] {
        list = create(h, chatListQml, {{QStringLiteral("rows"), QVariant::fromValue(rows)}});
        // Above the root view's own content, so that the list is really what is drawn.
        list->setZ(1000);
    });
    QTest::qWait(100);

    // Done before the timing, so the unfold below brings in all 1,000 topics at once and not a
    // shortened selection.
    rows->toggleShowAllTopics(double(channelChatId));
    QTest::qWait(50);
    const double unfold = toNextFrame(window, [&] { rows->toggleExpanded(double(channelChatId)); });
    const int shownRows = rows->rowCount();
    QTest::qWait(100);

    // Scroll 2,000 px, 20 px a frame.
    std::vector<double> frames;
    for (int step = 1; step <= bench_smoke::pick(100, 5); ++step)
        frames.push_back(toNextFrame(window, [&] { list->setProperty("contentY", step * 20.0); }));
    std::sort(frames.begin(), frames.end());
    double sum = 0;
    for (double f : frames)
        sum += f;
    const double mean = sum / double(frames.size());
    // 100 frames give index 94, the 95th; 5 give index 3. One frame would give an index below
    // zero, so keep at least two.
    const double p95 = frames[size_t(double(frames.size()) * 0.95) - 1];
    delete list;
    QTest::qWait(100);

    // The bare list of the same topics.
    QQuickItem* bare = create(h, bareTopicsQml, {});
    bare->setZ(1000);
    QTest::qWait(100);
    const double bareFrame = toNextFrame(window, [&] { bare->setProperty("model", topicCount); });
    delete bare;

    // Previews.
    MessagePreview previews;
    QElapsedTimer timer;
    timer.start();
    // Both loops build the same html inside the timing; ids, text and colour match, so the second
    // finds what the first converted.
    for (int i = 0; i < 200; ++i)
        benchmark::DoNotOptimize(previews.styledText(i, html(i), QColor(0x58, 0xa7, 0xf7)));
    const double cold = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    for (int i = 0; i < 200; ++i)
        benchmark::DoNotOptimize(previews.styledText(i, html(i), QColor(0x58, 0xa7, 0xf7)));
    const double cached = double(timer.nsecsElapsed()) / 1e6;

    std::printf("chats: %d, topics: %d, rows after unfolding: %d\n", chatCount, topicCount, shownRows);
    std::printf("first frame: %.2f ms\n", first);
    std::printf("unfold to next frame (all topics shown): %.2f ms\n", unfold);
    std::printf("scroll 2000 px: mean frame %.2f ms, p95 %.2f ms\n", mean, p95);
    std::printf("200 previews: cold %.3f ms, cached %.3f ms\n", cold, cached);
    std::printf("bare ListView of %d topics, model set to next frame: %.2f ms\n", topicCount, bareFrame);
    // Values below 1 mean the chat list unfolds its topics faster than the bare list shows them:
    // 12 ms against 16 ms prints 0.750.
    std::printf("ratio: %.3f\n", unfold / bareFrame);
    return 0;
}
