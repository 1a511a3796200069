/*
 * Shows the `.ucl` library files of one folder, the entries of one library as a 7-column grid of
 * colour cells, and passes entries on to the palette window. The file panel buttons only set
 * `Mode`; a double-click on a file then reads, saves over, trashes or renames it, and each branch
 * ends with `BackToRead`. A right-click on a cell opens the data window on that entry, or on the
 * cell right after the last entry for a new one, and the data window calls back `DataFormAction`
 * to store, delete or fetch. State shared by these paths: `Library` with its 1-based
 * `CurrentEntry`, `Modified`, the caption as the path of the library shown, and `listing_`, which
 * stops a folder change from auto-opening a file. `FormCreate` must run before the data window or
 * the drag source are used.
 */
#include "colour/forms/UserColorLibForm.h"

#include "colour/forms/CommonPrintForm.h"

#include "colour/ColorConvert.h"
#include "colour/UserColorCodes.h"
#include "colour/UserColorPrint.h"
#include "colour/forms/ColorLibraryForm.h"
#include "colour/forms/DTPColorLibraryForm.h"
#include "common/Common.h"
#include "common/Helpers.h"
#include "common/forms/ProgramFolders.h"
#include "common/forms/WindowTexts.h"
#include "platform/sys/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/Trash.h"
#include "platform/sys/UserText.h"

#include <algorithm>

// Set by the constructor; the destructor clears it only while it still points at this window.
TUserColorLibForm* UserColorLibForm = nullptr;

namespace {

// The drawing code depends on these sizes: a 100-wide cell leaves 90 pixels inside its 5-pixel
// margins, and the name box starts 95 pixels down a 120-high cell.
constexpr int kCellWidth = 100;
constexpr int kCellHeight = 120;
// Used for the layout and again to place the data window, since the grid starts this far right of
// the window's left edge.
constexpr int kPanel4Width = 257;
// Colour values hold red in the low byte, so kRed is 0x0000FF.
constexpr TColor kSilver = 0xC0C0C0;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;
constexpr TColor kRed = 0x0000FF;

std::string Num(int value) { return std::to_string(value); }

// Compares two paths with trailing slashes stripped, keeping a lone "/": "a/b/" equals "a/b".
// There is no other normalising, so "a//b" and "a/b" differ.
bool SamePath(std::string a, std::string b)
{
    while (a.size() > 1 && a.back() == '/')
        a.pop_back();
    while (b.size() > 1 && b.back() == '/')
        b.pop_back();
    return a == b;
}

} // namespace

