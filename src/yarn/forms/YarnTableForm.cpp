/*
 * Shows the yarn files of a folder as a grid of thumbnails with names, with a folder list at the
 * left and a status bar that describes the yarn under the pointer. The constructor builds the
 * controls and wires their events. FormCreate restores the bounds and the remembered folder from
 * Main.ini and reads that folder on a second thread, whose steps feed Model on the window's
 * thread. A folder chosen later is read at once by UpdateFileList, which first calls off any
 * listing still running. The grid's size and cells follow Model's file count. Picks, folder
 * double-clicks and closing are passed to callbacks set by one user at a time, and FormDestroy
 * writes the bounds and folder back.
 */
#include "yarn/forms/YarnTableForm.h"

#include "common/Common.h"
#include "common/Helpers.h"
#include "common/forms/ShowStatusCode.h"
#include "yarn/YanFile.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "yarn/YarnThumbnail.h"

#include <algorithm>
#include <memory>
#include <vector>

// The one shared instance; the destructor clears it only while it still points at this window.
TYarnTableForm* YarnTableForm = nullptr;

namespace {

constexpr const char* kSection = "YarnTable";
constexpr int kClientWidth = 757;
constexpr int kClientHeight = 708;
constexpr int kFolderListWidth = 127;
constexpr int kButtonTop = 41;
constexpr int kButtonHeight = 27;

std::string SettingsPath() { return JoinPath(DataDir, "Main.ini"); }

} // namespace

