/*
 * A palette file manager dialog: it lists the .fcr palette files of a folder, previews the one
 * selected, and lets the pressed mode button (Read, Merge, Save, Save As, Rename, Delete) decide
 * what a double-click on a file does to the palette window's working palette or to the file
 * itself. FileMode is the state every handler shares; SetMode and BackToRead keep it, the status
 * text and the pressed button in step. PreviewPalette exists from FormCreate until the window
 * hides, and ReviewPalette points at it for that time. Each change to the working palette goes out
 * through AfterPaletteChange to the palette window and the colour library window.
 */
#include "colour/forms/PFMForm.h"

#include "colour/forms/ColorLibraryForm.h"
#include "colour/forms/PaletteForm.h"
#include "common/Common.h"
#include "common/Helpers.h"
#include "common/forms/GraphicControlHost.h"
#include "common/forms/WindowTexts.h"
#include "pictures/Canvas.h"
#include "pictures/DravinaBitmap.h"
#include "platform/sys/FileSystem.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/Trash.h"
#include "platform/sys/UserText.h"

#include <algorithm>

namespace {

std::string common(int index, const char* fallback) { return StringTableText(CommonStrings, index, fallback); }

// The width of a text in a font, as the program draws it.
int TextWidthIn(const platform::Font& font, const std::string& text)
{
    // The width is measured on the canvas of a throwaway 1x1 bitmap, so it comes from the
    // program's own text drawing; when no bitmap or canvas can be had the width is 0, which
    // FitCaption reads as a caption that fits.
    TDravinaBitmap scratch;
    if (!scratch.Create(1, 1, 24))
        return 0;
    TCanvas* c = scratch.GetCanvas();
    if (!c)
        return 0;
    c->Font = font;
    const int width = c->TextWidth(text);
    scratch.ReleaseCanvas(c);
    return width;
}

// A caption longer than its button (a language's text for a button laid out
// for a shorter one) is set a point smaller at a time, down to 6 points, so
// that it is read whole.
void FitCaption(platform::Button& button)
{
    platform::Font f = button.font();
    // The 8 pixels leave room around the text: a 60-pixel button whose caption measures 55 at size
    // 9 is shrunk a point at a time until the text measures 52 or less, or size 6 is reached.
    while (f.size > 6 && TextWidthIn(f, button.caption()) + 8 > button.width())
        --f.size;
    button.setFont(f);
}

} // namespace

// An empty name or one holding a slash gives an empty result; a name without a dot gets .fcr, so
// "warm" becomes "warm.fcr" while "warm.pal" is kept as typed.
std::string CompletePaletteFileName(const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos)
        return {};
    const std::string full = name.find('.') == std::string::npos ? name + ".fcr" : name;
    // A name that is only an extension would make a hidden file.
    if (full.front() == '.')
        return {};
    return full;
}

