#include "colour/forms/PaletteForm.h"

#include "colour/ColorConvert.h"
#include "colour/ColourBooks.h"
#include "colour/ColourSheetSources.h"
#include "colour/ColourSheets.h"
#include "colour/forms/ColorChartForm.h"
#include "colour/forms/CommonPrintForm.h"
#include "colour/forms/ColorLibraryForm.h"
#include "colour/forms/DTPColorLibraryForm.h"
#include "colour/forms/PFMForm.h"
#include "colour/forms/UserColorLibForm.h"
#include "common/Common.h"
#include "common/Helpers.h"
#include "common/forms/GraphicControlHost.h"
#include "common/forms/WindowTexts.h"
#include "platform/sys/Convert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>

TPaletteForm* PaletteForm = nullptr;
IUserColorDragSource* UserColorDragSource = nullptr;

namespace {

constexpr TColor kFrameOpen = 0x0000FF; // red
constexpr TColor kFrameClosed = clWhite;
constexpr TColor kFace = 0xF0F0F0;
constexpr int kPanelTop = 159;
// The client height with every panel closed ends above the exit bar.
constexpr int kBaseHeight = 158;

double Degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

std::string Num(int v)
{
    return std::to_string(v);
}

int FieldValue(const platform::SpinEdit& field)
{
    return static_cast<int>(std::lround(field.value()));
}

} // namespace

