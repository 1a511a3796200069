/*
 * Shows the current design's simulation picture in an MDI child window beside the edits for its
 * settings. Each Enter in an edit, a checkbox change or a colour pick first runs RunSettingsCheck.
 * That check parses the edits into the shared SimulationData and writes corrected texts back. Only
 * then does Simulate render into the design's Picture. ShowPicture hands the image control the
 * part of Picture that the two scroll bars select, without copying pixels. The popup menu works on
 * that picture: zoom steps, viewer, clipboard, saving the visible part, and handing a file to an
 * installed Kiv3D program. Reset and the advanced window share Data with this window, so both are
 * refreshed together.
 */
#include "simulation/forms/SimulationForm.h"

#include "colour/forms/PaletteForm.h"
#include "common/Common.h"
#include "common/Edition.h"
#include "common/Helpers.h"
#include "common/forms/MainWindow.h"
#include "common/forms/PictureViewer.h"
#include "common/forms/ProgressForm.h"
#include "common/forms/WindowTexts.h"
#include "document/DesignDocument.h"
#include "pictures/BmpCodec.h"
#include "pictures/Imaging.h"
#include "pictures/JpegCodec.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Application.h"
#include "simulation/SimulationLayout.h"
#include "simulation/SimulationMenus.h"
#include "simulation/SimulationPictureSection.h"
#include "simulation/SimulationRun.h"
#include "simulation/forms/SimulationAdvSetForm.h"

#include <algorithm>
#include <optional>
#include <utility>

TSimulationForm* SimulationForm = nullptr;

namespace {

// Filter indexes are 1-based in the order of the filter string set in FormCreate: bitmaps first,
// JPEG second.
constexpr int kBitmapFilter = 1;
constexpr int kJpegFilter = 2;
// Ctrl+C reaches key-press handlers as control character 3.
constexpr char kCopyKey = 3;
constexpr char kEnterKey = 13;
constexpr char kBackspaceKey = 8;

std::string MessageText(int index) { return StringTableText(MessageStrings, index); }

// A layout rectangle carries left, top, width and height, which setBounds takes in that order.
void Place(platform::Control& control, const LayoutRect& r) { control.setBounds(r.Left, r.Top, r.Width, r.Height); }

} // namespace

