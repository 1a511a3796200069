#include "platform/ui/FileDialogKeptFolders.h"

#include "platform/ui/QtBridge.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QItemSelectionModel>

namespace platform {

// Renamed or moved to the trash while the program runs, a folder it keeps
// takes the program's work with it (the settings, the undo files, the
// scratch files), and the next start makes an empty data folder in its
// place, so that every design seems lost. The dialog's own switch for this
// is its read-only option: its Rename and Delete items are then disabled,
// the Delete key and an edit of a name do nothing, and nothing can be
// dropped onto a folder. It also disables New Folder, so it is on only
// while the selection holds such a folder: everywhere else the dialog
// renames, deletes and makes folders as the toolkit made it. The rename and
// delete act on the selection (the right mouse button selects the entry it
// is pressed on before its menu opens), so the selection is what is asked.
void RefuseKeptFoldersIn(QFileDialog* dialog, std::function<bool(const std::string&)> kept)
{
    if (!dialog || !kept)
        return;
    auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    auto* details = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    QItemSelectionModel* selection = list ? list->selectionModel() : nullptr;
    if (!selection)
        return;
    const auto holdsKept = [selection, kept] {
        QModelIndexList entries = selection->selectedRows();
        entries.append(selection->currentIndex());
        for (const QModelIndex& entry : entries) {
            const QString path = entry.data(QFileSystemModel::FilePathRole).toString();
            if (!path.isEmpty() && kept(qt::fromQ(path)))
                return true;
        }
        return false;
    };
    const bool dragging = list->dragEnabled();
    const auto follow = [dialog, list, details, holdsKept, dragging] {
        const bool refused = holdsKept();
        if (dialog->testOption(QFileDialog::ReadOnly) != refused)
            dialog->setOption(QFileDialog::ReadOnly, refused);
        // Dragged out onto another program, a folder may be moved by it.
        for (QAbstractItemView* view : {list, details})
            if (view)
                view->setDragEnabled(dragging && !refused);
    };
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, dialog, follow);
    QObject::connect(selection, &QItemSelectionModel::currentChanged, dialog, follow);
    follow();
}

} // namespace platform
