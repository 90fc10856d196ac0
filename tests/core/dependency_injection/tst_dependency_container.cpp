/*
 * Checks when DependencyContainer runs its builders, what lookups hand back and in what order
 * instances are torn down. The fake services append "build" and "destroy" lines to a string list
 * owned by the test, so a sequence of events can be compared as plain text. Each such list is
 * declared before its container, because destructors still write to it while the container goes
 * away. The asynchronous case is a coroutine that runTask drives to its end before the list is
 * examined.
 */
#include "core/dependency_injection/dependency_container.h"
#include "core/errors/state_error.h"
#include "support/task_helpers.h"

#include <QCoro/QCoroTimer>
#include <QTimer>
#include <QtTest>

namespace {

struct Service {
    virtual ~Service() = default;
    virtual int id() const = 0;
};

struct Counted : Service {
    // The parameter `name` has been moved from by the time the body runs, so the log line must
    // read `this->name`, the member.
    explicit Counted(QStringList* log, QString name) : log(log), name(std::move(name)) { log->append("build " + this->name); }
    ~Counted() override { log->append("destroy " + name); }
    int id() const override { return 7; }
    // Not owned. The destructor writes through it, so the list has to outlive the object.
    QStringList* log;
    QString name;
};

// First and Third add nothing to Counted, but registration goes by type, so each gets an entry of
// its own.
struct First : Counted { using Counted::Counted; };
struct Second : Counted {
    Second(QStringList* log, std::shared_ptr<First> first) : Counted(log, "second"), first(std::move(first)) {}
    // Keeps the First alive as long as this object. Members go before the base part, so if this
    // were the last owner, "destroy first" would be logged ahead of "destroy second".
    std::shared_ptr<First> first;
};
struct Third : Counted { using Counted::Counted; };

struct Slow {
    int value = 0;
};

} // namespace

class TestDependencyContainer : public QObject {
    Q_OBJECT

private slots:
    void factoryGivesNewInstancesLazyGivesOne()
    {
        QStringList log;
        DependencyContainer container;
        container.registerFactory<First>([&](DependencyContainer&) { return std::make_shared<First>(&log, "first"); });
        container.registerLazySingleton<Third>([&](DependencyContainer&) { return std::make_shared<Third>(&log, "third"); });

        // Registering alone must run neither builder.
        QVERIFY(log.isEmpty());
        // Both results live until the end of the expression, so different pointers mean two
        // objects and not one address used twice.
        QVERIFY(container.get<First>() != container.get<First>());
        auto third = container.get<Third>();
        QCOMPARE(container.get<Third>(), third);
        QCOMPARE(log.count("build third"), 1);
        QCOMPARE(container.kindOf<First>(), DependencyContainer::Kind::Factory);
    }

    void lookupByInterfaceType()
    {
        QStringList log;
        DependencyContainer container;
        // The builder returns a First, but the entry is found under Service, the type given at
        // registration.
        container.registerLazySingleton<Service>(
            [&](DependencyContainer&) { return std::make_shared<First>(&log, "first"); });
        QCOMPARE(container.get<Service>()->id(), 7);
    }

    void eagerSingletonBuiltAtItsPlaceWithItsCollaborators()
    {
        QStringList log;
        DependencyContainer container;
        container.registerLazySingleton<First>([&](DependencyContainer&) { return std::make_shared<First>(&log, "first"); });
        log.append("before eager");
        // The builder runs inside this call. Its argument `c.get<First>()` is evaluated before
        // Second is constructed, hence "build first" and then "build second", both between the two
        // markers.
        container.registerSingleton<Second>(
            [&](DependencyContainer& c) { return std::make_shared<Second>(&log, c.get<First>()); });
        log.append("after eager");
        container.registerLazySingleton<Third>([&](DependencyContainer&) { return std::make_shared<Third>(&log, "third"); });

        QCOMPARE(log, QStringList({"before eager", "build first", "build second", "after eager"}));
        QVERIFY(container.isBuilt<First>());
        QVERIFY(!container.isBuilt<Third>());
    }