TSimulationForm::TSimulationForm()
    : platform::Form(platform::FormKind::MdiChild), Data(CurrentDesign().simulation),
      Picture(CurrentDesign().picture), SimulationScrollBox(this), SImage(&SimulationScrollBox),
      HorzScrollBar(this, platform::ScrollBar::Kind::Horizontal),
      VertScrollBar(this, platform::ScrollBar::Kind::Vertical), Shape3(this),
      sbSimulation(this, {}, platform::Button::Kind::Speed), gbSimulation(this), lbSimulationZoom(&gbSimulation),
      edSZoom(&gbSimulation), lbSimulationZoomX(&gbSimulation, "X"), lbSimulationW(&gbSimulation),
      edSWidth(&gbSimulation), lbCPC(&gbSimulation), edSCPC(&gbSimulation), lbFuzz(&gbSimulation),
      edFuzz(&gbSimulation), lbBack(&gbSimulation), cbBack(&gbSimulation), lbBGColor(&gbSimulation),
      spBGColor(&gbSimulation), sbAdvanced(&gbSimulation), AboutPanel(this), ProgramIcon(&AboutPanel),
      lbSystem(&AboutPanel), lbType(&AboutPanel, "Tricot Design"), SimulationPopupMenu(this),
      pmsmZoom(&SimulationPopupMenu), pmsmx1(&pmsmZoom), pmsmx1_2(&pmsmZoom), pmsmx1_5(&pmsmZoom),
      pmsmx2(&pmsmZoom), pmsmx4(&pmsmZoom), pmsmx8(&pmsmZoom), pmsmx16(&pmsmZoom), pmsmViewer(&SimulationPopupMenu),
      pmsmToClipBoard(&SimulationPopupMenu), pmsmSave(&SimulationPopupMenu), pmsmSeparator(&SimulationPopupMenu),
      pmsmKiv3D(&SimulationPopupMenu, "3D Mapping")
{
    name = "SimulationForm";
    setClientSize(560, 330);

    SimulationScrollBox.name = "SimulationScrollBox";
    SimulationScrollBox.setColor(platform::colors::Gray);
    // The box's own scroll bars stay hidden; the separate bars scroll by changing which part of
    // Picture SImage shows, not by moving SImage.
    SimulationScrollBox.setScrollBarsVisible(false);
    SimulationScrollBox.setPopupMenu(&SimulationPopupMenu);
    SImage.name = "SImage";
    SImage.setBounds(0, 0, 0, 0);
    SImage.setPopupMenu(&SimulationPopupMenu);
    HorzScrollBar.name = "HorzScrollBar";
    HorzScrollBar.setBounds(2, 300, 380, 16);
    // Both ranges stay 0..0 until ShowPicture finds a picture.
    HorzScrollBar.setRange(0, 0);
    VertScrollBar.name = "VertScrollBar";
    VertScrollBar.setBounds(384, 2, 16, 296);
    VertScrollBar.setRange(0, 0);

    Shape3.name = "Shape3";
    Shape3.setBounds(400, 2, 150, 34);
    Shape3.setPen({clBlack, 1});
    Shape3.setBrush({clBlack, BrushStyle::Clear, nullptr});
    sbSimulation.name = "sbSimulation";
    sbSimulation.setShowHint(true);

    gbSimulation.name = "gbSimulation";
    gbSimulation.setBounds(400, 40, 150, 212);
    // The six labels share their left edge and size and differ only in top, so one table and one
    // loop place them.
    const struct {
        platform::Label& label;
        const char* name;
        int top;
    } labels[] = {
        {lbSimulationZoom, "lbSimulationZoom", 22}, {lbSimulationW, "lbSimulationW", 48}, {lbCPC, "lbCPC", 74},
        {lbFuzz, "lbFuzz", 100},  {lbBack, "lbBack", 126},  {lbBGColor, "lbBGColor", 152},
    };
    for (const auto& l : labels) {
        l.label.name = l.name;
        l.label.setBounds(8, l.top, 80, 16);
    }
    lbSimulationZoomX.name = "lbSimulationZoomX";
    lbSimulationZoomX.setBounds(80, 22, 10, 16);
    edSZoom.name = "edSZoom";
    edSZoom.setBounds(92, 18, 50, 21);
    edSWidth.name = "edSWidth";
    edSWidth.setBounds(92, 44, 50, 21);
    edSCPC.name = "edSCPC";
    edSCPC.setBounds(92, 70, 50, 21);
    edFuzz.name = "edFuzz";
    edFuzz.setBounds(92, 96, 50, 21);
    cbBack.name = "cbBack";
    cbBack.setBounds(92, 124, 20, 20);
    spBGColor.name = "spBGColor";
    spBGColor.setBounds(92, 148, 50, 21);
    spBGColor.setPen({clBlack, 1});
    sbAdvanced.name = "sbAdvanced";
    sbAdvanced.setBounds(8, 178, 134, 26);

    AboutPanel.name = "AboutPanel";
    AboutPanel.setBevel(platform::Bevel::Lowered);
    // Hidden until ArrangeControls decides from the layout whether the about panel fits.
    AboutPanel.hide();
    ProgramIcon.name = "ProgramIcon";
    ProgramIcon.setBounds(10, 10, 32, 32);
    ProgramIcon.setStretch(true);
    lbSystem.name = "lbSystem";
    lbSystem.setBounds(52, 10, 10, 16);
    lbType.name = "lbType";
    lbType.setBounds(52, 30, 10, 16);

    // The menu items and kZoomSteps must be in the same order, because item i applies step i and
    // UpdateMenus checks item i for step i.
    const std::array<platform::MenuItem*, 7> zooms = ZoomItems();
    for (std::size_t i = 0; i < zooms.size(); ++i) {
        zooms[i]->setCaption(kZoomSteps[i].Caption);
        zooms[i]->onClick = [this, i] { pmsmZoomStepClick(i); };
    }
    pmsmToClipBoard.setShortcut("Ctrl+C");
    pmsmSeparator.setCaption("-");

    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onResize = [this] { FormResize(); };
    // Ctrl+C copies the picture from the form and, below, from the checkbox and both scroll bars
    // as well as the edits.
    onKeyPress = [this](char& key) { HandleCopyKey(key); };
    sbSimulation.onClick = [this] { sbSimulationClick(); };
    edSZoom.onKeyPress = [this](char& key) { edSZoomKeyPress(key); };
    edSWidth.onKeyPress = [this](char& key) { edSWidthKeyPress(key); };
    edSCPC.onKeyPress = [this](char& key) { edSCPCKeyPress(key); };
    edFuzz.onKeyPress = [this](char& key) { edFuzzKeyPress(key); };
    // The toolkit reports the mouse release before the box changes its state,
    // so the run follows the change itself: the user's click (or space bar),
    // not the program's ShowSettings.
    cbBack.onClick = [this] { cbBackMouseUp(); };
    cbBack.onKeyPress = [this](char& key) { HandleCopyKey(key); };
    spBGColor.onMouseDown = [this](platform::MouseButton b, platform::ShiftState, int, int) {
        spBGColorMouseDown(b);
    };
    sbAdvanced.onClick = [this] { sbAdvancedClick(); };
    SimulationPopupMenu.onPopup = [this] { SimulationPopupMenuPopup(); };
    pmsmViewer.onClick = [this] { pmsmViewerClick(); };
    pmsmToClipBoard.onClick = [this] { pmsmToClipBoardClick(); };
    pmsmSave.onClick = [this] { pmsmSaveClick(); };
    pmsmKiv3D.onClick = [this] { pmnoKiv3D(); };
    HorzScrollBar.onChange = [this] { HorzScrollBarChange(); };
    VertScrollBar.onChange = [this] { VertScrollBarChange(); };
    HorzScrollBar.onKeyPress = [this](char& key) { HandleCopyKey(key); };
    VertScrollBar.onKeyPress = [this](char& key) { HandleCopyKey(key); };
}

