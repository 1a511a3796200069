#pragma once
// The design-file browser through which every design is opened and saved.
//
// The window never reads or writes a design itself: it browses folders, lists
// the design files of one folder with a thumbnail and a few facts each, and
// calls back into its owner to open, to name and to save a file. It deletes
// (to the trash), renames and creates files and folders directly.
//
// The owner creates it per use, sets the filter, the callbacks and the preview
// reader, runs it modally and frees it; the settings (folder, view, bounds,
// compression) are written to Main.ini when it is destroyed.
//
// The opening's list is read on a thread of its own (the folder is none the
// user went to in this run, perhaps a share gone to sleep since): it fills in
// as the files' facts come. So is the list read again after a command that
// changed the folder, and for the large view's thumbnails; a command called
// off reads nothing. A folder the user goes to is listed at once.
//
// List items carry their build index in `data`; the per-file records (file
// version, thumbnail index) are kept by that index, so sorting the list never
// separates an item from its picture or its version.

#include "designfile/FileListTexts.h"
#include "common/StringTable.h"
#include "designfile/DesignFolderReader.h"
#include "platform/sys/FileSystem.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/FolderList.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RootChooser.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/WorkBeside.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The file names of the shown folder that match the mask, in name order: the
// source of the list, standing behind it as the file list box did.
class TFileNameList {
public:
    void SetFolder(const std::string& folder) { folder_ = folder; }
    void SetMask(const std::string& mask) { mask_ = mask; }
    const std::string& Mask() const { return mask_; }
    // Reads the folder again.
    void Update();
    const std::vector<std::string>& Names() const { return names_; }
    // A file of the folder renamed.
    void Rename(const std::string& from, const std::string& to);
    // The names as read elsewhere.
    void SetNames(std::vector<std::string> names) { names_ = std::move(names); }

private:
    std::string folder_;
    std::string mask_ = "*";
    std::vector<std::string> names_;
};

class TFileManagerForm : public platform::Form {
public:
    enum Command : std::int32_t { cmRead = 0, cmMerge = 1, cmSave = 2, cmSaveAs = 3, cmDelete = 4, cmMakeFolder = 5, cmRename = 6 };

    // Opens the design file at the full path.
    using OpenFileFunction = std::function<bool(const std::string& path)>;
    // The name typed by the user made into the file name to use (for filter
    // entry 0 of a design-file window: ".trc" appended to a name without ".").
    using MakeFileNameFunction = std::function<std::string(const std::string& name, std::uint8_t filterItem)>;
    // Saves the current design to the full path; block mode 2 compresses the
    // simulation picture, 0 stores it raw.
    using SaveFileFunction = std::function<bool(const std::string& path, std::uint8_t blockMode)>;

    TFileManagerForm();
    ~TFileManagerForm() override;

    // The owner's part, before showing.
    OpenFileFunction OnOpenFile;
    MakeFileNameFunction OnMakeFileName;
    SaveFileFunction OnSaveFile;
    DesignPreviewFunction ReadPreview;
    // "Description|mask|..."; the filter box offers the descriptions.
    void SetFilter(const std::string& filter);

    // Controls, in the order they are made (containers first).
    platform::Panel Panel;
    platform::Panel Panel1;
    platform::Panel Panel2;
    platform::Panel Panel3;
    platform::Panel Panel4;
    platform::Button SpeedButtonRead;
    platform::Button SpeedButtonMerge;
    platform::Button SpeedButtonSave;
    platform::Button SpeedButtonSaveAs;
    platform::Button SpeedButtonDelete;
    platform::Button SpeedButtonMakeFolder;
    platform::Button SpeedButtonRename;
    platform::Button SpeedButtonExit;
    platform::Label Label1;
    platform::RootChooser DriveComboBox;
    platform::Label Label2;
    platform::ComboBox FilterComboBox;
    platform::Label Label3;
    platform::Label LabelDirectory;
    platform::ComboBox ComboBoxView;
    platform::Label Label4;
    platform::Edit Edit4;
    platform::ProgressBar ProgressBar;
    platform::Button SpeedButton4;
    platform::CheckBox CompressCheckBox;
    platform::StatusBar StatusBar;
    platform::FolderList DirectoryListBox;
    platform::Splitter Splitter1;
    platform::ListView ListView;
    platform::ImageList LargeImageList;
    platform::ImageList SmallImageList;
    platform::PopupMenu PopupMenuDirectory;
    platform::MenuItem DirectoryRename;
    platform::MenuItem DirectoryDelete;
    platform::PopupMenu PopupMenuFile;
    platform::MenuItem ListViewSave;
    platform::MenuItem ListViewDelete;
    platform::MenuItem ListViewRename;
    TFileNameList FileListBox;

    // State.
    TStringTable Table;
    std::string Directory;
    std::int32_t DirectoryIndex = 0;
    std::int32_t FilterIndex = 0;
    std::int32_t CommandMode = cmRead;
    std::string SelectedName;
    std::array<std::uint8_t, 4> SortAscending{};
    std::string LastDrive;
    std::string LastDirectory;
    std::string LastFilter;
    std::uint8_t RebuildOnLargeView = 0;
    std::uint8_t FilterItem = 0;