TPaletteForm::TPaletteForm()
    : platform::Form(platform::FormKind::ToolWindow), SwatchPanel(this), BGColorHost(&SwatchPanel),
      FGColorHost(&SwatchPanel), CursorColorHost(&SwatchPanel), DIB256PaletteHost(this), ShapeCMY(this),
      ShapeHLS(this), ShapeLibrary(this), ShapeFile(this), ShapeChart(this), ShapeUndo(this), Shape2(this),
      sbCMY(this, {}, platform::Button::Kind::Speed), sbHLS(this, {}, platform::Button::Kind::Speed),
      sbLibrary(this, {}, platform::Button::Kind::Speed), sbFile(this, {}, platform::Button::Kind::Speed),
      sbChart(this, {}, platform::Button::Kind::Speed), sbUndo(this, {}, platform::Button::Kind::Speed),
      BitBtnOK(this, "O K", platform::Button::Kind::Bitmap), SpeedButtonExit(this, {}, platform::Button::Kind::Speed),
      PanelCMY(this), VGaugeCyan(&PanelCMY), VGaugeMagenta(&PanelCMY), VGaugeYellow(&PanelCMY),
      LabelCyan(&PanelCMY, "Cyan"), LabelMagenta(&PanelCMY, "Magenta"), LabelYellow(&PanelCMY, "Yellow"),
      VSEditCyan(&PanelCMY), VSEditMagenta(&PanelCMY), VSEditYellow(&PanelCMY), ShapeCMYColor(&PanelCMY),
      ShapeCMYOriginColor(&PanelCMY), ButtonCMYToLibrary(&PanelCMY), ButtonCMYToPantone(&PanelCMY), PanelHLS(this),
      ImgCircle(&PanelHLS), LabelH(&PanelHLS, "H"), LabelL(&PanelHLS, "L"), LabelS(&PanelHLS, "S"),
      VSHlsH(&PanelHLS), VSHlsL(&PanelHLS), VSHlsS(&PanelHLS), ShapeHLSColor(&PanelHLS),
      ShapeHLSOriginColor(&PanelHLS), ButtonHLSToLibrary(&PanelHLS), ButtonHLSToPantone(&PanelHLS),
      PanelLibrary(this), sbColorGuide(&PanelLibrary, {}, platform::Button::Kind::Speed),
      sbDVStandard(&PanelLibrary, "DV Standard", platform::Button::Kind::Speed),
      sbPrinterColor(&PanelLibrary, {}, platform::Button::Kind::Speed),
      sbDVTextile(&PanelLibrary, "DV Textile", platform::Button::Kind::Speed),
      sbUserColor(&PanelLibrary, {}, platform::Button::Kind::Speed),
      sbPantoneColor(&PanelLibrary, "PANTONE\xC2\xAE Color", platform::Button::Kind::Speed),
      PageControlLibrary(&PanelLibrary), TabSearch(&PageControlLibrary, "Search"),
      TabFinder(&PageControlLibrary, "Finder"), TabPrint(&PageControlLibrary, "Print"), EditLibrarySearch(&TabSearch),
      CheckBoxLibrary(&PanelLibrary), ComboBoxSize(&TabPrint, platform::ComboBox::Style::DropDownList),
      LabelSize(&TabPrint), LabelStart(&TabPrint), LabelNumber(&TabPrint), EditStart(&TabPrint),
      EditNumber(&TabPrint), ButtonLibraryPrintStart(&TabPrint), CirclePixels(kCircleSize * kCircleSize * 3, 0xF0)
{
    name = "PaletteForm";
    setCaption("Palette");
    setStayOnTop(true);
    setBounds(720, 244, 256, 170);

    // Swatches and grid.
    SwatchPanel.setBounds(0, 0, 39, 100);
    SwatchPanel.setBevel(platform::Bevel::Lowered);
    BGColorHost.setBounds(2, 2, 35, 23);
    FGColorHost.setBounds(2, 26, 35, 47);
    CursorColorHost.setBounds(2, 74, 35, 24);
    DIB256PaletteHost.setBounds(40, 0, 208, 100);
    DIB256PaletteHost.setBevel(platform::Bevel::None);
    DIB256PaletteHost.name = "DIB256Palette";
    HostGraphicControl(BGColor, BGColorHost);
    HostGraphicControl(FGColor, FGColorHost);
    HostGraphicControl(CursorColor, CursorColorHost);
    HostGraphicControl(DIB256Palette, DIB256PaletteHost);
    FGColor.SetTextX(25);
    FGColor.SetTextY(5);
    FGColor.SetTextX1(25);
    FGColor.SetTextY1(20);
    CursorColor.SetTextX(25);
    CursorColor.SetTextY(5);
    DIB256Palette.SetNumXSquares(7);
    DIB256Palette.SetNumYSquares(4);
    DIB256Palette.SetTab(2);

    // Panel buttons with their frames.
    const std::pair<platform::Button*, platform::Shape*> panelButtons[] = {
        {&sbCMY, &ShapeCMY}, {&sbHLS, &ShapeHLS}, {&sbLibrary, &ShapeLibrary}, {&sbFile, &ShapeFile},
        {&sbChart, &ShapeChart}};
    const char* const buttonNames[] = {"sbCMY", "sbHLS", "sbLibrary", "sbFile", "sbChart"};
    for (int i = 0; i < 5; ++i) {
        auto [button, frame] = panelButtons[i];
        button->name = buttonNames[i];
        button->setBounds(5 + 30 * i, 104, 25, 25);
        button->setGroupIndex(1);
        button->setAllowAllUp(true);
        frame->setBounds(3 + 30 * i, 102, 29, 29);
    }
    sbUndo.name = "sbUndo";
    sbUndo.setBounds(155, 104, 25, 25);
    sbUndo.setGroupIndex(2);
    sbUndo.setAllowAllUp(true);
    sbUndo.setEnabled(false);
    ShapeUndo.setBounds(153, 102, 29, 29);
    BitBtnOK.name = "BitBtnOK";
    BitBtnOK.setBounds(203, 104, 40, 25);
    BitBtnOK.setModalResult(platform::ModalResult::Ok);
    Shape2.setBounds(201, 102, 44, 29);
    SpeedButtonExit.name = "SpeedButtonExit";
    SpeedButtonExit.setBounds(0, 135, 245, 24);
    for (platform::Shape* s : {&ShapeCMY, &ShapeHLS, &ShapeLibrary, &ShapeFile, &ShapeChart, &ShapeUndo, &Shape2}) {
        s->setPen({clWhite, 0});
        s->setBrushColor(kFrameClosed);
    }
    const char* const glyphs[] = {"palette-cmy.png", "palette-hls.png", "palette-library.png", "palette-file.png",
                                  "palette-chart.png", "palette-undo.png", "palette-exit.png"};
    platform::Button* glyphButtons[] = {&sbCMY, &sbHLS, &sbLibrary, &sbFile, &sbChart, &sbUndo, &SpeedButtonExit};
    for (int i = 0; i < 7; ++i)
        glyphButtons[i]->setGlyphFile(DataFile(std::string("glyphs/") + glyphs[i]));

    // CMY panel.
    PanelCMY.name = "PanelCMY";
    PanelCMY.setBounds(0, kPanelTop, 248, 258);
    platform::VGauge* gauges[] = {&VGaugeCyan, &VGaugeMagenta, &VGaugeYellow};
    platform::SpinEdit* cmyFields[] = {&VSEditCyan, &VSEditMagenta, &VSEditYellow};
    platform::Label* cmyLabels[] = {&LabelCyan, &LabelMagenta, &LabelYellow};
    const platform::Color barColours[] = {0xFFFF00, 0xFF00FF, 0x00FFFF}; // aqua, fuchsia, yellow
    for (int c = 0; c < 3; ++c) {
        gauges[c]->setBounds(11 + 34 * c, 11, 30, 140);
        gauges[c]->setRange(0, 255);
        gauges[c]->setForeColor(barColours[c]);
        cmyLabels[c]->setBounds(116, 24 + 45 * c, 50, 16);
        cmyFields[c]->setBounds(171, 20 + 45 * c, 65, 24);
        cmyFields[c]->setMinValue(0);
        cmyFields[c]->setMaxValue(255);
        cmyFields[c]->onChange = [this, c] { CMYFieldChange(c); };
        gauges[c]->onMouseDown = [this, c](platform::MouseButton, platform::ShiftState, int, int y) {
            (c == 0 ? DragCyan : c == 1 ? DragMagenta : DragYellow) = true;
            GaugeMouse(c, y);
        };
        gauges[c]->onMouseMove = [this, c](platform::ShiftState, int, int y) {
            if (c == 0 ? DragCyan : c == 1 ? DragMagenta : DragYellow)
                GaugeMouse(c, y);
        };
        gauges[c]->onMouseUp = [this, c](platform::MouseButton, platform::ShiftState, int, int y) {
            bool& drag = c == 0 ? DragCyan : c == 1 ? DragMagenta : DragYellow;
            if (drag)
                GaugeMouse(c, y);
            drag = false;
        };
    }
    VGaugeCyan.name = "VGaugeCyan";
    VGaugeMagenta.name = "VGaugeMagenta";
    VGaugeYellow.name = "VGaugeYellow";
    VSEditCyan.name = "VSEditCyan";
    VSEditMagenta.name = "VSEditMagenta";
    VSEditYellow.name = "VSEditYellow";
    // A click in the cyan or yellow field selects its text (the magenta
    // field does not).
    VSEditCyan.onClick = [this] { VSEditCyan.selectAll(); };
    VSEditYellow.onClick = [this] { VSEditYellow.selectAll(); };
    LayOutPanelFoot(false);

    // HLS panel.
    PanelHLS.name = "PanelHLS";
    PanelHLS.setBounds(0, kPanelTop, 248, 258);
    ImgCircle.name = "ImgCircle";
    ImgCircle.setBounds(11, 11, 142, 142);
    platform::SpinEdit* hlsFields[] = {&VSHlsH, &VSHlsL, &VSHlsS};
    platform::Label* hlsLabels[] = {&LabelH, &LabelL, &LabelS};
    const int hlsMax[] = {359, 100, 100};
    const char* const hlsNames[] = {"VSHlsH", "VSHlsL", "VSHlsS"};
    for (int f = 0; f < 3; ++f) {
        hlsLabels[f]->setBounds(171, 24 + 45 * f, 12, 16);
        hlsFields[f]->name = hlsNames[f];
        hlsFields[f]->setBounds(184, 20 + 45 * f, 50, 24);
        hlsFields[f]->setMinValue(0);
        hlsFields[f]->setMaxValue(hlsMax[f]);
        hlsFields[f]->onChange = [this, f] { HLSFieldChange(f); };
        hlsFields[f]->onClick = [field = hlsFields[f]] { field->selectAll(); };
    }
    ImgCircle.onMouseDown = [this](platform::MouseButton, platform::ShiftState, int x, int y) {
        ImgCircleMouseDown(x, y);
    };
    ImgCircle.onMouseMove = [this](platform::ShiftState, int x, int y) { ImgCircleMouseMove(x, y); };
    ImgCircle.onMouseUp = [this](platform::MouseButton, platform::ShiftState, int, int) { ImgCircleMouseUp(); };
    LayOutPanelFoot(true);

    // Library panel.
    PanelLibrary.name = "PanelLibrary";
    PanelLibrary.setBounds(0, kPanelTop, 248, 309);
    const std::pair<platform::Button*, const char*> books[] = {
        {&sbColorGuide, "sbColorGuide"}, {&sbDVStandard, "sbDVStandard"}, {&sbPrinterColor, "sbPrinterColor"},
        {&sbDVTextile, "sbDVTextile"},   {&sbUserColor, "sbUserColor"},   {&sbPantoneColor, "sbPantoneColor"}};
    for (auto [button, buttonName] : books) {
        button->name = buttonName;
        button->setGroupIndex(3);
    }
    sbColorGuide.setBounds(4, 5, 117, 22);
    sbDVStandard.setBounds(125, 4, 117, 22);
    sbPrinterColor.setBounds(4, 30, 117, 22);
    sbDVTextile.setBounds(125, 30, 117, 22);
    sbUserColor.setBounds(4, 56, 117, 22);
    sbPantoneColor.setBounds(125, 56, 117, 22);
    sbDVStandard.setHint("DV Standard Color");
    sbDVTextile.setHint("DV Textile Color");
    sbColorGuide.setDown(true);
    PageControlLibrary.name = "PageControlLibrary";
    PageControlLibrary.setBounds(7, 83, 233, 196);
    PageControlLibrary.setEnabled(false);
    EditLibrarySearch.name = "EditLibrarySearch";
    CheckBoxLibrary.name = "CheckBoxLibrary";
    CheckBoxLibrary.setBounds(8, 287, 200, 18);
    LabelSize.setBounds(8, 12, 100, 16);
    ComboBoxSize.name = "ComboBoxSize";
    ComboBoxSize.setBounds(112, 8, 100, 22);
    ComboBoxSize.setItems({"Small", "Large"});
    ComboBoxSize.setItemIndex(0);
    LabelStart.setBounds(8, 42, 100, 16);
    EditStart.name = "EditStart";
    EditStart.setBounds(112, 38, 100, 22);
    EditStart.setText("1");
    LabelNumber.setBounds(8, 72, 100, 16);
    EditNumber.name = "EditNumber";
    EditNumber.setBounds(112, 68, 100, 22);
    EditNumber.setText("1");
    ButtonLibraryPrintStart.name = "ButtonLibraryPrintStart";
    ButtonLibraryPrintStart.setBounds(112, 104, 100, 26);
    ButtonLibraryPrintStart.onClick = [this] { ButtonLibraryPrintStartClick(); };
    CheckBoxLibrary.onClick = [this] { CheckBoxLibraryClick(); };
    PanelLibrary.hide();
    PanelLibrary.setEnabled(false);

    // Events.
    onCreate = [this] { FormCreate(); };
    onDestroy = [this] { FormDestroy(); };
    onClose = [](platform::CloseAction&) {};
    DIB256Palette.OnChoiceIndexChange = [this](TGraphicControl*) { DIB256PaletteChoiceIndexChange(); };
    DIB256Palette.OnColorChange = [this](TGraphicControl*) { DIB256PaletteColorChange(); };
    DIB256Palette.OnCursorIndexChange = [this](TGraphicControl*) { DIB256PaletteCursorIndexChange(); };
    DIB256Palette.OnUseColorChange = [this](TGraphicControl*) { DIB256PaletteUseColorChange(); };
    DIB256PaletteHost.onDblClick = [this] { DIB256PaletteDblClick(); };
    DIB256PaletteHost.onDragOver = [this](platform::Control* source, int, int, bool& accept) {
        accept = DIB256PaletteDragOver(source);
    };
    DIB256PaletteHost.onDragDrop = [this](platform::Control*, int x, int y) { DIB256PaletteDragDrop(x, y); };
    BGColorHost.onClick = [this] { BGColorClick(); };
    BGColor.OnMouseMove = [this](TGraphicControl*, TShiftState, int, int) { BGColorMouseMove(); };
    sbCMY.onClick = [this] { sbCMYClick(); };
    sbHLS.onClick = [this] { sbHLSClick(); };
    sbLibrary.onClick = [this] { sbLibraryClick(); };
    sbFile.onClick = [this] { sbFileClick(); };
    sbChart.onClick = [this] { sbChartClick(); };
    sbUndo.onClick = [this] { sbUndoClick(); };
    SpeedButtonExit.onClick = [this] { SpeedButtonExitClick(); };
    sbColorGuide.onClick = [this] { sbColorGuideClick(); };
    sbPrinterColor.onClick = [this] { sbPrinterColorClick(); };
    sbDVStandard.onClick = [this] { sbDVStandardClick(); };
    sbDVTextile.onClick = [this] { sbDVTextileClick(); };
    sbUserColor.onClick = [this] { sbUserColorClick(); };
    sbPantoneColor.onClick = [this] { sbPantoneColorClick(); };
}