TSimulationForm::~TSimulationForm()
{
    if (SimulationForm == this)
        SimulationForm = nullptr;
    // What the runs kept for the next one goes with the window.
    ReleaseSimulationBuffers();
}

// Also called from the const-free constructor and UpdateMenus; the fixed order of this array is
// the step order used everywhere.
std::array<platform::MenuItem*, 7> TSimulationForm::ZoomItems() const
{
    auto* self = const_cast<TSimulationForm*>(this);
    return {&self->pmsmx1, &self->pmsmx1_2, &self->pmsmx1_5, &self->pmsmx2,
            &self->pmsmx4, &self->pmsmx8,   &self->pmsmx16};
}

// ----- Creation and placement ----------------------------------------------------------------------

void TSimulationForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "Simulation", "Simulation");
    platform::Font f = font();
    for (platform::Control* c : std::initializer_list<platform::Control*>{
             &sbSimulation, &gbSimulation, &lbSimulationZoom, &lbSimulationW, &lbCPC, &lbFuzz, &lbBack, &lbBGColor})
        c->setFont(f);
    const auto text = [this](int index) { return StringTableText(Strings, index); };
    sbSimulation.setHint(text(0));
    // Without the glyph image the button shows the same text as its hint.
    if (!sbSimulation.setGlyphFile(DataFile("glyphs/simulation.png")))
        sbSimulation.setCaption(text(0));
    gbSimulation.setCaption(text(1));
    pmsmZoom.setCaption(text(2));
    pmsmViewer.setCaption(text(3));
    pmsmToClipBoard.setCaption(text(4));
    lbCPC.setCaption(text(5));
    lbSimulationW.setCaption(text(6));
    lbFuzz.setCaption(text(7));
    lbBack.setCaption(text(8));
    lbBGColor.setCaption(text(11));
    pmsmSave.setCaption(text(16));
    sbAdvanced.setCaption(text(18));
    lbSimulationZoom.setCaption(text(20));
    lbSystem.setCaption(FullTitle());
    ProgramIcon.loadFromFile(DataFile("glyphs/lorvane.png"));

    // The edits get their texts from the record before UpdateMenus reads Data's zoom for the check
    // marks.
    ShowSettings();
    SavePictureDialog.initialDir = JoinPath(DataDir, "bmp");
    SavePictureDialog.defaultExt = "bmp";
    SavePictureDialog.fileName = "Noname1";
    SavePictureDialog.filter = "Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg";
    SavePictureDialog.filterIndex = kBitmapFilter;
    // With no picture yet, the viewer, clipboard, save and 3D items start disabled.
    UpdateMenus();

    // A child window of the main frame is shown from its creation on, at its
    // arranged place.
    showForm();
}