TUserColorLibForm::TUserColorLibForm() : platform::Form(platform::FormKind::ToolWindow)
{
    name = "UserColorLibForm";
    UserColorLibForm = this;
    setClientSize(1004, 480);
    setStayOnTop(true);

    Panel1.setBounds(0, 0, 1004, 33);
    Panel1.setAlign(platform::Align::Top);
    // The five mode buttons sit 100 pixels apart, starting at x = 4; the loop leaves x at 504,
    // which places Load on Palette at 524 and Exit at 644.
    int x = 4;
    for (platform::Button* b : {&sbRead, &sbSave, &sbSaveAs, &sbDelete, &sbRename}) {
        b->setBounds(x, 4, 100, 25);
        b->setGroupIndex(1);
        x += 100;
    }
    sbRead.setDown(true);
    sbLoadOnPalette.setBounds(x + 20, 4, 120, 25);
    sbExit.setBounds(x + 140, 4, 120, 25);

    Panel2.setBounds(0, 33, 1004, 30);
    Panel2.setAlign(platform::Align::Top);
    DriveComboBox.setBounds(4, 4, 250, 22);
    DriveComboBox.setFolderList(&DirectoryListBox);
    DirLabel.setBounds(262, 8, 480, 16);
    FilterComboBox1.setBounds(750, 4, 250, 22);
    FilterComboBox1.setItems({"User Color  files (*.ucl)"});
    FilterComboBox1.setItemIndex(0);

    Panel3.setBounds(0, 63, 1004, 32);
    Panel3.setAlign(platform::Align::Top);
    sbNew.setBounds(4, 4, 120, 25);
    sbMkFolder.setBounds(124, 4, 120, 25);
    FileEdit.setBounds(262, 6, 300, 22);
    FileEdit.setText("*.ucl");
    sbFileSave.setBounds(566, 4, 120, 25);
    // Enabled only by Save As; sbFileSaveClick disables it again whatever happens.
    sbFileSave.setEnabled(false);

    StatusBar.setAlign(platform::Align::Bottom);
    // Panels 1 to 4 receive the entry number, name, book and code from StringGridMouseMove.
    StatusBar.setPanels({250, 50, 100, 150, 100});
    for (int i = 1; i <= 4; ++i)
        StatusBar.setPanelAlignment(i, platform::TextAlign::Center);

    Panel4.setWidth(kPanel4Width);
    Panel4.setAlign(platform::Align::Left);
    DirectoryListBox.setHeight(239);
    DirectoryListBox.setAlign(platform::Align::Top);
    Splitter1.setAlign(platform::Align::Top);
    FileListBox.setAlign(platform::Align::Client);
    FileListBox.setViewStyle(platform::ViewStyle::List);

    // With no fixed rows or columns, cell (col, row) is entry row * 7 + col. Default drawing is
    // off, so StringGridDrawCell paints each cell. Range select makes the multi-cell selections
    // that StringGridMouseUp uses to arm a drag.
    StringGrid.setAlign(platform::Align::Client);
    StringGrid.setColCount(kColumns);
    StringGrid.setRowCount(kRows);
    StringGrid.setFixedCols(0);
    StringGrid.setFixedRows(0);
    StringGrid.setDefaultColWidth(kCellWidth);
    StringGrid.setDefaultRowHeight(kCellHeight);
    StringGrid.setColor(kSilver);
    platform::GridOptions options;
    options.rangeSelect = true;
    StringGrid.setOptions(options);
    StringGrid.setDefaultDrawing(false);
    platform::Font bold = StringGrid.font();
    bold.bold = true;
    StringGrid.setFont(bold);

    sbRead.onClick = [this] { sbReadClick(); };
    sbSave.onClick = [this] { sbSaveClick(); };
    sbSaveAs.onClick = [this] { sbSaveAsClick(); };
    sbDelete.onClick = [this] { sbDeleteClick(); };
    sbRename.onClick = [this] { sbRenameClick(); };
    sbExit.onClick = [this] { sbExitClick(); };
    sbLoadOnPalette.onClick = [this] { sbLoadOnPaletteClick(); };
    sbNew.onClick = [this] { sbNewClick(); };
    sbMkFolder.onClick = [this] { sbMkFolderClick(); };
    sbFileSave.onClick = [this] { sbFileSaveClick(); };
    FileEdit.onClick = [this] { FileEditClick(); };
    FileEdit.onKeyDown = [this](int& key, platform::ShiftState) { FileEditKeyDown(key); };
    FileListBox.onDblClick = [this] { FileListBoxDblClick(); };
    DirectoryListBox.onLineDblClick = [this](int index) { DirectoryListBoxDblClick(index); };
    StringGrid.onDrawCell = [this](int col, int row, const TRect& rect, const platform::GridDrawState&) {
        StringGridDrawCell(col, row, rect);
    };
    StringGrid.onMouseDown = [this](platform::MouseButton button, platform::ShiftState, int mx, int my) {
        StringGridMouseDown(button, mx, my);
    };
    StringGrid.onMouseMove = [this](platform::ShiftState, int mx, int my) { StringGridMouseMove(mx, my); };
    StringGrid.onMouseUp = [this](platform::MouseButton, platform::ShiftState, int, int) { StringGridMouseUp(); };
    StringGrid.onDblClick = [this] { StringGridDblClick(); };
    // The grid accepts any drag over it; a drop on it only disarms the drag.
    StringGrid.onDragOver = [](platform::Control*, int, int, bool& accept) { accept = true; };
    StringGrid.onDragDrop = [this](platform::Control*, int, int) { DragArmed = false; };

    // Strings, the data window and the folder setup are deferred to onCreate.
    onCreate = [this] { FormCreate(); };
    onHide = [this] { FormHide(); };
}

TUserColorLibForm::~TUserColorLibForm()
{
    if (UserColorDragSource == this)
        UserColorDragSource = nullptr;
    // The data window is freed here, with this window as its owner.
    platform::Form::Free(DataForm);
    DataForm = nullptr;
    if (UserColorLibForm == this)
        UserColorLibForm = nullptr;
}

// Passed to WriteLibrary as its callback when the target file already exists.
bool TUserColorLibForm::ConfirmOverwrite() const
{
    return platform::Dialogs::Message(platform::MessageKind::Warning,
                                      Text(7, "The file already exists. Do you want to overwrite it?"),
                                      platform::Buttons::OkCancel, "Warning")
           == platform::ModalResult::Ok;
}

bool TUserColorLibForm::ConfirmTrash(const std::string& path)
{
    return platform::Dialogs::Message(platform::MessageKind::Confirmation,
                                      StringTableText(MessageStrings, 2, "Do you want to delete this file?\n") + platform::IsolateUserText(path),
                                      platform::Buttons::YesNo)
           == platform::ModalResult::Yes;
}

std::string TUserColorLibForm::Text(int index, const char* fallback) const
{
    return StringTableText(Strings, index, fallback);
}

void TUserColorLibForm::ShowError(const std::string& cause) const
{
    platform::ShowUnknownError(name, cause);
}

