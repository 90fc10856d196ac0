/*
 * Asks the user about an external link by building a QML dialog over the host's window and
 * suspending a coroutine until an answer comes. The dialog's own signal, its destruction and the
 * host's destruction all feed one DialogDecision object, whose signal resumes the coroutine. A
 * failure before the wait answers false, so only a decided(true) from the dialog gives true.
 */
#include "core/utils/external_link_dialog.h"

#include "core/utils/signature_connection.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The dialog's decided(bool) as a signal QCoro can await; a dialog destroyed
// before deciding counts as no.
class DialogDecision : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
public Q_SLOTS:
    void decide(bool open) { Q_EMIT decided(open); }
    void cancel() { Q_EMIT decided(false); }
Q_SIGNALS:
    void decided(bool open);
};

QCoro::Task<bool> askWithDialog(QPointer<QQuickItem> host, ExternalLinkPrompt prompt)
{
    // The QPointer reads as null once the view is destroyed, and a host in no window offers no
    // content item to parent the dialog to.
    QQmlEngine* engine = host ? qmlEngine(host.data()) : nullptr;
    if (!engine || !host->window())
        co_return false;
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Halvory/core/utils/ExternalLinkDialog.qml")));
    std::unique_ptr<QObject> dialog(component.createWithInitialProperties({
        {QStringLiteral("parent"), QVariant::fromValue(host->window()->contentItem())},
        {QStringLiteral("promptTitle"), prompt.title},
        {QStringLiteral("promptContent"), prompt.content},
        {QStringLiteral("cancelText"), prompt.cancelText},
        {QStringLiteral("openText"), prompt.openText},
    }));
    if (!dialog) {
        qWarning() << "External link dialog unavailable:" << component.errorString();
        co_return false;
    }
    // Declared after the dialog and so destroyed before it: when the dialog goes at the end of the
    // coroutine, its destroyed signal no longer has a receiver here.
    DialogDecision decision;
    if (!connectBySignature(dialog.get(), "decided(bool)", &decision, "decide(bool)"))
        co_return false;
    QObject::connect(dialog.get(), &QObject::destroyed, &decision, &DialogDecision::cancel);
    // The view that asked closing with its window also ends the question.
    QObject::connect(host.data(), &QObject::destroyed, &decision, &DialogDecision::cancel);
    QMetaObject::invokeMethod(dialog.get(), "open");
    const bool open = co_await qCoro(&decision, &DialogDecision::decided);
    co_return open;
}

} // namespace

ConfirmExternalLaunch externalLinkDialogConfirmation(QQuickItem* host)
{
    // The QPointer lets this callback outlive the view. The lambda is no coroutine itself: it
    // passes copies into the frame of askWithDialog, so a running question does not depend on the
    // lambda's captures.
    return [host = QPointer<QQuickItem>(host)](ExternalLinkPrompt prompt) -> QCoro::Task<bool> {
        return askWithDialog(host, std::move(prompt));
    };
}

#include "external_link_dialog.moc"
