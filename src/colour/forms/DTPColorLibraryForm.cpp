/*
 * A tool window for browsing page-layout colour books (*.pcl). A file panel lists the book files
 * of a folder, and a combo lists the books of the book folder. Opening a book copies it into a
 * working copy in the Backup folder and reads that copy into shownBook_. It then fills the tag
 * combo, and ShowPages paints PagesShown columns of ChipsPerPage chips from the scroll position. A
 * click selects a chip. A right-click shows a colour's tags or edits a modifiable colour in the
 * working copy, and a double-click puts the colour into the palette. The find functions reread the
 * working copy and scroll to their hit. The current book and folder are read from ColorLibrary.ini
 * in SetupPages and written back in FormDestroy.
 */
#include "colour/forms/DTPColorLibraryForm.h"

#include "colour/ColorConvert.h"
#include "colour/forms/ColorInfoViewForm.h"
#include "colour/forms/PalettePicks.h"
#include "colour/forms/UserColorDataForm.h"
#include "common/Common.h"
#include "common/Helpers.h"
#include "common/forms/GraphicControlHost.h"
#include "common/forms/WindowTexts.h"
#include "platform/sys/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/sys/UserText.h"

#include <algorithm>

// Set by the constructor and cleared by FreeDTPColorLibraryForm, or by the destructor while it
// still points at that window.
TDTPColorLibraryForm* DTPColorLibraryForm = nullptr;

namespace {

// Heights of the top book bar and of the parts of the page area passed to ComputePclLayout.
constexpr int kBookBarHeight = 30;
constexpr int kScrollHeight = 17;
constexpr int kButtonBarHeight = 31;
constexpr int kPageLabelHeight = 12;
constexpr int kChipLabelHeight = 15;
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kBlack = 0x000000;
// The highest palette entry sbAllToPaletteClick writes into.
constexpr int kLastPaletteEntry = 250;

// Puts value in place of the first "%s" of text, so "The book could not be copied: %s" with
// "a.pcl" gives "The book could not be copied: a.pcl". A text without "%s" gets the value appended
// after a space, so the value is still shown.
std::string Replace(std::string text, const std::string& value)
{
    const std::size_t at = text.find("%s");
    return at == std::string::npos ? text + " " + value : text.replace(at, 2, value);
}

} // namespace

// Creates the window on first use and hides it. Later calls return the same window until
// FreeDTPColorLibraryForm.
TDTPColorLibraryForm* EnsureDTPColorLibraryForm()
{
    if (!DTPColorLibraryForm) {
        DTPColorLibraryForm = platform::CreateForm<TDTPColorLibraryForm>();
        DTPColorLibraryForm->hideForm();
    }
    return DTPColorLibraryForm;
}

void FreeDTPColorLibraryForm()
{
    platform::Form::Free(DTPColorLibraryForm);
    DTPColorLibraryForm = nullptr;
}

TDTPColorLibraryForm::TDTPColorLibraryForm() : platform::Form(platform::FormKind::ToolWindow)
{
    name = "DTPColorLibraryForm";
    DTPColorLibraryForm = this;
    // The client height is the book bar, the page area and the 25-pixel status panel.
    setClientSize(824, kBookBarHeight + 692 + 25);
    platform::Font f = font();
    f.name = "MS Sans Serif";
    f.size = 8;
    setFont(f);

    Panel4.name = "Panel4";
    Panel4.setAlign(platform::Align::Top);
    Panel4.setHeight(kBookBarHeight);
    LibraryNameComboBx.name = "LibraryNameComboBx";
    LibraryNameComboBx.setBounds(8, 5, 274, 21);
    lbBookName.name = "lbBookName";
    lbBookName.setBounds(284, 8, 200, 15);
    platform::Font blue = lbBookName.font();
    blue.color = 0xFF0000;
    lbBookName.setFont(blue);
    rzcomboTagChange.name = "rzcomboTagChange";
    rzcomboTagChange.setBounds(500, 5, 145, 21);
    sbAllToPalette.name = "sbAllToPalette";
    sbAllToPalette.setBounds(700, 3, 120, 24);

    StatusPanel.name = "StatusPanel";
    StatusPanel.setAlign(platform::Align::Bottom);
    StatusPanel.setHeight(25);
    StatusLabel.name = "StatusLabel";
    StatusLabel.setBounds(8, 5, 600, 15);
    sbExit.name = "sbExit";
    sbExit.setBounds(740, 1, 80, 23);

    PanelPantone.name = "PanelPantone";
    PanelPantone.setAlign(platform::Align::Client);
    ScrollBarPantone.name = "ScrollBarPantone";
    // An empty range until ShowPages sets one from the book's record count.
    ScrollBarPantone.setRange(0, 0);
    ButtonPanel.name = "ButtonPanel";
    ButtonFirstPage.name = "ButtonFirstPage";
    ButtonCenterPage.name = "ButtonCenterPage";
    ButtonEndPage.name = "ButtonEndPage";
    EditPage.name = "EditPage";
    // The page field only shows the 1-based page that ScrollBarPantoneChange writes.
    EditPage.setReadOnly(true);
    EditPage.setText("1");
    ButtonBeforePage.name = "ButtonBeforePage";
    ButtonNextPage.name = "ButtonNextPage";

    SetupFilePanel();

    LibraryNameComboBx.onSelect = [this] { LibraryNameComboBxCloseUp(); };
    rzcomboTagChange.onSelect = [this] { MoveTagToTop(rzcomboTagChange.itemIndex()); };
    sbAllToPalette.onClick = [this] { sbAllToPaletteClick(); };
    sbExit.onClick = [this] { SbExitClick(); };
    ScrollBarPantone.onChange = [this] { ScrollBarPantoneChange(); };
    // The page buttons only move the scroll bar. Its onChange updates the page field and repaints.
    // Center takes the midpoint, so a range of 0..9 gives 4.
    ButtonFirstPage.onClick = [this] { ScrollBarPantone.setPosition(ScrollBarPantone.min()); };
    ButtonCenterPage.onClick = [this] {
        ScrollBarPantone.setPosition((ScrollBarPantone.min() + ScrollBarPantone.max()) / 2);
    };
    ButtonEndPage.onClick = [this] { ScrollBarPantone.setPosition(ScrollBarPantone.max()); };
    // Previous and Next are clamped to the range, so they do nothing at either end.
    ButtonBeforePage.onClick = [this] {
        ScrollBarPantone.setPosition(std::max(ScrollBarPantone.min(), ScrollBarPantone.position() - 1));
    };
    ButtonNextPage.onClick = [this] {
        ScrollBarPantone.setPosition(std::min(ScrollBarPantone.max(), ScrollBarPantone.position() + 1));
    };
    onResize = [this] { FormResize(); };
    onCreate = [this] { FormCreate(); };
    onDestroy = [this] { FormDestroy(); };
}

