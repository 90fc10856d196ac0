/*
 * Drives the message list, a single row and the context menu in a real window, over a model filled
 * by the tests. init builds a fresh harness, model and actions; makeList, makeRow or makeMenu then
 * creates one QML item that m_item owns and the helpers search by object name. Model row 0 is the
 * newest message and stands at the bottom, so the list's end is the oldest message, at the top,
 * where history is asked for. Layout follows the frames, so tests wait or poll before they
 * measure.
 */
#include "app/shell_harness.h"
#include "domain/messages/entities/reaction_entity.h"
#include "features/messages/message_list_model.h"
#include "features/messages/message_row_actions.h"
#include "features/messages/messages_select_cubit.h"
#include "i18n/locale_settings.h"
#include "support/quick_items.h"
#include "support/task_helpers.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QtQml/QQmlExtensionPlugin>
#include <functional>

// Links the static QML module in; the small QML sources below import it by name.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

// conversation() uses senders 1 to 3, so its rows all belong to others. A test that needs an own
// message passes this id.
constexpr qint64 me = 9;

// A timestamp of 0 means "derive it from the id", in steps of 30 seconds: id 2 gets 1765000060. A
// negative id, used for messages not yet sent, lands before the base time.
MessageEntity message(qint64 id, qint64 sender, bool read, qint64 timestamp = 0)
{
    MessageEntity m;
    m.id = id;
    m.senderId = sender;
    m.senderFullName = sender == me ? QStringLiteral("Me") : QStringLiteral("User %1").arg(sender);
    m.content = QStringLiteral("<p>Message number %1</p>").arg(id);
    m.subject = QStringLiteral("topic");
    m.timestamp = timestamp ? timestamp : 1765000000 + id * 30;
    m.flags = read ? QList<QString>{QStringLiteral("read")} : QList<QString>{};
    return m;
}

// Ids rise from firstId, oldest first, and the first readCount of them are read. With 200 and 150
// the ids 1 to 150 are read, and 151 is the first unread one.
QList<MessageEntity> conversation(int count, int readCount, qint64 firstId = 1)
{
    QList<MessageEntity> messages;
    for (int i = 0; i < count; ++i)
        messages << message(firstId + i, 1 + i % 3, i < readCount);
    return messages;
}


// Notes the rows the views read, to tell the rows made from those skipped.
class AskedRowsModel : public MessageListModel {
public:
    using MessageListModel::MessageListModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        // A delegate has to read its roles to be made, so each row noted here was at least asked
        // for, even if it never came on screen.
        asked.insert(index.row());
        return MessageListModel::data(index, role);
    }
    // Mutable because data is const. It holds model row numbers, not message ids, and keeps
    // growing for the life of the model.
    mutable QSet<int> asked;
};

} // namespace

// The message list and its rows in a window of the root view's engine,
// over a model fed directly.
class TstMessagesListView : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ShellHarness> h;
    std::unique_ptr<MessageListModel> model;
    std::unique_ptr<MessageRowActions> actions;
    // Owns the item under test, be it a list, a row or the area around a menu. view() and
    // visibleRows() work only while it holds a list.
    std::unique_ptr<QQuickItem> m_item;
    // Counts calls of the loader set in init. A test that sets its own loader has to count for
    // itself.
    int loads = 0;

    // Creates the list over the current model and actions. The result belongs to m_item, so a
    // second call destroys the earlier list. If the QML fails to load, the error is logged and
    // null returned, which the callers check.
    QQuickItem* makeList(int width = 700, int height = 500)
    {
        QQmlComponent component(h->root.engine());
        component.setData("import QtQuick\nimport Halvory\nMessagesList { z: 1000 }", QUrl(QStringLiteral("qrc:/tst/List.qml")));
        // Passed at creation and not set afterwards, so the model and actions are there when the
        // first bindings run.
        QObject* object = component.createWithInitialProperties(
            {{QStringLiteral("listModel"), QVariant::fromValue(model.get())},
             {QStringLiteral("actions"), QVariant::fromValue(actions.get())}});
        auto* item = qobject_cast<QQuickItem*>(object);
        if (!item) {
            qWarning() << component.errorString();
            return nullptr;
        }
        // This sets the visual parent alone; deletion stays with m_item.
        item->setParentItem(h->window()->contentItem());
        item->setSize(QSizeF(width, height));
        m_item.reset(item);
        return item;
    }

    QQuickItem* view() const { return ShellHarness::findIn(m_item.get(), QStringLiteral("messagesView")); }

    // Delegates on screen, by message id, with their visible fraction.
    QMap<qint64, double> visibleRows() const
    {
        // The map is sorted by message id, so lastKey is the newest row on screen and firstKey the
        // oldest.
        QMap<qint64, double> rows;
        QQuickItem* list = view();
        const QRectF viewport(0, 0, list->width(), list->height());
        // The content item can hold other children than rows, and a ListView may keep hidden
        // delegates for reuse, so name, visibility and height are all checked.
        for (QQuickItem* child : qobject_cast<QQuickItem*>(list->property("contentItem").value<QObject*>())->childItems()) {
            if (!child->isVisible() || child->height() <= 0 || !child->objectName().startsWith(QLatin1String("messageRow_")))
                continue;
            // Maps into the coordinates of the view, so the current scroll position is already
            // accounted for when the box is cut to the viewport.
            const QRectF box = child->mapRectToItem(list, QRectF(0, 0, child->width(), child->height()));
            const QRectF shown = box.intersected(viewport);
            // "messageRow_" has 11 characters, so "messageRow_151" gives id 151. The value is 1.0
            // for a row wholly on screen and 0.25 when a quarter of its height shows.
            if (shown.height() > 0)
                rows.insert(child->objectName().mid(11).toLongLong(), shown.height() / box.height());
        }
        return rows;
    }

    void waitFrame()
    {
        // The spy is set up before the update is requested, so the swap cannot be missed. The wait
        // covers the polish step, in which Qt Quick items are laid out.
        QSignalSpy frame(h->window(), &QQuickWindow::frameSwapped);
        h->window()->update();
        QVERIFY(frame.wait());
    }

    // A part of a row's delegate that shows (visible and taller than nothing).
    QQuickItem* shownInRow(qint64 id, const QString& name) const
    {
        // Searches depth first and does not enter a hidden or flat item, so a part inside a
        // collapsed container is not found, though findIn could still return it.
        std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* item) -> QQuickItem* {
            for (QQuickItem* child : item->childItems()) {
                if (!child->isVisible() || child->height() <= 0)
                    continue;
                if (child->objectName() == name)
                    return child;
                if (QQuickItem* found = find(child))
                    return found;
            }
            return nullptr;
        };
        // Null means either that the part is hidden or that the row does not exist. Checks for
        // absence therefore come after a wait for the rows.
        QQuickItem* row = ShellHarness::findIn(view(), QStringLiteral("messageRow_%1").arg(id));
        return row ? find(row) : nullptr;
    }

