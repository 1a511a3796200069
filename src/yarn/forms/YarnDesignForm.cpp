/*
 * Builds the yarn design window and handles its start and end. The constructor gives every control
 * its parent, then lays the controls out, sets their language texts and binds their handlers and
 * the file commands. FormCreate, run on create, restores the window position from the settings
 * file and sets the design state. It then makes the pictures (overview, repeat strip, and the
 * detail view's yarn layer and fancy layer with masks), attaches undo to the fancy layer and
 * composes the display. FormDestroy releases the owned records and pictures and saves the
 * position. The global YarnDesignForm is cleared only when it points at the window being
 * destroyed.
 */
#include "yarn/forms/YarnDesignForm.h"

#include "yarn/forms/ToolFrames.h"

#include "common/Common.h"
#include "common/Helpers.h"
#include "common/forms/GraphicControlHost.h"
#include "colour/forms/PaletteForm.h"
#include "common/forms/ShowStatusCode.h"
#include "pictures/DravinaBitmap.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Application.h"

#include <cstring>

// The open design window, or null; the destructor resets it only if it still points at that
// window.
TYarnDesignForm* YarnDesignForm = nullptr;

namespace {

constexpr StatusCode kOutOfMemory = 0x40000010;
// Form size used both for the client area and for centring the window when no position is saved.
constexpr int kFormWidth = 983;
constexpr int kFormHeight = 826;
constexpr std::uint32_t kWhite = 0xFFFFFF;

std::string SettingsPath() { return JoinPath(DataDir, "YarnDesign.ini"); }

// A white picture of the size; false when it cannot be had.
bool CreateWhite(TDravinaBitmap& picture, std::int32_t width, std::int32_t height, int bits)
{
    // Pixels start uninitialised and are then whitened by hand.
    if (!picture.Create(width, height, bits, nullptr, PixelFill::Uninitialised))
        return false;
    ImageRecord& r = *picture.GetHandle();
    // Setting every byte to 255 makes 24-bit pixels white and sets every bit of a 1-bit picture.
    std::memset(r.pixels.get(), 255, static_cast<std::size_t>(r.byteSize()));
    return true;
}

} // namespace

