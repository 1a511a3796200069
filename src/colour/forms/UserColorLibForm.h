#pragma once
// The user colour library window: a file panel to read, save, delete and
// rename `.ucl` libraries and make new libraries and folders, a grid of the
// library's colours (7 a row, 350 cells, the cell after the last entry
// standing for a new one), the user colour data window to edit one entry,
// and the commands that put the library's colours into the palette window.
//
// It owns the one TUserColorLibrary of the program. Its caption is the path
// of the library shown; every colour it puts into the palette records that
// path. The palette window's searches find colours through
// UserColorSearch.h and ask this window to open the library of the hit.
//
// Edits are kept until the user saves them: reading another library, New,
// Delete, a folder change and a search that opens another library first ask
// whether the unsaved edits may be dropped.

#include "colour/UserColorLibrary.h"
#include "colour/forms/PaletteForm.h"
#include "colour/forms/UserColorDataForm.h"
#include "common/StringTable.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/FolderList.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RootChooser.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/StringGrid.h"

#include <cstdint>
#include <string>
#include <vector>

class TUserColorLibForm : public platform::Form, public IUserColorDataOwner, public IUserColorDragSource {
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 50;
    static constexpr int kCells = kColumns * kRows;
    enum Modes { mdRead = 0, mdSave = 1, mdSaveAs = 2, mdDelete = 3, mdRename = 4 };

    TUserColorLibForm();
    ~TUserColorLibForm() override;

    TStringTable Strings; // section UserColor
    TUserColorLibrary Library;
    int Mode = mdRead;
    bool DragArmed = false;
    // Edits made since the library was read or saved.
    bool Modified = false;
    TUserColorDataForm* DataForm = nullptr;

    platform::Panel Panel1{this};
    static constexpr platform::Button::Kind kSpeed = platform::Button::Kind::Speed;
    platform::Button sbRead{&Panel1, {}, kSpeed}, sbSave{&Panel1, {}, kSpeed}, sbSaveAs{&Panel1, {}, kSpeed};
    platform::Button sbDelete{&Panel1, {}, kSpeed}, sbRename{&Panel1, {}, kSpeed};
    platform::Button sbLoadOnPalette{&Panel1, {}, kSpeed}, sbExit{&Panel1, {}, kSpeed};
    platform::Panel Panel2{this};
    platform::RootChooser DriveComboBox{&Panel2};
    platform::Label DirLabel{&Panel2};
    platform::ComboBox FilterComboBox1{&Panel2, platform::ComboBox::Style::DropDownList};
    platform::Panel Panel3{this};
    platform::Button sbNew{&Panel3}, sbMkFolder{&Panel3}, sbFileSave{&Panel3};
    platform::Edit FileEdit{&Panel3};
    platform::StatusBar StatusBar{this};
    platform::Panel Panel4{this};
    platform::FolderList DirectoryListBox{&Panel4};
    platform::Splitter Splitter1{&Panel4, &DirectoryListBox};
    platform::ListView FileListBox{&Panel4};
    platform::StringGrid StringGrid{this};
    // The `.ucl` files of the current folder, in name order, as listed.
    std::vector<std::string> FileNames;

    // ---- the window's operations ----
    void FormCreate();
    std::string CurrentFolder() const { return DirectoryListBox.directory(); }
    std::string LibraryPath() const { return caption(); }
    // Asks whether unsaved edits may be dropped; true when there are none.
    bool ConfirmDiscard();
    // Reads the library into the window and captions it; an unreadable file
    // shows the error and leaves the window empty, captioned with the path.
    void OpenLibrary(const std::string& path);
    // Opens the library of a search hit in the window (asking first about
    // unsaved edits, moving the file panel to its folder) and selects the
    // entry; false when the user kept the edits.
    bool OpenHit(const std::string& path, int index);
    // Opens a library file in the window (asking first about unsaved edits,
    // moving the file panel to its folder); false when the user kept the
    // edits.
    bool OpenFile(const std::string& path);
    // Prints the library file named by the palette window's print location,
    // after opening it here. A location without a library prints nothing,
    // says so and gives false.
    bool PrintLibrary(int sizeIndex, int copies, int method);
    // The cell of an entry index becomes the grid's current cell.
    void SelectCell(int index);
    void RefreshFileList();
    // The texts of status panels 3 and 4 for an entry.
    static void StatusTexts(const TUserColorEntry& entry, std::string& book, std::string& code);
    // Ends an operation of the file panel: Read pressed, mode 0.
    void BackToRead();
    // Puts entry `index` into palette entry `target`, with one undo record.
    void PutIntoPalette(int index, int target);

    // ---- handlers ----
    void sbReadClick();
    void sbSaveClick();
    void sbSaveAsClick();
    void sbDeleteClick();
    void sbRenameClick();
    void sbExitClick();
    void sbLoadOnPaletteClick();
    void sbNewClick();
    void sbMkFolderClick();
    void sbFileSaveClick();
    void FileEditClick();
    void FileEditKeyDown(int& key);
    void FileListBoxDblClick();
    void DirectoryListBoxChange();
    void DirectoryListBoxDblClick(int index);
    void StringGridDrawCell(int col, int row, const TRect& rect);
    void StringGridMouseDown(platform::MouseButton button, int x, int y);
    void StringGridMouseMove(int x, int y);
    void StringGridMouseUp();
    void StringGridDblClick();
    void FormHide();

    // ---- IUserColorDataOwner ----
    void DataFormAction(TUserColorDataForm& form) override;
    bool NameExists(const std::string& name) const override;
    // The page-layout colour library window's books (made when missing).
    IPantoneBooks* PantoneBooks() override;

    // ---- IUserColorDragSource ----
    const platform::Control* DragControl() const override { return &StringGrid; }
    void ClearDragArmed() override { DragArmed = false; }
    std::string LibraryFileName() const override { return caption(); }
    int ColorCount() const override { return static_cast<int>(Library.Entries.size()); }
    void Selection(int& top, int& left, int& bottom, int& right) const override;
    TDroppedColor LibraryColor(int index) const override;

private:
    std::string Text(int index, const char* fallback) const;
    // Before a library is written over an existing file: OK goes ahead.
    bool ConfirmOverwrite() const;
    // Before a library file goes to the trash: Yes goes ahead.
    static bool ConfirmTrash(const std::string& path);
    // The window's "Unknown Error in" box; `cause` goes to the standard error.
    void ShowError(const std::string& cause) const;
    // Empties the grid (after the caller asked).
    void ClearEntries();
    // Repaints the grid after its list changed and empties the status
    // panels that told of a colour of the list before.
    void ShowListChanged();
    // Renames the selected file; false when the name is taken.
    bool RenameSelected(bool& confirmed);
    std::string SelectedFilePath() const;
    // The name typed made a library file name: ".ucl" appended unless it
    // ends with exactly ".ucl".
    static std::string LibraryFileNameOf(const std::string& typed);
    void SetLocation(const std::string& path);
    bool listing_ = false;

public:
    static std::string UclNameOf(const std::string& typed) { return LibraryFileNameOf(typed); }
};

extern TUserColorLibForm* UserColorLibForm;
