#include "designfile/forms/FileManagerForm.h"

#include "common/Common.h"
#include "designfile/FileListTexts.h"
#include "common/Helpers.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/UserText.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/Trash.h"

#include <algorithm>

namespace {

constexpr const char* kSection = "FileManager";
constexpr const char* kDesignFilter = "Tricot Files(*.trc)|*.trc";
constexpr int kDesignWidth = 866;
constexpr int kDesignHeight = 745;
constexpr int kRowHeights[4] = {31, 27, 27, 30};
constexpr int kFolderListWidth = 216;
constexpr int kStatusHeight = 20;
constexpr int kVersionPanelWidth = 120;
constexpr int kLabelGap = 4;  // between a label and its box
constexpr int kRowMargin = 8; // right of a row's last box

std::string T(const TStringTable& table, int index) { return StringTableText(table, index); }

// A 16 x 16 page with a folded corner and knitted rows, the small picture of
// a design file when the glyph file is missing.
std::vector<std::uint8_t> DrawnDesignIcon()
{
    std::vector<std::uint8_t> rows(16 * 48, 0xFF);
    auto put = [&](int x, int y, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
        std::uint8_t* p = &rows[std::size_t(y) * 48 + std::size_t(x) * 3];
        p[0] = b;
        p[1] = g;
        p[2] = r;
    };
    for (int y = 1; y < 15; ++y)
        for (int x = 2; x < 14; ++x) {
            const bool edge = x == 2 || x == 13 || y == 1 || y == 14;
            if (edge)
                put(x, y, 0x60, 0x60, 0x60);
            else if (y % 3 == 0)
                put(x, y, 0xC0, 0x70, 0x20);
        }
    return rows;
}

} // namespace

void TFileNameList::Rename(const std::string& from, const std::string& to)
{
    for (std::string& name : names_)
        if (name == from)
            name = to;
}

void TFileNameList::Update()
{
    names_.clear();
    if (folder_.empty())
        return;
    for (const platform::FolderEntry& e : platform::ListFolder(folder_, mask_))
        if (!e.isFolder)
            names_.push_back(e.name);
}