TDTPColorLibraryForm::~TDTPColorLibraryForm()
{
    if (DTPColorLibraryForm == this)
        DTPColorLibraryForm = nullptr;
}

std::string TDTPColorLibraryForm::Text(int index, const char* fallback) const
{
    return StringTableText(Strings, index, fallback);
}

// Ends with a separator, because callers append a file name directly, as in BookFolder() + name +
// ".pcl".
std::string TDTPColorLibraryForm::BookFolder() { return JoinPath(JoinPath(DataDir, "color"), "Pantone") + "/"; }

std::string TDTPColorLibraryForm::RememberedFolder()
{
    // The folder saved in ColorLibrary.ini, or the book folder when none is saved.
    return ReadPclSettings(JoinPath(DataDir, "ColorLibrary.ini"), BookFolder()).CurrentFolder;
}

void TDTPColorLibraryForm::SetupFilePanel()
{
    Panel1.name = "Panel1";
    Panel1.setBounds(0, 0, 824, 30);
    int x = 6;
    // Six buttons, each 75 wide, side by side from x = 6 (6, 81, 156, ...).
    for (platform::Button* b : {&SbRead, &SbSave, &SbSaveAs, &SbRename, &SbDelete, &sbMake}) {
        b->setBounds(x, 2, 75, 25);
        x += 75;
    }
    Panel2.name = "Panel2";
    Panel2.setBounds(0, 30, 824, 60);
    PFMDriveComboBox.setBounds(87, 4, 265, 22);
    PFMDriveComboBox.setFolderList(&PFMDirectoryListBox);
    Label4.setBounds(2, 36, 84, 18);
    FileEdit.name = "FileEdit";
    FileEdit.setBounds(88, 32, 263, 24);
    sbSv_as.name = "sbSv_as";
    sbSv_as.setBounds(389, 32, 90, 25);
    Panel5.name = "Panel5";
    Panel5.setBounds(0, 90, 824, 538);
    PFMDirectoryListBox.name = "PFMDirectoryListBox";
    PFMDirectoryListBox.setWidth(228);
    PFMDirectoryListBox.setAlign(platform::Align::Left);
    Splitter1.setWidth(7);
    Splitter1.setAlign(platform::Align::Left);
    PFMFileListBox.name = "PFMFileListBox";
    PFMFileListBox.setAlign(platform::Align::Client);
    PFMFileListBox.setViewStyle(platform::ViewStyle::List);
    PFMFileListBox.setReadOnly(true);
    // Where the pages cover it, not docked at the window's foot.
    StatusBar1.setAlign(platform::Align::None);
    StatusBar1.setBounds(0, 628, 824, 25);
    StatusBar1.setPanels({50, 100, 50});

    SbRead.onClick = [this] { SbReadClick(); };
    sbMake.onClick = [this] { sbMakeClick(); };
    sbSv_as.onClick = [this] { sbSv_asClick(); };
    FileEdit.onClick = [this] {
        FileEdit.setFocus();
        FileEdit.selectAll();
    };
    FileEdit.onKeyDown = [this](int& key, platform::ShiftState) { FileEditKeyDown(key); };
    PFMFileListBox.onSelectItem = [this] { PFMFileListBoxClick(); };
    PFMFileListBox.onDblClick = [this] { PFMFileListBoxDblClick(); };
    // The panel is reached only with the keyboard: Enter in the file list
    // opens the chosen book as a double-click does.
    PFMFileListBox.onKeyDown = [this](int& key, platform::ShiftState) {
        if (key == platform::vk::Return)
            PFMFileListBoxDblClick();
    };
    // showingRemembered_ is true only while SetupPages restores the saved folder, so only that
    // change lists in the background. Every other directory change lists on this thread.
    PFMDirectoryListBox.onChange = [this] { showingRemembered_ ? RefreshFileListBeside() : RefreshFileList(); };
}

