#include "platform/ui/FileDialogFolderList.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QTemporaryDir>

namespace platform {

namespace {

// The file dialog's folder list measures each entry on a thread of its own,
// but names the entries and picks their icons on the windows' thread as the
// measures come in; the toolkit's own provider asks the system's file types
// about a file whose name does not tell its type, reading its first bytes
// there, which on a share that hangs would hold the windows. This one reads
// nothing: what the thread measured (a folder or a file) and the name alone.
class IconByName : public QFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override { return icon(info.isDir() ? Folder : File); }
    QString type(const QFileInfo& info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }
};

// One for every dialog, never deleted: a folder list that outlives its
// dialog (FolderListAfterTheDialog) still names what its thread brings.
QAbstractFileIconProvider* iconByName()
{
    static auto* provider = new IconByName;
    return provider;
}

// An empty folder of the program's own, which the folder list's thread
// lists at once.
const QString& emptyFolder()
{
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/lorvane-dialog-XXXXXX"));
    static const QString path = folder.isValid() ? folder.path() : QString();
    return path;
}

} // namespace

// The folder list's thread measures every entry of each folder the dialog
// lists: the folder shown and the folders above it, so a share mounted
// beside the one a file is picked from is measured too. A share that has
// stopped answering holds that thread until it answers, and deleting the
// list waits for its thread: deleted with its dialog, it would hold the
// windows from the dialog's close until the share answers. So the list is
// taken from the dialog when it is made and outlives it: once the dialog
// is gone it stops watching its folders, asks its thread to list an empty
// folder, behind whatever it still waits for, and is deleted when that
// listing comes back, its thread idle then.
void FolderListAfterTheDialog::take(QFileDialog* dialog)
{
    // The provider first, through the dialog, which hands it to its list
    // and to what the list's thread measures with; the list is taken only
    // once it names with the program's provider, never with the one that
    // dies with the dialog.
    QAbstractFileIconProvider* const provider = iconByName();
    dialog->setIconProvider(provider);
    auto* list = dialog->findChild<QFileSystemModel*>();
    if (!list || list->iconProvider() != provider)
        return;
    list_ = list;
    list->setParent(nullptr);
}

QFileSystemModel* FolderListAfterTheDialog::list() const { return list_.data(); }

FolderListAfterTheDialog::~FolderListAfterTheDialog()
{
    if (!list_)
        return;
    QFileSystemModel* list = list_.data();
    list->setOption(QFileSystemModel::DontWatchForChanges, true);
    const QModelIndex empty = emptyFolder().isEmpty() ? QModelIndex() : list->index(emptyFolder());
    if (!empty.isValid()) {
        delete list;
        return;
    }
    const QString listed = list->filePath(empty);
    QObject::connect(list, &QFileSystemModel::directoryLoaded, list, [list, listed](const QString& folder) {
        if (folder == listed)
            list->deleteLater();
    });
    list->fetchMore(empty);
}

} // namespace platform