TFileManagerForm::TFileManagerForm()
    : platform::Form(platform::FormKind::Normal), Panel(this), Panel1(&Panel), Panel2(&Panel), Panel3(&Panel),
      Panel4(&Panel), SpeedButtonRead(&Panel1, {}, platform::Button::Kind::Speed),
      SpeedButtonMerge(&Panel1, {}, platform::Button::Kind::Speed),
      SpeedButtonSave(&Panel1, {}, platform::Button::Kind::Speed),
      SpeedButtonSaveAs(&Panel1, {}, platform::Button::Kind::Speed),
      SpeedButtonDelete(&Panel1, {}, platform::Button::Kind::Speed),
      SpeedButtonMakeFolder(&Panel1, {}, platform::Button::Kind::Speed),
      SpeedButtonRename(&Panel1, {}, platform::Button::Kind::Speed),
      SpeedButtonExit(&Panel1, {}, platform::Button::Kind::Speed), Label1(&Panel2), DriveComboBox(&Panel2),
      Label2(&Panel2), FilterComboBox(&Panel2, platform::ComboBox::Style::DropDownList), Label3(&Panel3),
      LabelDirectory(&Panel3), ComboBoxView(&Panel3, platform::ComboBox::Style::DropDownList), Label4(&Panel4),
      Edit4(&Panel4), ProgressBar(&Panel4), SpeedButton4(&Panel4, {}, platform::Button::Kind::Speed),
      CompressCheckBox(&Panel4), StatusBar(this), DirectoryListBox(this), Splitter1(this, &DirectoryListBox),
      ListView(this), LargeImageList(kThumbnailWidth, kThumbnailHeight), SmallImageList(16, 16),
      PopupMenuDirectory(this), DirectoryRename(&PopupMenuDirectory), DirectoryDelete(&PopupMenuDirectory),
      PopupMenuFile(this), ListViewSave(&PopupMenuFile), ListViewDelete(&PopupMenuFile),
      ListViewRename(&PopupMenuFile)
{
    name = "FileManagerForm";
    setBounds(0, 0, kDesignWidth, kDesignHeight);

    Panel.name = "Panel";
    Panel.setBevel(platform::Bevel::None);
    Panel.setAlign(platform::Align::Top);
    Panel.setHeight(kRowHeights[0] + kRowHeights[1] + kRowHeights[2] + kRowHeights[3]);
    platform::Panel* rows[4] = {&Panel1, &Panel2, &Panel3, &Panel4};
    const char* rowNames[4] = {"Panel1", "Panel2", "Panel3", "Panel4"};
    int top = 0;
    for (int i = 0; i < 4; ++i) {
        rows[i]->name = rowNames[i];
        rows[i]->setBounds(0, top, kDesignWidth, kRowHeights[i]);
        rows[i]->setAlign(platform::Align::Top);
        top += kRowHeights[i];
    }

    platform::Button* tools[8] = {&SpeedButtonRead,   &SpeedButtonMerge,  &SpeedButtonSave,
                                  &SpeedButtonSaveAs, &SpeedButtonDelete, &SpeedButtonMakeFolder,
                                  &SpeedButtonRename, &SpeedButtonExit};
    const char* toolNames[8] = {"SpeedButtonRead",   "SpeedButtonMerge",      "SpeedButtonSave",
                                "SpeedButtonSaveAs", "SpeedButtonDelete",     "SpeedButtonMakeFolder",
                                "SpeedButtonRename", "SpeedButtonExit"};
    for (int i = 0; i < 8; ++i) {
        tools[i]->name = toolNames[i];
        tools[i]->setBounds(i * 100, 0, 100, kRowHeights[0]);
        // The seven command buttons show which command is in progress.
        if (i < 7)
            tools[i]->setGroupIndex(1);
    }
    SpeedButtonRead.setDown(true);

    Label1.name = "Label1";
    Label1.setBounds(8, 6, Label1.width(), Label1.height());
    DriveComboBox.name = "DriveComboBox";
    DriveComboBox.setBounds(60, 2, 300, 22);
    Label2.name = "Label2";
    Label2.setBounds(370, 6, Label2.width(), Label2.height());
    FilterComboBox.name = "FilterComboBox";
    FilterComboBox.setBounds(440, 2, 300, 22);

    Label3.name = "Label3";
    Label3.setBounds(8, 6, Label3.width(), Label3.height());
    LabelDirectory.name = "LabelDirectory";
    LabelDirectory.setAutoSize(false);
    LabelDirectory.setBounds(60, 6, 600, 16);
    ComboBoxView.name = "ComboBoxView";
    ComboBoxView.setBounds(680, 2, 140, 22);

    Label4.name = "Label4";
    Label4.setBounds(8, 8, Label4.width(), Label4.height());
    Edit4.name = "Edit4";
    Edit4.setBounds(90, 4, 400, 22);
    ProgressBar.name = "ProgressBar";
    ProgressBar.setRange(0, 100);
    ProgressBar.setBounds(495, 6, 150, 18);
    SpeedButton4.name = "SpeedButton4";
    SpeedButton4.setBounds(650, 2, 90, 26);
    CompressCheckBox.name = "CompressCheckBox";
    CompressCheckBox.setBounds(740, 6, 110, 18);

    StatusBar.name = "StatusBar";
    StatusBar.setAlign(platform::Align::Bottom);
    StatusBar.setHeight(kStatusHeight);
    DirectoryListBox.name = "DirectoryListBox";
    DirectoryListBox.setWidth(kFolderListWidth);
    DirectoryListBox.setAlign(platform::Align::Left);
    DirectoryListBox.setPopupMenu(&PopupMenuDirectory);
    Splitter1.name = "Splitter1";
    Splitter1.setWidth(3);
    Splitter1.setAlign(platform::Align::Left);
    ListView.name = "ListView";
    ListView.setAlign(platform::Align::Client);
    ListView.setLargeImages(&LargeImageList);
    ListView.setSmallImages(&SmallImageList);

    // Handlers.
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onActivate = [this] { FormActivate(); };
    onDestroy = [this] { FormDestroy(); };
    onResize = [this] { FormResize(); };
    SpeedButtonRead.onClick = [this] { SpeedButtonReadClick(); };
    SpeedButtonMerge.onClick = [this] { SpeedButtonMergeClick(); };
    SpeedButtonSave.onClick = [this] { SpeedButtonSaveClick(); };
    SpeedButtonSaveAs.onClick = [this] { SpeedButtonSaveAsClick(); };
    SpeedButtonDelete.onClick = [this] { SpeedButtonDeleteClick(); };
    SpeedButtonMakeFolder.onClick = [this] { SpeedButtonMakeFolderClick(); };
    SpeedButtonRename.onClick = [this] { SpeedButtonRenameClick(); };
    SpeedButtonExit.onClick = [this] { SpeedButtonExitClick(); };
    FilterComboBox.onChange = [this] { FilterComboBoxChange(); };
    ComboBoxView.onChange = [this] { ComboBoxViewChange(); };
    Edit4.onChange = [this] { Edit4Change(); };
    Edit4.onKeyDown = [this](int& key, platform::ShiftState) { Edit4KeyDown(key); };
    SpeedButton4.onClick = [this] { SpeedButton4Click(); };
    ListView.onSelectItem = [this] { ListViewMouseDown(); };
    ListView.onMouseDown = [this](platform::MouseButton, platform::ShiftState, int x, int y) {
        // A press beside every item leaves no file chosen.
        if (ListView.itemAt(x, y) < 0 && ListView.selectedIndex() >= 0)
            ListView.setSelectedIndex(-1);
        ListViewMouseDown();
    };
    ListView.onDblClick = [this] { ListViewDblClick(); };
    ListView.onColumnClick = [this](int column) { ListViewColumnClick(column); };
    ListView.onEdited = [this](int index, std::string& caption) { ListViewEdited(index, caption); };
    ListView.setReadOnly(false);
    ListView.onMouseMove = [this](platform::ShiftState, int x, int y) { ListViewMouseMove(x, y); };
    ListViewSave.onClick = [this] { PopupSaveClick(); };
    ListViewDelete.onClick = [this] { ListViewDeleteClick(); };
    ListViewRename.onClick = [this] { ListViewRenameClick(); };
    DirectoryDelete.onClick = [this] { DirectoryDeleteClick(); };
    DirectoryRename.onClick = [this] { DirectoryRenameClick(); };
    DirectoryListBox.onLineDblClick = [this](int index) { DirectoryListBoxDblClick(index); };
    Splitter1.onMoved = [this] { Splitter1Moved(); };
    DriveComboBox.setFolderList(&DirectoryListBox);
    SetFilter(kDesignFilter);
}

TFileManagerForm::~TFileManagerForm() = default;

std::string TFileManagerForm::SettingsPath() const { return JoinPath(DataDir, "Main.ini"); }

void TFileManagerForm::SetFilter(const std::string& filter)
{
    filters_ = ParseFileFilter(filter);
    std::vector<std::string> descriptions;
    for (const FileFilterEntry& f : filters_)
        descriptions.push_back(f.description);
    FilterComboBox.setItems(descriptions);
    FilterComboBox.setItemIndex(filters_.empty() ? -1 : 0);
}