// The color folder under DataDir is created if missing and listed. onChange is wired only after
// setDirectory, so this first listing does not run DirectoryListBoxChange. The data window exists
// before OpenLibrary runs, which hides it. When the folder holds no library, the caption names
// noname.ucl, but no file is written.
void TUserColorLibForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "UserColor", "User Color Library");
    sbRead.setCaption(StringTableText(CommonStrings, 19, "Read"));
    sbSave.setCaption(StringTableText(CommonStrings, 20, "Save"));
    sbSaveAs.setCaption(StringTableText(CommonStrings, 21, "Save As"));
    sbDelete.setCaption(StringTableText(CommonStrings, 22, "Delete"));
    sbRename.setCaption(StringTableText(CommonStrings, 23, "Rename"));
    sbExit.setCaption(StringTableText(CommonStrings, 24, "Exit"));
    sbNew.setCaption(Text(0, "New"));
    sbMkFolder.setCaption(Text(1, "Make Folder"));
    sbFileSave.setCaption(Text(2, "Save"));
    sbLoadOnPalette.setCaption(Text(6, "Load on Palette"));

    const std::string colorFolder = JoinPath(DataDir, "color");
    platform::CreateFolders(colorFolder);
    DirectoryListBox.setDirectory(colorFolder);
    DirectoryListBox.onChange = [this] { DirectoryListBoxChange(); };
    DirLabel.setCaption(CurrentFolder());
    RefreshFileList();

    DataForm = platform::CreateForm<TUserColorDataForm>(this);
    UserColorDragSource = this;

    if (!FileNames.empty()) {
        OpenLibrary(JoinPath(colorFolder, FileNames.front()));
        FileListBox.setSelectedIndex(0);
    } else {
        setCaption(JoinPath(colorFolder, "noname.ucl"));
    }
    DataForm->hideForm();
    // Moves the window to 40, 80 and keeps its size.
    setBounds(40, 80, width(), height());
}

// ---- the file panel ---------------------------------------------------------------------------

void TUserColorLibForm::RefreshFileList()
{
    // Rebuilds FileNames and the list view from scratch, without folders. Item i of the list view
    // is FileNames[i], and SelectedFilePath depends on that.
    FileNames.clear();
    for (const platform::FolderEntry& e : platform::ListFolder(CurrentFolder(), "*.ucl"))
        if (!e.isFolder)
            FileNames.push_back(e.name);
    FileListBox.beginUpdate();
    FileListBox.clear();
    for (const std::string& n : FileNames)
        FileListBox.addItem({n, {}, -1, 0});
    FileListBox.endUpdate();
}

std::string TUserColorLibForm::SelectedFilePath() const
{
    // Gives an empty path when nothing is selected or the selection lies outside FileNames.
    const int i = FileListBox.selectedIndex();
    if (i < 0 || i >= static_cast<int>(FileNames.size()))
        return {};
    return JoinPath(CurrentFolder(), FileNames[static_cast<std::size_t>(i)]);
}

std::string TUserColorLibForm::LibraryFileNameOf(const std::string& typed)
{
    // A name IsUclFileName accepts stays as typed; any other gets ".ucl" appended, so "spring"
    // becomes "spring.ucl".
    return IsUclFileName(typed) ? typed : typed + ".ucl";
}

void TUserColorLibForm::BackToRead()
{
    // Sets the button and Mode together, because FileListBoxDblClick acts on Mode alone.
    sbRead.setDown(true);
    Mode = mdRead;
}

bool TUserColorLibForm::ConfirmDiscard()
{
    if (!Modified)
        return true;
    const std::string text = StringTableText(MessageStrings, 59, "Do you want to discard the changes?");
    // The caption (the library's path) is shown above the question, so the user sees which
    // library's edits would go.
    return platform::Dialogs::Message(platform::MessageKind::Confirmation, platform::IsolateUserText(caption()) + "\n" + text,
                                      platform::Buttons::YesNo)
           == platform::ModalResult::Yes;
}

void TUserColorLibForm::SetLocation(const std::string& path)
{
    // The palette window's print location follows the library shown; without a palette window
    // nothing happens.
    if (PaletteForm)
        PaletteForm->SetPrintLocation(path);
}

void TUserColorLibForm::FormHide()
{
    // The data window edits an entry of the library shown here and goes with
    // it, so that its OK never stores into a library the user no longer sees.
    // Iconified with the main window, this window is still shown, and so is
    // the data window when both come back.
    if (DataForm && !visible())
        DataForm->hideForm();
}

void TUserColorLibForm::ShowListChanged()
{
    // The status bar told of the colour under the mouse in the list as it
    // was; it tells again when the mouse moves over a colour of this one.
    for (int panel = 1; panel <= 4; ++panel)
        StatusBar.setPanelText(panel, {});
    StringGrid.invalidate();
}