    // What the last build learnt of each file, by build index.
    struct FileRecord {
        std::int32_t version = 0;
        int thumbnail = -1; // index into LargeImageList, or -1
    };
    std::vector<FileRecord> FileRecords;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormDestroy();
    void FormResize();
    void SpeedButtonReadClick() { SetCommandMode(cmRead); }
    void SpeedButtonMergeClick() { SetCommandMode(cmMerge); }
    void SpeedButtonSaveClick() { SetCommandMode(cmSave); }
    void SpeedButtonSaveAsClick();
    void SpeedButtonDeleteClick() { SetCommandMode(cmDelete); }
    void SpeedButtonMakeFolderClick();
    void SpeedButtonRenameClick();
    void SpeedButtonExitClick();
    void FilterComboBoxChange();
    void DirectoryListBoxChange();
    void ComboBoxViewChange();
    void Edit4Change();
    void Edit4KeyDown(int& key);
    void SpeedButton4Click();
    void ListViewMouseDown();
    void ListViewDblClick();
    void ListViewColumnClick(int column);
    int ListViewCompare(const platform::ListItem& a, const platform::ListItem& b, int column) const;
    void ListViewEdited(int index, std::string& caption);
    void ListViewMouseMove(int x, int y);
    void PopupSaveClick();
    void ListViewDeleteClick();
    void ListViewRenameClick();
    void DirectoryDeleteClick();
    void DirectoryRenameClick();
    void DirectoryListBoxDblClick(int index);
    void Splitter1Moved();

    // Operations.
    void UpdateButtons();
    void SetCommandMode(std::int32_t mode);
    void RefreshList(bool onlyIfChanged);
    // The same build with the folder, its design files and its disk read on
    // a thread of its own; the list fills in on this one as they come.
    void RefreshListBeside(bool onlyIfChanged = true);
    // A listing is being read beside and has not come in whole.
    bool ListingBeside() const { return listingBeside_; }
    void ShowDiskSpace();
    // Asks, then sends the file of the shown folder to the trash; false
    // where the user called it off or the name was refused. The names are
    // the callers' copies: the question lets a listing replace the list's.
    bool RecycleFile(std::string name);
    // Asks, then sends the folder to the trash; false where called off or
    // refused.
    bool RecycleFolder(std::string path);

    // The texts of the filter box's entries and their masks.
    const std::vector<FileFilterEntry>& Filters() const { return filters_; }
    std::uint8_t BlockMode() const { return CompressCheckBox.checked() ? 2 : 0; }
    std::string SettingsPath() const;

private:
    // What a list build is for.
    struct ListedState {
        std::string drive;
        std::string folder;
        std::string filterText;
        int filterEntry = 0;
        bool large = false;
    };
    ListedState ListingNow() const;
    bool ListIsCurrent() const;
    void BeginList();
    void AddListedFile(const DesignFileFacts& facts, bool large, int filterEntry, std::int64_t k, std::int64_t count);
    void EndList(const ListedState& state, const std::optional<platform::DiskSpace>& space);
    void ShowDiskSpace(const std::optional<platform::DiskSpace>& space);
    // The file names of the shown folder, read now where its listing is
    // still being read beside.
    const std::vector<std::string>& ListedNames();
    void ReadSettings();
    void WriteSettings();
    void SetView(int entry);
    // After a command: where it `changed` the folder, the list is read again
    // beside; Read.
    void Refresh(bool changed);
    // Saves to the file named f in the shown folder, asking first when a file
    // of that name (in any letter case) is listed; false where nothing was
    // saved (called off, refused, no owner to save).
    bool SaveAsked(std::string f);
    // Saves under the name typed in the command row, completed by the main
    // window; as SaveAsked.
    bool SaveTypedName();
    // Asks, then opens the file `name` of the shown folder and closes the window.
    void OpenAsked(std::string name);
    // Read by the command row: opens the listed design named there.
    void OpenTypedName();
    // Gives the selected file the name made from `typed`; false on failure.
    bool RenameSelected(const std::string& typed, std::string* newName = nullptr);
    bool RenameFolder(const std::string& source, const std::string& newName);
    bool CheckName(const std::string& name);
    // Tells the user, and is true, when the folder is one the program uses
    // or holds one, so that it is neither renamed nor thrown away.
    bool RefusedAsTheProgramsOwn(const std::string& folder);
    // The window's "Unknown Error in" box; `cause` goes to the standard error.
    void UnknownError(const std::string& cause);
    void PressRead();
    std::string FilePath(const std::string& name) const;
    // The data folder's design folder, made when it is missing.
    static std::string DesignFolder();

    std::vector<FileFilterEntry> filters_;
    std::int32_t viewEntry_ = 0;
    int lastSortColumn_ = -1;
    // The folder the settings remember where the window could not show it,
    // written back until the user goes to another folder; empty otherwise.
    std::string keptDirectory_;
    std::int32_t keptDirectoryIndex_ = 0;
    // The window moves its folder list itself, not the user.
    bool movingItself_ = false;
    platform::WorkBeside listing_;
    bool listingBeside_ = false;
    // The listing read beside has given the folder's names.
    bool listedNamesCame_ = false;
};