TPaletteForm::~TPaletteForm()
{
    if (PaletteForm == this)
        PaletteForm = nullptr;
}

void TPaletteForm::LayOutPanelFoot(bool hlsPanel)
{
    // The two colour swatches, the two match buttons, and the panel closed.
    platform::Shape& colour = hlsPanel ? ShapeHLSColor : ShapeCMYColor;
    platform::Shape& origin = hlsPanel ? ShapeHLSOriginColor : ShapeCMYOriginColor;
    platform::Button& toLibrary = hlsPanel ? ButtonHLSToLibrary : ButtonCMYToLibrary;
    platform::Button& toPantone = hlsPanel ? ButtonHLSToPantone : ButtonCMYToPantone;
    platform::Panel& panel = hlsPanel ? PanelHLS : PanelCMY;
    colour.setBounds(11, 164, 115, 45);
    origin.setBounds(122, 164, 114, 45);
    origin.onMouseDown = [this, hlsPanel](platform::MouseButton b, platform::ShiftState, int, int) {
        if (hlsPanel)
            ShapeHLSOriginColorMouseDown(b);
        else
            ShapeCMYOriginColorMouseDown(b);
    };
    toLibrary.name = hlsPanel ? "ButtonHLSToLibrary" : "ButtonCMYToLibrary";
    toLibrary.setBounds(8, 222, 110, 25);
    toLibrary.onClick = [this, hlsPanel] { BookMatch(hlsPanel, false); };
    toPantone.name = hlsPanel ? "ButtonHLSToPantone" : "ButtonCMYToPantone";
    toPantone.setBounds(126, 222, 110, 25);
    toPantone.onClick = [this, hlsPanel] { BookMatch(hlsPanel, true); };
    panel.hide();
    panel.setEnabled(false);
}

// ---- creation and destruction ------------------------------------------------------------------

void TPaletteForm::FormCreate()
{
    // The working palette; without its file the system palette
    // would stand in, and this system has none, so every entry it would
    // give counts as black.
    Palette = new TPalette();
    if (!Palette->LoadFromFile(DataFile("color/Textile.fcr"))) {
        for (int i = 0; i < TPalette::kEntries; ++i)
            Palette->SetNormal(i, 0, 0, 0);
        Palette->SetNormal(1, 255, 255, 255);
        Palette->SetNormal(255, 255, 255, 255);
    }
    LoadWindowTexts(*this, Strings, "Palette", "Palette");
    ApplyFonts();
    SetTexts();
    setClientWidth(248);
    setClientHeight(kBaseHeight - SpeedButtonExit.height());
    UndoList.clear();
    PanelMode = NoPanel;
    UndoTaken = PanelArmed = Undoing = false;
    EditedSinceMatch = WriteThrough = true;
    PageControlLibrary.setActivePageIndex(0);
    SearchColorData = std::make_unique<TColorData>();
    CreateSearchPages();
    LabelLibrarySearch.setCaption(StringTableText(Strings, 9, "Not Found"));
    CheckBoxSearch.setCaption("SubDirectory Search");
    CheckBoxFinder.setCaption("SubDirectory Search");
    EditLocateSearch.setText(JoinPath(DataDir, "color"));
}

void TPaletteForm::FormDestroy()
{
    DIB256Palette.SetPalette(nullptr);
    delete Palette;
    Palette = nullptr;
    ClearUndo();
    SearchColorData.reset();
    if (DTPColorLibraryForm) {
        try {
            platform::Form::Free(DTPColorLibraryForm);
        } catch (...) {
            // Going down anyway: a failure of the library window changes nothing.
        }
        DTPColorLibraryForm = nullptr;
    }
}

void TPaletteForm::ApplyFonts()
{
    for (platform::Control* c : std::initializer_list<platform::Control*>{&VGaugeCyan, &VGaugeMagenta,
                                                                          &VGaugeYellow, &BitBtnOK}) {
        platform::Font f = c->font();
        ApplyLanguageFont(f);
        c->setFont(f);
    }
}

void TPaletteForm::SetTexts()
{
    auto text = [this](int i) { return StringTableText(Strings, i); };
    sbColorGuide.setCaption(text(1));
    sbPrinterColor.setCaption(text(2));
    sbUserColor.setCaption(text(3));
    TabSearch.setCaption(text(4));
    TabFinder.setCaption(text(5));
    TabPrint.setCaption(StringTableText(CommonStrings, 27));
    CheckBoxLibrary.setCaption(text(11));
    LabelSize.setCaption(text(12));
    LabelStart.setCaption(text(15));
    LabelNumber.setCaption(text(16));
    ButtonLibraryPrintStart.setCaption(text(17));
    ButtonCMYToLibrary.setCaption(text(18));
    ButtonHLSToLibrary.setCaption(text(18));
    ButtonCMYToPantone.setCaption(text(26));
    ButtonHLSToPantone.setCaption(text(26));
    sbCMY.setHint(text(19));
    sbHLS.setHint(text(20));
    sbLibrary.setHint(text(21));
    sbChart.setHint(text(22));
    sbUndo.setHint(text(24));
    sbFile.setHint(StringTableText(CommonStrings, 36));
    for (platform::Control* c : std::initializer_list<platform::Control*>{&sbCMY, &sbHLS, &sbLibrary, &sbChart,
                                                                          &sbUndo, &sbFile, &sbDVStandard,
                                                                          &sbDVTextile})
        c->setShowHint(true);
}

