#pragma once
// The page-layout colour library window: one PANTONE book (a `.pcl` file)
// shown as the printed fan book shows it, pages of 7 colours, 5 pages side by
// side, paged with a scroll bar; under each colour one tag text of it, chosen
// in the tag list.
//
// One instance, reached through DTPColorLibraryForm, created on first use
// without an owner (EnsureDTPColorLibraryForm) and hidden until the palette
// window shows it. It never reads a book file itself: a book is copied over
// the working copy (Backup/pantonecolorlib.bak in the data folder) and every
// operation reads the working copy whole and closes it again; the pages shown
// come from the copy read when it was last written.
//
// Services to other windows: LibraryNameComboBxCloseUp and SelectLibrary
// switch the book, ShowListedBook shows the listed one, FindColorByText and FindNearestColor search the shown
// book (the palette window's search and finder, the user colour data
// window's code search, the project export), the book list's items name the
// books. Colours go into the working palette through PalettePicks().

#include "colour/PageLayoutView.h"
#include "colour/VShape.h"
#include "colour/forms/UserColorDataForm.h"
#include "common/StringTable.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/FolderList.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RootChooser.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/WorkBeside.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TDTPColorLibraryForm : public platform::Form, public IPantoneBooks {
public:
    TDTPColorLibraryForm();
    ~TDTPColorLibraryForm() override;

    static constexpr int ChipsPerPage = kPclChipsPerPage;
    static constexpr int PagesShown = kPclPagesShown;

    TStringTable Strings; // section DTPColorLibrary

    // The file panel: made first, so the book bar and the pages, made after
    // it, lie over it; nothing brings it forward, and only the keyboard
    // reaches it. A double-click (or Enter) on a book in its file list shows
    // that book, wherever it lies.
    platform::Panel Panel1{this};
    platform::Button SbRead{&Panel1}, SbSave{&Panel1}, SbSaveAs{&Panel1}, SbRename{&Panel1}, SbDelete{&Panel1};
    platform::Button sbMake{&Panel1, "make"};
    platform::Panel Panel2{this};
    platform::RootChooser PFMDriveComboBox{&Panel2};
    platform::Label Label4{&Panel2};
    platform::Edit FileEdit{&Panel2};
    platform::Button sbSv_as{&Panel2};
    platform::Panel Panel5{this};
    platform::FolderList PFMDirectoryListBox{&Panel5};
    platform::Splitter Splitter1{&Panel5, &PFMDirectoryListBox};
    platform::ListView PFMFileListBox{&Panel5};
    platform::StatusBar StatusBar1{this};
    // The `.pcl` files of the file panel's folder, as listed.
    std::vector<std::string> FileNames;

    platform::Panel Panel4{this};
    platform::ComboBox LibraryNameComboBx{&Panel4, platform::ComboBox::Style::DropDownList};
    platform::Label lbBookName{&Panel4};
    platform::ComboBox rzcomboTagChange{&Panel4, platform::ComboBox::Style::DropDownList};
    platform::Button sbAllToPalette{&Panel4};

    platform::Panel StatusPanel{this};
    platform::Label StatusLabel{&StatusPanel};
    platform::Button sbExit{&StatusPanel};

    platform::Panel PanelPantone{this};
    platform::ScrollBar ScrollBarPantone{&PanelPantone};
    platform::Panel ButtonPanel{&PanelPantone};
    platform::Button ButtonFirstPage{&ButtonPanel};
    platform::Button ButtonCenterPage{&ButtonPanel};
    platform::Button ButtonEndPage{&ButtonPanel};
    platform::Edit EditPage{&ButtonPanel};
    platform::Button ButtonBeforePage{&ButtonPanel};
    platform::Button ButtonNextPage{&ButtonPanel};

    struct Chip {
        explicit Chip(platform::Control* panel) : Host(panel), Label(panel) {}
        platform::Panel Host;
        TVShape Shape;
        platform::Label Label;
    };
    struct PageColumn {
        explicit PageColumn(platform::Control* pages) : PageLabel(pages), PagePanel(pages) {}
        platform::Label PageLabel;
        platform::Panel PagePanel;
        std::vector<std::unique_ptr<Chip>> Chips;
    };
    std::vector<std::unique_ptr<PageColumn>> PageColumns;

    int SelectedPage = -1;
    int SelectedChip = -1;
    std::string CurrentFile;
    std::string CurrentFolder;
    std::string WorkingCopyPath;
    // The tag of each entry of the tag list.
    std::vector<TUCLTagNum> TagMap;

    // The user colour edit of a modifiable colour: given the selected record,
    // it returns the edited colour, or nothing when the user cancelled. By
    // default a modal user colour data window; tests put a script here.
    std::function<std::optional<TColorData>(const TPclRecord&)> EditColour;

    void FormCreate();
    void FormResize();
    void FormDestroy();
    static std::string BookFolder();
    // The folder an earlier run left the file panel in, as it reads at
    // start-up (before the window is made, so that it can be looked at ahead).
    static std::string RememberedFolder();

    // Book switches.
    void LibraryNameComboBxCloseUp();
    // Shows the book the book list names, as the user's choice of it does,
    // but leaves the folder the window remembers as it was: for the window
    // shown by another, which chose nothing.
    void ShowListedBook();
    void SelectLibrary(int mode, const std::string& name, int index);

    // Searches of the shown book; a hit is selected and scrolled to.
    bool FindColorByText(const std::string& text, TColorData& record, bool fromSelection, bool previous);

    // ---- IPantoneBooks, for the user colour data window ----
    std::vector<std::string> BookNames() const override { return LibraryNameComboBx.items(); }
    int ShownBook() const override { return LibraryNameComboBx.itemIndex(); }
    void SelectBook(const std::string& name, int index) override { SelectLibrary(0, name, index); }
    void SwitchToBook(const std::string& name, int index) override;
    bool FindBookColor(const std::string& text, TColorData& record) override
    {
        return FindColorByText(text, record, false, false);
    }
    bool FindNearestColor(const RGBQUAD& colour, TColor& found, TColorData* record, std::string& name);
    // The project export's form: only the name.
    bool FindNearestColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::string& name);

    void ShowPages();
    // Renders sheets of the shown book (size 0 Small, else Large) from a
    // start page, as many as asked and the book holds, and prints them
    // (mode 0 or 1, the print method; each sheet its own job of one run,
    // sheet 1 first) or saves them as one picture (mode 2, sheet 1 lowest) to
    // `saveName` with the extension and format of the save dialog's filter
    // index 1..9. Bad page texts are refused with a message.
    bool ExportLibraryPages(int size, const std::string& startPage, const std::string& sheetCount, int copies,
                            int mode, const std::string& saveName = {}, int filterIndex = 0);
    void LoadTagList();
    void MoveTagToTop(int index);
    TUCLTagNum SelectedTag() const;
    void SelectChip(int column, int chip);
    bool IsSelectedChip(int column, int chip) const;
    void SelectRecord(int index);
    int SelectedIndex() const { return SelectedPage * ChipsPerPage + SelectedChip; }

    void ChipMouseDown(int column, int chip, platform::MouseButton button);
    void ChipDblClick(int column, int chip);
    void sbAllToPaletteClick();
    void ScrollBarPantoneChange();
    void SbExitClick() { hideForm(); }

    // The file panel.
    void SbReadClick();
    void PFMFileListBoxClick();
    void PFMFileListBoxDblClick();
    void FileEditKeyDown(int& key);
    void sbSv_asClick();
    // Builds the PANTONE cotton book from its text export (the developer
    // tool): "pantone tcx.txt" in the data folder gives the book there.
    void sbMakeClick();
    void RefreshFileList();
    // The book files of the shown folder are being read beside and have not
    // come in.
    bool ListingBeside() const { return listingBeside_; }