void TFileManagerForm::FormCreate()
{
    // 1. Texts and the program font.
    LoadLanguageTable(Table, "FileManager");
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    ListView.setFont(f);
    DirectoryListBox.setFont(f);
    LastDrive = DriveComboBox.root();
    LastDirectory = DirectoryListBox.directory();
    LastFilter = FilterComboBox.text();

    // 2. Captions.
    setCaption(T(Table, 13));
    SpeedButtonRead.setCaption(T(CommonStrings, 19));
    SpeedButtonMerge.setCaption(T(CommonStrings, 25));
    SpeedButtonSave.setCaption(T(CommonStrings, 20));
    SpeedButtonSaveAs.setCaption(T(CommonStrings, 21));
    SpeedButtonDelete.setCaption(T(CommonStrings, 22));
    SpeedButtonMakeFolder.setCaption(T(Table, 0));
    SpeedButtonRename.setCaption(T(CommonStrings, 23));
    SpeedButtonExit.setCaption(T(CommonStrings, 24));
    Label1.setCaption(T(CommonStrings, 44));
    Label2.setCaption(T(Table, 1));
    Label3.setCaption(T(Table, 2));
    DirectoryRename.setCaption(T(Table, 17));
    ListViewRename.setCaption(T(Table, 17));
    DirectoryDelete.setCaption(T(Table, 18));
    ListViewDelete.setCaption(T(Table, 18));
    ListViewSave.setCaption(T(Table, 16));
    CompressCheckBox.setCaption(T(Table, 14));
    ComboBoxView.setItems({T(Table, 6), T(Table, 7), T(Table, 8), T(Table, 9)});

    // 3. and 4. Settings; a folder that cannot be entered gives way to the
    // design folder of the data folder. The remembered folder is one of an
    // earlier run: where it lies on a share that stopped answering, it gives
    // way too instead of holding the windows.
    ReadSettings();
    const platform::FolderList::Remembered answer = DirectoryListBox.showRememberedDirectory(Directory);
    if (answer != platform::FolderList::Remembered::Shown) {
        // The window shows its fallback. A folder that did not answer stays
        // what it remembers until the user goes to another folder: a share
        // asleep at this opening answers at the next. One that answered as
        // gone is forgotten.
        if (answer == platform::FolderList::Remembered::NoAnswer) {
            keptDirectory_ = Directory;
            keptDirectoryIndex_ = DirectoryIndex;
        }
        Directory = DesignFolder();
        if (!DirectoryListBox.setDirectory(Directory))
            DirectoryListBox.setDirectory(DataDir);
    }
    // Commands act on the folder the list really shows.
    Directory = DirectoryListBox.directory();
    LabelDirectory.setCaption(Directory);

    // 5. The filter entry.
    FilterComboBox.setItemIndex(FilterIndex);
    FilterItem = static_cast<std::uint8_t>(FilterComboBox.itemIndex());

    // 7. Columns, the command row and the view.
    ListView.setColumns({{T(Table, 10), 150}, {T(Table, 19), 200}, {T(CommonStrings, 31), 100}, {T(Table, 11), 150}});
    SetCommandMode(cmRead);
    ComboBoxView.setItemIndex(std::clamp(viewEntry_, 0, 3));
    static const platform::ViewStyle styles[4] = {platform::ViewStyle::Icon, platform::ViewStyle::SmallIcon,
                                                  platform::ViewStyle::List, platform::ViewStyle::Report};
    ListView.setViewStyle(styles[std::clamp(viewEntry_, 0, 3)]);
    SortAscending = {};
    ListView.setPopupMenu(&PopupMenuFile);

    // 6. The status panels follow the splitter (the layout sets them).
    FormResize();
    // From here on a move of the folder list rebuilds the list.
    DirectoryListBox.onChange = [this] { DirectoryListBoxChange(); };
}

void TFileManagerForm::ReadSettings()
{
    const platform::IniFile ini(SettingsPath());
    Directory = ini.readString(kSection, "DirectoryName", "");
    if (Directory.empty())
        Directory = DesignFolder();
    DirectoryIndex = ini.readInteger(kSection, "DirectoryIndex", 0);
    CompressCheckBox.setChecked(ini.readBool(kSection, "CompressCheck", false));
    const int width = ini.readInteger(kSection, "FormWidth", kDesignWidth);
    const int height = ini.readInteger(kSection, "FormHeight", kDesignHeight);
    const int left = ini.readInteger(kSection, "FormLeft", (platform::Application::ScreenWidth() - kDesignWidth) / 2);
    const int top = ini.readInteger(kSection, "FormTop", (platform::Application::ScreenHeight() - kDesignHeight) / 2);
    setBounds(left, top, width, height);
    FilterIndex = ini.readInteger(kSection, "Filter", std::max(0, FilterComboBox.itemIndex()));
    viewEntry_ = ini.readInteger(kSection, "ViewType", 0);
}

void TFileManagerForm::WriteSettings()
{
    platform::IniFile ini(SettingsPath());
    const bool kept = !keptDirectory_.empty();
    ini.writeString(kSection, "DirectoryName", kept ? keptDirectory_ : DirectoryListBox.directory());
    ini.writeInteger(kSection, "DirectoryIndex", kept ? keptDirectoryIndex_ : DirectoryListBox.itemIndex());
    ini.writeBool(kSection, "CompressCheck", CompressCheckBox.checked());
    const platform::Rect b = bounds();
    ini.writeInteger(kSection, "FormLeft", b.left);
    ini.writeInteger(kSection, "FormTop", b.top);
    ini.writeInteger(kSection, "FormWidth", b.width);
    ini.writeInteger(kSection, "FormHeight", b.height);
    ini.writeInteger(kSection, "Filter", FilterComboBox.itemIndex());
    ini.writeInteger(kSection, "ViewType", ComboBoxView.itemIndex());
}