// Each control is given its parent here and, for buttons, its face text and kind; sizes and places
// come later in layoutControls.
TYarnDesignForm::TYarnDesignForm()
    : platform::Form(platform::FormKind::Normal), RulerHost(this), FullImageHost(this), RepeatImage(this),
      ScrollBar(this), RulerZoomHost(this), PanelPart(this), PartImageHost(&PanelPart), Panel(this),
      StaticText1(&Panel), GroupBox1(&Panel), Label2(&GroupBox1), seLength(&GroupBox1), lbLengthUnit(&GroupBox1),
      Label3(&GroupBox1), seYarnNumber(&GroupBox1), Label1(&GroupBox1), cbSameUnit(&GroupBox1, "Same"),
      lbSameUnit(&GroupBox1), sbSameUnit(&GroupBox1, "Unit", platform::Button::Kind::Speed), gbYarn(&Panel),
      Label9(&gbYarn), lbCount(&gbYarn), lbUnit(&gbYarn), sbCountUnit(&gbYarn, "C", platform::Button::Kind::Speed),
      seCount(&gbYarn), pcDetail(&Panel), tsDetail(&pcDetail), tsDesign(&pcDetail), gbTwist(&tsDetail),
      Label4(&gbTwist), stTwist(&gbTwist), Label5(&gbTwist), seTPI(&gbTwist), lbTPI(&gbTwist, "TPI"),
      gbHair(&tsDetail), cbHair(&gbHair), Label7(&gbHair), seHairLength(&gbHair), Label8(&gbHair),
      seHairDensity(&gbHair), gbFunction(&tsDesign), ShapeGrid(&gbFunction),
      ShapeRepeat(&gbFunction), ShapeWindow(&gbFunction), ShapeUndo(&gbFunction), ShapeMove(&gbFunction),
      ShapeCopy(&gbFunction), ShapeMeasure(&gbFunction), Shape2(&gbFunction), sbGrid(&gbFunction, "#", platform::Button::Kind::Speed),
      sbRepeat(&gbFunction, "R", platform::Button::Kind::Speed),
      sbWindow(&gbFunction, "W", platform::Button::Kind::Speed),
      sbUndo(&gbFunction, "U", platform::Button::Kind::Speed), sbMove(&gbFunction, "M", platform::Button::Kind::Speed),
      sbCopy(&gbFunction, "C", platform::Button::Kind::Speed),
      sbFancyThickMeasure(&gbFunction, "T", platform::Button::Kind::Speed),
      sbYarnPrint(&gbFunction, "P", platform::Button::Kind::Speed), cbSuper(&tsDesign), cbFancy(&tsDesign),
      cbLeaveFancy(&tsDesign, "LF"), gbDraw(&tsDesign), Pencolor(&gbDraw), Shape(&gbDraw), Shape1(&gbDraw),
      sbErase(&gbDraw, "E", platform::Button::Kind::Speed), Label6(&gbDraw), spPenWidth(&gbDraw),
      sbColorBox(&tsDesign, "", platform::Button::Kind::Speed), WinPanel(&tsDesign),
      sbWinExit(&WinPanel, "X", platform::Button::Kind::Speed), sbRect(&WinPanel, "", platform::Button::Kind::Speed),
      sbOff(&WinPanel, "", platform::Button::Kind::Speed), MeasurePanel(&tsDesign), gbMeasure(&MeasurePanel),
      sbFThick(&gbMeasure), sbFWidth(&gbMeasure), lbFancyThick(&gbMeasure), lbFancyWidth(&gbMeasure),
      sbPoint1(&gbMeasure, "1", platform::Button::Kind::Speed), sbPoint2(&gbMeasure, "2", platform::Button::Kind::Speed),
      sbPointW(&gbMeasure, "1", platform::Button::Kind::Speed),
      sbMeasureExit(&gbMeasure, "X", platform::Button::Kind::Speed), stFancyThick(&gbMeasure), stFancyWidth(&gbMeasure),
      MakeButton(&Panel, "Make"), sbDyedYarn(&Panel, "Dyed Yarn", platform::Button::Kind::Speed),
      sbFile(&Panel, "File", platform::Button::Kind::Speed), FilePanel(&Panel), sbRead(&FilePanel),
      sbSave(&FilePanel), sbSaveAs(&FilePanel), sbDelete(&FilePanel), sbRename(&FilePanel), sbMkdir(&FilePanel),
      sbDeldir(&FilePanel), sbExit(&FilePanel), Timer1(this, 1000, false)
{
    name = "YarnDesignForm";
    setCaption("Yarn Design");
    setColor(0xC0C0C0);
    // Four ply rows, each a name label, a hidden unit label and a "..." button; seYarnNumber
    // allows at most four plies to match.
    for (int k = 0; k < 4; ++k) {
        lbYarn[static_cast<std::size_t>(k)] = std::make_unique<platform::Label>(&gbYarn);
        lbYarnUnit[static_cast<std::size_t>(k)] = std::make_unique<platform::Label>(&gbYarn);
        sbYarn[static_cast<std::size_t>(k)] = std::make_unique<platform::Button>(&gbYarn, "...");
    }
    // The yarn record and the count unit (Tex) start cleared; the geometry
    // has its initial value.
    Yarn = TYarnData{};
    CountUnit = YarnCountUnit{};
    Geometry = PlyGeometry{};
    // The language table is loaded before setTexts reads from it. Layout, texts, handlers and file
    // commands then follow in that order.
    LoadLanguageTable(Texts, "YarnDesign");
    layoutControls();
    setTexts();
    bindHandlers();
    BindFileCommands();
    onCreate = [this] { FormCreate(); };
    onDestroy = [this] { FormDestroy(); };
}

TYarnDesignForm::~TYarnDesignForm()
{
    if (YarnDesignForm == this)
        YarnDesignForm = nullptr;
}

void TYarnDesignForm::hostView(TGraphicControl& view, platform::Panel& host)
{
    host.setBevel(platform::Bevel::None);
    HostGraphicControl(view, host);
}