void TUserColorLibForm::ClearEntries()
{
    // The data window never keeps an entry of a list that is replaced.
    if (DataForm)
        DataForm->hideForm();
    // CurrentEntry 0 stands for no entry, since entries are counted from 1.
    Library.Entries.clear();
    Library.CurrentEntry = 0;
    Modified = false;
    ShowListChanged();
}

void TUserColorLibForm::OpenLibrary(const std::string& path)
{
    // Hidden before reading, so an open edit cannot store into the list that replaces it.
    if (DataForm)
        DataForm->hideForm();
    const bool read = Library.ReadLibrary(path);
    Library.CurrentEntry = 0;
    Modified = false;
    // The caption and Modified are reset even when the read fails, so the window is then captioned
    // with the path it could not read.
    setCaption(path);
    SetLocation(path);
    // A library opens at its first colours, wherever the last one was scrolled.
    StringGrid.setTopRow(0);
    ShowListChanged();
    if (!read)
        ShowError("the user colour library could not be read: " + path);
}

bool TUserColorLibForm::OpenFile(const std::string& path)
{
    if (!ConfirmDiscard())
        return false;
    // While the folder moves, DirectoryListBoxChange refreshes the listing but does not auto-open
    // its first file and ask about edits a second time.
    listing_ = true;
    DirectoryListBox.setDirectory(platform::FolderOf(path));
    listing_ = false;
    // Label and list are refreshed here whether or not the folder change fired onChange.
    DirLabel.setCaption(CurrentFolder());
    RefreshFileList();
    OpenLibrary(path);
    return true;
}

// A library already shown is not read again. index counts from 0 and CurrentEntry from 1: index 8
// gives CurrentEntry 9 and selects cell col 1, row 1. An index outside the list opens the library
// but selects nothing.
bool TUserColorLibForm::OpenHit(const std::string& path, int index)
{
    // The library already open stays as it is, edits and all.
    if (!SamePath(path, caption()) && !OpenFile(path))
        return false;
    const std::string name = platform::FileNameOf(path);
    const auto at = std::find(FileNames.begin(), FileNames.end(), name);
    if (at != FileNames.end())
        FileListBox.setSelectedIndex(static_cast<int>(at - FileNames.begin()));
    SetLocation(path);
    if (index >= 0 && index < static_cast<int>(Library.Entries.size())) {
        Library.CurrentEntry = index + 1;
        SelectCell(index);
    }
    return true;
}

bool TUserColorLibForm::PrintLibrary(int sizeIndex, int copies, int method)
{
    // The file printed is the palette window's location when that window exists, otherwise the
    // library shown.
    const std::string path = PaletteForm ? PaletteForm->EditLocatePrint.text() : caption();
    if (!platform::FileExists(path)) {
        platform::Dialogs::Message(platform::MessageKind::Warning,
                                   StringTableText(MessageStrings, 5, "The file does not exist.") + "\n"
                                       + platform::IsolateUserText(path));
        return false;
    }
    // What prints is the file: the library is read again (after asking
    // about unsaved edits, which a print never writes).
    if (!OpenFile(path))
        return false;
    // Prints the entries just read from the file, not any edits the user chose to drop.
    if (!PrintUserLibrary(Library.Entries, path, sizeIndex, copies, method)) {
        ShowPrinterFailure();
        return false;
    }
    return true;
}

// Entry 15 becomes col 15 % 7 = 1, row 15 / 7 = 2. Indexes outside the 350 cells are ignored.
void TUserColorLibForm::SelectCell(int index)
{
    if (index < 0 || index >= kCells)
        return;
    const int col = index % kColumns, row = index / kColumns;
    StringGrid.setSelection({col, row, col, row});
    StringGrid.setCol(col);
    StringGrid.setRow(row);
}

// Read and Save only set the mode; the work happens on a double-click on a file.
void TUserColorLibForm::sbReadClick() { Mode = mdRead; }
void TUserColorLibForm::sbSaveClick() { Mode = mdSave; }

void TUserColorLibForm::sbSaveAsClick()
{
    // Save As writes nothing yet: sbFileSaveClick writes the name entered in FileEdit.
    Mode = mdSaveAs;
    FileEdit.setText({});
    FileEdit.setFocus();
    sbFileSave.setEnabled(true);
}

void TUserColorLibForm::sbDeleteClick() { Mode = mdDelete; }

// With an existing file selected, the rename happens at once and the mode goes back to Read.
// Otherwise the window stays in Rename mode until a file is double-clicked. Here a name that is
// already taken leaves the file as it was, and no message is shown.
void TUserColorLibForm::sbRenameClick()
{
    Mode = mdRename;
    const std::string path = SelectedFilePath();
    if (path.empty() || !platform::FileExists(path))
        return; // waits in Rename mode for a double-click on a file
    bool confirmed = false;
    RenameSelected(confirmed);
    sbRead.click();
    BackToRead();
}