void TFileManagerForm::FormShow()
{
    if (SmallImageList.count() == 0 && SmallImageList.addFile(DataFile("glyphs/design.png")) < 0) {
        const std::vector<std::uint8_t> icon = DrawnDesignIcon();
        SmallImageList.add({16, 16, 24, 48, icon.data(), nullptr});
    }
    FilterComboBox.setItemIndex(filters_.empty() ? -1 : 0);
    FileListBox.SetMask(filters_.empty() ? "*" : filters_[0].mask);
    // The opening's folder is none the user went to in this run (the one
    // remembered from an earlier run, or the design folder): its designs and
    // its disk are read beside, so that a share that answers its folder but
    // holds its files' opens holds no window, and the list fills in as they
    // come. A folder the user goes to is listed at once, as before.
    RefreshListBeside();
}

void TFileManagerForm::FormActivate()
{
    // The window's own move, no folder the user went to. This runs again
    // each time the window comes back to the front, after each of its own
    // questions too: a folder list that already shows the folder is not
    // read again, which on a share slow to answer would hold every window.
    if (DirectoryListBox.directory() != Directory) {
        movingItself_ = true;
        if (!DirectoryListBox.setDirectory(Directory))
            DirectoryListBox.setDirectory(DesignFolder());
        movingItself_ = false;
    }
    // The highlight marks the shown folder. The stored line index would mark
    // whatever line now has that number (the root "/" by default), and this
    // runs again each time the window comes back to the front.
    DirectoryListBox.setItemIndex(DirectoryListBox.directoryLine());
    UpdateButtons();
}

void TFileManagerForm::FormDestroy()
{
    listing_.callOff();
    SmallImageList.clear();
    ListView.clear();
    LargeImageList.clear();
    FileRecords.clear();
    WriteSettings();
}

void TFileManagerForm::FormResize()
{
    // The four rows span the client area; its width is taken from the form,
    // as the rows themselves are laid out only after this handler has run.
    const int rowWidth = clientWidth();

    // Tool buttons side by side, in the order of the commands' use.
    const int w = rowWidth / 8;
    platform::Button* order[8] = {&SpeedButtonRead,   &SpeedButtonMerge,  &SpeedButtonSave,
                                  &SpeedButtonSaveAs, &SpeedButtonDelete, &SpeedButtonRename,
                                  &SpeedButtonMakeFolder, &SpeedButtonExit};
    for (int i = 0; i < 8; ++i)
        order[i]->setBounds(i * w, order[i]->top(), w, order[i]->height());

    // The drive and filter boxes share what the two labels leave of the row,
    // the drive box starting right after its label, so that the filter box
    // ends inside the row whatever the labels' widths in the language.
    const int driveLeft = Label1.left() + Label1.width() + kLabelGap;
    const int b = (rowWidth - driveLeft - Label2.width() - 3 * kLabelGap - kRowMargin) / 2;
    DriveComboBox.setBounds(driveLeft, DriveComboBox.top(), b, DriveComboBox.height());
    FilterComboBox.setWidth(b);
    Label2.setLeft(DriveComboBox.left() + b + 2 * kLabelGap);
    FilterComboBox.setLeft(Label2.left() + Label2.width() + kLabelGap);

    LabelDirectory.setWidth(rowWidth - LabelDirectory.left() - ComboBoxView.width() - 20);
    ComboBoxView.setLeft(LabelDirectory.left() + LabelDirectory.width() + 10);

    Edit4.setWidth(rowWidth - Edit4.left() - SpeedButton4.width() - ProgressBar.width() - CompressCheckBox.width() -
                   10);
    ProgressBar.setLeft(Edit4.left() + Edit4.width() + 5);
    SpeedButton4.setLeft(ProgressBar.left() + ProgressBar.width() + 5);
    CompressCheckBox.setLeft(SpeedButton4.left() + SpeedButton4.width());
    Splitter1Moved();
}

void TFileManagerForm::Splitter1Moved()
{
    const int first = Splitter1.left() + 12;
    StatusBar.setPanels({first, StatusBar.width() - first - kVersionPanelWidth, kVersionPanelWidth});
}

void TFileManagerForm::UpdateButtons()
{
    SpeedButtonRead.setEnabled(static_cast<bool>(OnOpenFile));
    SpeedButtonMerge.setEnabled(false);
    SpeedButtonSave.setEnabled(OnMakeFileName && OnSaveFile);
    RebuildOnLargeView = 1;
}

void TFileManagerForm::SetCommandMode(std::int32_t mode)
{
    CommandMode = mode;
    const int threeRows = kRowHeights[0] + kRowHeights[1] + kRowHeights[2];
    switch (mode) {
    case cmRead:
        Label4.setCaption(T(Table, 3));
        SpeedButton4.setCaption(T(Table, 3));
        break;
    case cmMerge:
        Panel.setHeight(threeRows);
        return;
    case cmSave:
    case cmSaveAs:
        Label4.setCaption(T(Table, 4));
        SpeedButton4.setCaption(T(CommonStrings, mode == cmSave ? 20 : 21));
        break;
    case cmMakeFolder:
        Label4.setCaption(T(Table, 5));
        SpeedButton4.setCaption(T(Table, 12));
        break;
    case cmRename:
        Label4.setCaption(T(Table, 4));
        SpeedButton4.setCaption(T(CommonStrings, 23));
        break;
    default:
        return;
    }
    SpeedButton4.setEnabled(!Edit4.text().empty());
    Panel.setHeight(threeRows + kRowHeights[3]);
}

void TFileManagerForm::SpeedButtonSaveAsClick()
{
    Edit4.setFocus();
    SetCommandMode(cmSaveAs);
}