// ---- what other windows call -------------------------------------------------------------------

void TPaletteForm::BindOwnPalette()
{
    // The binding acts only while the window is visible.
    showForm();
    AssignPalette(Palette);
    hideForm();
}

std::optional<TColor> TPaletteForm::PickColor(const std::function<void()>& before)
{
    BindOwnPalette();
    if (before)
        before();
    if (showModal() != platform::ModalResult::Ok)
        return std::nullopt;
    return DIB256Palette.GetFGColor();
}

void TPaletteForm::AssignPalette(TPalette* palette, int)
{
    if (!visible())
        return;
    OriginCyan = OriginMagenta = OriginYellow = 0;
    ClosePanel();
    DIB256Palette.SetPalette(palette ? palette : Palette);
    HueMarkerShown = TriangleMarkerShown = DraggingRing = DraggingTriangle = false;
}

void TPaletteForm::PushUndo() { PushUndo(DIB256Palette.ChoiceIndex); }

void TPaletteForm::PushUndo(int index)
{
    if (Undoing || index < 0 || index >= TPalette::kEntries)
        return;
    TPalette* shown = DIB256Palette.Palette() ? DIB256Palette.Palette() : Palette;
    if (!shown)
        return;
    UndoRecord record;
    record.Index = index;
    record.Entry.Copy(shown->GetColorData(record.Index));
    UndoList.push_back(std::move(record));
    sbUndo.setEnabled(true);
}

platform::Shape* TPaletteForm::FrameOf(int mode)
{
    switch (mode) {
    case CMYPanel: return &ShapeCMY;
    case HLSPanel: return &ShapeHLS;
    case LibraryPanelMode: return &ShapeLibrary;
    case ChartPanel: return &ShapeChart;
    default: return nullptr;
    }
}

void TPaletteForm::ClosePanel()
{
    setClientHeight(kBaseHeight - SpeedButtonExit.height());
    if (platform::Shape* frame = FrameOf(PanelMode))
        frame->setBrushColor(kFrameClosed);
    switch (PanelMode) {
    case CMYPanel:
    case HLSPanel: {
        platform::Panel& panel = PanelMode == CMYPanel ? PanelCMY : PanelHLS;
        panel.setEnabled(false);
        panel.hide();
        (PanelMode == CMYPanel ? sbCMY : sbHLS).setDown(false);
        break;
    }
    case LibraryPanelMode:
        HideLibraryWindows(true, true, true);
        PanelLibrary.setEnabled(false);
        PanelLibrary.hide();
        sbLibrary.setDown(false);
        break;
    case ChartPanel:
        if (ColorChartForm)
            ColorChartForm->hideForm();
        sbChart.setDown(false);
        break;
    default:
        break;
    }
    PanelMode = NoPanel;
    PanelArmed = false;
}

void TPaletteForm::ResetLibraryPanel()
{
    PanelLibrary.setHeight(309);
    setClientHeight(467);
}

// ---- grid and swatches -------------------------------------------------------------------------

void TPaletteForm::BGColorClick()
{
    DIB256Palette.SetChoiceIndex(1);
}

void TPaletteForm::BGColorMouseMove()
{
    DIB256Palette.SetCursorIndex(1);
}

void TPaletteForm::DIB256PaletteChoiceIndexChange()
{
    if (PanelMode == CMYPanel || PanelMode == HLSPanel)
        PushUndo();
    if (PanelMode == CMYPanel)
        RefreshCMYPanel();
    else if (PanelMode == HLSPanel)
        RefreshHLSPanel();
    DIB256PaletteColorChange();
    if (PanelMode == LibraryPanelMode && PageControlLibrary.activePage() == &TabFinder)
        RunFinder(DIB256Palette.ChoiceIndex);
}

void TPaletteForm::DIB256PaletteColorChange()
{
    BGColor.SetBrush({DIB256Palette.GetBGColor(), BrushStyle::Solid, nullptr});
    const int chosen = DIB256Palette.ChoiceIndex;
    FGColor.SetBrush({chosen < 2 ? DIB256Palette.GetBGColor() : DIB256Palette.GetFGColor(), BrushStyle::Solid,
                      nullptr});
    FGColor.SetText(Num(chosen - 1));
    FGColor.SetText1(Num(DIB256Palette.GetUseColor() - 1));
    if (ColorLibraryForm)
        ColorLibraryForm->RefreshView();
}

void TPaletteForm::DIB256PaletteCursorIndexChange()
{
    CursorColor.SetBrush({DIB256Palette.GetCursorColor(), BrushStyle::Solid, nullptr});
    CursorColor.SetText(Num(DIB256Palette.CursorIndex - 1));
}

void TPaletteForm::DIB256PaletteUseColorChange()
{
    FGColor.SetText1(Num(DIB256Palette.GetUseColor() - 1));
}

bool TPaletteForm::DIB256PaletteDragOver(const platform::Control* source) const
{
    return source && UserColorDragSource && source == UserColorDragSource->DragControl();
}

void TPaletteForm::DIB256PaletteDragDrop(int x, int y)
{
    IUserColorDragSource* library = UserColorDragSource;
    if (!library || !DIB256Palette.Palette())
        return;
    library->ClearDragArmed();
    const std::string fileName = library->LibraryFileName();
    const int target = DIB256Palette.MouseCoord(x, y);
    if (target < 0)
        return;
    int top = 0, left = 0, bottom = -1, right = -1;
    library->Selection(top, left, bottom, right);
    const int count = library->ColorCount();
    int n = 0;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) {
            const int index = row * 7 + column;
            if (count <= 0 || index >= count || target + n > TPalette::kLastUsable)
                return;
            // One undo record for each entry the drop overwrites.
            const std::uint8_t chosen = DIB256Palette.ChoiceIndex;
            DIB256Palette.ChoiceIndex = static_cast<std::uint8_t>(target + n);
            PushUndo();
            DIB256Palette.ChoiceIndex = chosen;
            const TDroppedColor c = library->LibraryColor(index);
            const bool pantone = c.Kind == 6 || c.Kind == 22;
            DIB256Palette.SetUserColor(target + n, c.Kind, c.Page, c.Number, c.Red, c.Green, c.Blue, fileName,
                                       c.Name, pantone ? c.PantoneColorName : std::string(),
                                       pantone ? c.BookName : std::string());
            ++n;
        }
}

void TPaletteForm::DIB256PaletteDblClick()
{
    // Ends a modal pick with the entry; a tool window just closes.
    setModalResult(platform::ModalResult::Ok);
    if (!inModalLoop())
        hideForm();
}

// ---- panels ------------------------------------------------------------------------------------

void TPaletteForm::OpenColourPanel(int mode)
{
    const int was = PanelMode;
    ClosePanel();
    UndoTaken = PanelArmed = false;
    if (was != mode) {
        platform::Panel& panel = mode == CMYPanel ? PanelCMY : PanelHLS;
        PanelArmed = true;
        FrameOf(mode)->setBrushColor(kFrameOpen);
        setClientHeight(panel.height() + kBaseHeight);
        panel.setBounds(0, kPanelTop, panel.width(), panel.height());
        panel.setEnabled(true);
        panel.show();
        (mode == CMYPanel ? sbCMY : sbHLS).setDown(true);
        PanelMode = mode;
        if (mode == CMYPanel)
            RefreshCMYPanel();
        else
            RefreshHLSPanel();
    }
    showForm();
}