void TSimulationForm::FormShow()
{
    // Only the first show arranges the window, so later shows keep where the user moved or sized
    // it.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    ArrangeWindow();
}

void TSimulationForm::FormResize() { ArrangeControls(); }

void TSimulationForm::ArrangeWindow()
{
    const IMainWindow* main = MainWindow();
    const platform::IniFile ini(JoinPath(DataDir, "Main.ini"));
    // Whether the capture window is shown changes the space left to this window, and also the
    // inner layout through sizes.CaptureShown; missing keys count as shown.
    captureShown_ = ini.readBool("Capture", "Visible", true);
    // Without a main window the window keeps its bounds, but its controls are still arranged.
    if (main)
        Place(*this, SimulationWindowBounds(main->clientWidth(), main->clientHeight(), captureShown_));
    ArrangeControls();
}

// Gathers the current sizes, lets ArrangeSimulationControls compute every rectangle, and applies
// them. The inner controls keep their design-time sizes; only their positions and the box size
// follow the client area.
void TSimulationForm::ArrangeControls()
{
    SimulationControlSizes sizes;
    sizes.ClientWidth = clientWidth();
    sizes.ClientHeight = clientHeight();
    sizes.FrameWidth = Shape3.width();
    sizes.FrameHeight = Shape3.height();
    sizes.GroupWidth = gbSimulation.width();
    sizes.GroupHeight = gbSimulation.height();
    sizes.HorzBarHeight = HorzScrollBar.height();
    sizes.VertBarWidth = VertScrollBar.width();
    sizes.SystemLabelRight = lbSystem.left() + lbSystem.width();
    sizes.CaptureShown = captureShown_;
    const SimulationControlLayout l = ArrangeSimulationControls(sizes);
    Place(Shape3, l.Frame);
    Place(sbSimulation, l.Button);
    Place(gbSimulation, l.Group);
    Place(SimulationScrollBox, l.Box);
    Place(HorzScrollBar, l.HorzBar);
    Place(VertScrollBar, l.VertBar);
    if (l.AboutShown)
        Place(AboutPanel, l.About);
    AboutPanel.setVisible(l.AboutShown);
    for (platform::Control* c : std::initializer_list<platform::Control*>{&ProgramIcon, &lbSystem, &lbType})
        c->setVisible(l.AboutContentsShown);
    // Keeps the button drawn above the frame and other controls wherever their rectangles overlap.
    sbSimulation.bringToFront();
    // The box may have changed size, so the visible part and the scroll ranges are recomputed.
    ShowPicture();
}

// ----- Settings ----------------------------------------------------------------------------------------

SettingsCheck TSimulationForm::RunSettingsCheck()
{
    // The colour is read from the shape's brush, so a colour pick must set the brush before
    // checking.
    SimulationSettingsEntry entry{edSZoom.text(), edSWidth.text(), edSCPC.text(), edFuzz.text(), cbBack.checked(),
                                  static_cast<std::int32_t>(spBGColor.brush().Color)};
    const DesignDocument& design = CurrentDesign();
    const SettingsCheck result =
        CheckSimulationSettings(entry, DesignFiguresOf(design.header, design.layer), SimulationScrollBox.width(),
                                SimulationScrollBox.height(), Data);
    // The check fills empty edits before it parses and corrects the values
    // it keeps within their ranges.
    for (const auto& [edit, text] : {std::pair<platform::Edit*, const std::string*>{&edSZoom, &entry.Zoom},
                                     {&edSWidth, &entry.Width},
                                     {&edSCPC, &entry.Density}})
        if (edit->text() != *text)
            edit->setText(*text);
    return result;
}