void TFileManagerForm::SpeedButtonMakeFolderClick()
{
    Edit4.setFocus();
    SetCommandMode(cmMakeFolder);
}

void TFileManagerForm::SpeedButtonRenameClick()
{
    Edit4.setFocus();
    SetCommandMode(cmRename);
}

void TFileManagerForm::SpeedButtonExitClick() { setModalResult(platform::ModalResult::Cancel); }

void TFileManagerForm::FilterComboBoxChange()
{
    UpdateButtons();
    const int entry = FilterComboBox.itemIndex();
    if (entry >= 0 && entry < static_cast<int>(filters_.size()))
        FileListBox.SetMask(filters_[static_cast<std::size_t>(entry)].mask);
    RefreshList(true);
}

void TFileManagerForm::DirectoryListBoxChange()
{
    // The user went to another folder: from now on it is the one remembered.
    if (!movingItself_)
        keptDirectory_.clear();
    Directory = DirectoryListBox.directory();
    LabelDirectory.setCaption(Directory);
    RefreshList(true);
}

bool TFileManagerForm::ListIsCurrent() const
{
    return DriveComboBox.root() == LastDrive && DirectoryListBox.directory() == LastDirectory &&
           FilterComboBox.text() == LastFilter && FilterComboBox.itemIndex() == FilterIndex;
}

void TFileManagerForm::BeginList()
{
    // A listing still being read beside is overtaken by this one.
    listing_.callOff();
    listingBeside_ = false;
    listedNamesCame_ = false;
    ListView.clear();
    LargeImageList.clear();
    FileRecords.clear();
    SelectedName.clear();
    FileListBox.SetFolder(DirectoryListBox.directory());
    ProgressBar.setPosition(0);
}

void TFileManagerForm::AddListedFile(const DesignFileFacts& facts, bool large, int filterEntry, std::int64_t k,
                                     std::int64_t count)
{
    FileRecord record;
    record.version = facts.version;
    if (large && !facts.thumbnail.empty())
        record.thumbnail = LargeImageList.add(
            {kThumbnailWidth, kThumbnailHeight, 24, kThumbnailWidth * 3, facts.thumbnail.data(), nullptr});
    platform::ListItem item;
    // The picture of the view shown when the file comes in: the user may
    // have switched the view while the listing was read beside.
    item.imageIndex = ListView.viewStyle() == platform::ViewStyle::Icon ? record.thumbnail : filterEntry;
    item.data = static_cast<std::intptr_t>(FileRecords.size());
    // A file that vanished or cannot be read keeps an item without facts.
    if (facts.opened) {
        item.caption = facts.name;
        item.subItems = {facts.remark, facts.sizeText, facts.dateText};
    }
    FileRecords.push_back(record);
    ListView.addItem(std::move(item));
    const int percent = ListBuildProgress(k, count);
    if (percent != ProgressBar.position()) {
        ProgressBar.setPosition(percent);
        ProgressBar.repaint();
    }
}

void TFileManagerForm::EndList(const ListedState& state, const std::optional<platform::DiskSpace>& space)
{
    ShowDiskSpace(space);
    ProgressBar.setPosition(0);
    LastDrive = state.drive;
    LastDirectory = state.folder;
    LastFilter = state.filterText;
    FilterIndex = state.filterEntry;
    RebuildOnLargeView = 1;
}

TFileManagerForm::ListedState TFileManagerForm::ListingNow() const
{
    return {DriveComboBox.root(), DirectoryListBox.directory(), FilterComboBox.text(), FilterComboBox.itemIndex(),
            ComboBoxView.itemIndex() == 0};
}

void TFileManagerForm::RefreshList(bool onlyIfChanged)
{
    if (onlyIfChanged && ListIsCurrent())
        return;
    const ListedState state = ListingNow();
    ListView.beginUpdate();
    BeginList();
    FileListBox.Update();
    const std::vector<std::string>& names = FileListBox.Names();
    const auto count = static_cast<std::int64_t>(names.size());
    for (std::int64_t k = 0; k < count; ++k)
        AddListedFile(ReadDesignFileFacts(state.folder, names[std::size_t(k)], ReadPreview, state.large), state.large,
                      state.filterEntry, k, count);
    ListView.endUpdate();
    EndList(state, platform::DiskSpaceOf(state.folder));
}