void TPaletteForm::sbCMYClick()
{
    OpenColourPanel(CMYPanel);
}

void TPaletteForm::sbHLSClick()
{
    OpenColourPanel(HLSPanel);
}

void TPaletteForm::sbLibraryClick()
{
    const int was = PanelMode;
    ClosePanel();
    if (was != LibraryPanelMode) {
        ShapeLibrary.setBrushColor(kFrameOpen);
        setClientHeight(PanelLibrary.height() + kBaseHeight);
        PanelLibrary.setBounds(0, kPanelTop, PanelLibrary.width(), PanelLibrary.height());
        PanelLibrary.setEnabled(true);
        PanelLibrary.show();
        PageControlLibrary.setEnabled(true);
        sbLibrary.setDown(true);
        PanelMode = LibraryPanelMode;
        const std::pair<platform::Button*, int> kinds[] = {{&sbColorGuide, 0}, {&sbPrinterColor, 1},
                                                           {&sbDVStandard, 2}, {&sbDVTextile, 3},
                                                           {&sbUserColor, 4},  {&sbPantoneColor, 6}};
        for (auto [button, kind] : kinds)
            if (button->down()) {
                LibraryKind = kind;
                break;
            }
        if (LibraryKind != 0 && LibraryKind != 4) {
            PageControlLibrary.setActivePage(&TabSearch);
            EditLibrarySearch.setFocus();
        }
        if (CheckBoxLibrary.checked()) {
            if (LibraryKind == 6) {
                if (DTPColorLibraryForm)
                    DTPColorLibraryForm->showForm();
            } else if (LibraryKind == 4) {
                HideLibraryWindows(true, false, false);
                if (UserColorLibForm)
                    UserColorLibForm->showForm();
            } else {
                HideLibraryWindows(false, true, false);
                if (ColorLibraryForm) {
                    ColorLibraryForm->showForm();
                    ColorLibraryForm->SetLibraryKind(LibraryKind);
                }
            }
        }
    }
    showForm();
}

void TPaletteForm::sbChartClick()
{
    const int was = PanelMode;
    ClosePanel();
    if (was != ChartPanel) {
        ShapeChart.setBrushColor(kFrameOpen);
        sbChart.setDown(true);
        PanelMode = ChartPanel;
        if (ColorChartForm)
            ColorChartForm->showForm();
    }
}

void TPaletteForm::sbFileClick()
{
    ClosePanel();
    auto* manager = platform::CreateForm<TPFMForm>();
    manager->showModal();
    platform::Form::Free(manager);
    sbFile.setDown(false);
}

void TPaletteForm::SpeedButtonExitClick()
{
    ClosePanel();
    UndoTaken = PanelArmed = false;
}

// ---- library kinds -----------------------------------------------------------------------------

void TPaletteForm::HideLibraryWindows(bool browser, bool user, bool pantone)
{
    if (browser && ColorLibraryForm) {
        ColorLibraryForm->CloseView();
        ColorLibraryForm->hideForm();
    }
    if (user && UserColorLibForm)
        UserColorLibForm->hideForm();
    if (pantone && DTPColorLibraryForm)
        DTPColorLibraryForm->hideForm();
}

void TPaletteForm::ChooseLibraryKind(int kind)
{
    const int was = LibraryKind;
    ResetLibraryPanel();
    PageControlLibrary.setActivePage(&TabSearch);
    LibraryKind = kind;
    const bool show = CheckBoxLibrary.checked();
    switch (kind) {
    case 0:
        PageControlLibrary.setEnabled(false);
        EditLibrarySearch.setText({});
        EditLibrarySearch.setEnabled(false);
        SearchMask.clear();
        break;
    case 1:
    case 2:
    case 3:
    case 6:
        if (kind == 1)
            PrinterHitPage = -1;
        else
            BookHitPage = -1;
        PageControlLibrary.setEnabled(true);
        EditLibrarySearch.setEnabled(true);
        EditLibrarySearch.setText({});
        EditLibrarySearch.setFocus();
        SearchMask = kind == 1 ? "00-00:00;1" : kind == 3 ? "00-0000;1" : "";
        EditLibrarySearch.setEditMask(SearchMask);
        EditLibrarySearch.setText({});
        break;
    case 4:
        PageControlLibrary.setEnabled(true);
        EditLibrarySearch.setEnabled(true);
        SearchMask.clear();
        EditLibrarySearch.setEditMask({});
        EditLibrarySearch.setText({});
        break;
    default:
        break;
    }
    if (kind <= 3) {
        HideLibraryWindows(false, true, true);
        if (ColorLibraryForm) {
            if (show)
                ColorLibraryForm->showForm();
            ColorLibraryForm->SetLibraryKind(kind);
        }
    } else if (kind == 4) {
        HideLibraryWindows(true, false, true);
        if (show && UserColorLibForm)
            UserColorLibForm->showForm();
    } else if (kind == 6) {
        HideLibraryWindows(true, true, false);
        if (was != 6) {
            if (!DTPColorLibraryForm)
                DTPColorLibraryForm = platform::CreateForm<TDTPColorLibraryForm>();
            if (show)
                DTPColorLibraryForm->showForm();
            else
                DTPColorLibraryForm->hideForm();
        }
    }
}

void TPaletteForm::CheckBoxLibraryClick()
{
    if (CheckBoxLibrary.checked()) {
        HideLibraryWindows(true, true, true);
        if (LibraryKind == 6) {
            if (DTPColorLibraryForm) {
                DTPColorLibraryForm->showForm();
                DTPColorLibraryForm->bringToFront();
            }
        } else if (LibraryKind == 4) {
            if (UserColorLibForm)
                UserColorLibForm->showForm();
        } else if (ColorLibraryForm) {
            ColorLibraryForm->showForm();
            ColorLibraryForm->SetLibraryKind(LibraryKind);
        }
    } else {
        HideLibraryWindows(true, true, true);
    }
    if (LibraryKind != 0 && LibraryKind != 4 && PageControlLibrary.activePage() == &TabSearch)
        EditLibrarySearch.setFocus();
}

void TPaletteForm::sbColorGuideClick()
{
    ChooseLibraryKind(0);
}

void TPaletteForm::sbPrinterColorClick()
{
    ChooseLibraryKind(1);
}

void TPaletteForm::sbDVStandardClick()
{
    ChooseLibraryKind(2);
}

void TPaletteForm::sbDVTextileClick()
{
    ChooseLibraryKind(3);
}

void TPaletteForm::sbUserColorClick()
{
    ChooseLibraryKind(4);
}

void TPaletteForm::sbPantoneColorClick()
{
    ChooseLibraryKind(6);
}

// ---- undo --------------------------------------------------------------------------------------

void TPaletteForm::sbUndoClick()
{
    Undoing = true;
    if (!UndoList.empty()) {
        UndoRecord record = std::move(UndoList.back());
        UndoList.pop_back();
        DIB256Palette.Copy(record.Index, record.Entry);
        DIB256Palette.SetChoiceIndex(static_cast<std::uint8_t>(record.Index));
        if (PanelCMY.visible())
            ShapeCMYColor.setBrushColor(ShapeCMYOriginColor.brush().Color);
        else if (PanelHLS.visible())
            ShapeHLSColor.setBrushColor(ShapeHLSOriginColor.brush().Color);
        if (UndoList.empty()) {
            sbUndo.setEnabled(false);
            UndoTaken = false;
        }
        DIB256Palette.Invalidate();
    }
    if (PanelMode == CMYPanel)
        RefreshCMYPanel();
    else if (PanelMode == HLSPanel)
        RefreshHLSPanel();
    Undoing = false;
}

