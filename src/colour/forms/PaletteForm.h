#pragma once
// The palette window: it owns the program's working palette, shows it in the
// palette grid with the background, foreground and cursor swatches, keeps an
// undo list of palette entries and opens the CMY and HLS panels, the library
// panel with its book buttons, the palette file manager and the colour chart.
//
// It is a tool window kept on top and also the modal colour picker of the
// simulation, capture and yarn list windows (PickColor). The pick ends with OK by the "O K" button or a double-click on an entry.
// Everything done meanwhile stays in the working palette.

#include "colour/DIB256Palette.h"
#include "colour/KShape.h"
#include "colour/Palette.h"
#include "colour/UserColorLibrary.h"
#include "common/StringTable.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/Gauge.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Shape.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/StdControls.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TColourBook;
struct SheetJob;

// One colour of a user colour library as a drop into the palette takes it.
struct TDroppedColor {
    std::uint16_t Kind = 0; // the low 16 bits of the library's kind
    std::uint16_t Page = 0;
    std::uint8_t Number = 0;
    std::uint8_t Red = 0, Green = 0, Blue = 0;
    std::string Name;
    // Only for the PANTONE kinds 6 and 22.
    std::string PantoneColorName;
    std::string BookName;
};

// What the palette grid needs of the user colour library window's colour grid
// to take a dragged block of its colours. The grid shows library colour
// row x 7 + column in its cell at (row, column).
class IUserColorDragSource {
public:
    virtual ~IUserColorDragSource() = default;
    // The control a drag of library colours starts from.
    virtual const platform::Control* DragControl() const = 0;
    // Stops the source from starting another drag.
    virtual void ClearDragArmed() = 0;
    // The path of the open library, recorded with every dropped colour.
    virtual std::string LibraryFileName() const = 0;
    virtual int ColorCount() const = 0;
    // The selected cells: rows top..bottom, columns left..right.
    virtual void Selection(int& top, int& left, int& bottom, int& right) const = 0;
    virtual TDroppedColor LibraryColor(int index) const = 0;
};

// The user colour library window registers its grid here while it exists.
extern IUserColorDragSource* UserColorDragSource;

class TPaletteForm : public platform::Form {
public:
    TPaletteForm();
    ~TPaletteForm() override;

    // ---- what other windows use ----
    void FormCreate();
    void FormDestroy();
    // Binds the palette (null: the window's own) to the grid, closing any
    // panel; does nothing while the window is hidden. The flag is not used.
    void AssignPalette(TPalette* palette, int flag = 0);
    // Binds the window's own palette, showing the window for the moment the
    // binding needs and hiding it again.
    void BindOwnPalette();
    // The modal colour pick: the own palette bound, then the window shown
    // modally; the chosen foreground colour on OK, nothing otherwise.
    // `before` runs between binding and showing (to offer a colour).
    std::optional<TColor> PickColor(const std::function<void()>& before = {});
    void PushUndo();
    // The same for any entry (the library windows write several at once).
    void PushUndo(int index);
    void ClosePanel();
    void ResetLibraryPanel();

    TStringTable Strings;
    // The working palette, owned.
    TPalette* Palette = nullptr;
    TDIB256Palette DIB256Palette;

    // ---- state ----
    enum PanelModes { NoPanel = 0, CMYPanel = 1, HLSPanel = 2, LibraryPanelMode = 3, ChartPanel = 5 };
    int PanelMode = NoPanel;
    // 0 colour guide, 1 printer colour, 2 DV standard, 3 DV textile, 4 user
    // colour, 6 PANTONE colour.
    int LibraryKind = 0;
    struct UndoRecord {
        int Index = 0;
        TColorData Entry;
    };
    std::vector<UndoRecord> UndoList;
    bool Undoing = false;
    bool PanelArmed = false;
    bool UndoTaken = false;
    bool EditedSinceMatch = true;
    bool WriteThrough = true;
    std::unique_ptr<TColorData> SearchColorData;
    int BookHitPage = -1;
    int BookHitEntry = -1;
    int PrinterHitPage = -1;
    // The mask of the search field (empty: none), set by the book buttons.
    std::string SearchMask;

    // CMY panel values.
    int OriginCyan = 0, OriginMagenta = 0, OriginYellow = 0;
    std::uint8_t EditRed = 0, EditGreen = 0, EditBlue = 0;
    bool DragCyan = false, DragMagenta = false, DragYellow = false;
    // HLS panel values.
    int PanelHue = 0, PanelLightness = 0, PanelSaturation = 0;
    int OriginHue = 0, OriginLightness = 0, OriginSaturation = 0;
    bool HueMarkerShown = false, TriangleMarkerShown = false;
    bool DraggingRing = false, DraggingTriangle = false;