void TFileManagerForm::RefreshListBeside(bool onlyIfChanged)
{
    if (onlyIfChanged && ListIsCurrent())
        return;
    const ListedState state = ListingNow();
    BeginList();
    const std::string mask = FileListBox.Mask();
    const DesignPreviewFunction preview = ReadPreview;
    // The folder, each design file and the disk are read in a process of
    // its own: a share that took an open and does not answer holds that
    // process, which the program's end leaves behind, never the program.
    // Each message sent is also where a listing called off (the window
    // closed, or listing anew) ends: no further file of it is read.
    auto apart = [state, mask, preview](const platform::WorkBeside::Send& send) {
        TFileNameList names;
        names.SetFolder(state.folder);
        names.SetMask(mask);
        names.Update();
        send(EncodeListedNames(names.Names()));
        for (const std::string& name : names.Names())
            send(EncodeListedFile(ReadDesignFileFacts(state.folder, name, preview, state.large)));
        const std::optional<platform::DiskSpace> space = platform::DiskSpaceOf(state.folder);
        send(EncodeListedSpace(space.has_value(), space ? space->freeForUser : 0, space ? space->total : 0));
    };
    auto listed = std::make_shared<std::int64_t>(0);
    auto count = std::make_shared<std::int64_t>(0);
    auto space = std::make_shared<std::optional<platform::DiskSpace>>();
    auto receive = [this, state, listed, count, space](const std::string& bytes) {
        const std::optional<ListingMessage> m = DecodeListingMessage(bytes);
        if (!m)
            return;
        switch (m->kind) {
        case ListingMessage::Kind::Names:
            *count = static_cast<std::int64_t>(m->names.size());
            FileListBox.SetNames(m->names);
            listedNamesCame_ = true;
            break;
        case ListingMessage::Kind::File:
            AddListedFile(m->facts, state.large, state.filterEntry, (*listed)++, *count);
            break;
        case ListingMessage::Kind::Space:
            if (m->spaceKnown)
                *space = platform::DiskSpace{m->freeForUser, m->total};
            break;
        }
    };
    // A process that ended before its last file (ended from outside) leaves
    // the list with what came.
    auto ended = [this, state, space](bool) {
        listingBeside_ = false;
        EndList(state, *space);
    };
    if (listing_.startApart(apart, receive, ended)) {
        listingBeside_ = true;
        return;
    }
    // No process to read in: a thread of its own, whose sends learn there
    // that the listing was called off.
    struct CalledOff {};
    const bool started = listing_.start([apart, receive, ended](const platform::WorkBeside::Hand& hand) {
        try {
            apart([&hand, &receive](const std::string& bytes) {
                if (!hand([receive, bytes] { receive(bytes); }))
                    throw CalledOff{};
            });
        } catch (const CalledOff&) {
            return;
        } catch (...) {
            hand([ended] { ended(false); });
            return;
        }
        hand([ended] { ended(true); });
    });
    if (started)
        listingBeside_ = true;
    else
        RefreshList(false); // nothing to read beside on: read here, as a folder the user goes to is
}

const std::vector<std::string>& TFileManagerForm::ListedNames()
{
    // The user acts on the folder before its listing's names came: they
    // are read now, so that a save never replaces a file unasked. Once
    // they came, nothing is read here while the designs still come.
    if (listingBeside_ && !listedNamesCame_)
        FileListBox.Update();
    return FileListBox.Names();
}

void TFileManagerForm::ShowDiskSpace() { ShowDiskSpace(platform::DiskSpaceOf(Directory)); }

void TFileManagerForm::ShowDiskSpace(const std::optional<platform::DiskSpace>& space)
{
    const platform::DiskSpace shown = space.value_or(platform::DiskSpace{});
    StatusBar.setPanelText(1, DiskSpaceText(shown.freeForUser, shown.total));
}

void TFileManagerForm::SetView(int entry)
{
    static const platform::ViewStyle styles[4] = {platform::ViewStyle::Icon, platform::ViewStyle::SmallIcon,
                                                  platform::ViewStyle::List, platform::ViewStyle::Report};
    if (entry < 0 || entry > 3)
        return;
    if (entry == 0 && RebuildOnLargeView) {
        // The thumbnails of the files listed are read beside; the items
        // that come take the view's pictures as they come.
        RefreshListBeside(false);
        RebuildOnLargeView = 0;
    }
    ListView.beginUpdate();
    for (int i = 0; i < ListView.count(); ++i) {
        platform::ListItem item = ListView.item(i);
        const auto record = static_cast<std::size_t>(item.data);
        item.imageIndex = entry == 0 ? (record < FileRecords.size() ? FileRecords[record].thumbnail : -1)
                                     : FilterComboBox.itemIndex();
        ListView.setItem(i, std::move(item));
    }
    ListView.setViewStyle(styles[entry]);
    ListView.endUpdate();
}

void TFileManagerForm::ComboBoxViewChange() { SetView(ComboBoxView.itemIndex()); }

void TFileManagerForm::Edit4Change() { SpeedButton4.setEnabled(!Edit4.text().empty()); }

void TFileManagerForm::Edit4KeyDown(int& key)
{
    if (key != platform::vk::Return)
        return;
    key = 0;
    SpeedButton4Click();
}

std::string TFileManagerForm::DesignFolder()
{
    const std::string folder = JoinPath(DataDir, "tricot");
    platform::CreateFolders(folder);
    return folder;
}

std::string TFileManagerForm::FilePath(const std::string& name) const { return JoinPath(Directory, name); }

bool TFileManagerForm::CheckName(const std::string& name)
{
    if (IsPlainEntryName(name))
        return true;
    platform::Dialogs::Message(platform::MessageKind::Error, T(MessageStrings, 52));
    return false;
}

bool TFileManagerForm::RefusedAsTheProgramsOwn(const std::string& folder)
{
    // The program goes on writing into its folders (the undo files, the
    // settings, the scratch files): moved away, its work would go into the
    // moved folder and the next start would make an empty data folder.
    if (!HoldsAProgramFolder(folder))
        return false;
    const std::string refused = StringTableText(
        Table, 20, "The program keeps its own files in this folder, so it cannot be renamed or deleted.");
    platform::Dialogs::Message(platform::MessageKind::Error, refused + "\r\n" + platform::IsolateUserText(folder));
    return true;
}

void TFileManagerForm::UnknownError(const std::string& cause)
{
    platform::ShowUnknownError(name, cause);
}

void TFileManagerForm::PressRead()
{
    SpeedButtonRead.setDown(true);
    SetCommandMode(cmRead);
}

void TFileManagerForm::Refresh(bool changed)
{
    // A command called off (a question answered No or Cancel, a name
    // refused) or one that failed changed nothing: nothing is read again.
    // After one that changed the folder its list is read beside, so that a
    // share slow to give its designs holds no window meanwhile.
    if (changed)
        RefreshListBeside(false);
    PressRead();
}

