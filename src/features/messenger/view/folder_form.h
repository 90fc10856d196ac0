#pragma once

#include "domain/all_chats/entities/create_folder_entity.h"
#include "domain/all_chats/entities/folder_entity.h"
#include "domain/all_chats/entities/update_folder_entity.h"

#include <QColor>
#include <QList>

// The values and rules of the folder create and edit dialogs.
class FolderForm {
public:
    // The eight colours offered, in order; the first is a new folder's.
    static const QList<QRgb>& colors();
    static QRgb defaultColor() { return colors().first(); }

    // Create and Save (and the field's "done") while the trimmed title is
    // not empty and no save runs.
    static bool isSubmitEnabled(const QString& title, bool isSaving);
    // The circle of `color` is shown chosen when its 32-bit value is the
    // chosen one; a folder's own colour outside the eight marks none.
    static bool isChosen(QRgb color, const QColor& selected);
    // The chip's text: the trimmed title, or `previewText` when it is empty.
    static QString previewTitle(const QString& title, const QString& previewText);

    static CreateFolderEntity createEntity(const QString& title, const QColor& color);
    static UpdateFolderEntity updateEntity(const FolderEntity& folder, const QString& title, const QColor& color);
};
