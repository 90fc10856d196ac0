/*
 * Checks that the message list reports an unread row as read only when the user could have seen
 * it. Each run builds the list in an active window, covers it by hiding its parent or opening a
 * modal dialog, and only then delivers the messages. No report may come while it is covered, and
 * one must come once the cover goes, without further input.
 */
#include "app/shell_harness.h"
#include "features/messages/message_list_model.h"
#include "features/messages/message_row_actions.h"
#include "i18n/locale_settings.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

// Pulls the statically linked QML module into the program; without it "import Halvory" in the QML
// below finds nothing.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

constexpr qint64 me = 9;

// Ten messages of others, the newest unread.
QList<MessageEntity> conversation()
{
    QList<MessageEntity> messages;
    for (qint64 id = 1; id <= 10; ++id) {
        MessageEntity m;
        m.id = id;
        m.senderId = 2;
        m.senderFullName = QStringLiteral("Ann");
        m.content = QStringLiteral("<p>Message number %1</p>").arg(id);
        m.subject = QStringLiteral("topic");
        m.timestamp = 1765000000 + id * 30;
        // Ids 1 to 9 are read and 10 is not, so a report can concern one message alone.
        m.flags = id < 10 ? QList<QString>{QStringLiteral("read")} : QList<QString>{};
        messages << m;
    }
    return messages;
}

} // namespace

// The message list reports unread rows only while the user can see it: not
// while something hides it or a modal dialog covers the window, and at once
// when that ends.
class TstMessagesListSight : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ShellHarness> h;
    std::unique_ptr<MessageListModel> model;
    std::unique_ptr<MessageRowActions> actions;
    std::unique_ptr<QQuickItem> frame;
    // These two pointers are borrowed from the frame. They dangle once cleanup has destroyed it,
    // until build sets them again.
    QQuickItem* list = nullptr;
    QObject* dialog = nullptr;

    // A frame holding the list, and a modal dialog of the window, closed.
    void build()
    {
        QQmlComponent component(h->root.engine());
        // The dialog hangs on the window's overlay, not on the frame, so it covers the list while
        // the list itself stays visible. That is the case which a plain visibility check would
        // miss.
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport Halvory\n"
                          "Item {\n"
                          "    id: frame\n"
                          "    z: 1000\n"
                          "    required property MessageListModel listModel\n"
                          "    required property MessageRowActions actions\n"
                          "    property alias dialog: dialog\n"
                          "    MessagesList { objectName: 'list'; anchors.fill: parent; listModel: frame.listModel;"
                          " actions: frame.actions }\n"
                          "    Popup { id: dialog; objectName: 'coveringDialog'; modal: true; parent: Overlay.overlay;"
                          " width: 200; height: 100 }\n"
                          "}\n",
                          QUrl(QStringLiteral("qrc:/tst/Frame.qml")));
        QObject* object = component.createWithInitialProperties(
            {{QStringLiteral("listModel"), QVariant::fromValue(model.get())},
             {QStringLiteral("actions"), QVariant::fromValue(actions.get())}});
        auto* item = qobject_cast<QQuickItem*>(object);
        QVERIFY2(item, qPrintable(component.errorString()));
        // The smart pointer owns the item. setParentItem below merely places it in the window's
        // scene.
        frame.reset(item);
        item->setParentItem(h->window()->contentItem());
        item->setSize(QSizeF(700, 500));
        list = ShellHarness::findIn(item, QStringLiteral("list"));
        dialog = item->property("dialog").value<QObject*>();
        QVERIFY(list && dialog);
    }

    void waitFrame()
    {
        QSignalSpy swapped(h->window(), &QQuickWindow::frameSwapped);
        h->window()->update();
        QVERIFY(swapped.wait());
    }

private Q_SLOTS:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void init()
    {
        LocaleSettings::instance().resetToDefaults();
        h = std::make_unique<ShellHarness>();
        AppTimings timings;
        // Far longer than the waits in this test, so the splash delay does not run out in the
        // middle of it.
        timings.splashDelayMs = 60000;
        h->show(timings);
        model = std::make_unique<MessageListModel>();
        model->setMyUserId(me);
        // Finishes at once and adds nothing, so a request for older history cannot change the ten
        // rows.
        model->setLoader([]() -> QCoro::Task<void> { co_return; });
        actions = std::make_unique<MessageRowActions>();
        actions->setModel(model.get());
        h->window()->requestActivate();
        QTRY_VERIFY(h->window()->isActive());
    }

    void cleanup()
    {
        // The QML items go first because they hold the model and the actions. The harness goes
        // last, since its engine created the items.
        frame.reset();
        actions.reset();
        model.reset();
        h.reset();
    }

    void reportsOnceSeen_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("a hidden ancestor (a page pushed over it)") << true;
        QTest::newRow("a modal dialog over the window") << false;
    }
    void reportsOnceSeen()
    {
        QFETCH(bool, hidden);
        build();
        // A failed QVERIFY inside build returns from build alone. Without this check the test
        // would go on with null pointers.
        if (QTest::currentTestFailed())
            return;
        QSignalSpy reports(model.get(), &MessageListModel::readReported);
        if (hidden)
            frame->setVisible(false);
        else
            QVERIFY(QMetaObject::invokeMethod(dialog, "open"));
        // Each row waits for its own cover: the part before the "or" is true at once in the other
        // row.
        QTRY_VERIFY(!hidden || !list->isVisible());
        QTRY_VERIFY(hidden || dialog->property("opened").toBool());

        // The unread message comes in while the list cannot be seen.
        model->setMessages(conversation());
        QQuickItem* view = ShellHarness::findIn(list, QStringLiteral("messagesView"));
        QVERIFY(view);
        QTRY_COMPARE(view->property("count").toInt(), 10);
        waitFrame();
        waitFrame();
        // Rules out the other reason for silence: an inactive window also stops the reports.
        QVERIFY(h->window()->isActive());
        QCOMPARE(reports.count(), 0);

        if (hidden)
            frame->setVisible(true);
        else
            QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
        // Nothing scrolls and no message arrives at this point, so the uncovering alone has to set
        // off the report.
        QTRY_VERIFY(reports.count() > 0);
        QCOMPARE(reports.constFirst().at(0).toLongLong(), qint64(10));
    }
};

QTEST_MAIN(TstMessagesListSight)
#include "tst_messages_list_sight.moc"