// Lays the dialog out at fixed pixel positions and wires the handlers; the captions are set only
// in FormCreate, so they are empty until then.
TPFMForm::TPFMForm()
    : platform::Form(platform::FormKind::Dialog), ButtonBar(this), SbRead(&ButtonBar, {}, platform::Button::Kind::Speed),
      SbMerge(&ButtonBar, {}, platform::Button::Kind::Speed), SbSave(&ButtonBar, {}, platform::Button::Kind::Speed),
      SbSaveAs(&ButtonBar, {}, platform::Button::Kind::Speed), SbRename(&ButtonBar, {}, platform::Button::Kind::Speed),
      SbDelete(&ButtonBar, {}, platform::Button::Kind::Speed), sbExit(&ButtonBar, {}, platform::Button::Kind::Speed),
      DriveRow(this), DriveLabel(&DriveRow), PFMDriveComboBox(&DriveRow), FolderRow(this), FolderLabel(&FolderRow),
      FolderName(&FolderRow), NameRow(this), NameLabel(&NameRow), FileEdit(&NameRow),
      sbSv_as(&NameRow, {}, platform::Button::Kind::Speed), Lists(this), PFMDirectoryListBox(&Lists),
      Splitter(&Lists, &PFMDirectoryListBox), PFMFileListBox(&Lists), ReviewHost(this), StatusBar(this)
{
    name = "PFMForm";
    setStayOnTop(true);
    setClientSize(574, 550);
    const std::pair<platform::Button*, const char*> modes[] = {
        {&SbRead, "SbRead"},     {&SbMerge, "SbMerge"},   {&SbSave, "SbSave"},    {&SbSaveAs, "SbSaveAs"},
        {&SbRename, "SbRename"}, {&SbDelete, "SbDelete"}};
    // The six mode buttons sit side by side in group 1, and Read starts down to match the Read
    // mode that FormCreate sets.
    const int lefts[] = {6, 81, 156, 246, 336, 411};
    const int widths[] = {75, 75, 90, 90, 75, 75};
    for (int i = 0; i < 6; ++i) {
        modes[i].first->name = modes[i].second;
        modes[i].first->setBounds(lefts[i], 2, widths[i], 25);
        modes[i].first->setGroupIndex(1);
    }
    SbRead.setDown(true);
    sbExit.name = "sbExit";
    sbExit.setBounds(486, 2, 75, 25);
    ButtonBar.setBounds(0, 0, 574, 30);
    DriveRow.setBounds(0, 30, 574, 29);
    DriveLabel.setAutoSize(false);
    DriveLabel.setAlignment(platform::TextAlign::Center);
    DriveLabel.setBounds(2, 4, 84, 18);
    PFMDriveComboBox.name = "PFMDriveComboBox";
    PFMDriveComboBox.setBounds(87, 2, 265, 22);
    FolderRow.setBounds(0, 59, 574, 30);
    FolderLabel.setAutoSize(false);
    FolderLabel.setAlignment(platform::TextAlign::Center);
    FolderLabel.setBounds(0, 5, 89, 20);
    FolderName.setAutoSize(false);
    FolderName.setBounds(89, 5, 480, 20);
    NameRow.setBounds(0, 89, 574, 30);
    NameLabel.setAutoSize(false);
    NameLabel.setAlignment(platform::TextAlign::Center);
    NameLabel.setBounds(0, 6, 87, 24);
    FileEdit.name = "FileEdit";
    FileEdit.setBounds(88, 3, 263, 24);
    FileEdit.setText("*.fcr");
    sbSv_as.name = "sbSv_as";
    sbSv_as.setBounds(389, 4, 90, 25);
    Lists.setBounds(0, 119, 574, 294);
    PFMDirectoryListBox.name = "PFMDirectoryListBox";
    PFMDirectoryListBox.setWidth(228);
    PFMDirectoryListBox.setAlign(platform::Align::Left);
    Splitter.setWidth(7);
    Splitter.setAlign(platform::Align::Left);
    PFMFileListBox.name = "PFMFileListBox";
    PFMFileListBox.setAlign(platform::Align::Client);
    PFMFileListBox.setViewStyle(platform::ViewStyle::List);
    PFMFileListBox.setReadOnly(true);
    ReviewHost.name = "ReviewPalette";
    ReviewHost.setBounds(2, 415, 572, 114);
    ReviewHost.setBevel(platform::Bevel::None);
    // The palette grid is drawn inside ReviewHost, 15 squares across and 4 down, and shows hints.
    HostGraphicControl(ReviewPalette, ReviewHost);
    ReviewPalette.SetTab(1);
    ReviewPalette.SetNumXSquares(15);
    ReviewPalette.SetNumYSquares(4);
    ReviewHost.setShowHint(true);
    StatusBar.name = "StatusBar";
    StatusBar.setAlign(platform::Align::Bottom);
    StatusBar.setPanels({50, 100, 50});
    StatusBar.setPanelAlignment(0, platform::TextAlign::Center);
    StatusBar.setPanelAlignment(1, platform::TextAlign::Center);

    SbRead.onClick = [this] { SbReadClick(); };
    SbMerge.onClick = [this] { SbMergeClick(); };
    SbSave.onClick = [this] { SbSaveClick(); };
    SbSaveAs.onClick = [this] { SbSaveAsClick(); };
    SbRename.onClick = [this] { SbRenameClick(); };
    SbDelete.onClick = [this] { SbDeleteClick(); };
    sbExit.onClick = [this] { sbExitClick(); };
    sbSv_as.onClick = [this] { sbSv_asClick(); };
    FileEdit.onChange = [this] { FileEditChange(); };
    FileEdit.onKeyDown = [this](int& key, platform::ShiftState) { FileEditKeyDown(key); };
    PFMFileListBox.onSelectItem = [this] { PFMFileListBoxClick(); };
    PFMFileListBox.onDblClick = [this] { PFMFileListBoxDblClick(); };
    // A folder change shows the new path and relists its files; the drive box is tied to this
    // folder list further down, so picking a drive moves the list as well.
    PFMDirectoryListBox.onChange = [this] {
        FolderName.setCaption(PFMDirectoryListBox.directory());
        RefreshFileList();
    };
    ReviewPalette.OnCursorIndexChange = [this](TGraphicControl*) { ReviewPaletteMouseMove(); };
    PFMDriveComboBox.setFolderList(&PFMDirectoryListBox);
    onCreate = [this] { FormCreate(); };
    onHide = [this] { FormClose(); };
}

