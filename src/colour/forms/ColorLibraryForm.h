#pragma once
// The colour library browser: the large view the palette window opens beside
// itself for the library chosen in its library panel, in one of four views:
//
//   0 colour guide   the working palette as a table, one row per entry
//   1 printer colour one hue page of the printer colour system as swatches
//   2 DV standard    five pages of the book side by side, seven chips a page
//   3 DV textile     the same for the DV textile book
//
// A double-click on a printer colour cell or a book chip puts that colour
// into the palette's chosen entry, with an undo step, and hides the window.

#include "colour/VShape.h"
#include "common/StringTable.h"
#include "platform/ui/Buttons.h"
#include "platform/sys/Font.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/StringGrid.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class TCanvas;
class TColorData;
class TColourBook;

class TColorLibraryForm : public platform::Form {
public:
    TColorLibraryForm();
    ~TColorLibraryForm() override;

    void FormCreate();
    void FormDestroy();
    void FormResize();

    // ---- what the palette window calls ----
    void SetLibraryKind(int kind);
    // Builds and shows the view of LibraryKind; nothing while hidden.
    void OpenView();
    void CloseView();
    // Repaints the grid or recolours the chips while the window is visible.
    void RefreshView();
    // Shows hue page index 0..72 of the printer colour system in the grid.
    void ShowPrinterPage(int index);
    // What the palette window's search and finder show of a hit: the hue page
    // with the cell (col, row) selected, or the book's pages scrolled so that
    // page index `page` is the middle one of the five where the book allows.
    void ShowPrinterHit(int index, int col, int row);
    void ShowBookHit(int page);

    // ---- handlers ----
    void StringGridDrawCell(int col, int row, const TRect& rect);
    void StringGridDblClick();
    void ScrollBarPantoneChange();
    void ButtonFirstPageClick();
    void ButtonCenterPageClick();
    void ButtonEndPageClick();
    void ButtonBeforePageClick();
    void ButtonNextPageClick();
    void EditPageKeyDown(int& key);
    // Group i (0..4) and chip j (0..6) of the book views.
    void ChipDblClick(int group, int chip);

    // ---- state ----
    int LibraryKind = 0;
    bool Arranged = false;
    bool ViewBuilt = false;
    int PrinterPage = 0;
    int ShownPrinterPage = -1;
    std::array<double, 256> Shares{};
    TStringTable Strings;

    // One page group of the book views: a caption, a group panel and seven
    // chips with their labels.
    struct ChipPair {
        std::unique_ptr<platform::Panel> host;
        TVShape chip;
        std::unique_ptr<platform::Label> label;
    };
    struct PageGroup {
        std::unique_ptr<platform::Label> caption;
        std::unique_ptr<platform::Panel> panel;
        std::vector<std::unique_ptr<ChipPair>> chips;
    };
    std::vector<std::unique_ptr<PageGroup>> PageGroups;

    // ---- controls ----
    platform::Panel Panel;
    platform::StringGrid StringGrid;
    platform::Panel PanelPantone;
    platform::ScrollBar ScrollBarPantone;
    platform::Label LabelStatus;
    platform::Panel ButtonPanel;
    platform::Button ButtonFirstPage, ButtonCenterPage, ButtonEndPage;
    platform::Edit EditPage;
    platform::Button ButtonBeforePage, ButtonNextPage;

private:
    void ApplyFonts();
    void ArrangeControls();
    void ShowBookPages();
    // The book of the DV views (null in the others).
    const TColourBook* Book() const;
    // The last scroll position of the book views: 0 for a book of five pages
    // or fewer.
    int ScrollMax() const;
    void SetScroll(int position);
    // The palette window's start-page field and the page field, from the
    // scroll position.
    void WriteBookFields();
    std::string PageNumberText(int index) const;
    // The size at which the widest label of a printer colour cell fits
    // `width`: the same for every cell, so measured when the grid's font or
    // cell width changes, not once a cell.
    int PrinterLabelSize(TCanvas& canvas, int width);
    struct LabelFit {
        const void* glyphs = nullptr;
        platform::Font font;
        int width = -1;
        int size = 0;
    };
    LabelFit printerLabelFit_;
};

extern TColorLibraryForm* ColorLibraryForm;

// The colour guide's kind name and code texts of a palette entry.
std::string GuideKindName(const TColorData& entry);
std::string GuideCode(const TColorData& entry);
// A colour's CMY values (255 less each channel) as "c - m - y".
std::string CmyText(const RGBQUAD& rgb);

// What the browser's status line and the palette window's printing say of a
// DV book without pages: that it has none and where its file belongs.
std::string NoBookPagesText(const std::string& bookFile);