void TYarnDesignForm::layoutControls()
{
    // The client area is 975 by 796, the form size less 8 and 30.
    setClientSize(kFormWidth - 8, kFormHeight - 30);
    // Every picture view starts at x0 = 180, just right of the 177-wide control panel. The views
    // stack downwards: ruler 0–24, overview 24–104, repeat strip 104–144, scroll bar 144–161,
    // zoomed ruler 162–186 and detail view 186–786.
    const int x0 = 180;
    RulerHost.name = "Ruler";
    RulerHost.setBounds(x0, 0, 800, 24);
    hostView(Ruler, RulerHost);
    // Both rulers measure centimetres at 160 DPI. The overview ruler is unzoomed; the detail ruler
    // starts at 16, the zoom ComposeDisplay gives an undyed yarn.
    Ruler.SetUnit(uCm);
    Ruler.SetDPI(160);
    Ruler.SetZoom(1);
    FullImageHost.name = "FullImage";
    FullImageHost.setBounds(x0, 24, 800, 80);
    hostView(FullImage, FullImageHost);
    RepeatImage.name = "RepeatImage";
    RepeatImage.setBounds(x0, 104, 800, 40);
    ScrollBar.name = "ScrollBar";
    ScrollBar.setBounds(x0, 144, 800, 17);
    ScrollBar.setEnabled(false);
    RulerZoomHost.name = "RulerZoom";
    RulerZoomHost.setBounds(x0, 162, 800, 24);
    hostView(RulerZoom, RulerZoomHost);
    RulerZoom.SetUnit(uCm);
    RulerZoom.SetDPI(160);
    RulerZoom.SetZoom(16);
    PanelPart.name = "PanelPart";
    PanelPart.setBounds(x0, 186, 800, 600);
    PanelPart.setColor(0xFFFFFF);
    PartImageHost.name = "PartImage";
    PartImageHost.setBounds(0, 0, 800, 600);
    hostView(PartImage, PartImageHost);
    PartImage.GridGapX = 2;
    PartImage.GridGapY = 2;

    Panel.name = "Panel";
    Panel.setBounds(0, 0, 177, 790);
    StaticText1.setBounds(8, 6, 160, 18);
    GroupBox1.setBounds(4, 28, 169, 104);
    Label2.setBounds(8, 20, 50, 16);
    seLength.name = "seLength";
    seLength.setBounds(60, 16, 64, 22);
    // Length takes one decimal, from 0.1 to 10000 in steps of 0.1.
    seLength.setValueType(platform::SpinEdit::ValueType::Float);
    seLength.setDecimals(1);
    seLength.setIncrement(0.1);
    seLength.setMinValue(0.1);
    seLength.setMaxValue(10000);
    seLength.setValue(1);
    lbLengthUnit.setBounds(128, 20, 36, 16);
    Label3.setBounds(8, 48, 50, 16);
    seYarnNumber.name = "seYarnNumber";
    seYarnNumber.setBounds(60, 44, 64, 22);
    seYarnNumber.setMinValue(1);
    seYarnNumber.setMaxValue(4);
    seYarnNumber.setValue(1);
    Label1.setBounds(8, 78, 40, 16);
    cbSameUnit.name = "cbSameUnit";
    cbSameUnit.setBounds(50, 76, 56, 18);
    lbSameUnit.setBounds(108, 78, 56, 16);
    lbSameUnit.hide();
    sbSameUnit.name = "sbSameUnit";
    sbSameUnit.setBounds(108, 74, 50, 22);
    sbSameUnit.hide();

    gbYarn.setBounds(4, 136, 169, 214);
    // Rows lie 34 pixels apart; for example, row k = 2 has its label at top 88 and its button at
    // 86. Only the first row starts enabled, matching the one ply FormCreate sets.
    for (int k = 0; k < 4; ++k) {
        const auto i = static_cast<std::size_t>(k);
        lbYarn[i]->name = "lbYarn" + std::to_string(k + 1);
        lbYarn[i]->setBounds(6, 20 + k * 34, 128, 16);
        lbYarnUnit[i]->name = "lbYarnUnit" + std::to_string(k + 1);
        lbYarnUnit[i]->setBounds(18, 36 + k * 34, 116, 14);
        lbYarnUnit[i]->hide();
        sbYarn[i]->name = "sbYarn" + std::to_string(k + 1);
        sbYarn[i]->setBounds(136, 18 + k * 34, 26, 24);
        if (k > 0) {
            lbYarn[i]->setEnabled(false);
            sbYarn[i]->setEnabled(false);
        }
    }
    Label9.setBounds(6, 186, 40, 16);
    lbCount.hide();
    lbUnit.name = "lbUnit";
    lbUnit.setBounds(48, 160, 70, 16);
    platform::Font bold = lbUnit.font();
    bold.bold = true;
    lbUnit.setFont(bold);
    sbCountUnit.name = "sbCountUnit";
    sbCountUnit.setBounds(124, 156, 24, 22);
    sbCountUnit.setHint("Count Unit Select");
    seCount.name = "seCount";
    seCount.setBounds(48, 182, 80, 22);
    seCount.setMinValue(1);
    seCount.setMaxValue(2000);
    seCount.setValue(5);

    pcDetail.name = "pcDetail";
    pcDetail.setBounds(4, 354, 169, 318);
    gbTwist.setBounds(4, 4, 155, 80);
    Label4.setBounds(8, 22, 60, 16);
    stTwist.name = "stTwist";
    stTwist.setBounds(70, 22, 80, 16);
    Label5.setBounds(8, 52, 50, 16);
    seTPI.name = "seTPI";
    seTPI.setBounds(60, 48, 56, 22);
    seTPI.setMinValue(0);
    seTPI.setMaxValue(10000);
    seTPI.setValue(5);
    lbTPI.name = "lbTPI";
    lbTPI.setBounds(120, 52, 32, 16);
    gbHair.setBounds(4, 90, 155, 100);
    cbHair.name = "cbHair";
    cbHair.setBounds(8, 20, 140, 18);
    Label7.setBounds(8, 46, 60, 16);
    seHairLength.name = "seHairLength";
    seHairLength.setBounds(80, 42, 60, 22);
    seHairLength.setMinValue(0);
    seHairLength.setMaxValue(100);
    seHairLength.setValue(50);
    Label8.setBounds(8, 72, 60, 16);
    seHairDensity.name = "seHairDensity";
    seHairDensity.setBounds(80, 68, 60, 22);
    seHairDensity.setMinValue(0);
    seHairDensity.setMaxValue(100);
    seHairDensity.setValue(20);

    gbFunction.setBounds(4, 4, 155, 92);
    platform::Button* tools[] = {&sbGrid, &sbRepeat, &sbWindow, &sbUndo, &sbMove, &sbCopy, &sbFancyThickMeasure, &sbYarnPrint};
    const char* toolNames[] = {"sbGrid", "sbRepeat", "sbWindow", "sbUndo", "sbMove", "sbCopy", "sbFancyThickMeasure", "sbYarnPrint"};
    platform::Shape* frames[] = {&ShapeGrid, &ShapeRepeat, &ShapeWindow, &ShapeUndo,
                                 &ShapeMove, &ShapeCopy, &ShapeMeasure, &Shape2};
    // Tool buttons form four columns of two rows: i = 5 lands at x 44, y 54. tools, toolNames and
    // frames are paired by index, so the three arrays must keep one order.
    for (int i = 0; i < 8; ++i) {
        const int x = 8 + (i % 4) * 36, y = 20 + (i / 4) * 34;
        tools[i]->name = toolNames[i];
        tools[i]->setBounds(x, y, 30, 28);
        tools[i]->setShowHint(true);
        yarnforms::FrameButton(*frames[i], *tools[i]);
    }
    cbSuper.name = "cbSuper";
    cbSuper.setBounds(8, 100, 140, 18);
    cbSuper.setEnabled(false);
    cbFancy.name = "cbFancy";
    cbFancy.setBounds(8, 120, 100, 18);
    cbLeaveFancy.name = "cbLeaveFancy";
    cbLeaveFancy.setBounds(108, 120, 46, 18);
    gbDraw.setBounds(4, 142, 155, 100);
    Pencolor.setBounds(8, 20, 70, 16);
    Shape.setBounds(84, 18, 28, 20);
    Shape.setBrushColor(0xFFFFFF);
    Shape1.setBounds(84, 44, 28, 20);
    sbErase.name = "sbErase";
    sbErase.setBounds(118, 42, 28, 24);
    // Group 1 with all-up allowed makes the erase button a toggle that can be released.
    sbErase.setGroupIndex(1);
    sbErase.setAllowAllUp(true);
    Label6.setBounds(8, 74, 70, 16);
    spPenWidth.name = "spPenWidth";
    spPenWidth.setBounds(84, 70, 56, 22);
    spPenWidth.setMinValue(1);
    spPenWidth.setMaxValue(5);
    spPenWidth.setValue(2);
    sbColorBox.name = "sbColorBox";
    sbColorBox.setBounds(8, 248, 30, 24);
    WinPanel.name = "WinPanel";
    // Two rows, so that "Rectangle" and "Deselect" show whole.
    WinPanel.setBounds(40, 244, 119, 50);
    sbWinExit.setBounds(2, 1, 24, 23);
    sbRect.setBounds(28, 1, 88, 23);
    sbOff.setBounds(28, 25, 88, 23);
    WinPanel.hide();
    MeasurePanel.name = "MeasurePanel";
    // While measuring nothing is drawn, so the panel takes the drawing
    // group's place.
    MeasurePanel.setBounds(4, 142, 155, 122);
    gbMeasure.setBounds(0, 0, 155, 122);
    // Placement table for the measuring panel's controls, applied in one loop.
    const struct {
        platform::Control* control;
        const char* name;
        int left, top, width, height;
    } measuring[] = {
        {&sbMeasureExit, "sbMeasureExit", 127, 14, 24, 22}, {&lbFancyThick, "lbFancyThick", 6, 20, 118, 14},
        {&sbPoint1, "sbPoint1", 6, 38, 24, 24},             {&sbPoint2, "sbPoint2", 32, 38, 24, 24},
        {&sbFThick, "sbFThick", 58, 38, 56, 24},            {&stFancyThick, "stFancyThick", 116, 43, 36, 14},
        {&lbFancyWidth, "lbFancyWidth", 6, 68, 118, 14},    {&sbPointW, "sbPointW", 6, 86, 24, 24},
        {&sbFWidth, "sbFWidth", 58, 86, 56, 24},            {&stFancyWidth, "stFancyWidth", 116, 91, 36, 14},
    };
    for (const auto& m : measuring) {
        m.control->name = m.name;
        m.control->setBounds(m.left, m.top, m.width, m.height);
    }
    MeasurePanel.hide();

    MakeButton.name = "MakeButton";
    MakeButton.setBounds(8, 680, 160, 32);
    sbDyedYarn.name = "sbDyedYarn";
    sbDyedYarn.setBounds(8, 716, 100, 26);
    // Group 2 with all-up allowed lets the dyed yarn button stay down or come up alone.
    sbDyedYarn.setGroupIndex(2);
    sbDyedYarn.setAllowAllUp(true);
    sbFile.name = "sbFile";
    sbFile.setBounds(112, 716, 56, 26);
    FilePanel.name = "FilePanel";
    FilePanel.setBounds(4, 560, 169, 110);
    platform::Button* files[] = {&sbRead, &sbSave, &sbSaveAs, &sbDelete, &sbRename, &sbMkdir, &sbDeldir, &sbExit};
    // File buttons sit in two columns of 82 pixels: i = 7 lands at x 86, y 82.
    for (int i = 0; i < 8; ++i)
        files[i]->setBounds(4 + (i % 2) * 82, 4 + (i / 2) * 26, 80, 24);
    FilePanel.hide();
}

