/*
 * Stateless rules shared by the folder dialogs: the palette, the submit and selection checks, and
 * the building of create and update requests with trimmed titles.
 */
#include "features/messenger/view/folder_form.h"

const QList<QRgb>& FolderForm::colors()
{
    // The alpha byte comes first and isChosen compares it too, so 0x802563EB would not match
    // 0xFF2563EB.
    static const QList<QRgb> list{0xFF2563EB, 0xFF4F46E5, 0xFF0D9488, 0xFF059669,
                                  0xFFF59E0B, 0xFFDC2626, 0xFF6B7280, 0xFF334155};
    return list;
}

bool FolderForm::isSubmitEnabled(const QString& title, bool isSaving)
{
    return !title.trimmed().isEmpty() && !isSaving;
}

bool FolderForm::isChosen(QRgb color, const QColor& selected)
{
    // An unset colour still returns a number from rgba(), so validity is tested first.
    return selected.isValid() && selected.rgba() == color;
}

QString FolderForm::previewTitle(const QString& title, const QString& previewText)
{
    const QString trimmed = title.trimmed();
    return trimmed.isEmpty() ? previewText : trimmed;
}

CreateFolderEntity FolderForm::createEntity(const QString& title, const QColor& color)
{
    return {title.trimmed(), color, FolderSystemType::created};
}

UpdateFolderEntity FolderForm::updateEntity(const FolderEntity& folder, const QString& title, const QColor& color)
{
    return {folder.uuid, title.trimmed(), color};
}