    // ---- controls ----
    platform::Panel SwatchPanel;
    platform::Panel BGColorHost, FGColorHost, CursorColorHost, DIB256PaletteHost;
    TKShape BGColor, FGColor, CursorColor;
    platform::Shape ShapeCMY, ShapeHLS, ShapeLibrary, ShapeFile, ShapeChart, ShapeUndo, Shape2;
    platform::Button sbCMY, sbHLS, sbLibrary, sbFile, sbChart, sbUndo, BitBtnOK, SpeedButtonExit;

    platform::Panel PanelCMY;
    platform::VGauge VGaugeCyan, VGaugeMagenta, VGaugeYellow;
    platform::Label LabelCyan, LabelMagenta, LabelYellow;
    platform::SpinEdit VSEditCyan, VSEditMagenta, VSEditYellow;
    platform::Shape ShapeCMYColor, ShapeCMYOriginColor;
    platform::Button ButtonCMYToLibrary, ButtonCMYToPantone;

    platform::Panel PanelHLS;
    platform::Image ImgCircle;
    platform::Label LabelH, LabelL, LabelS;
    platform::SpinEdit VSHlsH, VSHlsL, VSHlsS;
    platform::Shape ShapeHLSColor, ShapeHLSOriginColor;
    platform::Button ButtonHLSToLibrary, ButtonHLSToPantone;

    platform::Panel PanelLibrary;
    platform::Button sbColorGuide, sbDVStandard, sbPrinterColor, sbDVTextile, sbUserColor, sbPantoneColor;
    platform::PageControl PageControlLibrary;
    // The search, finder and print pages; their contents come with the
    // library search and the colour page printing.
    platform::TabSheet TabSearch, TabFinder, TabPrint;
    platform::MaskEdit EditLibrarySearch;
    platform::CheckBox CheckBoxLibrary;
    // Print page: chip size (DV books: 0 small, 1 large), first page and
    // number of pages.
    platform::ComboBox ComboBoxSize;
    platform::Label LabelSize, LabelStart, LabelNumber;
    platform::Edit EditStart, EditNumber;
    platform::Button ButtonLibraryPrintStart;

    // ---- library search and finder (PaletteSearch.cpp) ----
    // The code and location captions of the three pages.
    platform::Label LabelSearchCode{&TabSearch}, LabelLocateSearch{&TabSearch};
    platform::Label LabelFinderCode{&TabFinder}, LabelLocateFinder{&TabFinder};
    platform::Label LabelLocatePrint{&TabPrint};
    platform::Label LabelLibrarySearch{&TabSearch};
    platform::Shape ShapeLibrarySearch{&TabSearch};
    platform::Button ButtonLibrarySearchOK{&TabSearch};
    platform::Edit EditLocateSearch{&TabSearch};
    platform::Button spLocateSearch{&TabSearch};
    platform::CheckBox CheckBoxSearch{&TabSearch};
    platform::Label LabelLibraryFinder{&TabFinder};
    platform::Shape ShapeLibraryFinder{&TabFinder};
    platform::Edit EditLocateFinder{&TabFinder};
    platform::Button spLocateFinder{&TabFinder};
    platform::CheckBox CheckBoxFinder{&TabFinder};
    platform::Edit EditLocatePrint{&TabPrint};
    platform::Button spLocatePrint{&TabPrint};
    int PrinterHitNumber = -1, PrinterHitStep = -1;
    // The user colour found by the Search page.
    TUserColorEntry SearchUserEntry;
    std::string SearchUserPath;

    void CreateSearchPages();
    void EditLibrarySearchChange();
    void EditLibrarySearchKeyDown(int& key);
    void ButtonLibrarySearchOKClick();
    void PageControlLibraryChange();
    void RunFinder(int paletteIndex);
    // Copies a location into all three location fields.
    void SetLocations(const std::string& location);
    // The library to print: the print location field alone.
    void SetPrintLocation(const std::string& path);
    void spLocateClick(bool printPage);
    void SubfolderBoxClick(platform::CheckBox& clicked);
    // The finder's text for a user colour: "[name]  code".
    static std::string FinderLabel(const TUserColorEntry& entry);

    // The HLS picture, 140 x 140, 24 bits, rows from the top.
    static constexpr int kCircleSize = 140;
    std::vector<std::uint8_t> CirclePixels;