// Cancel returns true with confirmed false. An empty name or no selection renames nothing. The
// result is false only when a file or folder of the new name exists. The result of RenameFile only
// decides whether the caption and print location follow the new name, and they follow only when
// the renamed file is the library shown. The list is refreshed in every case except Cancel.
bool TUserColorLibForm::RenameSelected(bool& confirmed)
{
    confirmed = false;
    const std::string from = SelectedFilePath();
    const auto typed = platform::Dialogs::InputQuery(StringTableText(CommonStrings, 23, "Rename"),
                                                     StringTableText(CommonStrings, 75, "Enter a name:"), {});
    if (!typed)
        return true;
    confirmed = true;
    bool done = true;
    if (!typed->empty() && !from.empty()) {
        const std::string to = JoinPath(CurrentFolder(), LibraryFileNameOf(*typed));
        if (platform::FileExists(to) || platform::FolderExists(to)) {
            done = false;
        } else if (platform::RenameFile(from, to) && SamePath(from, caption())) {
            setCaption(to); // the library shown keeps its place under its new name
            SetLocation(to);
        }
    }
    RefreshFileList();
    return done;
}

// Only hides the window; FormHide then hides the data window too.
void TUserColorLibForm::sbExitClick() { hideForm(); }

void TUserColorLibForm::PutIntoPalette(int index, int target)
{
    if (!PaletteForm || index < 0 || index >= static_cast<int>(Library.Entries.size()))
        return;
    // The undo record is pushed before the palette entry changes, so one undo restores it.
    PaletteForm->PushUndo(target);
    const TDroppedColor c = LibraryColor(index);
    // Only kinds 6 and 22 pass the Pantone name and book on; other kinds pass empty strings. The
    // caption goes in as the library the colour came from.
    const bool pantone = c.Kind == 6 || c.Kind == 22;
    PaletteForm->DIB256Palette.SetUserColor(target, c.Kind, c.Page, c.Number, c.Red, c.Green, c.Blue, caption(),
                                            c.Name, pantone ? c.PantoneColorName : std::string(),
                                            pantone ? c.BookName : std::string());
}

void TUserColorLibForm::sbLoadOnPaletteClick()
{
    if (!PaletteForm)
        return;
    // Entries are copied from index 0 into consecutive palette slots starting at the chosen one,
    // and the loop stops at TPalette::kLastUsable. If the chosen slot is kLastUsable - 2, only
    // three entries go. Each entry adds its own undo record.
    const int chosen = PaletteForm->DIB256Palette.ChoiceIndex;
    for (int i = 0; i < static_cast<int>(Library.Entries.size()) && chosen + i <= TPalette::kLastUsable; ++i)
        PutIntoPalette(i, chosen + i);
}

// Cancel does nothing; an empty name only refreshes the list. An existing file or folder of that
// name is refused.
void TUserColorLibForm::sbNewClick()
{
    if (!ConfirmDiscard())
        return;
    const auto typed = platform::Dialogs::InputQuery(StringTableText(CommonStrings, 78, "New File"),
                                                     StringTableText(CommonStrings, 75, "Enter a name:"), {});
    if (!typed)
        return;
    if (typed->empty()) {
        RefreshFileList();
        return;
    }
    const std::string path = JoinPath(CurrentFolder(), LibraryFileNameOf(*typed));
    if (platform::FileExists(path) || platform::FolderExists(path)) {
        ShowError("a new library would replace what is already there: " + path);
        return;
    }
    // A separate, empty library object is written, with no overwrite callback. If this write
    // fails, the library shown and its edits stay as they were.
    TUserColorLibrary empty;
    if (empty.WriteLibrary(path, {}) != TUserColorLibrary::WriteResult::Written) {
        ShowError("the new library could not be written: " + path);
        return;
    }
    // The new, empty library is the one shown from now on, so a later Save
    // writes to it and never over the library shown before.
    ClearEntries();
    setCaption(path);
    SetLocation(path);
    RefreshFileList();
    const auto at = std::find(FileNames.begin(), FileNames.end(), platform::FileNameOf(path));
    if (at != FileNames.end())
        FileListBox.setSelectedIndex(static_cast<int>(at - FileNames.begin()));
}

// The new folder's name is joined to the current folder. The result of CreateFolder is not
// checked. The mode goes back to Read whether the user cancels or not.
void TUserColorLibForm::sbMkFolderClick()
{
    const auto typed = platform::Dialogs::InputQuery(StringTableText(CommonStrings, 76, "Make Folder"),
                                                     StringTableText(CommonStrings, 75, "Enter a name:"), {});
    if (typed && !typed->empty()) {
        platform::CreateFolder(JoinPath(CurrentFolder(), *typed));
        DirectoryListBox.update();
    }
    BackToRead();
}

