#include "core/utils/quick_file_picker.h"
#include "support/task_helpers.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

// The dialog itself belongs to the platform; what is ours is that a dismissed
// dialog ends the pick as cancelled instead of leaving it waiting.
class TstQuickFilePicker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void escapeCancels()
    {
        QQmlApplicationEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nWindow { width: 640; height: 480; visible: true }", QUrl());
        std::unique_ptr<QObject> root(component.create());
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        QVERIFY2(window, qPrintable(component.errorString()));
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));

        QuickFilePicker picker(engine, window);
        auto task = picker.pickFiles({true, {QStringLiteral("png")}});
        QTest::qWait(300);
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!runTask(std::move(task), 5000).has_value());
    }
};

QTEST_MAIN(TstQuickFilePicker)
#include "tst_quick_file_picker.moc"
