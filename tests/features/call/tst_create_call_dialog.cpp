#include "features/call/call_screen.h"
#include "navigation/app_router.h"
#include "support/web_engine_tests.h"

#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

const QString base = QStringLiteral("http://127.0.0.1:9/meet");

} // namespace

// The create-call dialog as the conversations show it: checked on submit
// only, Enter closing with the link without opening the call, Create opening
// the window (wide) or the "/call" page (narrow); no dialog without a
// meeting server.
class TstCreateCallDialog : public QObject {
    Q_OBJECT

private:
    std::shared_ptr<CallCubit> cubit;
    std::unique_ptr<ScreenFixture> f;
    QStringList links;

    // The dialog in a host `width` wide, shown for a call or a video call.
    QObject* open(int width, bool muted)
    {
        QQuickItem* host = f->make("Item", false,
                                   "property alias dialog: dialog\n"
                                   "CreateCallDialog { id: dialog; meetingBaseUrl: \"" + base.toUtf8() + "\" }\n",
                                   false);
        if (!host)
            return nullptr;
        host->setSize(QSizeF(width, f->h->window()->height()));
        QObject* dialog = host->property("dialog").value<QObject*>();
        dialog->setProperty("startWithVideoMuted", muted);
        connect(dialog, SIGNAL(finished(QString)), this, SLOT(finished(QString)));
        QMetaObject::invokeMethod(dialog, "open");
        [&] { QTRY_VERIFY(dialog->property("opened").toBool()); }();
        return dialog;
    }

    void typeName(const QString& name)
    {
        QQuickItem* field = f->find("callNameField");
        QVERIFY(field);
        field->setProperty("text", name);
    }

private Q_SLOTS:
    void finished(const QString& link) { links << link; }

    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        if (qEnvironmentVariableIsEmpty("HALVORY_SCREENSHOT_DIR"))
            qputenv("HALVORY_SCREENSHOT_DIR", (QCoreApplication::applicationDirPath() + "/screenshots").toUtf8());
    }

    void init()
    {
        links.clear();
        cubit = std::make_shared<CallCubit>();
        f = makeCallScreen(cubit);
    }

    void cleanup()
    {
        f.reset();
        cubit.reset();
    }

    // A blank name shows the error and keeps the dialog open.
    void blankNameKeepsItOpen()
    {
        QObject* dialog = open(1280, true);
        QVERIFY(dialog);
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Create call"));
        QVERIFY(!f->findShown("callNameError"));
        typeName(QStringLiteral("   "));
        f->click("createCallCreate");
        QTRY_VERIFY(f->findShown("callNameError"));
        QCOMPARE(f->find("callNameError")->property("text").toString(), QStringLiteral("Call name cannot be empty"));
        QVERIFY(dialog->property("opened").toBool());
        QVERIFY(links.isEmpty());
        QVERIFY(!cubit->isCallActive());
        // The shown error follows a language switch.
        runTask(LocaleSettings::instance().setLocale(AppLocale::ru));
        QCOMPARE(f->find("callNameError")->property("text").toString(),
                 QStringLiteral("Название звонка не должно быть пустым"));
        runTask(LocaleSettings::instance().setLocale(AppLocale::en));
        f->shootAll(QStringLiteral("create_call_error"));
    }

    // "Create" and Enter in the name field alike close with the link and
    // open the call, by layout.
    void createOpensByLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("window");
        QTest::addColumn<bool>("enter");
        QTest::newRow("wide: the call window") << 1280 << true << false;
        QTest::newRow("narrow: the call page") << 400 << false << false;
        QTest::newRow("wide, by Enter") << 1280 << true << true;
        QTest::newRow("narrow, by Enter") << 400 << false << true;
    }

    void createOpensByLayout()
    {
        QFETCH(int, width);
        QFETCH(bool, window);
        QFETCH(bool, enter);
        const QString link = base + QStringLiteral("/Standup#config.startWithVideoMuted=true");
        QObject* dialog = open(width, true);
        QVERIFY(dialog);
        if (enter)
            f->find("callNameField")->forceActiveFocus();
        typeName(QStringLiteral("Standup"));
        if (enter)
            QTest::keyClick(f->h->window(), Qt::Key_Return);
        else
            f->click("createCallCreate");
        QTRY_COMPARE(links, QStringList{link});
        QCOMPARE(cubit->isCallActive(), window);
        if (window)
            QCOMPARE(cubit->meetUrl(), link);
        else
            QTRY_COMPARE(f->h->app()->router()->location(), QStringLiteral("/call"));
    }

    // Without a meeting server the call buttons show no dialog and report "".
    void noMeetingServerNoDialog()
    {
        QQuickItem* creation = f->make("CallCreation", false);
        QVERIFY(creation);
        connect(creation, SIGNAL(linkCreated(QString)), this, SLOT(finished(QString)));
        QVariant shown;
        QMetaObject::invokeMethod(creation, "createCall", Q_RETURN_ARG(QVariant, shown), Q_ARG(QVariant, true));
        QCOMPARE(shown.toBool(), false);
        QCOMPARE(links, QStringList{QString()});
        QTest::qWait(100);
        QVERIFY(!f->findShown("createCallDialog"));
    }
};

int main(int argc, char** argv)
{
    // The narrow case opens the call page, whose web view needs this.
    WebEngineTests::prepare();
    QGuiApplication app(argc, argv);
    TstCreateCallDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_create_call_dialog.moc"