void TPaletteForm::ClearUndo()
{
    while (!UndoList.empty())
        UndoList.pop_back();
}

// ---- CMY panel ---------------------------------------------------------------------------------

void TPaletteForm::ShowEditedSwatches(TColor colour)
{
    CursorColor.SetBrush({colour, BrushStyle::Solid, nullptr});
    FGColor.SetBrush({colour, BrushStyle::Solid, nullptr});
}

void TPaletteForm::RefreshCMYPanel()
{
    WriteThrough = false;
    const RGBQUAD q = DIB256Palette.GetForegroundRgb();
    OriginCyan = 255 - q.rgbRed;
    OriginMagenta = 255 - q.rgbGreen;
    OriginYellow = 255 - q.rgbBlue;
    EditRed = q.rgbRed;
    EditGreen = q.rgbGreen;
    EditBlue = q.rgbBlue;
    VGaugeCyan.setProgress(OriginCyan);
    VGaugeMagenta.setProgress(OriginMagenta);
    VGaugeYellow.setProgress(OriginYellow);
    VSEditCyan.setValue(OriginCyan);
    VSEditMagenta.setValue(OriginMagenta);
    VSEditYellow.setValue(OriginYellow);
    EditRed = static_cast<std::uint8_t>(255 - std::clamp(FieldValue(VSEditCyan), 0, 255));
    EditGreen = static_cast<std::uint8_t>(255 - std::clamp(FieldValue(VSEditMagenta), 0, 255));
    EditBlue = static_cast<std::uint8_t>(255 - std::clamp(FieldValue(VSEditYellow), 0, 255));
    ShapeCMYOriginColor.setBrushColor(RGB2TColor(EditRed, EditGreen, EditBlue));
    ApplyCyan();
    ApplyMagenta();
    ApplyYellow();
    WriteThrough = true;
}

namespace {

// One CMY channel: its field, gauge and the edited colour byte it drives.
struct CMYChannel {
    platform::SpinEdit& field;
    platform::VGauge& gauge;
    std::uint8_t& edit;
};

CMYChannel ChannelOf(TPaletteForm& f, int c)
{
    if (c == 0)
        return {f.VSEditCyan, f.VGaugeCyan, f.EditRed};
    if (c == 1)
        return {f.VSEditMagenta, f.VGaugeMagenta, f.EditGreen};
    return {f.VSEditYellow, f.VGaugeYellow, f.EditBlue};
}

void ApplyChannel(CMYChannel ch)
{
    if (FieldValue(ch.field) > 255)
        ch.field.setValue(255);
    const int v = std::clamp(FieldValue(ch.field), 0, 255);
    ch.gauge.setProgress(v);
    ch.edit = static_cast<std::uint8_t>(255 - v);
}

} // namespace

void TPaletteForm::ApplyCyan()
{
    ApplyChannel(ChannelOf(*this, 0));
    ShapeCMYColor.setBrushColor(RGB2TColor(EditRed, EditGreen, EditBlue));
}

void TPaletteForm::ApplyMagenta()
{
    ApplyChannel(ChannelOf(*this, 1));
    ShapeCMYColor.setBrushColor(RGB2TColor(EditRed, EditGreen, EditBlue));
}

void TPaletteForm::ApplyYellow()
{
    ApplyChannel(ChannelOf(*this, 2));
    ShapeCMYColor.setBrushColor(RGB2TColor(EditRed, EditGreen, EditBlue));
}

void TPaletteForm::CMYFieldChange(int channel)
{
    const CMYChannel ch = ChannelOf(*this, channel);
    if (ch.field.text().empty())
        return;
    if (PanelArmed && !UndoTaken && !Undoing) {
        PushUndo();
        UndoTaken = true;
    }
    EditedSinceMatch = true;
    const int v = FieldValue(ch.field);
    if (v < 0)
        ch.field.setValue(0);
    ch.gauge.setProgress(std::clamp(v, 0, 255));
    if (channel == 0)
        ApplyCyan();
    else if (channel == 1)
        ApplyMagenta();
    else
        ApplyYellow();
    if (WriteThrough)
        DIB256Palette.SetNormal(DIB256Palette.ChoiceIndex, EditRed, EditGreen, EditBlue);
    ShowEditedSwatches(RGB2TColor(EditRed, EditGreen, EditBlue));
}

void TPaletteForm::GaugeMouse(int channel, int y)
{
    // Integer arithmetic, cut toward zero, then held to the gauge's range.
    const int value = std::clamp((140 - y) * 255 / 140, 0, 255);
    const CMYChannel ch = ChannelOf(*this, channel);
    ch.gauge.setProgress(value);
    ch.field.setValue(value);
}


void TPaletteForm::ShapeCMYOriginColorMouseDown(platform::MouseButton button)
{
    if (button != platform::MouseButton::Left)
        return;
    VGaugeCyan.setProgress(OriginCyan);
    VGaugeMagenta.setProgress(OriginMagenta);
    VGaugeYellow.setProgress(OriginYellow);
    VSEditCyan.setValue(OriginCyan);
    VSEditMagenta.setValue(OriginMagenta);
    VSEditYellow.setValue(OriginYellow);
}

// ---- HLS panel ---------------------------------------------------------------------------------

void TPaletteForm::SetPixel(int x, int y, RGBQUAD c)
{
    if (x < 0 || y < 0 || x >= kCircleSize || y >= kCircleSize)
        return;
    std::uint8_t* p = &CirclePixels[static_cast<std::size_t>((y * kCircleSize + x) * 3)];
    p[0] = c.rgbBlue;
    p[1] = c.rgbGreen;
    p[2] = c.rgbRed;
}

void TPaletteForm::ShowCircle()
{
    platform::PictureView view;
    view.width = view.height = kCircleSize;
    view.bitsPerPixel = 24;
    view.bytesPerRow = kCircleSize * 3;
    view.rows = CirclePixels.data();
    ImgCircle.setPicture(view);
}

void TPaletteForm::XorCircle(int left, int top, int right, int bottom)
{
    // A circle of radius 3 about the box's centre, each pixel inverted once,
    // so drawing it again takes it away.
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    std::set<std::pair<int, int>> points;
    for (int a = 0; a < 360; a += 5) {
        const double r = a * std::numbers::pi / 180.0;
        points.insert({cx + static_cast<int>(std::lround(3 * std::cos(r))),
                       cy + static_cast<int>(std::lround(3 * std::sin(r)))});
    }
    for (auto [x, y] : points) {
        if (x < 0 || y < 0 || x >= kCircleSize || y >= kCircleSize)
            continue;
        std::uint8_t* p = &CirclePixels[static_cast<std::size_t>((y * kCircleSize + x) * 3)];
        for (int k = 0; k < 3; ++k)
            p[k] = static_cast<std::uint8_t>(p[k] ^ 0xFF);
    }
}

void TPaletteForm::DrawHueRing()
{
    for (int y = -70; y <= 69; ++y) {
        const int reach = static_cast<int>(std::sqrt(4900.0 - y * y));
        for (int x = -reach; x <= reach; ++x) {
            if (static_cast<int>(std::sqrt(static_cast<double>(x * x + y * y))) < 56)
                continue;
            const double h = y < 0 ? Degrees(std::atan2(-y, x)) : Degrees(std::atan2(y, -x)) + 180.0;
            SetPixel(70 + x, 70 + y, HLS2RGBQUAD(h, 0.5, 1.0));
        }
    }
}