TYarnTableForm::TYarnTableForm()
    : platform::Form(platform::FormKind::ToolWindow), Panel1(this), DriveComboBox(&Panel1), Label1(&Panel1),
      Label(&Panel1), Bevel(&Panel1), sbRead(&Panel1, {}, platform::Button::Kind::Speed),
      sbSave(&Panel1, {}, platform::Button::Kind::Speed), sbSaveAs(&Panel1, {}, platform::Button::Kind::Speed),
      sbRename(&Panel1, {}, platform::Button::Kind::Speed), sbDelete(&Panel1, {}, platform::Button::Kind::Speed),
      sbDelFolder(&Panel1, {}, platform::Button::Kind::Speed),
      sbNewFolder(&Panel1, {}, platform::Button::Kind::Speed), DirectoryListBox(this),
      Splitter1(this, &DirectoryListBox), YarnTableGrid(this), YarnInforBar(this)
{
    name = "YarnTableForm";
    setClientSize(kClientWidth, kClientHeight);
    setStayOnTop(true);
    LoadLanguageTable(Strings, kSection);
    // text(i) is the i-th string of the language table loaded under kSection.
    auto text = [this](int i) { return StringTableText(Strings, i); };

    Panel1.name = "Panel1";
    Panel1.setAlign(platform::Align::Top);
    Panel1.setBevel(platform::Bevel::None);
    DriveComboBox.name = "DriveComboBox";
    DriveComboBox.setBounds(4, 8, 160, 22);
    DriveComboBox.setFolderList(&DirectoryListBox);
    Label1.name = "Label1";
    Label1.setBounds(176, 12, 80, 16);
    Label.name = "Label";
    Label.setAutoSize(false);
    Label.setBounds(260, 12, 480, 16);
    Bevel.name = "Bevel";
    Bevel.setBevel(platform::Bevel::Lowered);
    Bevel.setBounds(165, 36, kClientWidth - 165, 2);

    platform::Button* buttons[] = {&sbRead, &sbSave, &sbSaveAs, &sbRename, &sbDelete, &sbDelFolder, &sbNewFolder};
    const char* names[] = {"sbRead", "sbSave", "sbSaveAs", "sbRename", "sbDelete", "sbDelFolder", "sbNewFolder"};
    // Captions are strings 3 to 9 in this button order, and LayoutButtons places the buttons in
    // the same order.
    for (int i = 0; i < 7; ++i) {
        buttons[i]->name = names[i];
        buttons[i]->setGroupIndex(1);
        buttons[i]->setCaption(text(3 + i));
    }

    DirectoryListBox.name = "DirectoryListBox";
    DirectoryListBox.setAlign(platform::Align::Left);
    DirectoryListBox.setWidth(kFolderListWidth);
    Splitter1.name = "Splitter1";
    Splitter1.setAlign(platform::Align::Left);
    Splitter1.setWidth(3);

    YarnInforBar.name = "YarnInforBar";
    YarnInforBar.setAlign(platform::Align::Bottom);
    // The first panel holds string 2, and the seven after it hold yarntable::StatusTexts;
    // FormResize recomputes the widths.
    YarnInforBar.setPanels({yarntable::kStatusFirstWidth, 90, 90, 90, 90, 90, 90, 90});
    for (int i = 0; i < 8; ++i)
        YarnInforBar.setPanelAlignment(i, platform::TextAlign::Center);
    YarnInforBar.setPanelBevel(0, platform::Bevel::Raised);

    YarnTableGrid.name = "YarnTableGrid";
    YarnTableGrid.setAlign(platform::Align::Client);
    YarnTableGrid.setFixedCols(0);
    YarnTableGrid.setFixedRows(0);
    YarnTableGrid.setDefaultColWidth(yarntable::kCellWidth);
    YarnTableGrid.setDefaultRowHeight(yarntable::kCellHeight);
    platform::GridOptions options;
    options.fixedVertLine = options.fixedHorzLine = false;
    YarnTableGrid.setOptions(options);
    YarnTableGrid.setScrollBars(platform::StringGrid::ScrollBars::Vertical);

    setCaption(text(0));
    Label1.setCaption(text(1));
    YarnInforBar.setPanelText(0, text(2));
    // At height 40 the button row, which starts at top 41, falls outside Panel1, so the buttons
    // start hidden.
    SetButtonsShown(false);

    onCreate = [this] { FormCreate(); };
    onDestroy = [this] { FormDestroy(); };
    onResize = [this] { FormResize(); };
    YarnTableGrid.onDrawCell = [this](int col, int row, const TRect& rect, const platform::GridDrawState&) {
        YarnTableGridDrawCell(col, row, rect);
    };
    YarnTableGrid.onMouseMove = [this](platform::ShiftState, int x, int y) { YarnTableGridMouseMove(x, y); };
    YarnTableGrid.onDblClick = [this] { YarnTableGridDblClick(); };
    sbSaveAs.onClick = [this] { sbSaveAsClick(); };
    sbNewFolder.onClick = [this] { sbNewFolderClick(); };
    DirectoryListBox.onLineDblClick = [this](int index) { DirectoryListBoxDblClick(index); };
    // The folder is remembered for FormDestroy to store and is read at once, not on the second
    // thread.
    DirectoryListBox.onChange = [this] {
        rememberedFolder_ = DirectoryListBox.directory();
        Label.setCaption(DirectoryListBox.directory());
        UpdateFileList();
    };
}

TYarnTableForm::~TYarnTableForm()
{
    if (YarnTableForm == this)
        YarnTableForm = nullptr;
}