namespace {
// Returns bare file names, not paths. Entries that are folders are left out even when they match
// the pattern.
std::vector<std::string> BookFilesOf(const std::string& folder)
{
    std::vector<std::string> names;
    for (const platform::FolderEntry& e : platform::ListFolder(folder, "*.pcl"))
        if (!e.isFolder)
            names.push_back(e.name);
    return names;
}
} // namespace

void TDTPColorLibraryForm::RefreshFileList()
{
    // A listing still being read beside is overtaken by this one.
    listing_.callOff();
    // This listing is complete, so no background listing remains pending.
    listingBeside_ = false;
    ShowFileNames(BookFilesOf(PFMDirectoryListBox.directory()));
}

// Clears the list first, so the previous folder's names do not stay on show. The job captures the
// folder when it starts and lists that folder, whatever the directory becomes later. It passes the
// names to ShowFileNames through hand.
void TDTPColorLibraryForm::RefreshFileListBeside()
{
    listing_.callOff();
    ShowFileNames({});
    const bool started =
        listing_.start([this, folder = PFMDirectoryListBox.directory()](const platform::WorkBeside::Hand& hand) {
            hand([this, names = BookFilesOf(folder)] {
                listingBeside_ = false;
                ShowFileNames(names);
            });
        });
    if (started)
        listingBeside_ = true;
    else
        RefreshFileList(); // no thread to read on: read here
}

void TDTPColorLibraryForm::ShowFileNames(std::vector<std::string> names)
{
    // FileNames stays parallel to the list items: item i is FileNames[i], which the click handlers
    // index by.
    FileNames = std::move(names);
    PFMFileListBox.beginUpdate();
    PFMFileListBox.clear();
    for (const std::string& n : FileNames)
        PFMFileListBox.addItem({n, {}, -1, 0});
    PFMFileListBox.endUpdate();
}

void TDTPColorLibraryForm::SbReadClick() { StatusBar1.setPanelText(2, Text(3, "Read")); }

void TDTPColorLibraryForm::PFMFileListBoxClick()
{
    // Ignores a selection outside FileNames, such as none (-1).
    const int i = PFMFileListBox.selectedIndex();
    if (i >= 0 && i < static_cast<int>(FileNames.size()))
        FileEdit.setText(FileNames[static_cast<std::size_t>(i)]);
}

void TDTPColorLibraryForm::PFMFileListBoxDblClick()
{
    const int i = PFMFileListBox.selectedIndex();
    if (i < 0 || i >= static_cast<int>(FileNames.size()))
        return;
    // The old page and chip refer to the previous book, so the selection is cleared.
    SelectedPage = -1;
    SelectedChip = -1;
    CurrentFile = JoinPath(PFMDirectoryListBox.directory(), FileNames[static_cast<std::size_t>(i)]);
    // The listed folder becomes the one FormDestroy saves.
    CurrentFolder = PFMDirectoryListBox.directory();
    if (!EnsureBackupFolder())
        return;
    // LoadTagList rereads the working copy as it stands after this call.
    CopyBookIn(CurrentFile);
    LoadTagList();
    ShowPages();
}

void TDTPColorLibraryForm::FileEditKeyDown(int& key)
{
    if (key == platform::vk::Return)
        sbSv_asClick();
}

void TDTPColorLibraryForm::sbSv_asClick()
{
    // Relists the folder, disables this button and puts the file panel back into its Read state.
    RefreshFileList();
    sbSv_as.setEnabled(false);
    SbRead.setDown(true);
    SbReadClick();
}

void TDTPColorLibraryForm::sbMakeClick()
{
    // The data folder stands for the drive root the tool read and wrote; the
    // file takes the book's name without the registered sign, as the other
    // book names of the list do.
    std::string error;
    if (!MakePclBook(JoinPath(DataDir, "pantone tcx.txt"), JoinPath(DataDir, "PANTONE f + h cotton.pcl"),
                     DefaultToolBookName(), error)) {
        // Without an error text from MakePclBook, a generic error naming the source file is shown.
        if (error.empty())
            platform::ShowUnknownError(name, "the colour book could not be made from " + JoinPath(DataDir, "pantone tcx.txt"));
        else
            platform::Dialogs::Message(platform::MessageKind::Error, error);
    }
}

void TDTPColorLibraryForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "DTPColorLibrary", "PANTONE Color Library");
    Label4.setCaption(Text(1, "File Name"));
    SbRead.setCaption(StringTableText(CommonStrings, 19, "Read"));
    SbSave.setCaption(StringTableText(CommonStrings, 20, "Save"));
    sbSv_as.setCaption(StringTableText(CommonStrings, 20, "Save"));
    SbSaveAs.setCaption(StringTableText(CommonStrings, 21, "Save As"));
    SbDelete.setCaption(StringTableText(CommonStrings, 22, "Delete"));
    SbRename.setCaption(StringTableText(CommonStrings, 23, "Rename"));
    sbAllToPalette.setCaption(Text(2, "All to Palette"));
    ButtonFirstPage.setCaption(Text(10, "First"));
    ButtonCenterPage.setCaption(Text(11, "Center"));
    ButtonEndPage.setCaption(Text(12, "End"));
    ButtonBeforePage.setCaption(Text(13, "Previous"));
    ButtonNextPage.setCaption(Text(14, "Next"));
    sbExit.setCaption(StringTableText(CommonStrings, 24, "Exit"));
    // The chip controls are built before FormResize lays them out. Before that, FormResize has no
    // columns to place.
    SetupPages();
    FormResize();
    // The edit of a modifiable colour: a modal user colour data window given
    // the selected record as the entry to edit.
    EditColour = [this](const TPclRecord& record) -> std::optional<TColorData> {
        auto* form = platform::CreateForm<TUserColorDataForm>(nullptr, this);
        form->EditingEntry = true;
        form->Entry = EntryOfColorData(record.Color);
        std::optional<TColorData> edited;
        if (form->showModal() == platform::ModalResult::Ok)
            edited = form->EntryAsColorData();
        platform::Form::Free(form);
        return edited;
    };
}

void TDTPColorLibraryForm::SetupPages()
{
    SelectedPage = -1;
    SelectedChip = -1;
    setLeft(40);
    setTop(80);
    // Each chip's handlers capture its column i and position j, not a record index. The record is
    // found from these and the scroll position when the chip is used.
    for (int i = 0; i < PagesShown; ++i) {
        auto column = std::make_unique<PageColumn>(&PanelPantone);
        column->PageLabel.setAutoSize(false);
        column->PageLabel.setAlignment(platform::TextAlign::Center);
        for (int j = 0; j < ChipsPerPage; ++j) {
            auto chip = std::make_unique<Chip>(&column->PagePanel);
            chip->Host.name = "Chip" + std::to_string(i) + std::to_string(j);
            chip->Shape.SetShape(tvstScissors);
            HostGraphicControl(chip->Shape, chip->Host);
            chip->Host.setShowHint(true);
            // Chips stay hidden until ShowPages gives them a record.
            chip->Host.hide();
            chip->Host.onMouseDown = [this, i, j](platform::MouseButton b, platform::ShiftState, int, int) {
                ChipMouseDown(i, j, b);
            };
            chip->Host.onDblClick = [this, i, j] { ChipDblClick(i, j); };
            chip->Label.setAutoSize(false);
            chip->Label.setAlignment(platform::TextAlign::Center);
            chip->Label.setShowHint(true);
            column->Chips.push_back(std::move(chip));
        }
        PageColumns.push_back(std::move(column));
    }
    WorkingCopyPath = JoinPath(JoinPath(DataDir, "Backup"), kPclWorkingCopyName);
    SbReadClick();
    sbSv_as.setEnabled(false);
    // Only reading is offered from the file panel.
    for (platform::Control* c : std::initializer_list<platform::Control*>{&SbSave, &SbSaveAs, &SbRename, &SbDelete})
        c->hide();
    PFMDirectoryListBox.setDirectory(JoinPath(DataDir, "color"));
    RefreshFileList();

    // The settings; the book list of the book folder, its entry for the
    // current book chosen. No book is copied in here.
    CurrentFile = kPclDefaultBook;
    CurrentFolder = BookFolder();
    if (!EnsureBackupFolder())
        return;
    const TPclSettings settings = ReadPclSettings(JoinPath(DataDir, "ColorLibrary.ini"), BookFolder());
    CurrentFile = settings.CurrentFile;
    CurrentFolder = settings.CurrentFolder;
    // The folder of an earlier run; one on a share that stopped answering
    // leaves the data folder's colour folder shown. One that answered may
    // still be slow at every turn: its book files are read beside.
    showingRemembered_ = true;
    PFMDirectoryListBox.setRememberedDirectory(CurrentFolder);
    showingRemembered_ = false;
    LibraryNameComboBx.setItems(ListPclBooks(BookFolder()));
    const auto items = LibraryNameComboBx.items();
    const auto at = std::find(items.begin(), items.end(), CurrentFile);
    // A saved book that is not in the list leaves nothing selected (-1).
    LibraryNameComboBx.setItemIndex(at == items.end() ? -1 : static_cast<int>(at - items.begin()));
    ShowBookState();
}