// The language font goes to the form, then separately to the four ply labels, the unit label and
// the twist label. Y reads this window's text table by index and C the common strings.
void TYarnDesignForm::setTexts()
{
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    for (platform::Control* c : {static_cast<platform::Control*>(lbYarn[0].get()), static_cast<platform::Control*>(lbYarn[1].get()),
                                 static_cast<platform::Control*>(lbYarn[2].get()), static_cast<platform::Control*>(lbYarn[3].get()),
                                 static_cast<platform::Control*>(&lbUnit), static_cast<platform::Control*>(&stTwist)}) {
        platform::Font lf = c->font();
        ApplyLanguageFont(lf);
        c->setFont(lf);
    }
    auto Y = [this](int i) { return StringTableText(Texts, i); };
    auto C = [](int i) { return StringTableText(CommonStrings, i); };
    StaticText1.setCaption(Y(0));
    Label2.setCaption(C(37));
    Label3.setCaption(Y(2));
    gbYarn.setCaption(Y(3));
    Label9.setCaption(Y(4));
    gbTwist.setCaption(Y(5));
    Label4.setCaption(Y(18));
    stTwist.setCaption("S " + C(56));
    Label5.setCaption(Y(6));
    Label6.setCaption(Y(20));
    gbHair.setCaption(Y(7));
    cbHair.setCaption(Y(8));
    Label7.setCaption(Y(9));
    Label8.setCaption(Y(10));
    MakeButton.setCaption(Y(11));
    gbFunction.setCaption(Y(12));
    // The button's face says what its hint says: "File" in the language.
    sbFile.setCaption(C(36));
    sbFile.setHint(C(36));
    sbGrid.setHint(C(3));
    sbUndo.setHint(C(30));
    sbRepeat.setHint(C(32));
    sbWindow.setHint(C(49));
    sbMove.setHint(C(64));
    sbCopy.setHint(C(63));
    cbFancy.setCaption(Y(13));
    cbSuper.setCaption(Y(14));
    sbRead.setCaption(C(19));
    sbMkdir.setCaption(Y(15));
    sbSave.setCaption(C(20));
    sbSaveAs.setCaption(C(21));
    sbDelete.setCaption(C(22));
    sbRename.setCaption(C(23));
    sbDeldir.setCaption(Y(21));
    sbDyedYarn.setCaption(Y(16));
    sbRect.setCaption(C(45));
    sbOff.setCaption(Y(22));
    tsDetail.setCaption(Y(23));
    tsDesign.setCaption(Y(24));
    gbMeasure.setCaption(Y(25));
    sbFThick.setCaption(Y(25));
    sbFWidth.setCaption(Y(25));
    lbFancyThick.setCaption(Y(26));
    sbFancyThickMeasure.setHint(Y(27));
    Pencolor.setCaption(Y(28));
    Label1.setCaption(Y(29));
    sbErase.setHint(Y(30));
    gbDraw.setCaption(Y(31));
    lbFancyWidth.setCaption(Y(33));
    sbYarnPrint.setHint(Y(34));
    cbLeaveFancy.setHint(Y(35));
    sbExit.setCaption(C(24));
}