TPFMForm::~TPFMForm() = default;

std::string TPFMForm::text(int index, const char* fallback) const { return StringTableText(Strings, index, fallback); }

// Window texts are loaded first, and only then are the captions fitted, because FitCaption
// measures the final text. The file list opens on the data folder's color subfolder, which is
// created when it is missing, and falls back to the data folder itself. The preview starts as a
// copy of the working palette whenever the palette window has one.
void TPFMForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "PaletteFileManager", "Palette File Manager");
    SbRead.setCaption(common(19, "Read"));
    SbMerge.setCaption(common(25, "Merge"));
    SbSave.setCaption(common(20, "Save"));
    SbSaveAs.setCaption(common(21, "Save As"));
    SbRename.setCaption(common(23, "Rename"));
    SbDelete.setCaption(common(22, "Delete"));
    sbExit.setCaption(common(24, "Exit"));
    DriveLabel.setCaption(common(44, "Drive"));
    FolderLabel.setCaption(text(1, "Folder"));
    NameLabel.setCaption(text(2, "File Name"));
    sbSv_as.setCaption(common(20, "Save"));
    for (platform::Button* b : {&SbRead, &SbMerge, &SbSave, &SbSaveAs, &SbRename, &SbDelete, &sbExit, &sbSv_as})
        FitCaption(*b);
    const std::string folder = JoinPath(DataDir, "color");
    platform::CreateFolder(folder);
    PFMDriveComboBox.followPath(folder);
    if (!PFMDirectoryListBox.setDirectory(folder))
        PFMDirectoryListBox.setDirectory(DataDir);
    FolderName.setCaption(PFMDirectoryListBox.directory());
    RefreshFileList();
    PreviewPalette = std::make_unique<TPalette>();
    if (PaletteForm && PaletteForm->Palette)
        PreviewPalette->SetPalette(*PaletteForm->Palette);
    ReviewPalette.SetPalette(PreviewPalette.get());
    FileMode = ReadMode;
    StatusBar.setPanelText(2, text(3, "Read"));
    ReviewHost.repaint();
    // Save As's own button stays off until Save As mode and a typed name turn it on.
    sbSv_as.setEnabled(false);
    centerOnScreen();
}

// The grid is detached before the palette it points at is freed; ReviewPaletteMouseMove checks for
// the freed palette.
void TPFMForm::FormClose()
{
    ReviewPalette.SetPalette(nullptr);
    PreviewPalette.reset();
}

// mode indexes both tables directly, so it must lie in 0..5 and follow the order of fallbacks.
void TPFMForm::SetMode(int mode)
{
    FileMode = mode;
    static const char* const fallbacks[] = {"Read", "Merge", "Save", "Save As", "Rename", "Delete"};
    // Mode texts: Read 3, Merge 4, Save 5, Save As 6, Delete 7, Rename 8.
    static const int indexes[] = {3, 4, 5, 6, 8, 7};
    StatusBar.setPanelText(2, text(indexes[mode], fallbacks[mode]));
}

// Pressing Read again keeps the pressed button in step with the mode after each double-click
// action.
void TPFMForm::BackToRead()
{
    SbRead.setDown(true);
    SetMode(ReadMode);
}

// The name is cleared so that a new one is typed; the save itself happens through sbSv_as or
// Enter.
void TPFMForm::SbSaveAsClick()
{
    SetMode(SaveAsMode);
    FileEdit.setText({});
    FileEdit.setFocus();
}

void TPFMForm::sbExitClick() { setModalResult(platform::ModalResult::Ok); }