// Any result other than Ok counts as failure; callers decide whether to warn.
bool TSimulationForm::CheckSettings() { return RunSettingsCheck() == SettingsCheck::Ok; }

void TSimulationForm::ShowSettingsWarning()
{
    platform::Dialogs::Message(platform::MessageKind::Warning, "Please, check the setting menu !",
                               platform::Buttons::Ok, "Warning");
}

void TSimulationForm::ShowSettings()
{
    // Fuzz is shown as a whole number, width and density with two decimals, and the zoom as
    // ZoomText composes it from Data.
    edSZoom.setText(ZoomText(Data));
    edSWidth.setText(FormatFixed(2, Data.Width));
    edSCPC.setText(FormatFixed(2, Data.CoursesPerCm));
    {
        // Showing the record is no request for a run.
        const auto handler = std::exchange(cbBack.onClick, nullptr);
        cbBack.setChecked(Data.BackView != 0);
        cbBack.onClick = handler;
    }
    edFuzz.setText(std::to_string(Data.Fuzz));
    spBGColor.setBrushColor(static_cast<TColor>(Data.BackgroundColor));
}

// Frees the picture, empties the view and resets the record. Both windows then re-show it, since
// they edit the same SimulationData.
void TSimulationForm::Reset()
{
    Picture.Free();
    ClearView();
    ResetSimulationData(Data);
    ShowSettings();
    if (SimulationAdvSetForm)
        SimulationAdvSetForm->ShowSettings();
}

// ----- The run ---------------------------------------------------------------------------------------

void TSimulationForm::Simulate()
{
    // Other windows are updated before the settings are read and the design is rendered.
    if (IMainWindow* main = MainWindow())
        main->updateAllForms();
    // Settings that fail the check leave the old picture in place and only warn.
    if (!CheckSettings()) {
        ShowSettingsWarning();
        return;
    }
    // Runs after the check, so the zoom check marks follow any zoom the check corrected.
    UpdateMenus();
    SimulationOutcome outcome = SimulationOutcome::Rendered;
    {
        // The hourglass and the progress window last only to the end of this block, so neither is
        // still shown when a memory message appears.
        platform::BusyCursor hourglass;
        DesignDocument& design = CurrentDesign();
        const SimulationDesignFigures figures = DesignFiguresOf(design.header, design.layer);
        const IMainWindow* main = MainWindow();
        const SimulationJob job{
            design.layer, design.guideBar, design.treatment, Data, figures.RepeatWales, figures.Courses,
            main ? main->currentBar() : 0};
        ProgressPercentage progress(this, "");
        outcome = RunSimulation(job, Picture, &progress, ProgressTitlesOf(Strings));
    }
    // Only outcomes that NeedsMemoryMessage selects show the error; other outcomes leave the
    // window silent.
    if (NeedsMemoryMessage(outcome))
        platform::Dialogs::Message(platform::MessageKind::Error, MessageText(68));
}

void TSimulationForm::sbSimulationClick()
{
    Simulate();
    // Shows whatever Picture holds afterwards, the old one when the run did not start.
    ShowPicture();
}

void TSimulationForm::UpdateMenus()
{
    // A picture counts as present once its width is above 0; these items act on it.
    const bool picture = Picture.Width > 0;
    for (platform::MenuItem* item : {&pmsmViewer, &pmsmToClipBoard, &pmsmSave, &pmsmKiv3D})
        item->setEnabled(picture);
    // A zoom that matches no step leaves every item unchecked, because no index i equals the
    // returned value.
    const int checked = CheckedZoomStep(Data.Zoom, Data.ZoomTenths);
    const std::array<platform::MenuItem*, 7> zooms = ZoomItems();
    for (std::size_t i = 0; i < zooms.size(); ++i)
        zooms[i]->setChecked(static_cast<int>(i) == checked);
    // The Kiv3D submenu is rebuilt on every update, so newly installed versions appear at the next
    // popup.
    GetKiv3DInstallVersion();
}