    void asyncSingletonAwaitedBeforeLaterEntries()
    {
        QStringList order;
        DependencyContainer container;
        // The captures live in the lambda object and not in the coroutine frame, so it is kept in
        // a named local that outlasts the run.
        auto registration = [&]() -> QCoro::Task<void> {
            co_await container.registerSingletonAsync<Slow>([&](DependencyContainer&) -> QCoro::Task<std::shared_ptr<Slow>> {
                QTimer timer;
                timer.setSingleShot(true);
                // A real wait of 20 ms suspends the coroutine. If registration did not await the
                // builder, "next entry" would come first in the list.
                timer.start(20);
                co_await timer;
                order.append("store ready");
                co_return std::make_shared<Slow>(Slow{42});
            });
            order.append("next entry");
            container.registerSingleton<Third>([&](DependencyContainer& c) {
                order.append(QString("eager sees %1").arg(c.get<Slow>()->value));
                return std::make_shared<Third>(&order, "third");
            });
        };
        runTask(registration());
        // Only the first three entries are compared, because building the Third then appends
        // "build third" to the same list.
        QCOMPARE(order.mid(0, 3), QStringList({"store ready", "next entry", "eager sees 42"}));
        QCOMPARE(container.kindOf<Slow>(), DependencyContainer::Kind::AsyncSingleton);
    }

    void unregisteredLookupThrows()
    {
        DependencyContainer container;
        const QString message = thrownMessage([&] { container.get<Third>(); });
        QVERIFY2(message.startsWith("No registration for"), qPrintable(message));
        QVERIFY(message.contains("Third"));
        QVERIFY_THROWS_EXCEPTION(StateError, container.get<Third>());
    }

    void failingBuilderThrowsToTheLookupAndCanBeRetried()
    {
        DependencyContainer container;
        int attempts = 0;
        container.registerLazySingleton<Slow>([&](DependencyContainer&) -> std::shared_ptr<Slow> {
            if (++attempts == 1)
                throw StateError("not yet");
            return std::make_shared<Slow>();
        });
        // The first lookup raises attempts to 1 and throws; the second raises it to 2 and builds.
        // A failed build must therefore leave the entry open for another try.
        QCOMPARE(thrownMessage([&] { container.get<Slow>(); }), QString("not yet"));
        QVERIFY(container.get<Slow>());
        QCOMPARE(attempts, 2);
    }

    void cycleIsReportedNotRecursedForever()
    {
        DependencyContainer container;
        container.registerLazySingleton<Slow>([](DependencyContainer& c) {
            // The builder asks for its own type while it is still running, the shortest possible
            // cycle.
            c.get<Slow>();
            return std::make_shared<Slow>();
        });
        QVERIFY(thrownMessage([&] { container.get<Slow>(); }).startsWith("Dependency cycle"));
    }

    void singletonsDieInReverseCreationOrder()
    {
        QStringList log;
        {
            DependencyContainer container;
            container.registerLazySingleton<First>([&](DependencyContainer&) { return std::make_shared<First>(&log, "first"); });
            container.registerLazySingleton<Third>([&](DependencyContainer&) { return std::make_shared<Third>(&log, "third"); });
            // Creation runs against the order of registration on purpose. Reverse creation gives
            // first, third; reverse registration would give third, first and fail.
            container.get<Third>();
            container.get<First>();
            log.clear();
        }
        QCOMPARE(log, QStringList({"destroy first", "destroy third"}));
    }

    void currentContainerIsTheOneMadeCurrent()
    {
        QVERIFY(!DependencyContainer::hasCurrent());
        {
            DependencyContainer container;
            container.makeCurrent();
            QCOMPARE(&DependencyContainer::current(), &container);
        }
        // Destroying the container must also clear the current one, or `current()` would refer to
        // a dead object.
        QVERIFY(!DependencyContainer::hasCurrent());
        QVERIFY_THROWS_EXCEPTION(StateError, DependencyContainer::current());
    }
};

QTEST_GUILESS_MAIN(TestDependencyContainer)
#include "tst_dependency_container.moc"