// Only files matching *.fcr are listed, and subfolders are left out. The selected position, not
// the name, is restored when it still exists, so after a delete the next file moves into the freed
// place.
void TPFMForm::RefreshFileList()
{
    const int selected = PFMFileListBox.selectedIndex();
    PFMFileListBox.beginUpdate();
    PFMFileListBox.clear();
    for (const platform::FolderEntry& entry : platform::ListFolder(PFMDirectoryListBox.directory(), "*.fcr"))
        if (!entry.isFolder) {
            platform::ListItem item;
            item.caption = entry.name;
            PFMFileListBox.addItem(item);
        }
    PFMFileListBox.endUpdate();
    if (selected >= 0 && selected < PFMFileListBox.count())
        PFMFileListBox.setSelectedIndex(selected);
}

// The full path of the selected item in the shown folder, or empty when nothing is selected.
std::string TPFMForm::SelectedFile() const
{
    const int i = PFMFileListBox.selectedIndex();
    if (i < 0 || i >= PFMFileListBox.count())
        return {};
    return JoinPath(PFMDirectoryListBox.directory(), PFMFileListBox.item(i).caption);
}

// A single selection copies the name into the edit and loads the file into the preview grid only;
// the working palette is untouched until a double-click in Read mode.
void TPFMForm::PFMFileListBoxClick()
{
    const std::string path = SelectedFile();
    if (path.empty())
        return;
    FileEdit.setText(PFMFileListBox.item(PFMFileListBox.selectedIndex()).caption);
    ReviewPalette.LoadFromFile(path);
    ReviewHost.repaint();
}

// Each window is refreshed only when it exists.
void TPFMForm::AfterPaletteChange()
{
    if (PaletteForm)
        PaletteForm->AssignPalette(PaletteForm->Palette);
    if (ColorLibraryForm)
        ColorLibraryForm->RefreshView();
}

// The pressed mode decides the action. Merge, Save and Rename return to Read afterwards, while
// Delete does so only when a file was selected. Save writes under the edit's text rather than the
// clicked name, and Save As mode does nothing here.
void TPFMForm::PFMFileListBoxDblClick()
{
    const std::string path = SelectedFile();
    switch (FileMode) {
    case ReadMode:
        if (!path.empty() && PaletteForm) {
            PaletteForm->DIB256Palette.LoadFromFile(path);
            AfterPaletteChange();
        }
        break;
    case MergeMode:
        MergeFile(path);
        BackToRead();
        break;
    case SaveMode:
        SaveFile(FileEdit.text());
        BackToRead();
        break;
    case RenameMode:
        RenameFile(path);
        BackToRead();
        break;
    case DeleteMode:
        if (!path.empty()) {
            RecycleFile(path);
            RefreshFileList();
            BackToRead();
        }
        break;
    default: break;
    }
}

// The file's colours are appended after the used ones: with UseColor 10, slots 11..250 receive the
// file's colours 2..241, while with UseColor 250 or more nothing is written.
void TPFMForm::MergeFile(const std::string& path)
{
    if (path.empty() || !PaletteForm || !PaletteForm->Palette)
        return;
    TPalette read;
    if (!read.LoadFromFile(path)) {
        // Merging nothing readable would write black behind the used colours.
        platform::Dialogs::Message(platform::MessageKind::Error,
                                   text(9, "The palette file could not be read.") + "\n" + platform::IsolateUserText(path));
        return;
    }
    TPalette& working = *PaletteForm->Palette;
    const int used = working.UseColor;
    for (int i = 1; i < 251 - used; ++i)
        working.SetColorData(used + i, read.GetColorData(i + 1));
    AfterPaletteChange();
}

namespace {

// True when a file is at `target` and the user would not have it replaced.
bool ReplaceRefused(const std::string& target)
{
    return platform::FileExists(target) && !platform::Dialogs::ConfirmReplace(target);
}

} // namespace

// An empty name gets a beep and a warning, and a refused name gets a warning; both give an empty
// result, which each caller treats as nothing to write.
std::string TPFMForm::CheckedName(const std::string& name)
{
    if (name.empty()) {
        platform::Dialogs::Beep();
        platform::Dialogs::Message(platform::MessageKind::Warning, StringTableText(MessageStrings, 0),
                                   platform::Buttons::OkCancel);
        return {};
    }
    const std::string full = CompletePaletteFileName(name);
    if (full.empty())
        platform::Dialogs::Message(platform::MessageKind::Warning,
                                   StringTableText(MessageStrings, 52, "The name contains characters that cannot be used."));
    return full;
}