// ----- The view --------------------------------------------------------------------------------------

void TSimulationForm::ClearView()
{
    SImage.clearPicture();
    SImage.setBounds(0, 0, 0, 0);
    SImage.repaint();
}

void TSimulationForm::ShowPicture()
{
    // Without a picture the scroll ranges collapse to 0..0 and the image control is emptied.
    if (!HasSimulationPicture(Picture)) {
        HorzScrollBar.setRange(0, 0);
        VertScrollBar.setRange(0, 0);
        ClearView();
        return;
    }
    // PictureWindowOf gives the part of the picture that fits the box and how far each bar may
    // move.
    const PictureWindow v =
        PictureWindowOf(Picture.Width, Picture.Height, SimulationScrollBox.width(), SimulationScrollBox.height());
    // A narrower range moves a position beyond it back, which calls this
    // again; the handlers wait until the ranges are set.
    const auto horz = std::exchange(HorzScrollBar.onChange, nullptr);
    const auto vert = std::exchange(VertScrollBar.onChange, nullptr);
    HorzScrollBar.setRange(0, v.HorzMax);
    VertScrollBar.setRange(0, v.VertMax);
    HorzScrollBar.onChange = horz;
    VertScrollBar.onChange = vert;
    // SImage is only as large as the visible part, never the whole picture.
    SImage.setBounds(0, 0, v.Width, v.Height);
    if (v.Width == 0 || v.Height == 0) {
        SImage.clearPicture();
        SImage.repaint();
        return;
    }
    // The view borrows Picture's rows: 24 bits per pixel, with the whole picture's row stride, so
    // each view row starts one full picture row below the last. Freeing or replacing Picture
    // therefore needs the view cleared or reset as well.
    SImage.setPicture({v.Width, v.Height, 24, static_cast<int>(Picture.GetHandle()->bytesPerRow), VisibleOrigin(v),
                       nullptr});
    SImage.repaint();
}

bool TSimulationForm::VisiblePart(TDravinaBitmap& part) const
{
    if (!HasSimulationPicture(Picture))
        return false;
    const PictureWindow v =
        PictureWindowOf(Picture.Width, Picture.Height, SimulationScrollBox.width(), SimulationScrollBox.height());
    if (v.Width == 0 || v.Height == 0 || !part.Create(v.Width, v.Height, 24))
        return false;
    // Copies the visible rectangle row by row into a bitmap of its own, which saving can encode
    // without the rest of the picture.
    return part.PutRectRows(VisibleOrigin(v), Picture.GetHandle()->bytesPerRow, {0, 0, v.Width, v.Height});
}

const std::uint8_t* TSimulationForm::VisibleOrigin(const PictureWindow& v) const
{
    // The positions are clamped so a stale bar position cannot point past the picture.
    const int x = std::clamp(HorzScrollBar.position(), 0, v.HorzMax);
    const int y = std::clamp(VertScrollBar.position(), 0, v.VertMax);
    // Three bytes per pixel: at x = 10 and y = 5 the view starts 30 bytes into row 5.
    return Picture.GetHandle()->row(y) + std::int64_t{3} * x;
}

// Scrolling only picks a different part of Picture; nothing is rendered again.
void TSimulationForm::HorzScrollBarChange() { ShowPicture(); }
void TSimulationForm::VertScrollBarChange() { ShowPicture(); }

// ----- Edits and boxes --------------------------------------------------------------------------------

void TSimulationForm::HandleCopyKey(char key)
{
    // The copy key does nothing until a picture exists.
    if (key == kCopyKey && Picture.Width > 0)
        pmsmToClipBoardClick();
}

void TSimulationForm::edSZoomKeyPress(char& key)
{
    HandleCopyKey(key);
    // A failed apply returns before the filter, so Enter stays in the key. After a successful
    // apply the filter turns Enter into 0, like any other character that is not a digit, '.' or
    // Backspace, Ctrl+C included.
    if (key == kEnterKey && !ApplyZoomEntry())
        return;
    if (!((key >= '0' && key <= '9') || key == '.' || key == kBackspaceKey))
        key = 0;
}