private:
    // The same, the names read on a thread of their own and shown when they
    // come, for a folder none the user went to in this run.
    void RefreshFileListBeside();
    void ShowFileNames(std::vector<std::string> names);
    void SetupPages();
    void SetupFilePanel();
    void PaintChip(Chip& chip, bool selected);
    bool EnsureBackupFolder();
    // Copies a book over the working copy, asking first when that would lose
    // rewritten colours; reports a failure. False when nothing was copied.
    bool CopyBookIn(const std::string& source);
    void ShowBookState();
    void ShowInformation(const TPclRecord& record);
    std::string Text(int index, const char* fallback) const;

    // Reads the working copy into shownBook_; done when it was written (a
    // book copied in, a colour rewritten), not at every scroll.
    void ReadShownBook();

    // The book file the working copy was last copied from.
    std::string shownSource_;
    // The working copy as last read, and whether it could be read.
    TPclBook shownBook_;
    bool shownBookRead_ = false;
    // While the remembered folder is being shown, its files are read beside.
    bool showingRemembered_ = false;
    bool listingBeside_ = false;
    // Last, so that it goes first: no step of a listing outlives the window.
    platform::WorkBeside listing_;
};

extern TDTPColorLibraryForm* DTPColorLibraryForm;

// The window, created hidden when it does not exist yet.
TDTPColorLibraryForm* EnsureDTPColorLibraryForm();
// Frees the window (with the palette window that shows it, or at exit).
void FreeDTPColorLibraryForm();