void TDTPColorLibraryForm::FormDestroy()
{
    // Calls off any background listing before the window is torn down. Then it saves the book and
    // folder for the next run.
    listing_.callOff();
    listingBeside_ = false;
    TPclSettings settings;
    settings.CurrentFile = CurrentFile;
    settings.CurrentFolder = CurrentFolder;
    WritePclSettings(JoinPath(DataDir, "ColorLibrary.ini"), settings);
    PageColumns.clear();
}

void TDTPColorLibraryForm::FormResize()
{
    const int w = clientWidth();
    const int pagesHeight = PanelPantone.clientHeight();
    // Every column, chip and label position comes from this layout, computed from the client width
    // and the page area's height.
    const TPclLayout l = ComputePclLayout(w, pagesHeight, kScrollHeight, kButtonBarHeight, kPageLabelHeight);

    sbAllToPalette.setLeft(w - 2 - sbAllToPalette.width());
    rzcomboTagChange.setLeft(sbAllToPalette.left() - 2 - rzcomboTagChange.width());
    lbBookName.setLeft(LibraryNameComboBx.left() + LibraryNameComboBx.width() + 2);
    // The book name fills the gap between the library combo and the tag combo, and never goes
    // below zero width.
    lbBookName.setWidth(std::max(0, rzcomboTagChange.left() - lbBookName.left() - 4));

    ScrollBarPantone.setBounds(0, l.ScrollTop, w, kScrollHeight);
    ButtonPanel.setBounds(0, pagesHeight - kButtonBarHeight, w, kButtonBarHeight);
    // With a = 100 the buttons start at 0, 100 and 200, the page field at 304, Previous at 408 and
    // Next at 508.
    const int a = l.ButtonWidth;
    ButtonFirstPage.setBounds(0, 2, a, 27);
    ButtonCenterPage.setBounds(a, 2, a, 27);
    ButtonEndPage.setBounds(2 * a, 2, a, 27);
    EditPage.setBounds(3 * a + 4, 5, a, 21);
    ButtonBeforePage.setBounds(EditPage.left() + a + 4, 2, a, 27);
    ButtonNextPage.setBounds(ButtonBeforePage.left() + a, 2, a, 27);

    for (int i = 0; i < static_cast<int>(PageColumns.size()); ++i) {
        PageColumn& c = *PageColumns[static_cast<std::size_t>(i)];
        const int left = l.ColumnLeft[static_cast<std::size_t>(i)];
        c.PageLabel.setBounds(left, 16, l.ColumnWidth, kPageLabelHeight);
        c.PagePanel.setBounds(left, l.PanelTop, l.ColumnWidth, std::max(0, l.PanelHeight));
        for (int j = 0; j < ChipsPerPage; ++j) {
            Chip& chip = *c.Chips[static_cast<std::size_t>(j)];
            chip.Host.setBounds(8, l.ChipTop[static_cast<std::size_t>(j)], std::max(0, l.ChipWidth),
                                std::max(0, l.ChipHeight));
            // The shape is placed at 0,0 because it is drawn inside its host, which carries the
            // position.
            chip.Shape.SetBounds(0, 0, std::max(0, l.ChipWidth), std::max(0, l.ChipHeight));
            chip.Label.setBounds(8, l.LabelTop[static_cast<std::size_t>(j)], std::max(0, l.ChipWidth),
                                 kChipLabelHeight);
        }
    }
}

bool TDTPColorLibraryForm::EnsureBackupFolder()
{
    // On failure the user is warned and every caller stops before touching the working copy.
    if (platform::CreateFolders(JoinPath(DataDir, "Backup")))
        return true;
    platform::Dialogs::Message(platform::MessageKind::Warning, "The Directory can not be created.",
                               platform::Buttons::Ok, "Warning");
    return false;
}

bool TDTPColorLibraryForm::CopyBookIn(const std::string& source)
{
    // Asks only when a different book is shown and its working copy holds edits. Cancel keeps the
    // working copy and returns false.
    if (!shownSource_.empty() && source != shownSource_ && WorkingCopyEdited(WorkingCopyPath, shownSource_)
        && platform::Dialogs::Message(platform::MessageKind::Warning,
                                      Text(18, "The working copy holds edited colors of the book shown. Replace them?"),
                                      platform::Buttons::OkCancel, "Warning")
               != platform::ModalResult::Ok)
        return false;
    const PclCopyIn result = CopyInPclBook(source, WorkingCopyPath);
    if (result != PclCopyIn::Copied) {
        platform::Dialogs::Message(platform::MessageKind::Warning,
                                   Replace(Text(17, "The book could not be copied: %s"), platform::IsolateUserText(source)),
                                   platform::Buttons::Ok, "Warning");
        return false;
    }
    // Records the shown book only after a successful copy, so a failed copy leaves the old source
    // in place for the next comparison.
    shownSource_ = source;
    return true;
}