bool TFileManagerForm::SaveAsked(std::string f)
{
    if (!CheckName(f))
        return false;
    // Overwriting means the listed file, whatever the letter case typed:
    // this file system would otherwise keep both. Its name is taken before
    // the question, while which a listing read beside may replace the names.
    const std::vector<std::string>& names = ListedNames();
    const int existing = FindNameIgnoringCase(names, f);
    const std::string target = existing >= 0 ? names[static_cast<std::size_t>(existing)] : f;
    if (existing >= 0) {
        const std::string question = T(MessageStrings, 4) + "\r\n" + T(MessageStrings, 49);
        if (platform::Dialogs::Message(platform::MessageKind::Warning, question, platform::Buttons::OkCancel) !=
            platform::ModalResult::Ok)
            return false;
    }
    if (!OnSaveFile)
        return false;
    // A save that failed may still have touched the folder: it is read again.
    OnSaveFile(FilePath(target), BlockMode());
    return true;
}

bool TFileManagerForm::RenameSelected(const std::string& typed, std::string* newName)
{
    if (!CheckName(typed))
        return false;
    const std::string f = OnMakeFileName ? OnMakeFileName(typed, FilterItem) : typed;
    if (!CheckName(f))
        return false;
    const std::string from = FilePath(SelectedName);
    const std::string to = FilePath(f);
    // Renaming never replaces another file.
    const bool ok = !SelectedName.empty() && platform::FileExists(from) &&
                    (from == to || !platform::FileExists(to)) && platform::RenameFile(from, to);
    if (!ok) {
        std::string cause = "the file could not be renamed: " + from + " to " + to;
        if (SelectedName.empty())
            cause = "no file is selected to rename";
        else if (!platform::FileExists(from))
            cause = "the file to rename is gone: " + from;
        else if (from != to && platform::FileExists(to))
            cause = "the new name is taken: " + to;
        UnknownError(cause);
        return false;
    }
    SelectedName = f;
    if (newName)
        *newName = f;
    return true;
}

void TFileManagerForm::OpenAsked(std::string name)
{
    if (platform::Dialogs::Message(platform::MessageKind::Warning, T(MessageStrings, 75),
                                   platform::Buttons::OkCancel) != platform::ModalResult::Ok)
        return;
    {
        platform::BusyCursor busy;
        if (OnOpenFile)
            OnOpenFile(FilePath(name));
    }
    setModalResult(platform::ModalResult::Ok);
}

void TFileManagerForm::OpenTypedName()
{
    const std::string typed = Edit4.text();
    if (typed.empty()) {
        platform::Dialogs::Message(platform::MessageKind::Information, T(MessageStrings, 1));
        return;
    }
    // Only a design of the list: the name a click put there, or one typed in
    // any letter case, with or without its extension.
    const std::vector<std::string>& names = ListedNames();
    int listed = FindNameIgnoringCase(names, typed);
    if (listed < 0 && OnMakeFileName)
        listed = FindNameIgnoringCase(names, OnMakeFileName(typed, FilterItem));
    if (listed < 0) {
        platform::Dialogs::Message(platform::MessageKind::Error, T(MessageStrings, 5));
        return;
    }
    OpenAsked(names[static_cast<std::size_t>(listed)]);
}

bool TFileManagerForm::SaveTypedName()
{
    // An empty name would save a file named only by its extension, which
    // the list (hiding names that start with a dot) would never show.
    if (!OnMakeFileName || !CheckName(Edit4.text()))
        return false;
    platform::BusyCursor busy;
    return SaveAsked(OnMakeFileName(Edit4.text(), FilterItem));
}

void TFileManagerForm::SpeedButton4Click()
{
    switch (CommandMode) {
    case cmRead:
        OpenTypedName();
        break;
    // The command row's button says Save in both save modes and saves the
    // typed name, as a double-click on a listed file does; one that did
    // nothing would leave the designer believing the design was saved.
    case cmSave:
    case cmSaveAs:
        if (OnMakeFileName)
            Refresh(SaveTypedName());
        break;
    case cmMakeFolder:
        // Only a folder made gives the folder list a line to read.
        if (CheckName(Edit4.text()) && platform::CreateFolder(FilePath(Edit4.text()))) {
            // The folder's name is no file name to offer the next command.
            Edit4.setText({});
            DirectoryListBox.update();
        }
        PressRead();
        break;
    case cmRename:
        if (OnMakeFileName) {
            bool renamed = false;
            if (ListView.selectedIndex() >= 0)
                renamed = RenameSelected(Edit4.text());
            else
                UnknownError("no file is selected to rename");
            Refresh(renamed);
        }
        break;
    default:
        break;
    }
}

void TFileManagerForm::ListViewMouseDown()
{
    const int index = ListView.selectedIndex();
    if (index >= 0) {
        SelectedName = ListView.item(index).caption;
        Edit4.setText(SelectedName);
    } else {
        SelectedName.clear();
    }
}

void TFileManagerForm::ListViewDblClick()
{
    const int index = ListView.selectedIndex();
    if (index < 0)
        return;
    SelectedName = ListView.item(index).caption;
    switch (CommandMode) {
    case cmRead:
        OpenAsked(SelectedName);
        break;
    case cmSave:
        Refresh(SaveTypedName());
        break;
    case cmDelete:
        Refresh(RecycleFile(SelectedName));
        break;
    case cmRename:
        SpeedButton4Click();
        break;
    case cmSaveAs:
    case cmMakeFolder:
        // The double click asks for the list afresh.
        Refresh(true);
        break;
    default:
        break;
    }
}

void TFileManagerForm::ListViewColumnClick(int column)
{
    if (column < 0 || column > 3)
        return;
    SortAscending[static_cast<std::size_t>(column)] ^= 1;
    lastSortColumn_ = column;
    ListView.sort([this, column](const platform::ListItem& a, const platform::ListItem& b) {
        return ListViewCompare(a, b, column);
    });
}