// Nothing happens unless a file is selected in the list. The working palette is written under the
// edit's name in the shown folder, and the list is refreshed whether or not anything was written.
void TPFMForm::SaveFile(const std::string& name)
{
    if (SelectedFile().empty())
        return;
    const std::string full = CheckedName(name);
    if (!full.empty() && PaletteForm) {
        const std::string target = JoinPath(PFMDirectoryListBox.directory(), full);
        // The palette is written to a temporary file first: a failed save
        // leaves the old file. An existing file is replaced only when the
        // user says so.
        if (!ReplaceRefused(target) && !PaletteForm->DIB256Palette.SaveToFile(target))
            platform::Dialogs::Message(platform::MessageKind::Error,
                                       text(10, "The palette file could not be saved.") + "\n" + platform::IsolateUserText(target));
    }
    RefreshFileList();
}

// In Save As mode the completed name replaces the typed one in the edit before the write, so
// "warm" shows as "warm.fcr". In every mode the button then turns itself off and returns to Read.
void TPFMForm::sbSv_asClick()
{
    if (FileMode == SaveAsMode) {
        const std::string full = CheckedName(FileEdit.text());
        if (!full.empty() && PaletteForm) {
            FileEdit.setText(full);
            const std::string target = JoinPath(PFMDirectoryListBox.directory(), full);
            if (!ReplaceRefused(target) && !PaletteForm->DIB256Palette.SaveToFile(target))
                platform::Dialogs::Message(platform::MessageKind::Error,
                                           text(10, "The palette file could not be saved.") + "\n" + platform::IsolateUserText(target));
        }
        RefreshFileList();
    }
    sbSv_as.setEnabled(false);
    BackToRead();
}

// Only in Save As mode does the edit's text switch the save button, on while there is text and off
// when it is emptied.
void TPFMForm::FileEditChange()
{
    if (FileMode == SaveAsMode)
        sbSv_as.setEnabled(!FileEdit.text().empty());
}

// Enter acts as the Save As button in every mode; outside Save As it only returns to Read.
void TPFMForm::FileEditKeyDown(int& key)
{
    if (key == platform::vk::Return)
        sbSv_asClick();
}

// The query starts empty. A cancelled query, a refused name or a name already taken by a file or
// folder leaves the file as it is, and the list is refreshed in each case.
void TPFMForm::RenameFile(const std::string& path)
{
    if (path.empty())
        return;
    const auto answer = platform::Dialogs::InputQuery(common(23, "Rename"), common(75, "Enter a name: "), {});
    if (answer) {
        const std::string full = CheckedName(*answer);
        const std::string target = JoinPath(PFMDirectoryListBox.directory(), full);
        // A taken name leaves both files as they are (a rename here would
        // replace the other file); like any failed rename it is not reported:
        // the refreshed list shows the file under its old name.
        if (!full.empty() && !platform::FileExists(target) && !platform::FolderExists(target))
            platform::RenameFile(path, target);
    }
    RefreshFileList();
}

// The user is asked first, and the file goes to the trash rather than being deleted. The result is
// false on a No answer or a failed move, and the failed move is reported; the double-click handler
// relists in both cases.
bool TPFMForm::RecycleFile(const std::string& path)
{
    const std::string question = text(11, "Move this file to the trash?") + "\n" + platform::IsolateUserText(path);
    if (platform::Dialogs::Message(platform::MessageKind::Confirmation, question, platform::Buttons::YesNo) !=
        platform::ModalResult::Yes)
        return false;
    if (!platform::MoveToTrash(path)) {
        platform::ShowUnknownError(name, "the file could not be moved to the trash: " + path);
        return false;
    }
    return true;
}

// The preview is gone after the window hides, hence the check; the cursor index is shown one
// lower, so index 1 reads 0, next to the CMY text of the colour there.
void TPFMForm::ReviewPaletteMouseMove()
{
    if (!PreviewPalette)
        return;
    const int e = ReviewPalette.CursorIndex;
    StatusBar.setPanelText(0, std::to_string(e - 1));
    const RGBQUAD& q = PreviewPalette->GetColorData(e).Rgb;
    StatusBar.setPanelText(1, CmyText(q));
}
