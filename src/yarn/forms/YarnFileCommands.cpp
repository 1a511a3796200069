/*
 * Carries out what a pick in the yarn table does. ShowYarnTable hands the table three callbacks
 * bound to this object: file pick, folder delete and hide. DispatchYarnFile reads which mode
 * button is down into FileAction and runs the matching command on the name joined to the table's
 * folder. Every pick then returns to Read. A load fills a side record, and the designer's yarn is
 * replaced only when both the read and the display succeed; a save first asks the designer for its
 * layers.
 */
#include "yarn/forms/YarnFileCommands.h"

#include "common/Common.h"
#include "common/forms/ProgramFolders.h"
#include "common/forms/ShowStatusCode.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/UserText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Trash.h"
#include "yarn/YanFile.h"
#include "yarn/forms/YarnTableForm.h"

namespace {

std::string Common(int i) { return StringTableText(CommonStrings, i); }
std::string Message(int i) { return StringTableText(MessageStrings, i); }

} // namespace

YarnFileCommands::YarnFileCommands(IYarnFileDesigner& designer, TYarnTableForm& table)
    : designer_(designer), table_(table)
{
}

YarnFileCommands::~YarnFileCommands()
{
    // The table may have gone first when the program closes.
    if (YarnTableForm == &table_)
        table_.ClearCallbacks(this);
}

std::string YarnFileCommands::inFolder(const std::string& name) const
{
    return YarnPathInFolder(table_.Directory(), name);
}

// The flag and the button are reset together, so the next pick reads unless the user chooses
// another mode.
void YarnFileCommands::backToRead()
{
    FileAction = Read;
    table_.sbRead.setDown(true);
}

void YarnFileCommands::ShowYarnTable()
{
    // The callbacks are registered under this object, which the destructor uses to clear them.
    table_.SetCallbacks(
        this, [this](const std::string& path) { DispatchYarnFile(path); },
        [this](const std::string& path) { DeleteYarnFolder(path); }, [this] { HideYarnTable(); });
    table_.SetButtonsShown(true);
    table_.sbRead.setDown(true);
    // The save buttons follow the picture before the table appears.
    FollowImageMade();
    table_.showForm();
    table_.bringToFront();
    FileAction = Read;
    designer_.PrepareForTable();
}

void YarnFileCommands::FollowImageMade()
{
    const bool made = designer_.ImageMade();
    table_.sbSave.setEnabled(made);
    table_.sbSaveAs.setEnabled(made);
    // A save chosen while there was a picture goes with the picture.
    if (!made && (table_.sbSave.down() || table_.sbSaveAs.down()))
        backToRead();
}

void YarnFileCommands::HideYarnTable()
{
    designer_.HideFilePanel();
    table_.hideForm();
}

void YarnFileCommands::DispatchYarnFile(const std::string& path)
{
    // With no mode button down, FileAction keeps its earlier value.
    if (table_.sbRead.down())
        FileAction = Read;
    else if (table_.sbSave.down())
        FileAction = Save;
    else if (table_.sbSaveAs.down())
        FileAction = SaveAs;
    else if (table_.sbRename.down())
        FileAction = Rename;
    else if (table_.sbDelete.down())
        FileAction = Delete;
    switch (FileAction) {
    case Read:
        // The table goes whether or not the file could be read: a refused
        // file has said why in its message.
        LoadYarn(inFolder(path));
        HideYarnTable();
        break;
    case Save: SaveExisting(inFolder(path)); break;
    // Save As ignores the picked name and asks for a new one.
    case SaveAs: SaveYarnAs(); break;
    case Rename: RenameYarn(inFolder(path)); break;
    case Delete: DeleteYarn(inFolder(path)); break;
    default: break;
    }
    backToRead();
}