void TDTPColorLibraryForm::ShowBookState()
{
    // An empty book list says where books belong.
    if (LibraryNameComboBx.items().empty())
        StatusLabel.setCaption(
            Replace(Text(15, "No color book: put page-layout color books (*.pcl) into %s"), BookFolder()));
    else
        StatusLabel.setCaption(Text(3, "Read"));
}

void TDTPColorLibraryForm::LibraryNameComboBxCloseUp()
{
    // The user chose a book of the book folder: that folder is remembered.
    CurrentFolder = BookFolder();
    ShowListedBook();
}

void TDTPColorLibraryForm::ShowListedBook()
{
    SelectedPage = -1;
    SelectedChip = -1;
    if (!EnsureBackupFolder())
        return;
    // With no combo text nothing is copied, and the working copy is reread as it stands.
    if (!LibraryNameComboBx.text().empty())
        CopyBookIn(BookFolder() + LibraryNameComboBx.text() + ".pcl");
    LoadTagList();
    ShowPages();
}

// The first parameter is unused. An empty name copies in the default R290 book. CurrentFile takes
// the combo's text at index.
void TDTPColorLibraryForm::SelectLibrary(int, const std::string& name, int index)
{
    LibraryNameComboBx.setItemIndex(index);
    CurrentFile = LibraryNameComboBx.text();
    WorkingCopyPath = JoinPath(JoinPath(DataDir, "Backup"), kPclWorkingCopyName);
    if (!EnsureBackupFolder())
        return;
    CopyBookIn(name.empty() ? BookFolder() + kPclDefaultBookR290 : BookFolder() + name + ".pcl");
    LoadTagList();
    ShowPages();
}

void TDTPColorLibraryForm::SwitchToBook(const std::string& name, int index)
{
    CurrentFile = name;
    // SelectLibrary copies the named book in. The close-up then sets CurrentFolder to the book
    // folder and shows the combo's book through ShowListedBook.
    SelectLibrary(0, name, index);
    LibraryNameComboBxCloseUp();
}

void TDTPColorLibraryForm::LoadTagList()
{
    // The tags, the map and the book label are cleared first, so a failed read or an empty book
    // leaves them empty.
    rzcomboTagChange.clear();
    TagMap.clear();
    lbBookName.setCaption({});
    ReadShownBook();
    if (!shownBookRead_ || shownBook_.Records.empty())
        return;
    std::string label;
    std::vector<std::string> names;
    // The tag list and the book label come from the first record only.
    for (const TPclTagEntry& e : PclTagList(shownBook_.Records.front(), label)) {
        names.push_back(e.Name);
        TagMap.push_back(e.Tag);
    }
    rzcomboTagChange.setItems(names);
    lbBookName.setCaption(label);
    // Selects the second tag when there is more than one. Otherwise nothing is selected, and
    // SelectedTag gives TAG_DEFAULT.
    rzcomboTagChange.setItemIndex(names.size() > 1 ? 1 : -1);
}

TUCLTagNum TDTPColorLibraryForm::SelectedTag() const
{
    const int i = rzcomboTagChange.itemIndex();
    return i >= 0 && i < static_cast<int>(TagMap.size()) ? TagMap[static_cast<std::size_t>(i)] : TAG_DEFAULT;
}

void TDTPColorLibraryForm::MoveTagToTop(int index)
{
    if (index < 0 || index >= static_cast<int>(TagMap.size()))
        return;
    auto names = rzcomboTagChange.items();
    // Swaps in both the names and TagMap so they stay parallel. Tags [A, B, C] with index 2 become
    // [C, B, A], with C selected. ShowInformation lists rows in TagMap order, so the moved tag
    // comes first.
    std::swap(names[0], names[static_cast<std::size_t>(index)]);
    std::swap(TagMap[0], TagMap[static_cast<std::size_t>(index)]);
    rzcomboTagChange.setItems(names);
    rzcomboTagChange.setItemIndex(0);
    ShowPages();
}

void TDTPColorLibraryForm::PaintChip(Chip& chip, bool selected)
{
    const TColor colour = chip.Shape.Brush().Color;
    TPen pen = chip.Shape.Pen();
    // A selected chip gets a border from TColorToBW of its fill, so the border stands out. An
    // unselected chip's border matches its fill.
    pen.Color = selected ? TColorToBW(colour) : colour;
    pen.Width = 1;
    chip.Shape.SetPen(pen);
    platform::Font f = chip.Label.font();
    f.color = selected ? kRed : kBlack;
    chip.Label.setFont(f);
}