void TYarnTableForm::FormCreate()
{
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    platform::Font blue = f;
    blue.color = platform::colors::Blue;
    Label1.setFont(blue);
    const platform::IniFile ini(SettingsPath());
    // These defaults apply when Main.ini has no entry, as on a first run.
    const int left = ini.readInteger(kSection, "FormLeft", 2);
    const int top = ini.readInteger(kSection, "FormTop", 60);
    const int width = ini.readInteger(kSection, "FormWidth", 965);
    const int height = ini.readInteger(kSection, "FormHeight", 430);
    setBounds(left, top, width, height);
    // The folder of an earlier run; one that stopped answering (a share gone
    // to sleep) gives way to the data folder instead of holding start-up.
    // One that did not answer in time stays remembered for the next run; a
    // folder that is gone gives way to the one shown.
    const std::string folder = RememberedFolder();
    const platform::FolderList::Remembered answer = DirectoryListBox.showRememberedDirectory(folder);
    if (answer != platform::FolderList::Remembered::Shown)
        DirectoryListBox.setDirectory(DataDir);
    rememberedFolder_ = answer == platform::FolderList::Remembered::NoAnswer ? folder : DirectoryListBox.directory();
    // Selects the first line of the folder list.
    DirectoryListBox.setItemIndex(0);
    Label.setCaption(DirectoryListBox.directory());
    // The folder is none the user went to in this run: a share that answered
    // its look in time may still take its time over each file, so its yarns
    // are read beside and the table fills in as they come. A folder the
    // user goes to is read at once, as before.
    created_ = true;
    ReadFolderBeside();
    sbRead.setDown(true);
    FormResize();
}

std::string TYarnTableForm::RememberedFolder()
{
    // With no stored folder, the tricot subfolder of DataDir is used.
    return platform::IniFile(SettingsPath()).readString(kSection, "DirectoryName", JoinPath(DataDir, "tricot"));
}

void TYarnTableForm::FormDestroy()
{
    // The listing is called off before Model is cleared, so no step from it adds yarns afterwards.
    listing_.callOff();
    listingBeside_ = false;
    Model.Clear();
    platform::IniFile ini(SettingsPath());
    const platform::Rect b = bounds();
    // A negative position is stored as 10. For example, a window dragged to left -40 reopens at
    // left 10.
    ini.writeInteger(kSection, "FormLeft", b.left < 0 ? 10 : b.left);
    ini.writeInteger(kSection, "FormTop", b.top < 0 ? 10 : b.top);
    ini.writeInteger(kSection, "FormWidth", b.width);
    ini.writeInteger(kSection, "FormHeight", b.height);
    ini.writeString(kSection, "DirectoryName", rememberedFolder_);
}

void TYarnTableForm::SetButtonsShown(bool shown)
{
    // A height of 70 takes the row from 41 to 68, so the buttons show; 40 hides it.
    Panel1.setHeight(shown ? 70 : 40);
    LayoutButtons();
}

void TYarnTableForm::LayoutButtons()
{
    platform::Button* buttons[] = {&sbRead, &sbSave, &sbSaveAs, &sbRename, &sbDelete, &sbDelFolder, &sbNewFolder};
    // For a 757-pixel panel, w is 108 and the buttons start at 0, 108, … 648. The minimum of 1
    // keeps the widths positive on a panel of zero width.
    const int w = std::max(1, Panel1.width() / 7);
    for (int i = 0; i < 7; ++i)
        buttons[i]->setBounds(i * w, kButtonTop, w, kButtonHeight);
}

void TYarnTableForm::FormResize()
{
    // The column count comes from the grid's width, and the row count from the number of files
    // spread over those columns.
    const std::int32_t columns = yarntable::ColumnCount(YarnTableGrid.width());
    YarnTableGrid.setColCount(columns);
    YarnTableGrid.setRowCount(yarntable::RowCount(Model.FileCount(), columns));
    const int panel = yarntable::StatusPanelWidth(YarnInforBar.width());
    std::vector<int> widths{yarntable::kStatusFirstWidth};
    // Seven equal panels follow the first; a negative computed width is clamped to 0.
    widths.insert(widths.end(), 7, std::max(0, panel));
    YarnInforBar.setPanels(widths);
    // The first panel's text is set again after its panels are replaced.
    YarnInforBar.setPanelText(0, StringTableText(Strings, 2));
    Bevel.setWidth(std::max(0, width() - 165));
    LayoutButtons();
}

void TYarnTableForm::UpdateFileList()
{
    // Until FormCreate finishes, a folder change reads nothing.
    if (!created_)
        return;
    // A listing still being read beside is overtaken by this one.
    listing_.callOff();
    listingBeside_ = false;
    // Reads the folder on this thread, then resizes and repaints the grid.
    Model.ReadFolder(DirectoryListBox.directory());
    FileListBoxChange();
}