private Q_SLOTS:
    // The style has to be chosen before the first Qt Quick Controls are loaded, hence once for the
    // whole class and not in init.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void init()
    {
        LocaleSettings::instance().resetToDefaults();
        h = std::make_unique<ShellHarness>();
        AppTimings timings;
        // Longer than the waits below, so the splash delay does not expire during a test.
        timings.splashDelayMs = 60000;
        h->show(timings);
        model = std::make_unique<MessageListModel>();
        model->setMyUserId(me);
        loads = 0;
        // Counts the call and then hangs for 60 seconds, so the model stays in its loading state
        // for the rest of a test. loadsMoreOnceAtTheTop relies on that.
        model->setLoader([this]() -> QCoro::Task<void> {
            ++loads;
            co_await QCoro::sleepFor(std::chrono::seconds(60));
        });
        actions = std::make_unique<MessageRowActions>();
        actions->setModel(model.get());
        h->window()->requestActivate();
        // Rows are reported as read in an active window only, so a test must not start before the
        // activation has come through.
        QTRY_VERIFY(h->window()->isActive());
    }

    void cleanup()
    {
        // Runs against the order of creation: the item uses the actions and the model, the actions
        // were given the model, and the engine that made the item lives in the harness.
        m_item.reset();
        actions.reset();
        model.reset();
        h.reset();
    }

    void jumpsToTheFirstUnreadRow()
    {
        model->setMessages(conversation(200, 150));
        QVERIFY(makeList());
        QTRY_VERIFY(!visibleRows().isEmpty());
        waitFrame();
        const QMap<qint64, double> rows = visibleRows();
        // The bottom-most row on screen (the newest shown) is the first unread one.
        QCOMPARE(rows.lastKey(), qint64(151));
        // Row 0 is id 200, so id 151 sits in row 200 - 151 = 49.
        QCOMPARE(model->firstUnreadRow(), 49);
        // The saved pictures are for looking at; whether saving worked is not checked and cannot
        // fail the test.
        h->window()->grabWindow().save(QStringLiteral("/tmp/messages_list_marker.png"));
        // A new message leaves the marker on its message.
        QList<MessageEntity> messages = conversation(200, 150);
        // Id 201 becomes row 0 and pushes the others up by one, so message 151 moves from row 49
        // to 50. The marker must follow the message and not the row number.
        messages << message(201, 2, false);
        model->setMessages(messages);
        QCOMPARE(model->data(model->index(model->firstUnreadRow()), MessageListModel::MessageIdRole).toLongLong(), qint64(151));
        QVERIFY(model->data(model->index(50), MessageListModel::ShowUnreadMarkerRole).toBool());
    }

    // A list whose first rows arrive while it shows lands where a jump of
    // the filled list lands (the first unread row at the bottom edge, held
    // within the rows; the newest without one) and makes no row below its
    // target on the way, but the one an empty list starts from.
    void firstRowsArriveAtTheirTarget_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("readCount");
        // Id expected at the bottom edge, or -1 where the first unread row cannot stand there.
        QTest::addColumn<qint64>("bottomId");
        QTest::newRow("deep in the history") << 200 << 150 << qint64(151);
        // Id 4 is the first unread one, with just three older rows above it. They cannot fill the
        // viewport, so the list stops with id 1 at the top and newer rows show below the target.
        QTest::newRow("near the oldest: the oldest row at the top") << 200 << 3 << qint64(-1);
        QTest::newRow("nothing unread") << 60 << 60 << qint64(60);
    }

    void firstRowsArriveAtTheirTarget()
    {
        QFETCH(int, count);
        QFETCH(int, readCount);
        QFETCH(qint64, bottomId);
        // The actions switch to the new model before the reset deletes the old one, so they hold
        // no dangling pointer in between. From the reset on, the smart pointer owns the new model.
        auto* asking = new AskedRowsModel();
        actions->setModel(asking);
        model.reset(asking);
        model->setMyUserId(me);
        model->setLoader([]() -> QCoro::Task<void> { co_await QCoro::sleepFor(std::chrono::seconds(60)); });
        // The list is made and drawn while still empty, so the messages arrive in a list that
        // already shows, unlike in jumpsToTheFirstUnreadRow.
        QVERIFY(makeList());
        waitFrame();

        model->setMessages(conversation(count, readCount));
        // Falls back to row 0, the newest message, when no row is unread.
        const int target = std::max(0, model->firstUnreadRow());
        QTRY_VERIFY(!visibleRows().isEmpty());
        waitFrame();
        const QMap<qint64, double> rows = visibleRows();
        // Between the newest row, where an empty list starts, and the rows
        // kept beyond the bottom edge (400 px) no row was made.
        for (int row : std::as_const(asking->asked))
            QVERIFY2(row == 0 || row >= target - 20, qPrintable(QString::number(row)));

        const qint64 targetId = model->data(model->index(target), MessageListModel::MessageIdRole).toLongLong();
        QVERIFY(rows.contains(targetId));
        if (bottomId > 0) {
            QCOMPARE(rows.lastKey(), bottomId);
        } else {
            QCOMPARE(rows.firstKey(), qint64(1));
            // The oldest row has to be wholly visible: had the list gone past its limit or stopped
            // short, the fraction would differ.
            QCOMPARE(rows.first(), 1.0);
        }
        // A jump of the filled list moves it no further.
        QQuickItem* list = view();
        // Mode 0 is ListView.Beginning, the bottom edge in this list. If the list had landed
        // anywhere else, the jump would change contentY.
        const double contentY = list->property("contentY").toDouble();
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, target), Q_ARG(int, 0));
        QCOMPARE(list->property("contentY").toDouble(), contentY);
    }

    // The unread marker, the topic separator and the day label stand above
    // the rows that ask for them, and only there.
    void separatorsShowAboveTheirRows()
    {
        // Message 2 follows a minute after the first, message 3 a full day (86400 seconds) after
        // the second. That gives row 3 a day label and row 2 none.
        QList<MessageEntity> messages{message(1, 1, true, 1765000000), message(2, 2, true, 1765000060),
                                      message(3, 1, false, 1765000060 + 86400)};
        messages[1].subject = QStringLiteral("another topic");
        // Messages 2 and 3 share the new topic, so the separator belongs above row 2 alone, where
        // the topic changes.
        messages[2].subject = messages[1].subject;
        model->setMessages(messages);
        QVERIFY(makeList());
        QTRY_COMPARE(visibleRows().size(), 3);
        waitFrame();
        const auto shownIn = [this](qint64 id, const QString& name) { return shownInRow(id, name); };
        for (const QString& name : {QStringLiteral("unreadMessagesMarker"), QStringLiteral("topicSeparator"),
                                    QStringLiteral("messageDayLabel")})
            QVERIFY2(!shownIn(1, name), qPrintable(name));
        QVERIFY(shownIn(2, QStringLiteral("topicSeparator")));
        QVERIFY(!shownIn(2, QStringLiteral("unreadMessagesMarker")));
        QVERIFY(!shownIn(2, QStringLiteral("messageDayLabel")));
        QVERIFY(shownIn(3, QStringLiteral("unreadMessagesMarker")));
        QVERIFY(!shownIn(3, QStringLiteral("topicSeparator")));
        QQuickItem* day = shownIn(3, QStringLiteral("messageDayLabel"));
        QVERIFY(day);
        // The expected text comes from the model, given the timestamp of message 3. This checks
        // that the row passes its own time, while the wording is tested with the label helpers.
        QCOMPARE(day->property("text").toString(), model->dayLabel(1765000060 + 86400, QStringLiteral("en")));
    }

    // An own message on its way says so; one known not to have arrived says
    // that and offers to send it again; nothing of either on the others.
    void ownMessagesOnTheirWay()
    {
        // The two messages not yet accepted carry negative ids and a local id. Message 2 is own as
        // well but delivered, so it shows that ownership alone brings up no note.
        QList<MessageEntity> messages{message(1, 1, true), message(2, me, true), message(-1, me, true),
                                      message(-2, me, true)};
        messages[2].delivery = MessageEntity::Delivery::sending;
        messages[2].localId = QStringLiteral("a");
        messages[3].delivery = MessageEntity::Delivery::failed;
        messages[3].localId = QStringLiteral("b");
        model->setMessages(messages);
        QVERIFY(makeList());
        QTRY_COMPARE(visibleRows().size(), 4);
        waitFrame();
        QVERIFY(!shownInRow(2, QStringLiteral("messageDelivery")));
        QCOMPARE(shownInRow(-1, QStringLiteral("messageDeliveryText"))->property("text").toString(),
                 QString::fromUtf8("Sending…"));
        // Offering to send again while the message is still on its way could produce it twice, so
        // the button is reserved for the failed state.
        QVERIFY(!shownInRow(-1, QStringLiteral("sendAgainButton")));
        QCOMPARE(shownInRow(-2, QStringLiteral("messageDeliveryText"))->property("text").toString(),
                 QStringLiteral("Not sent"));
        QCOMPARE(shownInRow(-2, QStringLiteral("sendAgainButton"))->property("text").toString(),
                 QStringLiteral("Send again"));
        // Takes one picture in English and light, one in Russian and dark, without comparing them.
        // The locale change is a task and has to finish before the frame that shows it.
        for (const bool russian : {false, true}) {
            runTask(LocaleSettings::instance().setLocale(russian ? AppLocale::ru : AppLocale::en));
            h->app()->themeCubit()->switchDarkMode(russian);
            waitFrame();
            h->shoot(russian ? QStringLiteral("messages_on_their_way_dark_ru") : QStringLiteral("messages_on_their_way_light_en"));
        }
        // Puts the theme back. The locale is still Russian at this point; init resets it before
        // the next test.
        h->app()->themeCubit()->switchDarkMode(false);
    }

    // The call card and the reaction chips (with the time beside them) show
    // on the rows that have them and nowhere else, and follow a row that
    // gains or loses its reactions.
    void callCardAndReactionsShowOnTheirRowsOnly()
    {
        QList<MessageEntity> messages{message(1, 1, true), message(2, 2, true), message(3, 1, true)};
        // A link to a meeting turns the row into a call card, whose name is the last part of the
        // path: "standup".
        messages[1].content = QStringLiteral("<p><a href=\"https://meet.example.com/standup\">join</a></p>");
        const auto thumbsUp = [](qint64 user) {
            return ReactionEntity(QStringLiteral("thumbs_up"), QStringLiteral("1f44d"), ReactionType::unicode, user);
        };
        // Two people with the same emoji, one of them the user. They must merge into a single chip
        // with the count 2.
        const QList<ReactionEntity> thumbs{thumbsUp(1), thumbsUp(me)};
        messages[2].reactions = thumbs;
        model->setMessages(messages);
        QVERIFY(makeList());
        QTRY_COMPARE(visibleRows().size(), 3);
        waitFrame();

        QVERIFY(!shownInRow(1, QStringLiteral("messageCallBody")));
        QVERIFY(!shownInRow(1, QStringLiteral("messageReactions")));
        QQuickItem* card = shownInRow(2, QStringLiteral("messageCallBody"));
        QVERIFY(card);
        QCOMPARE(card->property("callName").toString(), QStringLiteral("standup"));
        QVERIFY(shownInRow(2, QStringLiteral("joinCallButton")));
        QVERIFY(!shownInRow(2, QStringLiteral("messageReactions")));
        QVERIFY(!shownInRow(3, QStringLiteral("messageCallBody")));
        QQuickItem* chip = shownInRow(3, QStringLiteral("reactionChip_thumbs_up"));
        QVERIFY(chip);
        QCOMPARE(ShellHarness::findIn(chip, QStringLiteral("reactionCount"))->property("text").toString(), QStringLiteral("2"));
        // One time per row, beside the chips where there are some.
        for (qint64 id : {1, 2, 3}) {
            QQuickItem* row = ShellHarness::findIn(view(), QStringLiteral("messageRow_%1").arg(id));
            int times = 0;
            // Walks the visible items of a row and counts the texts equal to its formatted time.
            // Indexing by id - 1 works because the ids are 1 to 3 in list order.
            std::function<void(QQuickItem*)> count = [&](QQuickItem* item) {
                for (QQuickItem* child : item->childItems()) {
                    if (!child->isVisible())
                        continue;
                    if (child->inherits("QQuickText")
                        && child->property("text").toString() == model->timeText(double(messages[id - 1].timestamp)))
                        ++times;
                    count(child);
                }
            };
            count(row);
            // The time moves beside the chips when there are some. Two would mean that it also
            // stayed in its usual place, none that both places hid it.
            QCOMPARE(times, 1);
        }

        // The reactions move from the third row to the first.
        messages[0].reactions = thumbs;
        // The ids stay the same, so the existing rows have to update: one gains its chips while
        // another drops them.
        messages[2].reactions.clear();
        model->setMessages(messages);
        QTRY_VERIFY(shownInRow(1, QStringLiteral("reactionChip_thumbs_up")));
        QTRY_VERIFY(!shownInRow(3, QStringLiteral("messageReactions")));
    }

    // A row's chips lie side by side, in the order reacted, and wrap only
    // where the bubble's share of the row is used up.
    void reactionChipsShareALineUntilTheRowShareIsFull_data()
    {
        // The number of chips, and whether they have to take more than one line.
        QTest::addColumn<int>("chipCount");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("two chips") << 2 << false;
        QTest::newRow("five chips") << 5 << false;
        QTest::newRow("more than a line holds") << 30 << true;
    }

    void reactionChipsShareALineUntilTheRowShareIsFull()
    {
        QFETCH(int, chipCount);
        QFETCH(bool, wraps);
        QList<MessageEntity> messages{message(1, 1, true)};
        for (int i = 0; i < chipCount; ++i) {
            // Each reaction has its own name and code, from "emoji_0" with 1f600 upwards, so none
            // of them merge and every one makes a chip.
            messages[0].reactions << ReactionEntity(QStringLiteral("emoji_%1").arg(i), QString::number(0x1f600 + i, 16),
                                                    ReactionType::unicode, 1);
        }
        model->setMessages(messages);
        QVERIFY(makeList());
        // Waits for the last chip, since measuring a half-filled line would give the wrong number
        // of lines.
        QTRY_VERIFY(shownInRow(1, QStringLiteral("reactionChip_emoji_%1").arg(chipCount - 1)));
        waitFrame();

        QQuickItem* flow = shownInRow(1, QStringLiteral("messageReactions"));
        QVERIFY(flow);
        // The row's share of a 700 px list at this window width.
        const double share = ShellHarness::findIn(view(), QStringLiteral("messageItem"))->property("contentWidth").toDouble();
        QVERIFY(flow->width() <= share);
        // Holds the distinct y positions of the chips, so its size is the number of lines.
        QSet<double> lines;
        // Right edge of the previous chip, used to tell a needed line break from an early one. In
        // a flow 300 px wide, after a chip ending at 270, a 40 px chip needs 270 + 6 + 40 = 316
        // and may wrap; a 20 px chip needs 296 and may not.
        double previousRight = -1;
        for (int i = 0; i < chipCount; ++i) {
            QQuickItem* chip = shownInRow(1, QStringLiteral("reactionChip_emoji_%1").arg(i));
            QVERIFY(chip);
            QVERIFY2(chip->x() + chip->width() <= flow->width(), qPrintable(QString::number(i)));
            // A chip starts a line only where the one before it left no room.
            if (!lines.contains(chip->y()) && i > 0)
                QVERIFY2(previousRight + 6 + chip->width() > flow->width(), qPrintable(QString::number(i)));
            lines.insert(chip->y());
            previousRight = chip->x() + chip->width();
        }
        // A row expected to wrap must really have filled a line; otherwise the check on early
        // breaks would have had nothing to test.
        QCOMPARE(lines.size() > 1, wraps);
        h->window()->grabWindow().save(QStringLiteral("/tmp/messages_list_chips_%1.png").arg(chipCount));
    }

    void loadsMoreOnceAtTheTop()
    {
        // With everything read the list rests at the newest row, far from the top, so no history
        // may be asked for yet.
        model->setMessages(conversation(200, 200));
        QVERIFY(makeList());
        QTRY_VERIFY(!visibleRows().isEmpty());
        QCOMPARE(loads, 0);
        // The end of the model is its oldest row, at the top of the screen.
        QMetaObject::invokeMethod(view(), "positionViewAtEnd");
        QTRY_COMPARE(loads, 1);
        QVERIFY(model->loadingMore());
        // Leaves the top and comes back while the first request still hangs in the loader.
        // Reaching the top again must not start a second one.
        QMetaObject::invokeMethod(view(), "positionViewAtBeginning");
        QMetaObject::invokeMethod(view(), "positionViewAtEnd");
        waitFrame();
        QCOMPARE(loads, 1);
        QVERIFY(ShellHarness::findIn(m_item.get(), QStringLiteral("loadMoreProgress"))->isVisible());
    }

    // The progress bar coming and going neither moves the rows nor asks
    // again by itself.
    void aFinishedPageHidesTheProgressWithoutAskingAgain()
    {
        // A progress bar that changes the layout which decides whether it shows would make Qt
        // print a binding loop warning. This turns such a warning into a failure of the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("[Bb]inding loop")));
        // Stands for the page's arrival: the loader waits for its timeout, and the test starts it
        // when it wants the request to finish. As a local captured by reference it has to outlive
        // the coroutine, which the wait for loadingMore to end takes care of.
        QTimer pageArrives;
        pageArrives.setSingleShot(true);
        model->setLoader([this, &pageArrives]() -> QCoro::Task<void> {
            ++loads;
            co_await qCoro(&pageArrives, &QTimer::timeout);
        });
        model->setMessages(conversation(200, 200));
        QVERIFY(makeList());
        // Waits for the list's own first jump, which could otherwise come after the scroll below
        // and undo it.
        QTRY_VERIFY(m_item->property("jumped").toBool());
        waitFrame();
        QMetaObject::invokeMethod(view(), "positionViewAtEnd");
        QTRY_COMPARE(loads, 1);
        QQuickItem* progress = ShellHarness::findIn(m_item.get(), QStringLiteral("loadMoreProgress"));
        QTRY_VERIFY(progress->isVisible());
        // Measured with the bar showing and compared after it has gone, so space taken up by the
        // bar would appear as a difference.
        const double contentY = view()->property("contentY").toDouble();
        pageArrives.start(0);
        QTRY_VERIFY(!model->loadingMore());
        waitFrame();
        QVERIFY(!progress->isVisible());
        QCOMPARE(view()->property("contentY").toDouble(), contentY);
        // The finished request brought no rows, so the list still stands at its top. Being there
        // must not be enough to ask again, or an exhausted history would be requested without end.
        QCOMPARE(loads, 1);
    }

    void aShortListAsksForHistoryOnce()
    {
        // Five rows do not fill the 500 px, so the top shows from the start and the request must
        // come without any scrolling, but once only.
        model->setMessages(conversation(5, 5));
        QVERIFY(makeList());
        QTRY_COMPARE(loads, 1);
        waitFrame();
        QCOMPARE(loads, 1);
    }

    void scrollButtonFollowsTheNewestRow()
    {
        model->setMessages(conversation(100, 100));
        QVERIFY(makeList());
        QTRY_VERIFY(!visibleRows().isEmpty());
        QQuickItem* button = ShellHarness::findIn(m_item.get(), QStringLiteral("scrollToBottom"));
        QTRY_VERIFY(!m_item->property("showScrollToBottom").toBool());
        // Mode 1 is ListView.Center: row 60 goes to the middle, well away from the newest row.
        QMetaObject::invokeMethod(view(), "positionViewAtIndex", Q_ARG(int, 60), Q_ARG(int, 1));
        QTRY_VERIFY(m_item->property("showScrollToBottom").toBool());
        QVERIFY(button->childItems().value(0)->isEnabled());
        // Uses the string form because the signal is looked up on an item held as a plain
        // QQuickItem, a type that does not declare it.
        QSignalSpy bottom(m_item.get(), SIGNAL(scrolledToBottom()));
        QMetaObject::invokeMethod(m_item.get(), "scrollToBottom");
        // The signal has to be sent during the call itself; the move to the newest row may take
        // longer and is polled for.
        QCOMPARE(bottom.size(), 1);
        QTRY_VERIFY(!m_item->property("showScrollToBottom").toBool());
    }

    // The day floats over the rows while the user scrolls them, not while
    // the list places itself at its first unread row.
    void dayShowsWhileTheUserScrollsOnly()
    {
        model->setMessages(conversation(200, 150));
        QVERIFY(makeList());
        QTRY_VERIFY(!visibleRows().isEmpty());
        waitFrame();
        QQuickItem* day = ShellHarness::findIn(m_item.get(), QStringLiteral("floatingDayLabel"));
        QVERIFY(day);
        // The list has already moved itself to its first unread row by now, and that move must not
        // count as scrolling by the user.
        QVERIFY(!m_item->property("isScrolling").toBool());
        QCOMPARE(day->opacity(), 0.0);
        // A turn of the wheel moves the rows: the day shows.
        const QPointF centre = view()->mapToScene(QPointF(view()->width() / 2, view()->height() / 2));
        // An angle delta of 120 is one notch of a common wheel, and a positive value scrolls
        // towards the older rows. There are no pixel deltas and no scroll phases, as with a plain
        // mouse.
        QWheelEvent wheel(centre, h->window()->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(h->window(), &wheel);
        QTRY_VERIFY(m_item->property("isScrolling").toBool());
        QTRY_COMPARE(day->opacity(), 1.0);
    }

    void reportsRowsMoreThanHalfVisible()
    {
        // One unread message in the middle; the list jumps to it.
        QList<MessageEntity> messages = conversation(60, 60);
        // Index 29 holds id 30, because the ids start at 1. It becomes the one unread message
        // among 60.
        messages[29] = message(30, 2, false);
        model->setMessages(messages);
        QSignalSpy reports(model.get(), &MessageListModel::readReported);
        QVERIFY(makeList());
        QTRY_VERIFY(!visibleRows().isEmpty());
        QQuickItem* list = view();
        QQuickItem* unread = nullptr;
        // The assignment sits inside the condition, so the pointer is looked up again on each
        // poll. The second pair of parentheses marks it as intended.
        QTRY_VERIFY((unread = ShellHarness::findIn(list, QStringLiteral("messageRow_30"))));
        // Reports need the active window; the tests share one display, so
        // another test's window may take the focus meanwhile.
        QQuickWindow* window = list->window();
        // The comma operator asks for the focus again on every poll and then yields the check. The
        // extra parentheses keep the macro from reading two arguments.
        QTRY_VERIFY((window->requestActivate(), reports.count() > 0));
        // The viewport's bottom edge lies at contentY plus its height, which this puts at the
        // row's top plus the given share. A row at y -1000, 50 px high, in a 500 px list with 0.4:
        // contentY is -1480, the edge is at -980, and 20 of 50 px show.
        const auto showFraction = [&](double fraction) {
            // The viewport's bottom edge cuts the row.
            list->setProperty("contentY", unread->y() + fraction * unread->height() - list->height());
        };
        showFraction(0.4);
        waitFrame();
        QVERIFY(qAbs(visibleRows().value(30) - 0.4) < 0.05);
        // Drops the reports made while the row was fully in view. The next small move stays below
        // one half, so a count above zero would come from a row seen too little.
        reports.clear();
        showFraction(0.38);
        waitFrame();
        QCOMPARE(reports.count(), 0);
        // Just over one half must be enough; the row need not be wholly on screen.
        showFraction(0.6);
        QTRY_VERIFY((window->requestActivate(), reports.count() > 0));
        QCOMPARE(reports.last().at(0).toLongLong(), qint64(30));
    }

    void reportsNothingWhileInactive()
    {
        model->setMessages(conversation(10, 9));
        QSignalSpy reports(model.get(), &MessageListModel::readReported);
        // Takes the activation away before the list is made, so the list has had no active moment
        // in which to report.
        auto other = std::make_unique<QQuickWindow>();
        other->show();
        other->requestActivate();
        QTRY_VERIFY(!h->window()->isActive());
        QVERIFY(makeList());
        QTRY_VERIFY(!visibleRows().isEmpty());
        waitFrame();
        // The unread row is drawn by now, so the silence is due to the inactive window.
        QCOMPARE(reports.count(), 0);
        other.reset();
        h->window()->requestActivate();
        // Coming back to the window has to trigger the report by itself, since nothing is scrolled
        // and no message arrives.
        QTRY_VERIFY(reports.count() > 0);
    }

    void keepsOnlyVisibleDelegates()
    {
        model->setMessages(conversation(10000, 10000));
        QVERIFY(makeList());
        QTRY_VERIFY(!visibleRows().isEmpty());
        QQuickItem* list = view();
        // Counts visible rows only, so delegates that the view keeps hidden for reuse do not add
        // to the number.
        const auto delegates = [&] {
            int count = 0;
            for (QQuickItem* child : list->property("contentItem").value<QQuickItem*>()->childItems())
                count += child->objectName().startsWith(QLatin1String("messageRow_")) && child->isVisible() ? 1 : 0;
            return count;
        };
        // The bound leaves room for the 500 px viewport and the rows kept beyond its edges, yet is
        // far below the 10000 rows that exist.
        QVERIFY2(delegates() < 60, qPrintable(QString::number(delegates())));
        for (int step = 1; step <= 10; ++step) {
            // The targets run from row 999 to 9990, within the 10000 rows. Long jumps are where
            // delegates would pile up if old ones were not released.
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, step * 999), Q_ARG(int, 1));
            waitFrame();
            QVERIFY2(delegates() < 60, qPrintable(QString::number(delegates())));
        }
    }

    // A bubble is as wide as its text up to the row's share of the width:
    // short text keeps to one line, long text wraps inside that share, also
    // for a list laid out only after its rows were made, and after a resize.
    void textTakesItsWidthUpToTheRowShare_data()
    {
        QTest::addColumn<QSizeF>("initialSize");
        QTest::addColumn<double>("finalWidth");
        QTest::newRow("laid out at once") << QSizeF(700, 500) << 700.0;
        // A list of no size may have no width to give its rows. The text must still take its
        // proper width once the real size comes, and not keep the first one.
        QTest::newRow("sized after its rows") << QSizeF(0, 0) << 700.0;
        QTest::newRow("narrowed") << QSizeF(900, 500) << 500.0;
    }

    void textTakesItsWidthUpToTheRowShare()
    {
        QFETCH(QSizeF, initialSize);
        QFETCH(double, finalWidth);
        QList<MessageEntity> messages = conversation(2, 2);
        messages[0].content = QStringLiteral("<p>Short one</p>");
        // 21 characters repeated 20 times give 420, more than one line can hold at either final
        // width.
        messages[1].content = QStringLiteral("<p>%1</p>").arg(QStringLiteral("long words wrap here ").repeated(20));
        model->setMessages(messages);
        QQuickItem* list = makeList(int(initialSize.width()), int(initialSize.height()));
        QVERIFY(list);
        // Draws once at the first size, so the resize below really is a change and not part of the
        // first layout.
        waitFrame();
        list->setSize(QSizeF(finalWidth, 500));
        // Yields null while the row or its text does not exist yet, as may happen for the list of
        // no size. The poll below then tries again.
        const auto text = [&](const QString& row) {
            QQuickItem* item = ShellHarness::findIn(list, row);
            return item ? ShellHarness::findIn(item, QStringLiteral("messageText")) : nullptr;
        };
        QTRY_VERIFY(text(QStringLiteral("messageRow_1")) && text(QStringLiteral("messageRow_2")));
        waitFrame();
        QQuickItem* shortText = text(QStringLiteral("messageRow_1"));
        QQuickItem* longText = text(QStringLiteral("messageRow_2"));
        QTRY_COMPARE(shortText->property("lineCount").toInt(), 1);
        // One line alone could also mean cut-off text; the width must cover what the text needs.
        QVERIFY(shortText->width() >= shortText->implicitWidth());
        // The row is the list less its 8 px insets, the text its share.
        const double share = (finalWidth - 16) * ShellHarness::findIn(list, QStringLiteral("messageItem"))->property("widthFraction").toDouble();
        // Lines break between words, so the text may stay somewhat below its share. A tolerance of
        // 60 px allows for that but still catches a text that wraps far too early.
        QTRY_VERIFY2(longText->width() <= share && longText->width() > share - 60,
                     qPrintable(QStringLiteral("%1 of %2").arg(longText->width()).arg(share)));
        QVERIFY(longText->property("lineCount").toInt() > 1);
        h->window()->grabWindow().save(QStringLiteral("/tmp/messages_text_width_%1.png").arg(QTest::currentDataTag()).replace(' ', '_'));
    }

    // Creates the menu as opened at the given pointer position, inside an area of the given size.
    // Returns the menu, while m_item keeps the area.
    QQuickItem* makeMenu(bool own, QPointF position, QSizeF window)
    {
        QQmlComponent component(h->root.engine());
        component.setData("import QtQuick\nimport Halvory\nMessageContextMenu { z: 1000 }",
                          QUrl(QStringLiteral("qrc:/tst/Menu.qml")));
        QObject* object = component.createWithInitialProperties(
            {{QStringLiteral("actions"), QVariant::fromValue(actions.get())},
             {QStringLiteral("isMyMessage"), own},
             {QStringLiteral("position"), position}});
        auto* item = qobject_cast<QQuickItem*>(object);
        if (!item) {
            qWarning() << component.errorString();
            return nullptr;
        }
        // The overlay fills its parent: a stand-in for a window of that size.
        auto* area = new QQuickItem(h->window()->contentItem());
        area->setZ(1000);
        area->setSize(window);
        item->setParentItem(area);
        // The visual parent does not delete its children, so the area is made the QObject parent
        // too. Releasing m_item then removes both.
        item->setParent(area);
        m_item.reset(area);
        return item;
    }

    void menuOffersSixOrEightActions_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("another's") << false << QStringList{"menuReaders", "menuReply", "menuCopy", "menuForward", "menuStar", "menuSelect"};
        // An own message has two entries more, edit and delete, each in its place among the
        // others.
        QTest::newRow("own") << true << QStringList{"menuReaders", "menuReply", "menuEdit", "menuCopy", "menuForward", "menuStar", "menuDelete", "menuSelect"};
    }

    void menuOffersSixOrEightActions()
    {
        QFETCH(bool, own);
        QFETCH(QStringList, entries);
        QQuickItem* menu = makeMenu(own, QPointF(100, 100), QSizeF(1000, 800));
        QVERIFY(menu);
        QStringList shown;
        // Names are tried in this fixed order, so the comparison checks which entries show, not
        // the order in which they stand on screen.
        for (const QString& name : {"menuReaders", "menuReply", "menuEdit", "menuCopy", "menuForward", "menuStar", "menuDelete", "menuSelect"}) {
            QQuickItem* entry = ShellHarness::findIn(menu, name);
            if (entry && entry->isVisible())
                shown << name;
        }
        QCOMPARE(shown, entries);
        // Waits for the opening animation to end, so that the picture shows the menu at full size.
        QTRY_COMPARE(menu->property("progress").toDouble(), 1.0);
        h->window()->grabWindow().save(QStringLiteral("/tmp/message_menu_%1.png").arg(own ? "own" : "other"));
    }

    void menuPlacement_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<bool>("downward");
        QTest::addColumn<double>("edge"); // left (other) or right inset (own)
        // The pointer is 349 px above the window's bottom. Less the 8 px inset that leaves 341,
        // and the menu opens down; one pixel less in the next row gives 340, and it opens up.
        QTest::newRow("space below 341 opens down") << false << QPointF(100, 800 - 349) << QSizeF(1000, 800) << true << 100.0;
        QTest::newRow("space below 340 opens up") << false << QPointF(100, 800 - 348) << QSizeF(1000, 800) << false << 100.0;
        // The pointer is 5 px from the right edge, less than the inset, so 8 is used. In the next
        // row 1000 - 600 = 400 is kept as it is.
        QTest::newRow("own hangs left, inset 8") << true << QPointF(995, 100) << QSizeF(1000, 800) << true << 8.0;
        QTest::newRow("own inset from the pointer") << true << QPointF(600, 100) << QSizeF(1000, 800) << true << 400.0;
        // The menu needs 300 px and the 8 px inset, so its left edge goes no further than 1000 -
        // 300 - 8 = 692, although the pointer is at 900.
        QTest::newRow("left clamp keeps 300 px") << false << QPointF(900, 100) << QSizeF(1000, 800) << true << 692.0;
        // The same sum gives 300 - 300 - 8 = -8 here, so the lower limit of 8 has to win.
        QTest::newRow("300 px window sits at 8") << false << QPointF(200, 100) << QSizeF(300, 800) << true << 8.0;
    }

    void menuPlacement()
    {
        QFETCH(bool, own);
        QFETCH(QPointF, pointer);
        QFETCH(QSizeF, window);
        QFETCH(bool, downward);
        QFETCH(double, edge);
        QQuickItem* menu = makeMenu(own, pointer, window);
        QVERIFY(menu);
        QCOMPARE(menu->property("downward").toBool(), downward);
        // An own message's menu is placed from the right edge and another's from the left, so one
        // column serves for both.
        const double measured = own ? menu->property("rightOffset").toDouble() : menu->property("leftOffset").toDouble();
        QCOMPARE(measured, edge);
        // The corner at the pointer is fixed from the side the menu opens from: the top when it
        // opens down, otherwise the bottom. For the row that opens up, the bottom offset is 800 -
        // 452 = 348.
        if (downward)
            QCOMPARE(menu->property("topOffset").toDouble(), pointer.y());
        else
            QCOMPARE(menu->property("bottomOffset").toDouble(), window.height() - pointer.y());
    }

    void quickReactionSendsTheBareName()
    {
        QQuickItem* menu = makeMenu(false, QPointF(50, 50), QSizeF(1000, 800));
        QVERIFY(menu);
        QSignalSpy picked(menu, SIGNAL(emojiSelected(QString)));
        QSignalSpy closed(menu, SIGNAL(closeRequested()));
        QQuickItem* thumbs = nullptr;
        QTRY_VERIFY((thumbs = ShellHarness::findIn(menu, QStringLiteral("quickReaction_thumbs_up"))));
        // The menu grows into place as it opens: a click aims where it rests.
        QVERIFY(QuickItems::waitUntilStill(thumbs));
        // The click is given in window coordinates, so the button's centre is mapped to the scene
        // first.
        QTest::mouseClick(h->window(), Qt::LeftButton, {},
                          thumbs->mapToScene(QPointF(thumbs->width() / 2, thumbs->height() / 2)).toPoint());
        QCOMPARE(picked.size(), 1);
        // The name has to come without colons, and choosing it must also ask, exactly once, for
        // the menu to close.
        QCOMPARE(picked.at(0).at(0).toString(), QStringLiteral("thumbs_up"));
        QCOMPARE(closed.size(), 1);
    }

    // One row on its own, as a person sees its slot, name and corner.
    QQuickItem* makeRow(const QVariantMap& properties)
    {
        // The model holds message 7 as well, so whatever the row looks up by its id finds an
        // entry.
        model->setMessages({message(7, 2, true)});
        QQmlComponent component(h->root.engine());
        component.setData("import QtQuick\nimport Halvory\nMessageItem { z: 1000 }", QUrl(QStringLiteral("qrc:/tst/Row.qml")));
        QVariantMap initial = properties;
        // Inserted after the caller's properties are copied, so these common values win if a key
        // occurs twice.
        initial.insert(QStringLiteral("listModel"), QVariant::fromValue(model.get()));
        initial.insert(QStringLiteral("actions"), QVariant::fromValue(actions.get()));
        initial.insert(QStringLiteral("messageId"), 7.0);
        initial.insert(QStringLiteral("senderFullName"), QStringLiteral("User 2"));
        auto* item = qobject_cast<QQuickItem*>(component.createWithInitialProperties(initial));
        if (!item) {
            qWarning() << component.errorString();
            return nullptr;
        }
        item->setParentItem(h->window()->contentItem());
        // Sets the width alone; the height is left to the row, as in a list.
        item->setWidth(700);
        m_item.reset(item);
        return item;
    }

    // A part that was not created counts as not shown, so it does not matter whether a row hides a
    // part or leaves it out.
    static bool shown(QQuickItem* root, const QString& name)
    {
        QQuickItem* item = ShellHarness::findIn(root, name);
        return item && item->isVisible();
    }

    void rowSlotNameAndCorner_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("newDay");
        QTest::addColumn<bool>("selectMode");
        QTest::addColumn<bool>("skeleton");
        QTest::addColumn<bool>("avatar");
        QTest::addColumn<bool>("indicator");
        QTest::addColumn<bool>("name");
        QTest::addColumn<bool>("squareCorner");
        using M = MessageListModel;
        // own, order, new day, selection, skeleton -> avatar, circle, name, square corner
        QTest::newRow("other, run opens") << false << int(M::First) << false << false << false << false << false << true << false;
        QTest::newRow("other, run middle") << false << int(M::Middle) << false << false << false << false << false << false << false;
        QTest::newRow("other, run ends") << false << int(M::Last) << false << false << false << true << false << false << true;
        QTest::newRow("other, single") << false << int(M::Single) << false << false << false << true << false << true << true;
        QTest::newRow("other, newest single") << false << int(M::LastSingle) << false << false << false << true << false << true << true;
        // In the middle of a run an avatar would be missing, but the change of day closes the run
        // early and brings avatar and corner back.
        QTest::newRow("other, middle ends the day") << false << int(M::Middle) << true << false << false << true << false << false << true;
        // The selection circle takes the avatar's place, and the square corner goes with the
        // avatar.
        QTest::newRow("other, selecting") << false << int(M::Last) << true << true << false << false << true << false << false;
        QTest::newRow("other, skeleton") << false << int(M::Middle) << false << false << true << true << false << false << true;
        // A skeleton wins over selection mode: the avatar stays and no circle appears, as a
        // placeholder cannot be chosen.
        QTest::newRow("other, skeleton selecting") << false << int(M::Middle) << false << true << true << true << false << false << true;
        QTest::newRow("own, run opens") << true << int(M::First) << false << false << false << false << false << true << true;
        QTest::newRow("own, run ends, new day") << true << int(M::Last) << true << false << false << false << false << false << true;
        QTest::newRow("own, selecting") << true << int(M::Single) << false << true << false << false << true << true << true;
        // A placeholder draws bars in place of the name.
        QTest::newRow("own, skeleton") << true << int(M::Single) << false << false << true << false << false << false << true;
    }

    void rowSlotNameAndCorner()
    {
        QFETCH(bool, own);
        QFETCH(int, order);
        QFETCH(bool, newDay);
        QFETCH(bool, selectMode);
        QFETCH(bool, skeleton);
        QFETCH(bool, avatar);
        QFETCH(bool, indicator);
        QFETCH(bool, name);
        QFETCH(bool, squareCorner);
        QQuickItem* row = makeRow({{QStringLiteral("isMyMessage"), own},
                                   {QStringLiteral("messageOrder"), order},
                                   {QStringLiteral("isNewDay"), newDay},
                                   {QStringLiteral("isSelectMode"), selectMode},
                                   {QStringLiteral("isSkeleton"), skeleton}});
        QVERIFY(row);
        waitFrame();
        QCOMPARE(shown(row, QStringLiteral("rowAvatar")), avatar);
        QCOMPARE(shown(row, QStringLiteral("selectionIndicator")), indicator);
        QCOMPARE(shown(row, QStringLiteral("senderName")), name);
        QQuickItem* corner = ShellHarness::findIn(row, QStringLiteral("squareCorner"));
        QCOMPARE(corner->isVisible(), squareCorner);
        if (squareCorner) {
            // The sender's side: bottom right for own messages, bottom left for others'.
            QQuickItem* bubble = ShellHarness::findIn(row, QStringLiteral("bubble"));
            QCOMPARE(corner->y() + corner->height(), bubble->height());
            // At x 0 the corner is on the left, which is right for others' messages and wrong for
            // own ones.
            QCOMPARE(corner->x() == 0, !own);
        }
    }

    // The bubble keeps to its sender's side when the row learns late whose
    // message it is (the own id arriving after the rows) or selection mode
    // comes and goes.
    void bubbleSideFollowsTheRow_data()
    {
        // Two states per list: the first is set when the row is created, the second after a frame
        // has been drawn with it.
        QTest::addColumn<QList<bool>>("ownSteps");
        QTest::addColumn<QList<bool>>("selectSteps");
        QTest::addColumn<bool>("right");
        QTest::newRow("learns it is own") << QList<bool>{false, true} << QList<bool>{false, false} << true;
        QTest::newRow("learns it is not own") << QList<bool>{true, false} << QList<bool>{false, false} << false;
        QTest::newRow("own, selection ends") << QList<bool>{true, true} << QList<bool>{true, false} << true;
        QTest::newRow("own, selection starts") << QList<bool>{true, true} << QList<bool>{false, true} << true;
        QTest::newRow("other, selection starts") << QList<bool>{false, false} << QList<bool>{false, true} << false;
    }
    void bubbleSideFollowsTheRow()
    {
        QFETCH(QList<bool>, ownSteps);
        QFETCH(QList<bool>, selectSteps);
        QFETCH(bool, right);
        QQuickItem* row = makeRow({{QStringLiteral("isMyMessage"), ownSteps.constFirst()},
                                   {QStringLiteral("isSelectMode"), selectSteps.constFirst()},
                                   {QStringLiteral("messageOrder"), int(MessageListModel::Single)}});
        QVERIFY(row);
        waitFrame();
        // Changed on the living row, so the bubble has to move from the side where it was first
        // placed.
        row->setProperty("isMyMessage", ownSteps.constLast());
        row->setProperty("isSelectMode", selectSteps.constLast());
        waitFrame();
        QQuickItem* bubble = ShellHarness::findIn(row, QStringLiteral("bubble"));
        QVERIFY(bubble);
        // Measures afresh on every call, as the polls below need; a stored rectangle would keep
        // the old position.
        const auto onRow = [&] { return bubble->mapRectToItem(row, QRectF(0, 0, bubble->width(), bubble->height())); };
        // The row lays its parts out when the window next polishes.
        if (right)
            QTRY_COMPARE(onRow().right(), row->width());
        else
            QTRY_VERIFY2(onRow().left() < row->width() / 2, qPrintable(QString::number(onRow().left())));
        // A bubble narrower than half the row cannot touch both sides, so the checks on its
        // position tell left from right.
        QVERIFY2(onRow().width() < row->width() / 2, qPrintable(QString::number(onRow().width())));
        // The square corner sits on the same side, inside the bubble.
        QQuickItem* corner = ShellHarness::findIn(row, QStringLiteral("squareCorner"));
        QCOMPARE(corner->x() == 0, !ownSteps.constLast());
        QCOMPARE(corner->x() + corner->width() <= bubble->width(), true);
    }

    // A list in selection mode over three messages; the selection holder
    // and the list's row for message 2.
    QQuickItem* selectingList(MessagesSelectCubit& selection, bool selectMode)
    {
        model->setMessages(conversation(3, 3));
        // The selection object belongs to the calling test; the actions get a pointer to it.
        actions->setProperty("selection", QVariant::fromValue(&selection));
        QQuickItem* list = makeList();
        if (!list)
            return nullptr;
        // The list's mode and the mode of the selection object are separate here, so both are
        // switched on.
        list->setProperty("isSelectMode", selectMode);
        if (selectMode)
            selection.setSelectMode(true);
        QQuickItem* row = nullptr;
        // On failure QTRY_VERIFY does a plain return, which does not compile in a function that
        // returns a pointer. The lambda takes that return, row stays null, and the caller's
        // QVERIFY reports it.
        [&] { QTRY_VERIFY((row = ShellHarness::findIn(list, QStringLiteral("messageRow_2")))); }();
        waitFrame();
        return row ? ShellHarness::findIn(row, QStringLiteral("bubble")) : nullptr;
    }

    void touchToggles_data()
    {
        QTest::addColumn<int>("distance");
        QTest::addColumn<int>("selected");
        // The two distances lie on either side of the limit at which a touch stops being a tap and
        // becomes a drag.
        QTest::newRow("5 px toggles") << 5 << 1;
        QTest::newRow("7 px does not") << 7 << 0;
    }

    void touchToggles()
    {
        QFETCH(int, distance);
        QFETCH(int, selected);
        MessagesSelectCubit selection;
        QQuickItem* bubble = selectingList(selection, true);
        QVERIFY(bubble);
        // Static, so both rows of the table share one registered touch device.
        static QPointingDevice* touch = QTest::createTouchDevice();
        const QPoint at = bubble->mapToScene(QPointF(bubble->width() / 2, bubble->height() / 2)).toPoint();
        // Each statement is one event: the temporary sequence sends its points when it is
        // destroyed at the end of the line. Joined into one chain, the steps would not arrive as
        // separate events.
        QTest::touchEvent(h->window(), touch).press(0, at);
        // Integer division: 5 px gives a first step of 2, and 7 px one of 3. The finger moves in
        // two steps, as a real one would, before it is lifted.
        QTest::touchEvent(h->window(), touch).move(0, at + QPoint(distance / 2, 0));
        QTest::touchEvent(h->window(), touch).move(0, at + QPoint(distance, 0));
        QTest::touchEvent(h->window(), touch).release(0, at + QPoint(distance, 0));
        waitFrame();
        QCOMPARE(selection.selectedCount(), selected);
    }

    // In selection mode a right click opens no menu and a double click does
    // not reply; a click toggles.
    void selectionIgnoresMenuAndReply()
    {
        MessagesSelectCubit selection;
        QQuickItem* bubble = selectingList(selection, true);
        QVERIFY(bubble);
        QSignalSpy quotes(actions.get(), &MessageRowActions::quoteRequested);
        const QPoint at = bubble->mapToScene(QPointF(bubble->width() / 2, bubble->height() / 2)).toPoint();
        QuickItems::clickAfterHover(h->window(), Qt::RightButton, at);
        waitFrame();
        QVERIFY(!m_item->property("openMenu").value<QObject*>());
        QTest::mouseDClick(h->window(), Qt::LeftButton, {}, at);
        waitFrame();
        QCOMPARE(quotes.size(), 0);
        // The double click may itself have toggled the message, so the test takes whatever state
        // it left and does not assume one.
        const int before = selection.selectedCount();
        // The 400 ms pause and the shift by a pixel keep this press from being joined to the
        // double click before it. Only message 2 is clicked, so the count must change from 0 to 1
        // or from 1 to 0.
        QTest::mouseClick(h->window(), Qt::LeftButton, {}, at + QPoint(0, 1), 400);
        QTRY_COMPARE(selection.selectedCount(), 1 - before);
    }

    void replyPassesTheSelection_data()
    {
        QTest::addColumn<bool>("selectText");
        QTest::addColumn<QString>("quote");
        QTest::newRow("selected text") << true << QStringLiteral("Message number 2");
        QTest::newRow("nothing selected") << false << QString();
    }

    void replyPassesTheSelection()
    {
        QFETCH(bool, selectText);
        QFETCH(QString, quote);
        MessagesSelectCubit selection;
        // Outside selection mode, where a double click means reply; selectionIgnoresMenuAndReply
        // covers the other case.
        QQuickItem* bubble = selectingList(selection, false);
        QVERIFY(bubble);
        QQuickItem* text = ShellHarness::findIn(bubble, QStringLiteral("messageText"));
        QVERIFY(text);
        if (selectText)
            QMetaObject::invokeMethod(text, "selectAll");
        // Set up after the text was selected and before the double click, so it holds the requests
        // of this click alone.
        QSignalSpy quotes(actions.get(), &MessageRowActions::quoteRequested);
        // The bubble's padding, away from the text, which would select a word.
        const QPoint at = bubble->mapToScene(QPointF(4, 4)).toPoint();
        QTest::mouseDClick(h->window(), Qt::LeftButton, {}, at);
        QTRY_COMPARE(quotes.size(), 1);
        // The signal carries the message id first and the quoted text second; without a selection
        // that text is empty.
        QCOMPARE(quotes.at(0).at(0).toDouble(), 2.0);
        QCOMPARE(quotes.at(0).at(1).toString(), quote);
    }
};

// Starts a GUI application, which the windows, frames and input events in these tests need.
QTEST_MAIN(TstMessagesListView)
#include "tst_messages_list_view.moc"
