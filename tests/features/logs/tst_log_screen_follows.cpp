#include "features/authentication/screen_fixture.h"

#include "core/logger/app_logger.h"
#include "features/logs/logs_page.h"

#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

// The logger's screen while it is open: records written meanwhile come in
// at the end; the end stays in view when the user is there, and what the
// user reads further up stays where it is, also once the screen's rows are
// full and every new record drops the oldest.
class TstLogScreenFollows : public QObject {
    Q_OBJECT
private:
    // The rows the screen keeps here; 60 are there when it opens.
    static constexpr int rowBound = 80;
    std::unique_ptr<ScreenFixture> f;

    AppLogger& logger() const { return *f->h->container.get<AppLogger>(); }
    QQuickItem* records() const { return f->find(QStringLiteral("logRecords")); }
    LogHistoryModel* history() const { return f->h->container.get<LogsPage>()->history(); }
    QString lastRow() const
    {
        const LogHistoryModel* model = history();
        return model->rowCount() == 0
                   ? QString()
                   : model->data(model->index(model->rowCount() - 1), LogHistoryModel::MessageRole).toString();
    }
    void route(const QString& name) const { logger().logRoute(true, name); }
    QString rowText(int index) const
    {
        return history()->data(history()->index(index), LogHistoryModel::MessageRole).toString();
    }
    // Where the row is drawn within the list; none when it is not drawn.
    std::optional<qreal> rowY(int index) const
    {
        QQuickItem* row = rowAt(index);
        if (!row || !row->isVisible())
            return std::nullopt;
        return row->mapToItem(records(), QPointF(0, 0)).y();
    }
    QQuickItem* rowAt(int index) const
    {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(records(), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
        return item;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        if (qEnvironmentVariableIsEmpty("HALVORY_SCREENSHOT_DIR"))
            qputenv("HALVORY_SCREENSHOT_DIR", (QCoreApplication::applicationDirPath() + "/screenshots").toUtf8());
    }

    void init()
    {
        f = std::make_unique<ScreenFixture>([](ShellHarness& h) {
            h.container.registerLazySingleton<LogsPage>([](DependencyContainer& c) {
                LogsPage::Dependencies deps;
                deps.logFilePath = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
                deps.logger = c.get<AppLogger>();
                deps.historyBounds.rows = rowBound;
                return std::make_shared<LogsPage>(std::move(deps));
            });
        });
        for (int i = 0; i < 60; ++i)
            route(QStringLiteral("/before-%1").arg(i));
        QVERIFY(f->make("LogsScreen", false));
        QTRY_VERIFY(records() && records()->property("count").toInt() >= 60);
    }

    void cleanup() { f.reset(); }

    void opensAtTheNewestAndFollowsIt()
    {
        QQuickItem* list = records();
        route(QStringLiteral("/written-while-open"));
        QTRY_VERIFY(lastRow().contains(QStringLiteral("/written-while-open")));
        QTRY_VERIFY(list->property("atYEnd").toBool());
        QQuickItem* newest = nullptr;
        QTRY_VERIFY((newest = rowAt(history()->rowCount() - 1)) && newest->isVisible());
        QQuickItem* text = ShellHarness::findIn(newest, QStringLiteral("logRecordMessage"));
        QVERIFY(text && text->property("text").toString().contains(QStringLiteral("/written-while-open")));
        f->shootAll(QStringLiteral("log_screen_follows"));
    }

    void readingFurtherUpStaysPut()
    {
        QQuickItem* list = records();
        QTRY_VERIFY(list->property("atYEnd").toBool());
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        QTRY_VERIFY(list->property("atYBeginning").toBool());
        const qreal reading = list->property("contentY").toReal();
        for (int i = 0; i < 5; ++i)
            route(QStringLiteral("/later-%1").arg(i));
        QTRY_VERIFY(lastRow().contains(QStringLiteral("/later-4")));
        QTRY_COMPARE(list->property("count").toInt(), history()->rowCount());
        QCOMPARE(list->property("contentY").toReal(), reading);
        QQuickItem* oldest = rowAt(0);
        QVERIFY(oldest && oldest->isVisible());
    }

    void followsTheNewestWhenFull()
    {
        QQuickItem* list = records();
        QTRY_VERIFY(list->property("atYEnd").toBool());
        for (int i = 0; i < rowBound; ++i)
            route(QStringLiteral("/full-%1").arg(i));
        QTRY_VERIFY(lastRow().contains(QStringLiteral("/full-%1").arg(rowBound - 1)));
        QCOMPARE(history()->rowCount(), rowBound);
        // Full now: each record comes with a removal, and the count stays.
        route(QStringLiteral("/past-the-bound"));
        QCOMPARE(history()->rowCount(), rowBound);
        QTRY_VERIFY(list->property("atYEnd").toBool());
        QTRY_VERIFY(rowY(rowBound - 1).has_value());
        QVERIFY(rowText(rowBound - 1).contains(QStringLiteral("/past-the-bound")));
        f->shootAll(QStringLiteral("log_screen_full"));
    }

    void readingStaysPutWhileTheOldestGo()
    {
        QQuickItem* list = records();
        QTRY_VERIFY(list->property("atYEnd").toBool());
        // The user reads "/before-40" at the top of the list.
        const int shown = history()->rowCount();
        int at = 0;
        while (at < shown && !rowText(at).contains(QStringLiteral("/before-40")))
            ++at;
        QVERIFY(at < shown);
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, at), Q_ARG(int, 0));
        QTRY_VERIFY(!list->property("atYEnd").toBool());
        std::optional<qreal> reading;
        QTRY_VERIFY((reading = rowY(at)).has_value());
        // 30 more: past the bound, the oldest go and the row moves up in the model.
        constexpr int more = 30;
        for (int i = 0; i < more; ++i)
            route(QStringLiteral("/later-%1").arg(i));
        QTRY_VERIFY(lastRow().contains(QStringLiteral("/later-29")));
        const int dropped = shown + more - rowBound;
        QVERIFY(dropped > 0 && dropped < at);
        QCOMPARE(history()->rowCount(), rowBound);
        QVERIFY(rowText(at - dropped).contains(QStringLiteral("/before-40")));
        QTRY_COMPARE(list->property("count").toInt(), rowBound);
        // Drawn where it was: the removal above it did not move it.
        QTRY_VERIFY(rowY(at - dropped).has_value());
        QCOMPARE(*rowY(at - dropped), *reading);
        QVERIFY(!list->property("atYEnd").toBool());
    }
};

QTEST_MAIN(TstLogScreenFollows)
#include "tst_log_screen_follows.moc"
