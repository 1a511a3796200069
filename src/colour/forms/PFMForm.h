#pragma once
// The palette file manager: a modal dialog that reads, merges, saves, renames
// and deletes palette files (*.fcr) and previews a file's colours in a grid
// of its own palette before it is used. The mode buttons choose what a
// double-click on a file does; Save As completes with its own button or Enter.

#include "colour/DIB256Palette.h"
#include "colour/Palette.h"
#include "common/StringTable.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/FolderList.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RootChooser.h"
#include "platform/ui/StdControls.h"

#include <memory>
#include <string>

class TPFMForm : public platform::Form {
public:
    enum Modes { ReadMode = 0, MergeMode = 1, SaveMode = 2, SaveAsMode = 3, RenameMode = 4, DeleteMode = 5 };

    TPFMForm();
    ~TPFMForm() override;

    void FormCreate();
    void FormClose();
    void SbReadClick() { SetMode(ReadMode); }
    void SbMergeClick() { SetMode(MergeMode); }
    void SbSaveClick() { SetMode(SaveMode); }
    void SbSaveAsClick();
    void SbRenameClick() { SetMode(RenameMode); }
    void SbDeleteClick() { SetMode(DeleteMode); }
    void sbExitClick();
    void PFMFileListBoxClick();
    void PFMFileListBoxDblClick();
    void FileEditChange();
    void sbSv_asClick();
    void FileEditKeyDown(int& key);
    void ReviewPaletteMouseMove();

    // The actions, on the selected file (the full path; empty: none).
    void MergeFile(const std::string& path);
    void SaveFile(const std::string& name);
    bool RecycleFile(const std::string& path);
    void RenameFile(const std::string& path);
    // The selected file's full path, empty when none is selected.
    std::string SelectedFile() const;
    // Reads the listed folder's palette files again.
    void RefreshFileList();

    int FileMode = ReadMode;
    std::unique_ptr<TPalette> PreviewPalette;
    TStringTable Strings;

    platform::Panel ButtonBar;
    platform::Button SbRead, SbMerge, SbSave, SbSaveAs, SbRename, SbDelete, sbExit;
    platform::Panel DriveRow;
    platform::Label DriveLabel;
    platform::RootChooser PFMDriveComboBox;
    platform::Panel FolderRow;
    platform::Label FolderLabel, FolderName;
    platform::Panel NameRow;
    platform::Label NameLabel;
    platform::Edit FileEdit;
    platform::Button sbSv_as;
    platform::Panel Lists;
    platform::FolderList PFMDirectoryListBox;
    platform::Splitter Splitter;
    platform::ListView PFMFileListBox;
    platform::Panel ReviewHost;
    TDIB256Palette ReviewPalette;
    platform::StatusBar StatusBar;

private:
    void SetMode(int mode);
    // Ends an action: the Read button down and the mode back to Read.
    void BackToRead();
    std::string text(int index, const char* fallback) const;
    // The name with ".fcr" appended when it holds no point; empty when the
    // name is empty, "/" or holds a "/" (the invalid-name message shown).
    std::string CheckedName(const std::string& name);
    void AfterPaletteChange();
};

// A palette file name as the manager completes it: ".fcr" appended to a name
// without a point. Empty for a name that cannot name a file in the folder:
// empty, a bare extension, or one holding "/".
std::string CompletePaletteFileName(const std::string& name);