// seYarnNumber gets both a change handler and, through the loop below, a click handler. Each of
// the six spin edits passes itself to EditClick.
void TYarnDesignForm::bindHandlers()
{
    seYarnNumber.onChange = [this] { seYarnNumberChange(); };
    for (int k = 1; k <= 4; ++k)
        sbYarn[static_cast<std::size_t>(k - 1)]->onClick = [this, k] { sbYarnClick(k); };
    seCount.onChange = [this] { seCountChange(); };
    stTwist.onClick = [this] { stTwistClick(); };
    for (platform::SpinEdit* e : {&seHairLength, &seHairDensity, &seTPI, &seYarnNumber, &seLength, &seCount})
        e->onClick = [this, e] { EditClick(*e); };
    seLength.onChange = [this] { seLengthChange(); };
    MakeButton.onClick = [this] { MakeButtonClick(); };
    ScrollBar.onChange = [this] { ScrollBarScroll(); };
    sbCountUnit.onClick = [this] { sbCountUnitClick(); };
    sbSameUnit.onClick = [this] { sbSameUnitClick(); };
    cbSameUnit.onClick = [this] { cbSameUnitClick(); };
    lbTPI.onClick = [this] { lbTPIClick(); };
    seTPI.onChange = [this] { seTPIChange(); };
    seHairLength.onChange = [this] { seHairChange(seHairLength); };
    seHairDensity.onChange = [this] { seHairChange(seHairDensity); };
    FullImage.OnMouseDown = [this](TGraphicControl*, TMouseButton, TShiftState, int x, int y) {
        FullImageMouseDown(x, y);
    };
    PartImage.OnPaint = nullptr;
    bindToolHandlers();
}