void TPaletteForm::DrawTriangle(int hue)
{
    for (int d = 0; d <= 48; ++d) {
        const double e = 1.75 * (72 - d) - 42;
        for (double f = 0; f <= e; f += 1) {
            const double s = e == 0 ? 0 : f / e;
            const int x = 42 + static_cast<int>(f);
            SetPixel(x, 70 + d, HLS2RGBQUAD(hue, (48 - d) / 96.0, s));
            SetPixel(x, 70 - d, HLS2RGBQUAD(hue, (48 + d) / 96.0, s));
        }
    }
}

void TPaletteForm::DrawHueMarker(int hue)
{
    const double h = hue * std::numbers::pi / 180.0;
    XorCircle(static_cast<int>(67 + 63 * std::cos(h)), static_cast<int>(67 - 63 * std::sin(h)),
              static_cast<int>(73 + 63 * std::cos(h)), static_cast<int>(73 - 63 * std::sin(h)));
}

void TPaletteForm::DrawTriangleMarker(int saturation, int lightness)
{
    const int c = 118 - lightness * 96 / 100;
    const int w = 7 * (72 - std::abs(c - 70)) / 4 - 42;
    const int x = 42 + w * saturation / 100;
    XorCircle(x - 3, c - 3, x + 3, c + 3);
}

void TPaletteForm::HueChanged()
{
    if (HueMarkerShown)
        DrawHueMarker(PanelHue);
    if (TriangleMarkerShown)
        DrawTriangleMarker(PanelSaturation, PanelLightness);
    PanelHue = std::clamp(FieldValue(VSHlsH), 0, 359);
    DrawTriangle(PanelHue);
    DrawHueMarker(PanelHue);
    DrawTriangleMarker(PanelSaturation, PanelLightness);
    HueMarkerShown = TriangleMarkerShown = true;
    ShowCircle();
}

void TPaletteForm::LightnessChanged() { TriangleValueChanged(PanelLightness, VSHlsL); }

void TPaletteForm::SaturationChanged() { TriangleValueChanged(PanelSaturation, VSHlsS); }

void TPaletteForm::TriangleValueChanged(int& value, const platform::SpinEdit& field)
{
    // The old marker is drawn again to erase it before the value moves it.
    if (TriangleMarkerShown)
        DrawTriangleMarker(PanelSaturation, PanelLightness);
    value = std::clamp(FieldValue(field), 0, 100);
    DrawTriangleMarker(PanelSaturation, PanelLightness);
    TriangleMarkerShown = true;
    ShowCircle();
}

void TPaletteForm::RefreshHLSPanel()
{
    WriteThrough = false;
    std::fill(CirclePixels.begin(), CirclePixels.end(), static_cast<std::uint8_t>(0xF0));
    const RGBQUAD q = DIB256Palette.GetForegroundRgb();
    double H = 0, L = 0, S = 0;
    RGB2HLS(q.rgbRed, q.rgbGreen, q.rgbBlue, H, L, S);
    if (L != 0 && S != 0) {
        PanelHue = static_cast<int>(H + 0.5);
        PanelLightness = static_cast<int>(100 * L + 0.5);
        PanelSaturation = static_cast<int>(100 * S + 0.5);
    } else if (S == 0) {
        // A grey has no hue: the hue stays what it was.
        PanelSaturation = 0;
        PanelLightness = static_cast<int>(100 * L + 0.5);
    }
    if (L == 0)
        PanelLightness = 0;
    PanelHue = std::clamp(PanelHue, 0, 359);
    DrawHueRing();
    DrawHueMarker(PanelHue);
    HueMarkerShown = true;
    DrawTriangle(PanelHue);
    DrawTriangleMarker(PanelSaturation, PanelLightness);
    TriangleMarkerShown = true;
    ShowCircle();
    const int hue = PanelHue, lightness = PanelLightness, saturation = PanelSaturation;
    VSHlsH.setValue(hue);
    VSHlsL.setValue(lightness);
    VSHlsS.setValue(saturation);
    std::uint8_t r = 0, g = 0, b = 0;
    HLSFieldColour(r, g, b);
    ShapeHLSOriginColor.setBrushColor(RGB2TColor(r, g, b));
    OriginHue = PanelHue;
    OriginLightness = PanelLightness;
    OriginSaturation = PanelSaturation;
    ApplyHLS();
    WriteThrough = true;
}

void TPaletteForm::HLSFieldColour(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) const
{
    HLS2RGB(std::clamp(FieldValue(VSHlsH), 0, 359), std::clamp(FieldValue(VSHlsL), 0, 100) / 100.0,
            std::clamp(FieldValue(VSHlsS), 0, 100) / 100.0, r, g, b);
}

void TPaletteForm::HLSFieldChange(int field)
{
    platform::SpinEdit& f = field == 0 ? VSHlsH : field == 1 ? VSHlsL : VSHlsS;
    if (f.text().empty())
        return;
    if (PanelArmed && !UndoTaken && !Undoing) {
        PushUndo();
        UndoTaken = true;
    }
    EditedSinceMatch = true;
    const int top = field == 0 ? 359 : 100;
    const int v = FieldValue(f);
    if (v < 0 || v > top) {
        // Held to the range; the change this makes runs the rest.
        f.setValue(std::clamp(v, 0, top));
        return;
    }
    if (field == 0)
        HueChanged();
    else if (field == 1)
        LightnessChanged();
    else
        SaturationChanged();
    ApplyHLS();
}

void TPaletteForm::ApplyHLS()
{
    std::uint8_t r = 0, g = 0, b = 0;
    HLSFieldColour(r, g, b);
    const TColor colour = RGB2TColor(r, g, b);
    ShapeHLSColor.setBrushColor(colour);
    if (WriteThrough)
        DIB256Palette.SetNormal(DIB256Palette.ChoiceIndex, r, g, b);
    ShowEditedSwatches(colour);
}

void TPaletteForm::HueFromPoint(int x, int y)
{
    const double h = y < 70 ? Degrees(std::atan2(70 - y, x - 70)) : Degrees(std::atan2(y - 70, 70 - x)) + 180.0;
    VSHlsH.setText(Num(static_cast<int>(h)));
}

void TPaletteForm::LightSatFromPoint(int x, int y)
{
    const int lightness = (118 - y) * 100 / 96;
    const int w = 7 * (48 - std::abs(y - 70)) / 4;
    const int saturation = w == 0 ? 0 : (x - 42) * 100 / w;
    VSHlsL.setText(Num(lightness));
    VSHlsS.setText(Num(saturation));
}

void TPaletteForm::ImgCircleMouseDown(int x, int y)
{
    const double d = std::sqrt(static_cast<double>((x - 70) * (x - 70) + (y - 70) * (y - 70)));
    if (d >= 56 && d <= 70) {
        DraggingRing = true;
        DraggingTriangle = false;
        HueFromPoint(x, y);
        HueChanged();
    } else if (d < 56) {
        DraggingRing = false;
        DraggingTriangle = true;
        LightSatFromPoint(x, y);
        LightnessChanged();
        SaturationChanged();
    }
    ApplyHLS();
}

void TPaletteForm::ImgCircleMouseMove(int x, int y)
{
    if (DraggingRing) {
        HueFromPoint(x, y);
        HueChanged();
        ApplyHLS();
    } else if (DraggingTriangle) {
        LightSatFromPoint(x, y);
        LightnessChanged();
        SaturationChanged();
        ApplyHLS();
    }
}

void TPaletteForm::ImgCircleMouseUp()
{
    if (DraggingRing) {
        HueChanged();
        DraggingRing = false;
    } else if (DraggingTriangle) {
        LightnessChanged();
        SaturationChanged();
        DraggingTriangle = false;
    } else {
        return;
    }
    ApplyHLS();
}

