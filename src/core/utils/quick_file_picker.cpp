/*
 * Offers a Qt Quick FileDialog as one awaitable call. The dialog is built from inline QML and set
 * up through its properties; its two closing signals are funnelled into one that resumes the
 * coroutine, which then reads the selection. Cancelling and a dialog that cannot be created or
 * shown both give an absent result. The folder of a successful pick is remembered and becomes the
 * starting point of the next.
 */
#include "core/utils/quick_file_picker.h"

#include "core/utils/signature_connection.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <QWindow>

namespace {

// Turns the dialog's accepted()/rejected() into one awaitable signal.
class DialogOutcome : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
public Q_SLOTS:
    // The slot names are also written as text where pickFiles connects them, so a rename has to
    // change both places.
    void accept() { Q_EMIT finished(true); }
    void reject() { Q_EMIT finished(false); }
Q_SIGNALS:
    void finished(bool accepted);
};

const char* dialogSource = R"(
import QtQuick.Dialogs
FileDialog { objectName: "halvoryFilePicker" }
)";

} // namespace

QuickFilePicker::QuickFilePicker(QQmlEngine& engine, QWindow* parentWindow)
    : m_engine(engine), m_parentWindow(parentWindow)
{
}

namespace {

// Looked up on each call, so a dialog gets the language that is current when it opens.
const TranslationSection& pickerTexts()
{
    return LocaleSettings::instance().currentTranslations()->section(QStringLiteral("filePicker"));
}

} // namespace

QStringList QuickFilePicker::nameFilters(const FilePickRequest& request)
{
    if (request.extensions.isEmpty())
        return {};
    QStringList patterns;
    for (const QString& extension : request.extensions)
        patterns.append(QStringLiteral("*.") + extension);
    // Extensions are expected without a dot: "png" and "jpg" with the label "Files" give "Files
    // (*.png *.jpg)".
    return {pickerTexts().text(QStringLiteral("files")) + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
            + QLatin1Char(')')};
}

QString QuickFilePicker::startFolder(const FilePickRequest& request) const
{
    // The remembered folder may have been removed since the last pick, so it is checked again.
    if (!m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir())
        return m_lastFolder;
    // Pictures for images, else the home folder: never the program's own
    // working folder.
    const auto place = request.extensions.isEmpty() ? QStandardPaths::HomeLocation : QStandardPaths::PicturesLocation;
    const QString folder = QStandardPaths::writableLocation(place);
    return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

QCoro::Task<std::optional<QList<PickedFile>>> QuickFilePicker::pickFiles(FilePickRequest request)
{
    QQmlComponent component(&m_engine);
    // The QML comes from the string; the URL only serves as its base address and as its name in
    // error messages.
    component.setData(dialogSource, QUrl(QStringLiteral("qrc:/Halvory/core/utils/FilePickerDialog.qml")));
    // Owned by the coroutine frame, so the dialog lives on while the coroutine is suspended.
    std::unique_ptr<QObject> dialog(component.create());
    if (!dialog) {
        qWarning() << "File dialog unavailable:" << component.errorString();
        co_return std::nullopt;
    }
    // FileDialog.OpenFile is 0, OpenFiles 1.
    dialog->setProperty("fileMode", request.allowMultiple ? 1 : 0);
    dialog->setProperty("nameFilters", nameFilters(request));
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(startFolder(request)));
    dialog->setProperty("acceptLabel", pickerTexts().text(QStringLiteral("open")));
    dialog->setProperty("rejectLabel", pickerTexts().text(QStringLiteral("cancel")));
    // A dialog drawn by Qt (no native one) needs a window to appear in.
    QWindow* parent = m_parentWindow ? m_parentWindow.data() : QGuiApplication::focusWindow();
    if (parent)
        dialog->setProperty("parentWindow", QVariant::fromValue(parent));

    // Declared after the dialog and therefore destroyed before it: at normal exit the dialog's
    // destroyed() no longer finds a receiver.
    DialogOutcome outcome;
    if (!connectBySignature(dialog.get(), "accepted()", &outcome, "accept()")
        || !connectBySignature(dialog.get(), "rejected()", &outcome, "reject()"))
        co_return std::nullopt;
    // A dialog torn down with its engine counts as cancelled rather than hanging.
    QObject::connect(dialog.get(), &QObject::destroyed, &outcome, &DialogOutcome::reject);
    // Turns null when the dialog is deleted during the wait, so its properties are not read
    // afterwards.
    QPointer<QObject> guard(dialog.get());
    QMetaObject::invokeMethod(dialog.get(), "open");
    // A dialog that could not be shown (no implementation, no window) would
    // never answer: treat it as cancelled.
    if (!dialog->property("visible").toBool()) {
        qWarning() << "File dialog could not be shown";
        co_return std::nullopt;
    }
    // Waiting begins after open(), so a signal sent earlier would be missed; the visibility check
    // above has to stay ahead of this line.
    const bool accepted = co_await qCoro(&outcome, &DialogOutcome::finished);
    if (!accepted || !guard)
        co_return std::nullopt;

    QList<PickedFile> picked;
    for (const QUrl& url : dialog->property("selectedFiles").value<QList<QUrl>>()) {
        // URLs that are not local files are skipped, so an accepted dialog can yield an empty
        // list, which differs from the absent result of a cancelled one.
        if (url.isLocalFile())
            picked.append(PickedFile::fromPath(url.toLocalFile()));
    }
    // The next pick starts where this one ended.
    if (!picked.isEmpty())
        m_lastFolder = QFileInfo(picked.constFirst().path.value_or(QString())).absolutePath();
    co_return std::optional<QList<PickedFile>>(std::move(picked));
}

#include "quick_file_picker.moc"