// Makes the pictures in order and returns false at the first failure, leaving the pictures made so
// far in their members. The caller shows the status.
bool TYarnDesignForm::createPictures()
{
    auto overview = std::make_unique<TDravinaBitmap>();
    if (!CreateWhite(*overview, yarnview::kOverviewWidth, yarnview::kPictureRows, 24))
        return false;
    // As in ShowYarnPicture, the old overview is deleted only once its replacement exists.
    DeleteBitmap(FullImage.Bitmap);
    FullImage.Bitmap = OverviewPicture = overview.release();
    RepeatPicture = std::make_unique<TDravinaBitmap>();
    if (!CreateWhite(*RepeatPicture, 800, 40, 24))
        return false;
    PartImage.BackgroundColor = kWhite;
    // The view starts with its background layer: the yarn picture.
    if (!PartImage.Create(800, 100, 24, kWhite, nullptr))
        return false;
    // YarnPicture is layer 0's bitmap and FancyLayer with FancyMask come from layer 1; PartImage
    // creates them, and these members only point at them.
    YarnPicture = PartImage.GetLayerBitmap(0, nullptr);
    if (!PartImage.AddLayer("Fancy", 800, 100, 24, kWhite, nullptr))
        return false;
    FancyLayer = PartImage.GetLayerBitmap(1, &FancyMask);
    PartImage.SetIndex(0);
    // The selection lies on the painted layer, above the yarn being shown.
    PartImage.OutlineLayer = 1;
    if (!YarnPicture || !FancyLayer || !FancyMask)
        return false;
    YarnPicture->FillRect(kWhite, YarnPicture->GetHandle()->bounds());
    FancyLayer->FillRect(kWhite, FancyLayer->GetHandle()->bounds());
    SavedFancyMask = std::make_unique<TDravinaBitmap>();
    // SavedFancyMask is 1-bit, fully set and the same size as FancyMask.
    if (!CreateWhite(*SavedFancyMask, FancyMask->Width, FancyMask->Height, 1))
        return false;
    // The four work pictures start empty; they get their size when used.
    for (auto* p : {&FloatPiece, &BackupLayer, &BackupMask, &FloatMask})
        *p = std::make_unique<TDravinaBitmap>();
    return true;
}