void TPaletteForm::ShapeHLSOriginColorMouseDown(platform::MouseButton button)
{
    if (button != platform::MouseButton::Left)
        return;
    VSHlsH.setValue(OriginHue);
    VSHlsL.setValue(OriginLightness);
    VSHlsS.setValue(OriginSaturation);
    ApplyHLS();
}

// ---- book match --------------------------------------------------------------------------------

int TPaletteForm::ColorDistance(std::uint8_t r1, std::uint8_t g1, std::uint8_t b1, std::uint8_t r2, std::uint8_t g2,
                                std::uint8_t b2)
{
    return std::abs(r1 - r2) + std::abs(g1 - g2) + std::abs(b1 - b2);
}

TColor TPaletteForm::MatchBookColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, bool pantone)
{
    struct Hit {
        const TColourBook* book = nullptr;
        ColourBook kind = ColourBook::Printer;
        int page = -1, entry = -1;
        std::uint16_t pageNumber = 0, number = 0;
        TBookColour colour;
    };
    const std::pair<const TColourBook*, ColourBook> books[2] = {
        pantone ? std::pair<const TColourBook*, ColourBook>{Pantone1000, ColourBook::Pantone1000}
                : std::pair<const TColourBook*, ColourBook>{StandardColor, ColourBook::DVStandard},
        pantone ? std::pair<const TColourBook*, ColourBook>{PantoneTextile, ColourBook::PantoneTextile}
                : std::pair<const TColourBook*, ColourBook>{TextileColor, ColourBook::DVTextile}};
    Hit kept;
    int keptDistance = 0;
    for (auto [book, kind] : books) {
        Hit hit{book, kind};
        if (!book || !book->SearchRGB(r, g, b, hit.page, hit.entry) ||
            !book->EntryAt(hit.page, hit.entry, hit.pageNumber, hit.number, hit.colour))
            continue;
        const int distance = ColorDistance(r, g, b, hit.colour.Red, hit.colour.Green, hit.colour.Blue);
        // The second book's hit replaces the first only when strictly nearer.
        if (!kept.book || distance < keptDistance) {
            kept = hit;
            keptDistance = distance;
        }
    }
    BookHitPage = kept.book ? kept.page : -1;
    BookHitEntry = kept.book ? kept.entry : -1;
    const int chosen = DIB256Palette.ChoiceIndex;
    if (!kept.book) {
        DIB256Palette.SetNormal(chosen, r, g, b);
        return RGB2TColor(r, g, b);
    }
    DIB256Palette.SetBookColor(chosen, kept.kind, kept.pageNumber, static_cast<std::uint8_t>(kept.number & 0xFF),
                               kept.colour.Red, kept.colour.Green, kept.colour.Blue);
    return RGB2TColor(kept.colour.Red, kept.colour.Green, kept.colour.Blue);
}

void TPaletteForm::BookMatch(bool hlsPanel, bool pantone)
{
    showForm();
    if (EditedSinceMatch) {
        PushUndo();
        EditedSinceMatch = false;
    }
    std::uint8_t r = EditRed, g = EditGreen, b = EditBlue;
    if (hlsPanel)
        HLSFieldColour(r, g, b);
    const TColor result = MatchBookColor(r, g, b, pantone);
    CursorColor.SetBrush({result, BrushStyle::Solid, nullptr});
    UndoTaken = false;
    if (hlsPanel)
        HueMarkerShown = TriangleMarkerShown = true;
}

// ---- print page --------------------------------------------------------------------------------

void TPaletteForm::ButtonLibraryPrintStartClick()
{
    auto* options = platform::CreateForm<TCommonPrintForm>();
    if (options->showModal() != platform::ModalResult::Ok) {
        platform::Form::Free(options);
        return;
    }
    const int copies = options->Copies();
    const int method = options->MethodFlag();
    platform::Form::Free(options);
    platform::BusyCursor wait;
    try {
        switch (LibraryKind) {
        case 1: PrintPrinterPages(EditStart.text(), EditNumber.text(), copies, method); break;
        case 2: PrintStandardPages(ComboBoxSize.itemIndex(), EditStart.text(), EditNumber.text(), copies, method); break;
        case 3: PrintTextilePages(ComboBoxSize.itemIndex(), EditStart.text(), EditNumber.text(), copies, method); break;
        case 4:
            if (UserColorLibForm)
                UserColorLibForm->PrintLibrary(ComboBoxSize.itemIndex(), copies, method);
            break;
        case 6:
            if (DTPColorLibraryForm)
                DTPColorLibraryForm->ExportLibraryPages(ComboBoxSize.itemIndex(), EditStart.text(), EditNumber.text(),
                                                        copies, method);
            break;
        default: break;
        }
    } catch (const platform::EConvertError& e) {
        // A page field that is no whole number prints nothing of the range.
        platform::Dialogs::Message(platform::MessageKind::Error, e.what());
    }
}

void TPaletteForm::PrintSheets(const std::vector<SheetJob>& sheets, int copies, int method)
{
    SheetSources sources;
    sources.printer = PrinterSystemChips();
    const TColourBook* book = LibraryKind == 2 ? static_cast<const TColourBook*>(StandardColor)
                              : LibraryKind == 3 ? static_cast<const TColourBook*>(TextileColor)
                                                 : nullptr;
    if (book)
        sources.book = BookPages(*book);
    const std::string title = SheetJobTitle(LibraryKind, EditStart.text());
    PrintColorSheets(sheets, title, copies, method, sources, [this](const std::string& error) {
        // A sheet that could not be made or printed: the next one is still tried.
        platform::Dialogs::Message(platform::MessageKind::Error,
                                   error.empty() ? "Unknown Error in " + name : error);
    });
}

void TPaletteForm::PrintPrinterPages(const std::string& start, const std::string& number, int copies, int method)
{
    const int first = platform::StrToInt(start);
    const int count = platform::StrToInt(number);
    std::vector<SheetJob> sheets;
    for (const PrinterSheetOrder& order : PrinterSheetRange(first, count))
        sheets.push_back({order.kind, order.page, order.half});
    PrintSheets(sheets, copies, method);
}

void TPaletteForm::PrintBookPages(const TColourBook* book, int size, const std::string& start,
                                  const std::string& number, int copies, int method)
{
    const int startNumber = platform::StrToInt(start);
    const int count = platform::StrToInt(number);
    if (!book || book->PageCount() == 0) {
        // A book without pages (its file missing or empty) prints nothing.
        platform::Dialogs::Message(platform::MessageKind::Warning,
                                   NoBookPagesText(book ? book->FileName() : std::string()));
        return;
    }
    const int first = book->SearchPage(static_cast<std::uint16_t>(std::clamp(startNumber, 0, 65535)));
    const SheetKind kind = book == StandardColor ? SheetKind::DVStandard : SheetKind::DVTextile;
    std::vector<SheetJob> sheets;
    for (const int page : BookSheetRange(first, count, size != 0, book->PageCount()))
        sheets.push_back({kind, page, size});
    PrintSheets(sheets, copies, method);
}

void TPaletteForm::PrintStandardPages(int size, const std::string& start, const std::string& number, int copies,
                                      int method)
{
    PrintBookPages(StandardColor, size, start, number, copies, method);
}

void TPaletteForm::PrintTextilePages(int size, const std::string& start, const std::string& number, int copies,
                                     int method)
{
    PrintBookPages(TextileColor, size, start, number, copies, method);
}