// Writes only in Save As mode. An empty name beeps and warns. Otherwise the normalised name is put
// back into the edit and the library is written into the current folder, asking before overwriting
// a file. The caption and Modified stay as they were. In every case the button is disabled and the
// mode goes back to Read.
void TUserColorLibForm::sbFileSaveClick()
{
    if (Mode == mdSaveAs) {
        std::string typed = FileEdit.text();
        if (typed.empty()) {
            platform::Dialogs::Beep();
            platform::Dialogs::Message(platform::MessageKind::Warning,
                                       StringTableText(MessageStrings, 0, "Please enter a name."));
        } else {
            typed = LibraryFileNameOf(typed);
            FileEdit.setText(typed);
            const auto result =
                Library.WriteLibrary(JoinPath(CurrentFolder(), typed), [this] { return ConfirmOverwrite(); });
            if (result == TUserColorLibrary::WriteResult::Failed)
                ShowError("the library could not be written: " + JoinPath(CurrentFolder(), typed));
            RefreshFileList();
        }
    }
    sbFileSave.setEnabled(false);
    BackToRead();
}

void TUserColorLibForm::FileEditClick()
{
    FileEdit.setFocus();
    FileEdit.selectAll();
}

void TUserColorLibForm::FileEditKeyDown(int& key)
{
    // Enter in the name field acts like the Save button.
    if (key == platform::vk::Return)
        sbFileSaveClick();
}

// Acts on the file double-clicked according to Mode. With no file selected, the Read, Save and
// Delete branches return early and stay in their mode. Save as Mode is ignored, because that mode
// saves from the name field.
void TUserColorLibForm::FileListBoxDblClick()
{
    const std::string path = SelectedFilePath();
    switch (Mode) {
    case mdRead:
        if (path.empty())
            return;
        if (!ConfirmDiscard())
            return;
        OpenLibrary(path);
        break;
    case mdSave: {
        if (path.empty())
            return;
        // Saving over another file writes the shown entries there but leaves Modified set; only a
        // write to the library shown (the caption) clears it.
        const auto result = Library.WriteLibrary(path, [this] { return ConfirmOverwrite(); });
        if (result == TUserColorLibrary::WriteResult::Failed)
            ShowError("the library could not be written: " + path);
        else if (result == TUserColorLibrary::WriteResult::Written && SamePath(path, caption()))
            Modified = false;
        BackToRead();
        break;
    }
    case mdSaveAs:
        break;
    case mdDelete:
        if (path.empty())
            return;
        // Once the user agreed with the file's path in front of them and
        // unsaved edits of another library may go, the file goes to the
        // trash and the grid is emptied, as the Delete command always did.
        // A No leaves the file and the grid as they were.
        if (ConfirmTrash(path) && (SamePath(path, caption()) || ConfirmDiscard())) {
            if (!platform::MoveToTrash(path))
                ShowError("the file could not be moved to the trash: " + path);
            RefreshFileList();
            ClearEntries();
        }
        BackToRead();
        break;
    case mdRename: {
        bool confirmed = false;
        // The file panel gives a message when the name is taken, unlike the Rename button.
        if (!RenameSelected(confirmed))
            ShowError("the library was not renamed: a file or folder of the new name is already there");
        BackToRead();
        break;
    }
    default:
        break;
    }
}

// The label and list always follow the folder. The first library of a non-empty folder is opened
// unless OpenFile is moving the folder. If the user keeps the edits, the list shows the new folder
// while the grid and caption keep the old library.
void TUserColorLibForm::DirectoryListBoxChange()
{
    DirLabel.setCaption(CurrentFolder());
    RefreshFileList();
    if (listing_ || FileNames.empty())
        return;
    if (!ConfirmDiscard())
        return;
    OpenLibrary(JoinPath(CurrentFolder(), FileNames.front()));
    FileListBox.setSelectedIndex(0);
}

// Acts only in Delete mode, and never on a folder RefusedAsAProgramFolder refuses.
void TUserColorLibForm::DirectoryListBoxDblClick(int index)
{
    if (Mode != mdDelete)
        return;
    const std::string target = DirectoryListBox.itemPath(index);
    if (!target.empty() && !RefusedAsAProgramFolder(target)) {
        // Exactly the folder double-clicked goes, after the user agreed with
        // its path in front of them.
        const std::string text = StringTableText(MessageStrings, 50, "Do you want to delete this folder?");
        if (platform::Dialogs::Message(platform::MessageKind::Confirmation,
                                       text + "\n" + platform::IsolateUserText(target), platform::Buttons::YesNo)
            == platform::ModalResult::Yes) {
            // Takes in the target itself and any folder below it; the appended "/" keeps
            // "/d/color/older" from matching target "/d/color/old". When the current folder is
            // inside the folder trashed, the list moves to the target's parent.
            const bool inside = SamePath(target, CurrentFolder())
                                || CurrentFolder().rfind(target + "/", 0) == 0;
            if (!platform::MoveToTrash(target))
                ShowError("the folder could not be moved to the trash: " + target);
            else if (inside)
                DirectoryListBox.setDirectory(platform::FolderOf(target));
        }
    }
    DirectoryListBox.update();
    BackToRead();
}