void TYarnTableForm::ReadFolderBeside()
{
    listing_.callOff();
    const std::string folder = DirectoryListBox.directory();
    // The model starts empty for this folder, and the grid is refreshed to show that before any
    // file is read.
    Model.BeginFolder(folder);
    FileListBoxChange();
    // Only the steps touch the table, on the windows' thread: the work lists
    // the folder and reads each yarn file, and hands on what it found.
    const bool started = listing_.start([this, folder](const platform::WorkBeside::Hand& hand) {
        // A listing called off (the window gone, another folder chosen)
        // opens no further file: on a slow share each open may cost seconds.
        const std::vector<std::string> names = YarnTableModel::YarnFilesOf(folder);
        // The first step gives the file count, so the grid can size its rows before any yarn
        // arrives. A false return means the listing was called off.
        if (!hand([this, count = static_cast<std::int32_t>(names.size())] {
                Model.SetFileCount(count);
                FileListBoxChange();
            }))
            return;
        for (const std::string& name : names) {
            // An empty step only asks whether the listing is still wanted, before each file is
            // opened.
            if (!hand({}))
                return;
            if (auto yarn = YarnTableModel::ReadYarnFile(folder, name)) {
                // The closure carries one shared yarn, which the step then moves into Model.
                auto read = std::make_shared<TYarnData>(std::move(*yarn));
                if (!hand([this, read] {
                        Model.AddYarn(std::move(*read));
                        FileListBoxChange();
                    }))
                    return;
            }
        }
        // The last step marks the reading beside as done. Nothing follows it, so its answer is
        // ignored.
        hand([this] { listingBeside_ = false; });
    });
    // If no thread could be started, the folder is read here instead.
    if (started)
        listingBeside_ = true;
    else
        UpdateFileList(); // no thread to read on: read here, as a folder the user goes to is
}

void TYarnTableForm::FileListBoxChange()
{
    // The minimum of 1 keeps the row count defined before the grid has any columns.
    const std::int32_t columns = std::max(1, YarnTableGrid.colCount());
    // The current row count is passed in as well as the file count and columns.
    YarnTableGrid.setRowCount(yarntable::RowCountAfterRead(Model.FileCount(), columns, YarnTableGrid.rowCount()));
    YarnTableGrid.repaint();
}

void TYarnTableForm::YarnTableGridDrawCell(int col, int row, const TRect& rect)
{
    // Cells past the last file get no yarn, so they are left blank.
    const TYarnData* yarn = Model.YarnAt(yarntable::CellIndex(row, col, YarnTableGrid.colCount()));
    TCanvas* canvas = YarnTableGrid.canvas();
    if (!yarn || !canvas)
        return;
    // Draws a 96 by 92 thumbnail, 2 pixels in from the cell's corner. The name is clipped to the
    // strip below it, with its left edge from NameLeft based on the name's pixel width.
    DrawYarnThumbnail(*yarn, *canvas, 96, 92, rect.Left + 2, rect.Top + 2);
    const std::int32_t x = yarntable::NameLeft(rect.Left, canvas->TextWidth(yarn->Name));
    canvas->TextRect(TRect{rect.Left, rect.Top + 96, rect.Right, rect.Bottom}, x, rect.Top + 100, yarn->Name);
}