// Warns when the check fails; otherwise refreshes the zoom check marks, then renders and shows.
bool TSimulationForm::ApplyZoomEntry()
{
    if (!CheckSettings()) {
        ShowSettingsWarning();
        return false;
    }
    UpdateMenus();
    sbSimulationClick();
    return true;
}

// Returns true only when Enter was pressed, the check passed and the run happened. Enter is
// swallowed even when the check fails, and no warning is shown then.
bool TSimulationForm::AcceptFabricEntry(char& key)
{
    HandleCopyKey(key);
    if (key != kEnterKey)
        return false;
    key = 0;
    if (!CheckSettings())
        return false;
    // The yarn composition shows figures of the finished width and density.
    RaiseDesignChange(DesignChange::SimulationSettings, DesignNotice::kEveryBar, this);
    sbSimulationClick();
    return true;
}

void TSimulationForm::edSWidthKeyPress(char& key)
{
    // After a successful run from the width edit, focus moves on to the density edit.
    if (AcceptFabricEntry(key))
        edSCPC.setFocus();
}

void TSimulationForm::edSCPCKeyPress(char& key) { AcceptFabricEntry(key); }

void TSimulationForm::edFuzzKeyPress(char& key)
{
    HandleCopyKey(key);
    if (key != kEnterKey)
        return;
    key = 0;
    // When LimitFuzzEntry gives no value, the edit keeps its text and nothing runs. Otherwise the
    // limited value replaces the text before the check reads it.
    const std::optional<std::int32_t> fuzz = LimitFuzzEntry(edFuzz.text());
    if (!fuzz)
        return;
    edFuzz.setText(std::to_string(*fuzz));
    if (CheckSettings())
        sbSimulationClick();
}

void TSimulationForm::cbBackMouseUp()
{
    // Every change of the box by the user reruns the simulation when the settings pass.
    if (CheckSettings())
        sbSimulationClick();
}

void TSimulationForm::spBGColorMouseDown(platform::MouseButton button)
{
    // Only the left button opens the palette.
    if (button != platform::MouseButton::Left)
        return;
    // The palette window picks the colour: bound while visible, then shown
    // modally; only OK takes its chosen colour.
    if (!PaletteForm)
        return;
    const std::optional<TColor> colour = PaletteForm->PickColor();
    if (!colour)
        return;
    // The brush must carry the new colour first, because RunSettingsCheck takes the background
    // colour from it.
    spBGColor.setBrushColor(*colour);
    if (CheckSettings())
        sbSimulationClick();
}

void TSimulationForm::sbAdvancedClick()
{
    // Toggles the advanced window; without an instance the button does nothing.
    if (!SimulationAdvSetForm)
        return;
    if (SimulationAdvSetForm->visible())
        SimulationAdvSetForm->hideForm();
    else
        SimulationAdvSetForm->showForm();
}

// ----- Popup menu ------------------------------------------------------------------------------------

void TSimulationForm::SimulationPopupMenuPopup() { UpdateMenus(); }

void TSimulationForm::pmsmZoomStepClick(std::size_t step)
{
    // at() throws for an index outside the steps, but the constructor only binds the indexes 0..6.
    const ZoomStep& zoom = kZoomSteps.at(step);
    Data.Zoom = zoom.Whole;
    Data.ZoomTenths = zoom.Tenths;
    // Data and the edit get the same zoom, so the check that ApplyZoomEntry runs parses the step
    // just chosen.
    edSZoom.setText(zoom.Text);
    ApplyZoomEntry();
}

void TSimulationForm::pmsmViewerClick()
{
    if (Picture.Width <= 0 || Picture.Height <= 0)
        return;
    const ViewerTiling tiling = ViewerTilingOf(Picture.Width, Picture.Height);
    // An oversized picture only adds a notice; the tiles are still shown.
    if (tiling.TooLarge)
        platform::Dialogs::Message(platform::MessageKind::Information, MessageText(77));
    IPictureViewer* viewer = PictureViewer();
    if (!viewer)
        return;
    // The viewer area has a fixed size; when it cannot be prepared, the memory message is shown.
    TDravinaBitmap* area = viewer->PrepareViewerPicture(kViewerAreaWidth, kViewerAreaHeight);
    if (!area) {
        platform::Dialogs::Message(platform::MessageKind::Error, MessageText(68));
        return;
    }
    const ImageRecord& r = *Picture.GetHandle();
    // Every tile is filled from the same picture data, starting at its top row and stepping by its
    // full row width.
    for (const ViewerTile& t : tiling.Tiles)
        area->PutRectRows(r.row(0), r.bytesPerRow, {t.X, t.Y, t.X + t.Width, t.Y + t.Height});
    viewer->ShowViewerPicture();
}