// ---- the grid -------------------------------------------------------------------------------------

void TUserColorLibForm::StringGridDrawCell(int col, int row, const TRect& rect)
{
    TCanvas* canvas = StringGrid.canvas();
    if (!canvas)
        return;
    const int i = row * kColumns + col;
    canvas->Pen.Color = kBlack;
    const TRect nameBox{rect.Left + 5, rect.Top + 95, rect.Right - 5, rect.Bottom - 5};
    std::string label;
    TColor textColour = kBlack;
    if (i < static_cast<int>(Library.Entries.size())) {
        const TUserColorEntry& e = Library.Entries[static_cast<std::size_t>(i)];
        canvas->Brush.Color = RGBToTColor(e.Color);
        canvas->Brush.Style = BrushStyle::Solid;
        canvas->Rectangle(rect.Left + 5, rect.Top + 5, rect.Right - 5, rect.Bottom - 30);
        label = e.Name;
    } else {
        label = "Undefined";
        textColour = kRed;
    }
    canvas->Brush.Color = kWhite;
    canvas->Brush.Style = BrushStyle::Solid;
    canvas->Rectangle(nameBox);
    canvas->Font.color = textColour;
    // The label is centred in the 90-pixel inner width: a 40-pixel label starts 30 pixels right of
    // the cell's left edge. A label wider than 90 gives a negative offset and is clipped by
    // TextRect.
    const int x = rect.Left + 5 + (90 - canvas->TextWidth(label)) / 2;
    canvas->Brush.Style = BrushStyle::Clear;
    canvas->TextRect({nameBox.Left + 1, nameBox.Top + 1, nameBox.Right - 1, nameBox.Bottom - 1}, x,
                     rect.Top + 100, label);
}

void TUserColorLibForm::StringGridMouseDown(platform::MouseButton button, int x, int y)
{
    // Any press disarms the drag; only the right button goes on to open the data window.
    DragArmed = false;
    if (button != platform::MouseButton::Right)
        return;
    int col = -1, row = -1;
    if (!StringGrid.mouseToCell(x, y, col, row) || col < 0 || row < 0)
        return;
    StringGrid.setCol(col);
    StringGrid.setRow(row);
    // n counts from 1. With 5 entries, col 5 of row 0 gives n = 6 = count + 1, the new-entry cell,
    // which opens the data window to add an entry. Col 6 gives 7 and is ignored.
    const int n = row * kColumns + col + 1;
    const int count = static_cast<int>(Library.Entries.size());
    if (n > count + 1 || !DataForm)
        return;
    // Hidden first, so that CurrentEntry changes only while no edit is open.
    DataForm->hideForm();
    Library.CurrentEntry = n;
    // Placed at the mouse; it flips to the left of or above the mouse when it would start past the
    // middle of the screen.
    int px = left() + x + kPanel4Width;
    int py = top() + y + 123;
    if (px > platform::Application::ScreenWidth() / 2)
        px -= DataForm->width();
    if (py > platform::Application::ScreenHeight() / 2)
        py -= DataForm->height();
    DataForm->setBounds(px, py, DataForm->width(), DataForm->height());
    // False for the new-entry cell, where n is count + 1.
    DataForm->EditingEntry = n <= count;
    DataForm->showForm();
}

// Only kinds 16 to 20 give a book and code, and other kinds leave both empty. Kind 16 with page 0
// shows its CMY text after a space. When CodeBook gives no book, the code stays empty.
void TUserColorLibForm::StatusTexts(const TUserColorEntry& e, std::string& book, std::string& code)
{
    auto codeOf = [&](int bookIndex) {
        IColourCodeBook* b = CodeBook(bookIndex);
        return b ? b->CodeOf(e.Page, e.Number) : std::string();
    };
    book.clear();
    code.clear();
    switch (e.Kind) {
    case 16:
        if (e.Page != 0) {
            book = "Printer Color";
            code = codeOf(ucbPrinter);
        } else {
            book = "Normal Color";
            code = " " + CmyText(e.Color);
        }
        break;
    case 17: book = "PT 1000 Color"; code = codeOf(ucbPT1000); break;
    case 18: book = "PT Textile Color"; code = codeOf(ucbPTTextile); break;
    case 19: book = "DV Standard Color"; code = codeOf(ucbDVStandard); break;
    case 20: book = "DV Textile Color"; code = codeOf(ucbDVTextile); break;
    default: break;
    }
}