void TYarnTableForm::ShowStatus(const TYarnData* yarn)
{
    // With no yarn under the pointer, panels 1 to 7 are emptied and the hint is hidden.
    if (!yarn) {
        for (int i = 1; i < 8; ++i)
            YarnInforBar.setPanelText(i, {});
        YarnTableGrid.setShowHint(false);
        YarnTableGrid.showHintNow();
        return;
    }
    const auto texts = yarntable::StatusTexts(*yarn);
    for (int i = 0; i < 7; ++i)
        YarnInforBar.setPanelText(i + 1, texts[static_cast<std::size_t>(i)]);
    // A name too wide for its cell shows whole as the hint.
    TCanvas* canvas = YarnTableGrid.canvas();
    const std::int32_t width = canvas ? canvas->TextWidth(yarn->Name)
                                      : static_cast<std::int32_t>(yarn->Name.size()) * 7;
    if (width > yarntable::kCellWidth) {
        YarnTableGrid.setHint(yarn->Name);
        YarnTableGrid.setShowHint(true);
    } else {
        YarnTableGrid.setShowHint(false);
    }
    // At once, not after the toolkit's usual pause.
    YarnTableGrid.showHintNow();
}

void TYarnTableForm::YarnTableGridMouseMove(int x, int y)
{
    int col = -1, row = -1;
    // The pointer is not over any cell.
    if (!YarnTableGrid.mouseToCell(x, y, col, row)) {
        ShowStatus(nullptr);
        return;
    }
    ShowStatus(Model.YarnAt(yarntable::CellIndex(row, col, YarnTableGrid.colCount())));
}

void TYarnTableForm::YarnTableGridDblClick()
{
    const TYarnData* yarn =
        Model.YarnAt(yarntable::CellIndex(YarnTableGrid.row(), YarnTableGrid.col(), YarnTableGrid.colCount()));
    if (yarn && onFilePicked_) {
        const std::string name = yarn->Name; // the callback may read the folder again
        onFilePicked_(name);
    }
}

void TYarnTableForm::sbSaveAsClick()
{
    // Save As hands the callback a fixed default name in place of a picked file.
    if (onFilePicked_)
        onFilePicked_("Noname.yan");
}

void TYarnTableForm::sbNewFolderClick()
{
    const auto name = platform::Dialogs::InputQuery(StringTableText(CommonStrings, 77),
                                                    StringTableText(CommonStrings, 75), "");
    // One folder level: a name with a folder part is refused as it is.
    if (name && !name->empty() && name->find('/') == std::string::npos && *name != "." && *name != "..") {
        // A failed create reports a write error, and the folder list is refreshed either way.
        if (!platform::CreateFolder(JoinPath(DirectoryListBox.directory(), *name)))
            ShowStatusCode(kStatusWriteError);
        DirectoryListBox.update();
    } else if (name && !name->empty()) {
        // A name with a slash, or "." or "..", is refused with a write error. A cancelled or empty
        // entry does nothing.
        ShowStatusCode(kStatusWriteError);
    }
    // The Read button is put back down after the dialog.
    sbRead.setDown(true);
}

void TYarnTableForm::DirectoryListBoxDblClick(int index)
{
    // A negative index means no line was hit.
    if (index < 0 || !onFolderDblClicked_)
        return;
    // The entry's own folder: the shown folder or one above it for the
    // lines from the root down, a subfolder for the lines below.
    const std::string path = DirectoryListBox.itemPath(index);
    if (!path.empty())
        onFolderDblClicked_(path);
}

void TYarnTableForm::SetCallbacks(const void* user, FileCallback filePicked, FileCallback folderDblClicked,
                                  CloseCallback closed)
{
    // The user pointer marks who set the callbacks, so ClearCallbacks from an earlier user leaves
    // a later user's callbacks in place.
    callbackUser_ = user;
    onFilePicked_ = std::move(filePicked);
    onFolderDblClicked_ = std::move(folderDblClicked);
    onClosed_ = std::move(closed);
}

void TYarnTableForm::ClearCallbacks(const void* user)
{
    if (user != callbackUser_)
        return;
    // Clears all three callbacks and the owner together.
    SetCallbacks(nullptr, {}, {}, {});
}

void TYarnTableForm::CallClose()
{
    // With no close callback set, closing does nothing here.
    if (onClosed_)
        onClosed_();
}