int TFileManagerForm::ListViewCompare(const platform::ListItem& a, const platform::ListItem& b, int column) const
{
    auto text = [column](const platform::ListItem& item) -> std::string {
        if (column == 0)
            return item.caption;
        const auto sub = static_cast<std::size_t>(column - 1);
        return sub < item.subItems.size() ? item.subItems[sub] : std::string();
    };
    return CompareFileListTexts(column, text(a), text(b), SortAscending[static_cast<std::size_t>(column)] != 0);
}

void TFileManagerForm::ListViewEdited(int index, std::string& caption)
{
    if (!OnMakeFileName || index < 0 || index >= ListView.count()) {
        caption.clear();
        return;
    }
    SelectedName = ListView.item(index).caption;
    std::string renamed;
    const std::string old = SelectedName;
    if (RenameSelected(caption, &renamed)) {
        caption = renamed;
        // The names behind the list follow the rename, without reading the
        // folder again on this thread.
        FileListBox.Rename(old, renamed);
    } else {
        // The item keeps the name its file still has.
        caption.clear();
    }
}

void TFileManagerForm::ListViewMouseMove(int x, int y)
{
    if (ListView.viewStyle() != platform::ViewStyle::Icon) {
        StatusBar.setPanelText(2, {});
        return;
    }
    if (FileRecords.empty())
        return;
    const int index = ListView.itemAt(x, y);
    const auto record = index >= 0 ? static_cast<std::size_t>(ListView.item(index).data) : FileRecords.size();
    StatusBar.setPanelText(2, record < FileRecords.size() ? VersionHintText(FileRecords[record].version) : "");
}

void TFileManagerForm::PopupSaveClick()
{
    bool saved = false;
    if (!SelectedName.empty()) {
        platform::BusyCursor busy;
        saved = SaveAsked(SelectedName);
    }
    Refresh(saved);
}

void TFileManagerForm::ListViewDeleteClick() { Refresh(!SelectedName.empty() && RecycleFile(SelectedName)); }

void TFileManagerForm::ListViewRenameClick()
{
    bool renamed = false;
    if (OnMakeFileName) {
        if (ListView.selectedIndex() >= 0)
            renamed = RenameSelected(Edit4.text());
        else
            UnknownError("no file is selected to rename");
    }
    Refresh(renamed);
}

bool TFileManagerForm::RecycleFile(std::string fileName)
{
    if (!CheckName(fileName))
        return false;
    const std::string question = T(MessageStrings, 2) + platform::IsolateUserText(fileName);
    if (platform::Dialogs::Message(platform::MessageKind::Confirmation, question, platform::Buttons::YesNo) !=
        platform::ModalResult::Yes)
        return false;
    // A move to the trash that failed may have gone part of the way (a copy
    // to another disk's trash): the folder is read again all the same.
    if (!platform::MoveToTrash(FilePath(fileName)))
        platform::Dialogs::Message(platform::MessageKind::Error, T(MessageStrings, 8));
    return true;
}

bool TFileManagerForm::RecycleFolder(std::string path)
{
    // The roots the window offers (the root folder, the home folder, the
    // mounted volumes) are never thrown away.
    const auto& roots = DriveComboBox.roots();
    if (path.empty() || path == "/" || std::find(roots.begin(), roots.end(), path) != roots.end()) {
        UnknownError("a root the window offers is never thrown away: " + path);
        return false;
    }
    if (RefusedAsTheProgramsOwn(path))
        return false;
    if (platform::Dialogs::Message(platform::MessageKind::Confirmation, T(MessageStrings, 50) + "\r\n" + platform::IsolateUserText(path),
                                   platform::Buttons::YesNo) != platform::ModalResult::Yes)
        return false;
    if (!platform::MoveToTrash(path))
        UnknownError("the folder could not be moved to the trash: " + path);
    return true;
}

bool TFileManagerForm::RenameFolder(const std::string& source, const std::string& newName)
{
    if (!CheckName(newName))
        return false;
    const auto& roots = DriveComboBox.roots();
    if (source.empty() || source == "/" || std::find(roots.begin(), roots.end(), source) != roots.end() ||
        RefusedAsTheProgramsOwn(source))
        return false;
    const std::string target = JoinPath(platform::FolderOf(source), newName);
    // Moves report nothing; a move onto an existing name does not happen.
    if (platform::FileExists(target) || platform::FolderExists(target) || !platform::RenameFile(source, target))
        return false;
    DirectoryListBox.setDirectory(target);
    return true;
}

// The folder commands read the folder list again only where they changed
// a folder: one called off or refused reads nothing.
void TFileManagerForm::DirectoryDeleteClick()
{
    // Exactly the folder of the selected line, by its whole path.
    const int index = DirectoryListBox.itemIndex();
    if (index < 0)
        return;
    if (RecycleFolder(DirectoryListBox.itemPath(index)))
        DirectoryListBox.update();
}

void TFileManagerForm::DirectoryRenameClick()
{
    if (Edit4.text().empty()) {
        platform::Dialogs::ShowMessage(T(MessageStrings, 0));
        return;
    }
    const int index = DirectoryListBox.itemIndex();
    if (index >= 0 && RenameFolder(DirectoryListBox.itemPath(index), Edit4.text()))
        DirectoryListBox.update();
}

void TFileManagerForm::DirectoryListBoxDblClick(int index)
{
    if ((CommandMode != cmDelete && CommandMode != cmRename) || index < 0)
        return;
    const std::string path = DirectoryListBox.itemPath(index);
    bool changed = false;
    if (CommandMode == cmDelete)
        changed = RecycleFolder(path);
    else if (!Edit4.text().empty())
        changed = RenameFolder(path, Edit4.text());
    if (changed)
        DirectoryListBox.update();
    PressRead();
}