    // ---- handlers ----
    void BGColorClick();
    void BGColorMouseMove();
    void DIB256PaletteChoiceIndexChange();
    void DIB256PaletteColorChange();
    void DIB256PaletteCursorIndexChange();
    void DIB256PaletteUseColorChange();
    bool DIB256PaletteDragOver(const platform::Control* source) const;
    void DIB256PaletteDragDrop(int x, int y);
    void DIB256PaletteDblClick();
    void sbCMYClick();
    void sbHLSClick();
    void sbLibraryClick();
    void sbChartClick();
    void sbFileClick();
    void SpeedButtonExitClick();
    void sbColorGuideClick();
    void sbPrinterColorClick();
    void sbDVStandardClick();
    void sbDVTextileClick();
    void sbUserColorClick();
    void sbPantoneColorClick();
    // "Display the library": shows the current library's window (building the
    // browser's view) or tears the view down and hides the library windows.
    void CheckBoxLibraryClick();
    void sbUndoClick();
    void ClearUndo();

    // Print page: after the print options window, prints the pages of the
    // current library: colour sheets for the printer colour system and the DV
    // books (each sheet a job of its own), the user library's pages or the
    // page-layout book's sheets.
    void ButtonLibraryPrintStartClick();
    void PrintPrinterPages(const std::string& start, const std::string& number, int copies, int method);
    void PrintStandardPages(int size, const std::string& start, const std::string& number, int copies, int method);
    void PrintTextilePages(int size, const std::string& start, const std::string& number, int copies, int method);

    // CMY panel.
    void RefreshCMYPanel();
    void ApplyCyan();
    void ApplyMagenta();
    void ApplyYellow();
    void CMYFieldChange(int channel);
    void GaugeMouse(int channel, int y);
    void ShapeCMYOriginColorMouseDown(platform::MouseButton button);
    void ButtonCMYToLibraryClick() { BookMatch(false, false); }
    void ButtonCMYToPantoneClick() { BookMatch(false, true); }

    // HLS panel.
    void RefreshHLSPanel();
    void DrawHueRing();
    void DrawTriangle(int hue);
    void DrawHueMarker(int hue);
    void DrawTriangleMarker(int saturation, int lightness);
    void HueChanged();
    void LightnessChanged();
    void SaturationChanged();
    // Lightness and saturation move the triangle marker alike.
    void TriangleValueChanged(int& value, const platform::SpinEdit& field);
    void HLSFieldChange(int field);
    void ApplyHLS();
    void HueFromPoint(int x, int y);
    void LightSatFromPoint(int x, int y);
    void ImgCircleMouseDown(int x, int y);
    void ImgCircleMouseMove(int x, int y);
    void ImgCircleMouseUp();
    void ShapeHLSOriginColorMouseDown(platform::MouseButton button);
    void ButtonHLSToLibraryClick() { BookMatch(true, false); }
    void ButtonHLSToPantoneClick() { BookMatch(true, true); }

    // The book match of either panel: the DV books, or the PANTONE books.
    void BookMatch(bool hlsPanel, bool pantone);
    // Writes the nearer of the two books' nearest entries (the first book on
    // a tie) into the chosen entry, or the plain colour when neither has
    // one; the colour that stays in the entry.
    TColor MatchBookColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, bool pantone);
    static int ColorDistance(std::uint8_t r1, std::uint8_t g1, std::uint8_t b1, std::uint8_t r2, std::uint8_t g2,
                             std::uint8_t b2);

private:
    static constexpr TColor kFrameOpen = 0x0000FF; // red
    static constexpr TColor kFrameClosed = clWhite;
    static constexpr int kPanelTop = 159;
    // The client height with every panel closed ends above the exit bar.
    static constexpr int kBaseHeight = 158;

    // The controls of the CMY and HLS panels (PaletteColourPanels.cpp) and
    // of the library panel (PaletteLibraryPanel.cpp), built by the constructor.
    void LayOutColourPanels();
    void LayOutLibraryPanel();
    void ApplyFonts();
    void SetTexts();
    void LayOutPanelFoot(bool hlsPanel);
    void OpenColourPanel(int mode);
    platform::Shape* FrameOf(int mode);
    void ShowCircle();
    void SetPixel(int x, int y, RGBQUAD c);
    void XorCircle(int left, int top, int right, int bottom);
    // The colour of the three HLS fields.
    void HLSFieldColour(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) const;
    void ShowEditedSwatches(TColor colour);
    void ChooseLibraryKind(int kind);
    // The location fields, their browse buttons and the sub-folder boxes of
    // the Search and Finder pages, and the Print page's location.
    void EnableLocations(bool searchAndFinder, bool print);
    // The Search page's result label and swatch: nothing found.
    void ShowNotFound();
    void HideLibraryWindows(bool browser, bool user, bool pantone);
    void PrintBookPages(const TColourBook* book, int size, const std::string& start, const std::string& number,
                        int copies, int method);
    void PrintSheets(const std::vector<SheetJob>& sheets, int copies, int method);
};

extern TPaletteForm* PaletteForm;