void TSimulationForm::pmsmToClipBoardClick()
{
    if (HasSimulationPicture(Picture))
        imaging::copyToClipboard(*Picture.GetHandle());
}

void TSimulationForm::pmsmSaveClick()
{
    if (!platform::Dialogs::SaveFile(SavePictureDialog))
        return;
    // The part of the picture the view shows; the filter chosen decides the
    // format, whatever extension was typed.
    TDravinaBitmap part;
    // No picture, an empty view or a failed bitmap leaves nothing saved and shows no message.
    if (!VisiblePart(part))
        return;
    bool saved = false;
    // An unknown filter index returns without saving or a message.
    if (SavePictureDialog.filterIndex == kJpegFilter)
        saved = jpeg::saveFile(SavePictureDialog.fileName, *part.GetHandle(), jpeg::kDefaultJpegQuality);
    else if (SavePictureDialog.filterIndex == kBitmapFilter)
        saved = bmp::saveFile(SavePictureDialog.fileName, *part.GetHandle());
    else
        return;
    if (!saved)
        platform::Dialogs::Message(platform::MessageKind::Error, MessageText(33));
}

void TSimulationForm::GetKiv3DInstallVersion()
{
    pmsmKiv3D.clear();
    const std::vector<std::string> versions = InstalledKiv3DVersions();
    for (std::size_t i = 0; i < versions.size(); ++i) {
        platform::MenuItem* item = pmsmKiv3D.add(versions[i], true);
        item->setHint(versions[i]);
        // The tag holds the version's position in the installed list, and the hint repeats its
        // name.
        item->tag = static_cast<int>(i);
        item->onClick = [this, item] { pmsmKiv3DClick(*item); };
    }
    // Without a program the item itself tells so; with programs it only
    // opens their list.
    if (versions.empty())
        pmsmKiv3D.onClick = [this] { pmnoKiv3D(); };
    else
        pmsmKiv3D.onClick = nullptr;
}

void TSimulationForm::pmsmKiv3DClick(platform::MenuItem& item)
{
    // Needs a picture. The picture also goes to the clipboard before the file is written.
    if (!HasSimulationPicture(Picture))
        return;
    pmsmToClipBoardClick();
    // The program takes the picture as a file, named as its one argument.
    const std::string folder = JoinPath(DataDir, "bmp");
    const std::string path = JoinPath(folder, "Kiv3D.bmp");
    // The same file under the bmp folder is overwritten on each use. A failure to create the
    // folder or save the file ends the action silently, without starting the program.
    if (!platform::CreateFolders(folder) || !bmp::saveFile(path, *Picture.GetHandle()))
        return;
    // The caption of the chosen item names the version to start.
    StartKiv3D(item.caption(), path);
}

void TSimulationForm::pmnoKiv3D()
{
    platform::Dialogs::Message(platform::MessageKind::Information, MessageText(78));
}

// ----- Design file -----------------------------------------------------------------------------------

bool TSimulationForm::WritePicture(platform::BinaryStream& file, std::int32_t fileVersion,
                                   std::uint8_t compressionMode)
{
    // Writes the design's picture, which this window shares by reference, into the design file.
    return WriteSimulationPicture(Picture, file, fileVersion, compressionMode);
}

bool TSimulationForm::ReadPicture(platform::BinaryStream& file, std::int32_t fileVersion)
{
    // Reads into the design's own picture; the view and scroll ranges follow only at the next
    // ShowPicture.
    return ReadSimulationPicture(Picture, file, fileVersion);
}
