#pragma once

#include "core/utils/file_picking.h"

#include <QPointer>

class QQmlEngine;
class QWindow;

// The system open-file dialog through Qt Quick Dialogs (a native dialog where
// the platform has one). Picked files come back as paths with their sizes;
// their bytes are read later, when they are sent.
class QuickFilePicker final : public FilePicker {
public:
    // The engine must outlive the picker; the window, when given, is the
    // dialog's parent.
    explicit QuickFilePicker(QQmlEngine& engine, QWindow* parentWindow = nullptr);

    QCoro::Task<std::optional<QList<PickedFile>>> pickFiles(FilePickRequest request) override;

    // The "Name (*.a *.b)" filter the dialog gets for a request; empty for any file.
    static QStringList nameFilters(const FilePickRequest& request);
    // Where the dialog opens: the folder of the last pick, else the
    // pictures folder for images and the home folder for other files.
    QString startFolder(const FilePickRequest& request) const;

private:
    QQmlEngine& m_engine;
    QPointer<QWindow> m_parentWindow;
    QString m_lastFolder;
};