void YarnFileCommands::DeleteYarnFolder(const std::string& path)
{
    // Nothing happens unless Delete Folder is down, the folder exists and it is not refused as a
    // program folder. The folder goes to the trash, and the listing is refreshed even when that
    // fails.
    if (table_.sbDelFolder.down() && platform::FolderExists(path) && !RefusedAsAProgramFolder(path)) {
        FileAction = DeleteFolder;
        const platform::ModalResult answer = platform::Dialogs::Message(
            platform::MessageKind::Warning, Message(2) + platform::IsolateUserText(path), platform::Buttons::OkCancel);
        if (answer == platform::ModalResult::Ok) {
            if (!platform::MoveToTrash(path))
                ShowStatusCode(kStatusWriteError);
            table_.DirectoryListBox.update();
        }
    }
    backToRead();
}

void YarnFileCommands::SaveYarnAs()
{
    // The dialog repeats until the user cancels or gives a name not already in the folder. An
    // existing name draws a warning and a new prompt.
    for (;;) {
        const auto name = platform::Dialogs::InputQuery(Common(21), Common(75) + "      ", "Noname.yan");
        if (!name)
            return;
        const std::string path = inFolder(CheckYarnFileName(*name));
        if (platform::FileExists(path)) {
            platform::Dialogs::Message(platform::MessageKind::Warning, Message(4));
            continue;
        }
        SaveYarn(path);
        return;
    }
}

void YarnFileCommands::SaveExisting(const std::string& path)
{
    // The yarn picked in Save mode is replaced only once the user says so.
    if (!platform::FileExists(path))
        ShowStatusCode(kStatusFileMissing);
    else if (platform::Dialogs::ConfirmReplace(path))
        SaveYarn(path);
}

void YarnFileCommands::RenameYarn(const std::string& path)
{
    if (!platform::FileExists(path))
        return;
    // The prompt starts with the full current path.
    const auto answer = platform::Dialogs::InputQuery(Common(23), Common(75), path);
    if (!answer)
        return;
    const std::string target = inFolder(CheckYarnFileName(*answer));
    switch (RenameWithoutReplacing(path, target)) {
    case RenameOutcome::TargetExists:
        platform::Dialogs::Message(platform::MessageKind::Warning, Message(4));
        return;
    case RenameOutcome::Failed:
        ShowStatusCode(kStatusWriteError);
        return;
    case RenameOutcome::Renamed:
        table_.UpdateFileList();
        return;
    }
}

void YarnFileCommands::DeleteYarn(const std::string& path)
{
    if (!platform::FileExists(path))
        return;
    if (platform::Dialogs::Message(platform::MessageKind::Warning, Message(2) + platform::IsolateUserText(path), platform::Buttons::OkCancel)
        != platform::ModalResult::Ok)
        return;
    // The file is removed outright, not trashed, and the list is refreshed even when removal
    // fails.
    if (!platform::RemoveFile(path))
        ShowStatusCode(kStatusWriteError);
    table_.UpdateFileList();
}

bool YarnFileCommands::LoadYarn(const std::string& path)
{
    // Read aside: the designer changes only when the whole file was read.
    TYarnData loaded;
    const StatusCode status = LoadYarnForDesigner(path, loaded);
    if (status != 0) {
        ShowStatusCode(status);
        return false;
    }
    // A copy of the current yarn is kept so it can be put back if the loaded one cannot be shown.
    TYarnData& yarn = designer_.DesignedYarn();
    TYarnData previous = yarn;
    yarn = std::move(loaded);
    if (!designer_.ShowLoadedYarn()) {
        yarn = std::move(previous);
        return false;
    }
    // LoadedVersion changes only after a successful load and display.
    LoadedVersion = yarn.Version;
    return true;
}

bool YarnFileCommands::SaveYarn(const std::string& path)
{
    YarnSaveLayers layers;
    if (!designer_.SaveLayers(layers)) {
        ShowStatusCode(kStatusNoYarnPicture);
        return false;
    }
    const StatusCode status = SaveDesignedYarn(designer_.DesignedYarn(), layers, path);
    // The file list is refreshed whether or not the write succeeded.
    table_.UpdateFileList();
    if (status != 0) {
        ShowStatusCode(status);
        return false;
    }
    return true;
}