void TUserColorLibForm::StringGridMouseMove(int x, int y)
{
    int col = -1, row = -1;
    if (StringGrid.mouseToCell(x, y, col, row) && col >= 0 && row >= 0) {
        const int i = row * kColumns + col;
        // Only cells holding an entry update the status bar; moving over other cells leaves the
        // last texts.
        if (i < static_cast<int>(Library.Entries.size())) {
            const TUserColorEntry& e = Library.Entries[static_cast<std::size_t>(i)];
            std::string book, code;
            StatusTexts(e, book, code);
            StatusBar.setPanelText(1, Num(i + 1));
            StatusBar.setPanelText(2, e.Name);
            StatusBar.setPanelText(3, book);
            StatusBar.setPanelText(4, code);
        }
    }
    // Any mouse move while armed starts the drag.
    if (DragArmed)
        StringGrid.beginDrag();
}

void TUserColorLibForm::StringGridMouseUp()
{
    const platform::GridRect s = StringGrid.selection();
    // Armed only when the selection covers at least two cells: a 2 x 1 range gives 2, a single
    // cell gives 1.
    DragArmed = (s.Bottom - s.Top + 1) * (s.Right - s.Left + 1) >= 2;
}

void TUserColorLibForm::StringGridDblClick()
{
    DragArmed = false;
    // Puts the current cell's entry into the palette slot that is chosen there.
    const int i = StringGrid.row() * kColumns + StringGrid.col();
    if (PaletteForm && i >= 0 && i < static_cast<int>(Library.Entries.size()))
        PutIntoPalette(i, PaletteForm->DIB256Palette.ChoiceIndex);
}

void TUserColorLibForm::Selection(int& top, int& left, int& bottom, int& right) const
{
    const platform::GridRect s = StringGrid.selection();
    top = s.Top;
    left = s.Left;
    bottom = s.Bottom;
    right = s.Right;
}

TDroppedColor TUserColorLibForm::LibraryColor(int index) const
{
    TDroppedColor c;
    // An index outside the list gives a default-constructed colour.
    if (index < 0 || index >= static_cast<int>(Library.Entries.size()))
        return c;
    const TUserColorEntry& e = Library.Entries[static_cast<std::size_t>(index)];
    // Only the low 16 bits of the kind are kept.
    c.Kind = static_cast<std::uint16_t>(e.Kind & 0xFFFF);
    c.Page = e.Page;
    c.Number = e.Number;
    c.Red = e.Color.rgbRed;
    c.Green = e.Color.rgbGreen;
    c.Blue = e.Color.rgbBlue;
    c.Name = e.Name;
    if (e.HasPantoneTexts()) {
        c.PantoneColorName = e.PantoneColorName;
        c.BookName = e.BookName;
    }
    return c;
}

// ---- the data window ---------------------------------------------------------------------------

void TUserColorLibForm::DataFormAction(TUserColorDataForm& form)
{
    const int count = static_cast<int>(Library.Entries.size());
    const int current = Library.CurrentEntry;
    bool changed = false;
    switch (form.Action) {
    case 0:
        // Stores only inside the list, or as the new entry right after it.
        if (current == count + 1 && current <= kCells) {
            Library.Entries.push_back(form.ResultEntry());
            changed = true;
        } else if (current >= 1 && current <= count) {
            Library.Entries[static_cast<std::size_t>(current - 1)] = form.ResultEntry();
            changed = true;
        }
        break;
    case 1:
        if (current >= 1 && current <= count
            && platform::Dialogs::Message(platform::MessageKind::Confirmation,
                                          StringTableText(MessageStrings, 3, "Do you want to delete the selected item?"),
                                          platform::Buttons::YesNo)
                   == platform::ModalResult::Yes) {
            Library.Entries.erase(Library.Entries.begin() + (current - 1));
            changed = true;
        }
        break;
    case 2:
        if (current >= 1 && current <= count)
            form.Entry = Library.Entries[static_cast<std::size_t>(current - 1)];
        break;
    default:
        break;
    }
    // A colour stored or deleted may be the one the status bar tells of.
    if (changed) {
        Modified = true;
        ShowListChanged();
    } else {
        // Nothing changed: the grid is repainted, and the status texts are kept.
        StringGrid.invalidate();
    }
}

bool TUserColorLibForm::NameExists(const std::string& name) const
{
    return Library.NameExists(name);
}

IPantoneBooks* TUserColorLibForm::PantoneBooks()
{
    // The page-layout colour library window is made if it does not exist yet, and its books are
    // returned.
    return EnsureDTPColorLibraryForm();
}
