#pragma once
// The designed-yarn browser: the .yan files of one folder as a grid of
// thumbnails with their names, the main values of the yarn under the pointer
// in the status bar, and the file a user picks handed to whichever window
// showed it.
//
// It reads, saves, renames and deletes nothing itself: its users do, through
// three callbacks that each user sets, all three, every time it shows the
// table and clears when it goes away (ClearCallbacks). Unset callbacks are
// passed over, so the table never calls into a user that is gone. The seven
// file buttons only mark the mode its user reads; Save As and New Folder act.

#include "common/StringTable.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/FolderList.h"
#include "platform/ui/Form.h"
#include "platform/ui/RootChooser.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/WorkBeside.h"
#include "yarn/YarnTable.h"

#include <functional>
#include <string>

class TYarnTableForm : public platform::Form {
public:
    using FileCallback = std::function<void(const std::string&)>;
    using CloseCallback = std::function<void()>;

    TYarnTableForm();
    ~TYarnTableForm() override;

    void FormCreate();
    void FormDestroy();
    void FormResize();
    // The file list was read again: the yarns follow it.
    void FileListBoxChange();
    void YarnTableGridDrawCell(int col, int row, const TRect& rect);
    void YarnTableGridMouseMove(int x, int y);
    void YarnTableGridDblClick();
    void sbSaveAsClick();
    void sbNewFolderClick();
    void DirectoryListBoxDblClick(int index);

    // The callbacks of `user`, replacing whatever another user set.
    void SetCallbacks(const void* user, FileCallback filePicked, FileCallback folderDblClicked,
                      CloseCallback closed);
    // Clears them when `user` is the one that set them.
    void ClearCallbacks(const void* user);
    const void* CallbackUser() const { return callbackUser_; }
    bool HasFilePicked() const { return static_cast<bool>(onFilePicked_); }
    // The close callback, for the user's own exit button.
    void CallClose();

    // The folder an earlier run left the table in, as it reads at start-up
    // (before any table is made, so that it can be looked at ahead).
    static std::string RememberedFolder();

    // The current folder, and reading it again after its files changed.
    std::string Directory() const { return DirectoryListBox.directory(); }
    void UpdateFileList();
    // The folder's yarns are being read beside and have not all come in.
    bool ListingBeside() const { return listingBeside_; }
    // The panel height that shows (70) or hides (40) the file buttons.
    void SetButtonsShown(bool shown);

    platform::Panel Panel1;
    platform::RootChooser DriveComboBox;
    platform::Label Label1;
    platform::Label Label;
    platform::Panel Bevel;
    platform::Button sbRead;
    platform::Button sbSave;
    platform::Button sbSaveAs;
    platform::Button sbRename;
    platform::Button sbDelete;
    platform::Button sbDelFolder;
    platform::Button sbNewFolder;
    platform::FolderList DirectoryListBox;
    platform::Splitter Splitter1;
    platform::StringGrid YarnTableGrid;
    platform::StatusBar YarnInforBar;

    TStringTable Strings;
    YarnTableModel Model;

private:
    void LayoutButtons();
    void ShowStatus(const TYarnData* yarn);
    // Reads the shown folder's yarns on a thread of their own, the table
    // filling in as they come.
    void ReadFolderBeside();

    FileCallback onFilePicked_;
    FileCallback onFolderDblClicked_;
    CloseCallback onClosed_;
    const void* callbackUser_ = nullptr;
    bool created_ = false;
    // What the table remembers for the next run: the folder it shows, except
    // that a folder of an earlier run that did not answer at start-up (a
    // share asleep) stays remembered, shown as the data folder, until the
    // user goes to another folder.
    std::string rememberedFolder_;
    bool listingBeside_ = false;
    // Last, so that it goes first: no step of a listing outlives the table.
    platform::WorkBeside listing_;
};

extern TYarnTableForm* YarnTableForm;
