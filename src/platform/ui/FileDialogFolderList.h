#pragma once
// The toolkit's file dialog's folder list, taken from the dialog when it is
// made so that it outlives it: why, in FileDialogFolderList.cpp.

#include <QPointer>

class QFileDialog;
class QFileSystemModel;

namespace platform {

class FolderListAfterTheDialog {
public:
    FolderListAfterTheDialog() = default;
    // Once the dialog is gone: the list stops watching its folders and is
    // deleted once its thread is idle.
    ~FolderListAfterTheDialog();
    FolderListAfterTheDialog(const FolderListAfterTheDialog&) = delete;
    FolderListAfterTheDialog& operator=(const FolderListAfterTheDialog&) = delete;

    // Gives the dialog the program's icon provider, which outlives every
    // dialog, and takes the dialog's list with it, once the dialog has made
    // its own widgets. The two are one step: the toolkit's own provider
    // lies inside the dialog, and a list taken with it would name what its
    // thread still brings through a provider deleted with the dialog.
    void take(QFileDialog* dialog);
    // The list taken, while it lives; null before take().
    QFileSystemModel* list() const;

private:
    QPointer<QFileSystemModel> list_;
};

} // namespace platform