void TDTPColorLibraryForm::ReadShownBook()
{
    // shownBookRead_ false after a failed read stops ShowPages, ChipMouseDown and ChipDblClick
    // from using shownBook_.
    shownBookRead_ = ReadPclBook(WorkingCopyPath, shownBook_);
}

void TDTPColorLibraryForm::ShowPages()
{
    if (!shownBookRead_)
        return;
    const TPclBook& book = shownBook_;
    const int count = static_cast<int>(book.Records.size());
    // The range is set before the position is read, so a position left beyond a shorter book's
    // range is seen as the range allows.
    ScrollBarPantone.setRange(0, PclScrollMax(count));
    const int position = ScrollBarPantone.position();
    const TUCLTagNum tag = SelectedTag();
    for (int i = 0; i < static_cast<int>(PageColumns.size()); ++i) {
        PageColumn& c = *PageColumns[static_cast<std::size_t>(i)];
        // Page numbers are 1-based: at position 3, column 0 is labelled "< 4 >".
        c.PageLabel.setCaption("< " + std::to_string(position + i + 1) + " >");
        for (int j = 0; j < ChipsPerPage; ++j) {
            Chip& chip = *c.Chips[static_cast<std::size_t>(j)];
            // Column i at scroll position p shows record (p + i) * ChipsPerPage + j. At p = 3 that
            // is page 4, 5, ... from the left.
            const int index = (position + i) * ChipsPerPage + j;
            // Positions past the last record are hidden and their labels emptied.
            if (index >= count) {
                chip.Host.hide();
                chip.Label.setCaption({});
                continue;
            }
            const TPclRecord& r = book.Records[static_cast<std::size_t>(index)];
            TBrush brush = chip.Shape.Brush();
            brush.Color = RGBToTColor(r.Color.Rgb);
            chip.Shape.SetBrush(brush);
            PaintChip(chip, IsSelectedChip(i, j));
            chip.Host.show();
            const std::string text = PclTagText(r, tag);
            chip.Host.setHint(text);
            chip.Label.setCaption(text);
            chip.Label.setHint(text);
        }
    }
}

void TDTPColorLibraryForm::ScrollBarPantoneChange()
{
    // The page field shows the position 1-based.
    EditPage.setText(std::to_string(ScrollBarPantone.position() + 1));
    ShowPages();
}

bool TDTPColorLibraryForm::IsSelectedChip(int column, int chip) const
{
    // SelectedPage is an absolute page, so the selection survives scrolling. A chip is drawn
    // selected only while its column plus the position is that page.
    return column + ScrollBarPantone.position() == SelectedPage && chip == SelectedChip;
}

void TDTPColorLibraryForm::SelectChip(int column, int chip)
{
    SelectedPage = column + ScrollBarPantone.position();
    SelectedChip = chip;
    // Every chip is repainted, so the earlier selection loses its highlight.
    for (int i = 0; i < static_cast<int>(PageColumns.size()); ++i)
        for (int j = 0; j < ChipsPerPage; ++j)
            PaintChip(*PageColumns[static_cast<std::size_t>(i)]->Chips[static_cast<std::size_t>(j)],
                      i == column && j == chip);
}

void TDTPColorLibraryForm::SelectRecord(int index)
{
    if (index >= 0) {
        // Inverts ShowPages' mapping: index = page * ChipsPerPage + chip.
        SelectedPage = index / ChipsPerPage;
        SelectedChip = index % ChipsPerPage;
        // Scrolls the hit's page into the first column where the range allows. Near the end the
        // clamp keeps it further right.
        ScrollBarPantone.setPosition(std::clamp(index / ChipsPerPage, ScrollBarPantone.min(), ScrollBarPantone.max()));
    }
    ShowPages();
}

void TDTPColorLibraryForm::ShowInformation(const TPclRecord& record)
{
    auto* info = platform::CreateForm<TColorInfoViewForm>(this);
    // One row per tag, in TagMap order, for the record's name and text.
    for (std::size_t k = 0; k < TagMap.size(); ++k)
        info->AddRow(PclTagName(TagMap[k]), PclTagText(record, TagMap[k]));
    info->SetChipColor(RGBToTColor(record.Color.Rgb));
    info->ShowRGB(record.Color.Rgb.rgbRed, record.Color.Rgb.rgbGreen, record.Color.Rgb.rgbBlue);
    info->showModal();
    platform::Form::Free(info);
}

