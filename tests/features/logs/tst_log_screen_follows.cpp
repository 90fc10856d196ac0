#include "features/authentication/screen_fixture.h"

#include "core/logger/app_logger.h"
#include "features/logs/logs_page.h"

#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

// The logger's screen while it is open: records written meanwhile come in
// at the end; the end stays in view when the user is there, and what the
// user reads further up stays where it is.
class TstLogScreenFollows : public QObject {
    Q_OBJECT
private:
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
};

QTEST_MAIN(TstLogScreenFollows)
#include "tst_log_screen_follows.moc"