// Without a saved position, the window is centred: on a 1920-wide screen, Left defaults to (1920 −
// 983) / 2 = 468.
void TYarnDesignForm::FormCreate()
{
    {
        // The settings file is opened in its own scope, so it is closed before the rest of
        // creation.
        platform::IniFile ini(SettingsPath());
        setLeft(ini.readInteger("Form", "Left", (platform::Application::ScreenWidth() - kFormWidth) / 2));
        setTop(ini.readInteger("Form", "Top", (platform::Application::ScreenHeight() - kFormHeight) / 2));
    }
    PlyCount = 1;
    LengthUnit = 2;
    // Every ply record is made before EnsurePlyRecords works on them with the count unit.
    for (auto& ply : PlyInfor)
        ply = std::make_unique<TInfor>();
    ::EnsurePlyRecords(PlyInfor, PlyCount, CountUnit);
    TwistDirection = kTwistS;
    TwistInTPI = 1;
    // The members come first, so that a window without its pictures is
    // still whole when it is closed.
    PictureBits = 24;
    PictureScale = 1.0;
    PartZoom = 16.0;
    ViewFrameShown = MeasureMode = WidthMeasureMode = Painting = ImageMade = 0;
    EqualPlies = 1;
    SameUnit = UnitChanged = 0;
    ScrollOffset = 0;
    RepeatPicking = 0;
    PenColor = kWhite;
    YarnTop = 0;
    YarnBottom = 100;
    UnitInUse.fill(0);
    // WorkArea receives the address of the FancyLayer member rather than its value, before
    // createPictures sets that member.
    WorkArea = std::make_unique<TVWorkArea>(&FancyLayer);
    Undo = std::make_unique<TSimpleUndo>();
    UpdateUnitLabels();
    ComputeTotalCount(false);
    FilePanel.hide();
    sbCountUnit.hide();

    // On failure ready_ stays false and undo is never attached, but the state set above remains
    // for closing.
    if (!createPictures()) {
        ShowStatusCode(kOutOfMemory);
        return;
    }
    // Undo is attached only once the fancy layer and WorkArea both exist.
    Undo->Attach(FancyLayer, WorkArea.get());
    PartImage.SetGrid(false);
    // Clears any repeat marker on the new strip and shows the strip.
    DrawRepeatMarker(0, true);
    ComposeDisplay(true);
    ready_ = true;
}

void TYarnDesignForm::FormDestroy()
{
    for (auto& ply : PlyInfor)
        ply.reset();
    Undo.reset();
    WorkArea.reset();
    BackupLayer.reset();
    FloatPiece.reset();
    SavedFancyMask.reset();
    BackupMask.reset();
    FloatMask.reset();
    KeptFancy.reset();
    KeptFancyMask.reset();
    ListPicture.reset();
    // The position is written last, after the owned records and pictures are released. A Left of
    // −50 is stored as 10 and a Left of 0 stays 0.
    platform::IniFile ini(SettingsPath());
    // A window left off the screen comes back at 10 on that axis.
    ini.writeInteger("Form", "Left", left() < 0 ? 10 : left());
    ini.writeInteger("Form", "Top", top() < 0 ? 10 : top());
}

// Null while no palette window exists.
TPalette* TYarnDesignForm::WorkingPalette() { return PaletteForm ? PaletteForm->Palette : nullptr; }