void TDTPColorLibraryForm::ChipMouseDown(int column, int chip, platform::MouseButton button)
{
    // Every button selects the chip. A middle click does nothing more, and a left click only
    // repaints.
    SelectChip(column, chip);
    if (button == platform::MouseButton::Middle)
        return;
    // The chips on show are the book kept when it was read; a click reads nothing.
    const TPclBook& book = shownBook_;
    const int index = SelectedIndex();
    if (!shownBookRead_ || index < 0 || index >= static_cast<int>(book.Records.size()))
        return;
    // Taken as a copy because ReadShownBook below replaces shownBook_.
    const TPclRecord record = book.Records[static_cast<std::size_t>(index)];
    if (button == platform::MouseButton::Right) {
        // A record that cannot be modified is shown read-only. A modifiable one is edited.
        if (!IsModifiable(record.Tags)) {
            ShowInformation(record);
        } else if (EditColour) {
            // The book shown now; the edit must land in it and nowhere else.
            const TPclBookIdentity shown = IdentityOf(book);
            // The identity was captured before the modal edit, so RewritePclRecord can refuse a
            // working copy that came to hold another book meanwhile.
            if (const std::optional<TColorData> edited = EditColour(record)) {
                const PclRewrite r = RewritePclRecord(WorkingCopyPath, index, *edited, shown);
                if (r == PclRewrite::OtherBook || r == PclRewrite::NoRecord)
                    platform::Dialogs::Message(
                        platform::MessageKind::Warning,
                        Text(16, "The book shown is no longer in the working copy; the color was not written."),
                        platform::Buttons::Ok, "Warning");
                else if (r != PclRewrite::Written)
                    platform::Dialogs::Message(platform::MessageKind::Warning,
                                               Text(19, "The color could not be written."), platform::Buttons::Ok,
                                               "Warning");
                // Rereads after any attempt, so the chips show what the working copy now holds.
                ReadShownBook();
            }
        }
    }
    ShowPages();
}

// The parameters are ignored. The chip comes from the selection made by the mouse-down that
// precedes the double-click.
void TDTPColorLibraryForm::ChipDblClick(int, int)
{
    const TPclBook& book = shownBook_;
    const int index = SelectedIndex();
    IPalettePicks* palette = PalettePicks();
    if (!palette || !shownBookRead_ || index < 0 || index >= static_cast<int>(book.Records.size()))
        return;
    const int entry = palette->ChoiceEntry();
    TColorData colour = book.Records[static_cast<std::size_t>(index)].Color;
    // The entry's undo step is pushed before the colour is written.
    palette->PushUndo(entry);
    palette->PutColor(entry, colour);
}

void TDTPColorLibraryForm::sbAllToPaletteClick()
{
    // Reads the working copy afresh rather than using shownBook_.
    TPclBook book;
    IPalettePicks* palette = PalettePicks();
    if (!palette || !ReadPclBook(WorkingCopyPath, book))
        return;
    // Starts at the selected record, or at 0 when no chip is selected.
    int index = std::max(SelectedIndex(), 0);
    if (SelectedPage < 0 || SelectedChip < 0)
        index = 0;
    // One undo record for every entry written.
    for (int entry = palette->ChoiceEntry(); entry <= kLastPaletteEntry && index < static_cast<int>(book.Records.size());
         ++entry, ++index) {
        palette->PushUndo(entry);
        palette->PutColor(entry, book.Records[static_cast<std::size_t>(index)].Color);
    }
}

bool TDTPColorLibraryForm::FindColorByText(const std::string& text, TColorData& record, bool fromSelection,
                                           bool previous)
{
    TPclBook book;
    if (!ReadPclBook(WorkingCopyPath, book))
        return false;
    // The search starts from the selected record, or from -1 when none is selected. The direction
    // flags are passed through.
    const int selected = SelectedPage >= 0 && SelectedChip >= 0 ? SelectedIndex() : -1;
    const int hit = FindPclText(book, text, TagMap, selected, fromSelection, previous);
    if (hit < 0)
        return false;
    // No record stores a book name: the hit names the book shown.
    record = book.Records[static_cast<std::size_t>(hit)].Color;
    if (record.BookName.empty())
        record.BookName = CurrentFile;
    // Selects the hit and scrolls its page into view.
    SelectRecord(hit);
    return true;
}

bool TDTPColorLibraryForm::FindNearestColor(const RGBQUAD& colour, TColor& found, TColorData* record,
                                            std::string& name)
{
    TPclBook book;
    if (!ReadPclBook(WorkingCopyPath, book))
        return false;
    // The working copy is reread, and the hit is selected and scrolled to as in FindColorByText.
    const int hit = FindPclNearest(book, colour.rgbRed, colour.rgbGreen, colour.rgbBlue);
    if (hit < 0)
        return false;
    const TPclRecord& r = book.Records[static_cast<std::size_t>(hit)];
    found = RGBToTColor(r.Color.Rgb);
    // The name is the hit's text for the tag currently first-chosen.
    name = PclTagText(r, SelectedTag());
    if (record)
        *record = r.Color;
    SelectRecord(hit);
    return true;
}

bool TDTPColorLibraryForm::FindNearestColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                            std::string& name)
{
    TColor found = 0;
    // RGBQUAD's fields run blue, green, red, reserved, hence this order.
    return FindNearestColor(RGBQUAD{blue, green, red, 0}, found, nullptr, name);
}
