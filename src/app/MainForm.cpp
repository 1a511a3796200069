/*
 * The program's main frame window. It builds a side panel of glyph buttons, entry fields and two
 * bar-button groups, binds the menu and button handlers, and at start-up sets up folders,
 * settings, language tables, colour books, the recent-files menu and the first design. The entry
 * fields write straight into Design and raise Document notices that the other windows follow. The
 * bar buttons set CurrentBar and refresh the open child windows. The Reopen menu holds the recent
 * files, mirrored to registry values "0" to "9". On destroy it frees the shared objects and writes
 * the design's values to Environment.ini.
 */
#include "app/MainForm.h"

#include "app/AboutForm.h"
#include "app/EnvironmentForm.h"
#include "app/SplashForm.h"
#include "capture/forms/CaptureForm.h"
#include "colour/ColourBooks.h"
#include "colour/forms/PaletteForm.h"
#include "common/Common.h"
#include "common/Edition.h"
#include "common/Helpers.h"
#include "common/Random.h"
#include "common/StatusCode.h"
#include "common/forms/ShowStatusCode.h"
#include "document/DesignSize.h"
#include "document/DocumentLimits.h"
#include "document/KivLayer.h"
#include "document/UndoData.h"
#include "lapping/forms/DesignForm.h"
#include "lapping/forms/DesignViewForm.h"
#include "lapping/forms/EditorForm.h"
#include "lapping/forms/GuideBarForm.h"
#include "lapping/forms/TreatmentForm.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Registry.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "reports/forms/CostForm.h"
#include "reports/forms/HiddenPrintDataForm.h"
#include "reports/forms/MetaDataForm.h"
#include "reports/forms/PrintForm.h"
#include "reports/forms/YarnCompositionForm.h"
#include "simulation/forms/SimulationForm.h"
#include "yarn/forms/YarnDesignForm.h"
#include "yarn/forms/YarnListForm.h"
#include "yarn/forms/YarnTableForm.h"
#include "platform/sys/UserText.h"

#include <cmath>

using platform::MessageKind;

TMain* Main = nullptr;

namespace {

// ArrangeMainPanel keeps the panel at the right edge using the panel's own current width.
constexpr int kPanelWidth = 209;

std::string environmentIni() { return JoinPath(DataDir, "Environment.ini"); }
std::string mainIni() { return JoinPath(DataDir, "Main.ini"); }

// Whole numbers written at exit: truncated toward zero, held in the 32-bit range.
std::int32_t truncated(double v)
{
    // The tests are negated comparisons, so a NaN fails the first one and becomes INT32_MIN, and
    // the cast below only sees values strictly inside the range. For example, 12.7 gives 12, -3.9
    // gives -3 and 3e9 gives INT32_MAX.
    if (!(v > -2147483648.0))
        return INT32_MIN;
    if (!(v < 2147483647.0))
        return INT32_MAX;
    return static_cast<std::int32_t>(std::trunc(v));
}

} // namespace

TMain::TMain() : platform::Form(platform::FormKind::MdiFrame)
{
    name = "Main";
    setMenu(&MainMenu);
    BuildControls();
    onCreate = [this] { FormCreate(); };
    onCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    onDestroy = [this] { FormDestroy(); };
    onPaint = [this] { FormPaint(); };
    onResize = [this] { FormResize(); };
    Timer.onTimer = [this] { TimerTimer(); };
    // The listener lambda holds this, so the destructor gives the ticket back before the object
    // goes.
    noticeTicket_ = Document.notices.Listen([this](const DesignNotice& notice) { Follow(notice); });
    SetMainWindow(this);
}

TMain::~TMain()
{
    Document.notices.StopListening(noticeTicket_);
    // The globals are cleared only when they point at this object, so destroying some other
    // instance leaves them alone.
    if (Main == this)
        Main = nullptr;
    if (MainWindow() == this)
        SetMainWindow(nullptr);
}

void TMain::BuildControls()
{
    setColor(platform::colors::Gray);
    // "MS Sans Serif" of 13 pixels: 10 points. The entry fields keep 8 points.
    platform::Font windowFont = font();
    windowFont.size = 10;
    setFont(windowFont);
    for (platform::Control* c : std::initializer_list<platform::Control*>{
             &MainMenuPanel, &gbMainMenu, &gbBasic, &gbBarSelect, &gbBarSelect2, &lbBar, &lbCourse, &lbmWPI, &lbmCPC,
             &lbWidth, &sbL1, &sbL2, &sbL3, &sbL4, &sbL5, &sbL6, &cbB1, &cbB2, &cbB3, &cbB4, &cbB5, &cbB6,
             &MenuStatusBar})
        c->setFont(windowFont);
    // The height of 529 leaves room for the status bar, placed at top 507 with height 20.
    MainMenuPanel.setBounds(0, 0, kPanelWidth, 529);
    MainMenuPanel.setBevel(platform::Bevel::None, platform::Bevel::Lowered);

    gbMainMenu.setBounds(5, 4, 199, 98);
    struct Glyph {
        platform::Panel* frame;
        platform::Button* button;
        int left, top;
        const char* file;
    };
    // Each entry pairs a frame panel with its button, a position inside gbMainMenu and the glyph
    // file that FormCreate loads.
    const Glyph glyphs[] = {
        {&frDesign, &sbDesign, 8, 21, "design.png"},       {&frGuideBar, &sbGuideBar, 46, 21, "guidebar.png"},
        {&frSimulation, &sbSimulation, 84, 21, "simulation.png"}, {&frTreatment, &sbTreatment, 122, 21, "treatment.png"},
        {&frCapture, &sbCapture, 160, 21, "capture.png"},  {&frLoadSave, &sbLoadSave, 8, 59, "loadsave.png"},
        {&frPrint, &sbPrint, 46, 59, "print.png"},
    };
    for (const auto& g : glyphs) {
        // Each glyph button sits in a black 34 x 34 frame.
        g.frame->setBounds(g.left - 2, g.top - 2, 34, 34);
        g.frame->setBevel(platform::Bevel::None);
        g.frame->setColor(platform::colors::Black);
        g.button->setBounds(2, 2, 30, 30);
        // The button's name carries its glyph file name; FormCreate loads glyphs/<name> from it.
        g.button->name = g.file;
    }

    gbBasic.setBounds(5, 108, 199, 149);
    platform::Label* labels[] = {&lbBar, &lbCourse, &lbmWPI, &lbmCPC, &lbWidth};
    const int labelTops[] = {20, 46, 72, 98, 124};
    platform::Edit* edits[] = {&edBar, &edCourse, &edMGauge, &edMCPC, &edMWidth};
    const int editTops[] = {16, 41, 68, 94, 120};
    platform::Font fieldFont;
    fieldFont.name = "MS Sans Serif";
    fieldFont.size = 8;
    // The label, top and edit arrays are parallel: index i pairs a label with its entry field.
    for (int i = 0; i < 5; ++i) {
        labels[i]->setBounds(8, labelTops[i], 85, 16);
        edits[i]->setBounds(95, editTops[i], 90, 21);
        edits[i]->setFont(fieldFont);
    }
    edMGauge.setHint("wales / inch");
    edMCPC.setHint("courses / cm");
    edMWidth.setHint("inch");

    gbBarSelect.setBounds(5, 264, 199, 240);
    // Index 0 (Layer 1) is at top 204, the bottom, and index 5 is at top 22.
    const int layerTops[] = {204, 167, 130, 93, 56, 22}; // Layer 1 at the bottom
    auto layer = LayerButtons();
    for (int k = 0; k < 6; ++k) {
        layer[static_cast<std::size_t>(k)]->setBounds(20, layerTops[k], 160, 30);
        // k is captured by value, so each button passes its own number 1 to 6.
        layer[static_cast<std::size_t>(k)]->onClick = [this, k] { SelectLayerButton(k + 1); };
    }
    // Both groups share one rectangle; FormCreate shows only one of them, chosen by LayerMode.
    gbBarSelect2.setBounds(5, 264, 199, 240);
    const int gbTops[] = {24, 61, 98, 135, 172, 204}; // GB 1 at the top
    auto gb = GbButtons();
    for (int k = 0; k < 6; ++k) {
        gb[static_cast<std::size_t>(k)]->setBounds(20, gbTops[k], 160, 30);
        gb[static_cast<std::size_t>(k)]->onClick = [this, k] { SelectGbButton(k + 1); };
    }

    MenuStatusBar.setAlign(platform::Align::None);
    MenuStatusBar.setBounds(2, 507, 205, 20);
    // The single 50-pixel panel shows the design's file name, set by UpdateRecentFiles.
    MenuStatusBar.setPanels({50});
    MenuStatusBar.setPanelAlignment(0, platform::TextAlign::Center);

    edBar.onKeyPress = [this](char& key) { edBarKeyPress(key); };
    edCourse.onKeyPress = [this](char& key) { edCourseKeyPress(key); };
    edMGauge.onKeyPress = [this](char& key) { edMGaugeKeyPress(key); };
    edMCPC.onKeyPress = [this](char& key) { edMCPCKeyPress(key); };
    edMWidth.onKeyPress = [this](char& key) { edMWidthKeyPress(key); };

    sbDesign.onClick = [this] { sbDesignClick(); };
    sbGuideBar.onClick = [this] { sbGuideBarClick(); };
    sbSimulation.onClick = [this] { sbSimulationClick(); };
    sbTreatment.onClick = [this] { sbTreatmentClick(); };
    sbCapture.onClick = [this] { sbCaptureClick(); };
    sbLoadSave.onClick = [this] { sbLoadSaveClick(); };
    sbPrint.onClick = [this] { sbPrintClick(); };

    mNew.onClick = [this] { mNewClick(); };
    // Menu items reuse the button handlers, so a menu command and its button act the same.
    mOpenSave.onClick = [this] { sbLoadSaveClick(); };
    Upload1.onClick = [this] { Upload1Click(); };
    mPrint.onClick = [this] { mPrintClick(); };
    mExit.onClick = [this] { mExitClick(); };
    mWindow.onClick = [this] { mWindowClick(); };
    mSimulation.onClick = [this] { sbSimulationClick(); };
    mDesign.onClick = [this] { sbDesignClick(); };
    mInOut.onClick = [this] { sbGuideBarClick(); };
    mYarnList.onClick = [this] { mYarnListClick(); };
    mYarnMaker.onClick = [this] { mYarnMakerClick(); };
    mTreatment.onClick = [this] { sbTreatmentClick(); };
    mCapture.onClick = [this] { sbCaptureClick(); };
    mProperty.onClick = [this] { mPropertyClick(); };
    mYarn.onClick = [this] { mYarnClick(); };
    mCost.onClick = [this] { mCostClick(); };
    mEnvironment.onClick = [this] { mEnvironmentClick(); };
    mAbout.onClick = [this] { mAboutClick(); };
    mTool.setVisible(false);
}

// ----- Start-up and shutdown -----------------------------------------------------------------------

void TMain::FormCreate()
{
    // 1. This system reports no Windows version.
    UiFontName = DefaultUiFontName(0);

    // 2. The data folders: the user's (the registry may name another) and the
    // shipped one beside the executable.
    SetUpDataFolders();
    // The file dialogs rename and delete no folder the program keeps, as no
    // window of the program does.
    platform::Dialogs::SetKeptFolders(HoldsAProgramFolder);

    // 3. The undo store's scratch files live in the data folder.
    UndoStore = new undodata(DataDir);

    // 4.
    setCaption(FullTitle());

    // 5.
    GlobalFont = std::make_unique<platform::Font>();

    // 6.
    ReadSettings();

    // 7 and 8.
    platform::Font f = font();
    // The font is applied, then applied again after the Main table is loaded; both happen after
    // ReadSettings has set LanguageName and GlobalFont.
    ApplyLanguageFont(f);
    setFont(f);
    ApplyProgramFontToControls();
    // The Common table must be loaded before the printer texts below read entries 89 and 90 from
    // it.
    LoadLanguageTable(CommonStrings, "Common");
    // The printer set-up dialog is the toolkit's; the texts its translations
    // lack (the title, the PDF file writer's name) come from the Common table.
    platform::Dialogs::SetPrinterSetupTexts(StringTableText(CommonStrings, 89), StringTableText(CommonStrings, 90));
    LoadLanguageTable(MessageStrings, "Message");
    LoadStatusTexts(LanguageFolder(), LanguageName);
    LoadLanguageTable(Strings, "Main");
    f = font();
    ApplyLanguageFont(f);
    setFont(f);

    // 9.
    SetTexts();
    platform::Application::SetIcon(DataFile("glyphs/lorvane.png"));
    // Each glyph file comes from the name BuildControls stored on the button.
    for (auto* g : {&sbDesign, &sbGuideBar, &sbSimulation, &sbTreatment, &sbCapture, &sbLoadSave, &sbPrint})
        g->setGlyphFile(DataFile(JoinPath("glyphs", g->name)));

    // 10. The colour books, each on its file in the colour folder.
    PrinterColor = new TPrinterColor();
    // Each book is built on its file; its load result is checked in the loop below.
    StandardColor = new TStandardColor(DataFile("color/Standard.dvk"));
    TextileColor = new TTextileColor(DataFile("color/Textile.dvk"));
    Pantone1000 = new TPantone1000(DataFile("color/Thousand.ptc"));
    PantoneTextile = new TPantoneTextile(DataFile("color/Textile.ptc"));
    // A book that is there but cannot be read stays empty; the user hears
    // which file it was and the program goes on.
    for (const TColourBook* book : std::initializer_list<const TColourBook*>{StandardColor, TextileColor, Pantone1000,
                                                                             PantoneTextile}) {
        // Only a file that cannot be opened and one that is damaged are reported, each with its
        // own status code; any other state passes silently.
        if (book->LoadState() == BookLoad::CannotOpen)
            ShowStatusCode(0x40000101, platform::Buttons::Ok, book->FileName());
        else if (book->LoadState() == BookLoad::Damaged)
            ShowStatusCode(0x40000103, platform::Buttons::Ok, book->FileName());
    }

    // 11.
    FillReopenMenu();

    // 12.
    ProgramRandom::Seed(ProgramRandom::ProcessorTimeSeed());

    // 13.
    CreateDesign();

    // 14.
    HiddenPrintDataForm = nullptr;

    // 15 and 16.
    UpdateRecentFiles();
    // UpdateRecentFiles fills the entry fields and status bar from the first design.
    ArrangeMainPanel();

    // 17. One of the two bar button groups.
    if (LayerMode != 0) {
        gbBarSelect.hide();
        gbBarSelect2.setBounds(5, 264, 199, 240);
        gbBarSelect2.bringToFront();
        gbBarSelect2.show();
    } else {
        gbBarSelect2.hide();
        gbBarSelect.bringToFront();
        gbBarSelect.show();
    }
    // Buttons of bars the first design does not have start disabled (the
    // design chart's first redraw does this once it draws).
    UpdateBarButtons();
}

// FormCreate calls this after creating GlobalFont, which is filled here through a dereference. The
// LanguageName read here decides which language tables FormCreate loads next.
void TMain::ReadSettings()
{
    const platform::IniFile ini(environmentIni());
    LanguageName = ini.readString("Environment", "Language", "English");
    // Without the toolkit's translations installed its buttons stay English.
    platform::Application::UseToolkitTranslation(ToolkitLocale(LanguageName));
    LoadFontSetting(ini, *GlobalFont, "Font");
    ApplyKoreanFace(*GlobalFont);
    Design.ReadDefaults(ini);
    Design.NeedleNumber = ini.readInteger("Environment", "KivMaxWidth", 150);
    // 0 selects the layer buttons; any other value selects the GB buttons.
    LayerMode = ini.readInteger("Environment", "LayerMode", 0);
}

void TMain::ApplyProgramFontToControls()
{
    // Labels, group boxes and buttons take the program face; the entry
    // fields keep their own fixed font.
    std::vector<platform::Control*> controls = {&gbMainMenu, &gbBasic, &gbBarSelect, &gbBarSelect2, &lbBar,
                                                &lbCourse, &lbmWPI, &lbmCPC, &lbWidth, &sbDesign, &sbGuideBar,
                                                &sbSimulation, &sbTreatment, &sbCapture, &sbLoadSave, &sbPrint};
    for (auto* b : LayerButtons())
        controls.push_back(b);
    for (auto* b : GbButtons())
        controls.push_back(b);
    // Each control's own font is adjusted and set back, so each keeps its size while taking the
    // language face.
    for (platform::Control* c : controls) {
        platform::Font f = c->font();
        ApplyLanguageFont(f);
        c->setFont(f);
    }
}

void TMain::SetTexts()
{
    // Captions come from the Main table by fixed index; the print hint alone comes from the Common
    // table.
    auto text = [this](int i) { return StringTableText(Strings, i); };
    gbBarSelect.setCaption(text(0));
    gbBarSelect2.setCaption(text(0));
    gbMainMenu.setCaption(text(1));
    gbBasic.setCaption(text(2));
    sbSimulation.setHint(text(3));
    sbLoadSave.setHint(text(4));
    sbGuideBar.setHint(text(5));
    sbTreatment.setHint(text(6));
    sbCapture.setHint(text(7));
    sbDesign.setHint(text(9));
    sbPrint.setHint(StringTableText(CommonStrings, 27));
    lbBar.setCaption(text(10));
    lbCourse.setCaption(text(11));
    lbmWPI.setCaption(text(12));
    lbmCPC.setCaption(text(13));
    lbWidth.setCaption(text(14));
    mFile.setCaption(text(15));
    mNew.setCaption(text(16));
    mOpenSave.setCaption(text(17));
    mPrint.setCaption(text(18));
    mExit.setCaption(text(19));
    mYarn.setCaption(text(20));
    mAbout.setCaption(text(21));
    mEnvironment.setCaption(text(22));
    mReopen.setCaption(text(23));
    mWindow.setCaption(text(24));
    mDesign.setCaption(text(25));
    mTreatment.setCaption(text(26));
    mSimulation.setCaption(text(27));
    mCapture.setCaption(text(28));
    mInOut.setCaption(text(29));
    mProperty.setCaption(text(30));
    mYarnList.setCaption(text(31));
    mProduction.setCaption(text(35));
    mCost.setCaption(text(36));
    mYarnMaker.setCaption(text(37));
}

void TMain::FillReopenMenu()
{
    const platform::RegistryIni reg(RegistryKeyPath + "\\");
    // Empty slots are skipped, so gaps in the stored list close up in the menu.
    for (int i = 0; i <= 9; ++i) {
        const std::string path = reg.readString("Recent Files", std::to_string(i), "");
        if (path.empty())
            continue;
        platform::MenuItem* item = mReopen.add(path, true);
        // The handler captures the item, so the click opens whatever path that item's caption
        // holds.
        item->onClick = [this, item] { ReopenClick(item); };
    }
}

void TMain::CreateDesign()
{
    CurrentBar = 0;
    // The current layer is brought to Design.Bar bars, with CurrentBar reset to 0 first.
    SetDesignBarCount(Design, *CurrentLayer, Design.Bar);
}

void TMain::FormCloseQuery(bool& canClose)
{
    // Cancel keeps the window open. Yes saves first, and the window closes only if the save
    // succeeds. No leaves canClose as it came in.
    const platform::ModalResult answer = platform::Dialogs::Message(
        MessageKind::Confirmation, StringTableText(Strings, 34), platform::Buttons::YesNoCancel);
    if (answer == platform::ModalResult::Cancel) {
        canClose = false;
    } else if (answer == platform::ModalResult::Yes) {
        // Closing goes on only when the design was saved.
        canClose = RunOpenSave();
    }
}

void TMain::FormDestroy()
{
    delete UndoStore;
    UndoStore = nullptr;
    GlobalFont.reset();
    delete PantoneTextile;
    PantoneTextile = nullptr;
    delete Pantone1000;
    Pantone1000 = nullptr;
    delete TextileColor;
    TextileColor = nullptr;
    delete StandardColor;
    StandardColor = nullptr;
    delete PrinterColor;
    PrinterColor = nullptr;
    if (HiddenPrintDataForm) {
        platform::Form::Free(HiddenPrintDataForm);
        HiddenPrintDataForm = nullptr;
    }
    // The design values are written after the books and forms are freed; Design itself is not
    // freed here. Cpc and Width are truncated, so a width of 12.75 is stored as 12.
    platform::IniFile ini(environmentIni());
    ini.writeInteger("Main", "Bar", Design.Bar);
    ini.writeInteger("Main", "Course", Design.Course);
    ini.writeInteger("Main", "Gauge", Design.Gauge);
    ini.writeInteger("Main", "Cpc", truncated(Design.Cpc));
    ini.writeInteger("Main", "Width", truncated(Design.Width));
    ini.writeInteger("Main", "KivMaxWidth2", Design.NeedleNumber);
}

void TMain::FormPaint()
{
    // The capture window's stored state is restored once, on the first paint, with visible as the
    // default. Every paint invalidates a shown guide-bar window.
    if (!firstPaintDone_) {
        firstPaintDone_ = true;
        const platform::IniFile ini(mainIni());
        if (CaptureForm)
            CaptureForm->setWindowState(ini.readBool("Capture", "Visible", true) ? platform::WindowState::Normal
                                                                                : platform::WindowState::Minimized);
    }
    if (GuideBar_F && GuideBar_F->visible())
        GuideBar_F->invalidate();
}

void TMain::FormResize()
{
    ArrangeMainPanel();
    ArrangeChildWindows();
}

void TMain::TimerTimer()
{
    if (splash)
        splash->close(); // its close handler frees it
    // The timer runs once: after closing the splash it switches itself off.
    Timer.setEnabled(false);
}

// ----- Entry fields ------------------------------------------------------------------------------

void TMain::edBarKeyPress(char& key)
{
    // Only Enter (character 13) acts; any other key passes through to the field.
    if (key != 13)
        return;
    std::int32_t value = 0;
    if (!TextToIntChecked(edBar.text(), value))
        return;
    // The current count is compared with the limited request, so the undo history is reset only
    // when the count really changes. With 4 bars, entering 4 moves focus and does nothing else.
    const bool changes = CurrentLayer->Bars.size() != static_cast<std::size_t>(LimitBarCount(value));
    if (changes)
        UndoStore->Reset();
    const std::int32_t bars = SetDesignBarCount(Design, *CurrentLayer, value);
    // SetDesignBarCount returns the count it applied, which can differ from the typed one; the
    // field then shows the applied count.
    if (bars != value)
        edBar.setText(std::to_string(bars));
    edCourse.setFocus();
    if (!changes)
        return;
    // The last bar, counted from zero, becomes current before the notice goes out.
    CurrentBar = bars - 1;
    Document.notices.Raise(DesignChange::BarCount);
}

void TMain::edCourseKeyPress(char& key)
{
    if (key != 13 || edCourse.text().empty())
        return;
    std::int32_t value = 0;
    // The undo history goes only when the new count is really applied.
    if (!TextToIntChecked(edCourse.text(), value))
        return;
    // Unlike the bar count, any valid entry resets the undo history, even an unchanged count.
    UndoStore->Reset();
    // When the applied count differs, the field shows Design.Course instead.
    if (SetDesignCourseCount(Design, *CurrentLayer, value) != value)
        edCourse.setText(std::to_string(Design.Course));
    edMGauge.setFocus();
    Document.notices.Raise(DesignChange::CourseCount);
}

bool TMain::StoreGaugeAndDensity()
{
    std::int32_t gauge = 0;
    float density = 0;
    // Both fields are parsed before either is stored, so a bad value in one leaves gauge and
    // density both unchanged.
    if (!TextToIntChecked(edMGauge.text(), gauge) || !TextToFloatChecked(edMCPC.text(), density))
        return false;
    Design.Gauge = gauge;
    Design.Cpc = density;
    return true;
}

void TMain::edMGaugeKeyPress(char& key)
{
    if (key != 13 || !StoreGaugeAndDensity())
        return;
    // The notice is raised, and focus moves, only when the simulation window exists and accepts
    // the settings. Otherwise the values stay stored without a notice.
    if (SimulationForm && SimulationForm->CheckSettings()) {
        Document.notices.Raise(DesignChange::Measures);
        edMCPC.setFocus();
    }
}

void TMain::edMCPCKeyPress(char& key)
{
    if (key != 13 || !StoreGaugeAndDensity())
        return;
    Document.notices.Raise(DesignChange::Measures);
    edMWidth.setFocus();
}

void TMain::edMWidthKeyPress(char& key)
{
    if (key != 13 || edMWidth.text().empty())
        return;
    float width = 0;
    if (!TextToFloatChecked(edMWidth.text(), width))
        return;
    // A width below 1 becomes 1 in both the design and the field: 0.5 is stored as 1.
    if (width < 1) {
        width = 1;
        edMWidth.setText("1");
    }
    Design.Width = width;
    if (SimulationForm && SimulationForm->CheckSettings())
        Document.notices.Raise(DesignChange::Measures);
}

// ----- Commands ----------------------------------------------------------------------------------

void TMain::mNewClick()
{
    // This is the same three-way question as on close.
    const platform::ModalResult answer = platform::Dialogs::Message(
        MessageKind::Confirmation, StringTableText(Strings, 34), platform::Buttons::YesNoCancel);
    if (answer == platform::ModalResult::Cancel)
        return;
    // A save that was cancelled or failed keeps the design.
    if (answer == platform::ModalResult::Yes && !RunOpenSave())
        return;

    // The order matters here. NewDesignFlag makes the next RefreshCurrentBar clear the editor, and
    // SelectFirstBar at the end runs that refresh after the fields and the undo history are reset.
    Document.Reset();
    NewDesignFlag = 1;
    CurrentBar = Design.Bar - 1;
    Document.notices.Raise(DesignChange::NewDesign);
    UpdateRecentFiles();
    UndoStore->Reset();
    SelectFirstBar();
}

void TMain::mPrintClick()
{
    // With no printer installed the command does nothing and says nothing.
    if (!platform::Application::AnyPrinterInstalled())
        return;
    // The hidden print-data form is made once and kept until FormDestroy. The print form is made
    // anew on each print and freed after its modal run.
    if (!HiddenPrintDataForm)
        HiddenPrintDataForm = platform::CreateForm<THiddenPrintDataForm>();
    PrintForm = platform::CreateForm<TPrintForm>();
    PrintForm->showModal();
    platform::Form::Free(PrintForm);
    PrintForm = nullptr;
}

void TMain::sbPrintClick() { mPrintClick(); }

void TMain::DeleteYarnDesigner()
{
    if (YarnDesignForm) {
        platform::Form::Free(YarnDesignForm);
        YarnDesignForm = nullptr;
    }
}

void TMain::mYarnMakerClick()
{
    // Any existing designer is freed first. A new one is built only when the menu item was
    // unchecked, so a checked item just closes it. mWindowClick sets the check.
    DeleteYarnDesigner();
    if (!mYarnMaker.checked()) {
        if (YarnTableForm)
            YarnTableForm->hideForm();
        YarnDesignForm = platform::CreateForm<TYarnDesignForm>();
        if (!YarnDesignForm->Ready()) {
            // Its pictures could not be had (it said so): no half-built designer.
            DeleteYarnDesigner();
            return;
        }
        YarnDesignForm->embedIn(this);
        YarnDesignForm->showForm();
        YarnDesignForm->MakeButton.setFocus();
    }
    // The palette is rebound whether a designer was opened or closed.
    if (PaletteForm)
        PaletteForm->BindOwnPalette();
}

void TMain::mWindowClick()
{
    // Check marks are refreshed each time the Window menu is opened. Child windows count as shown
    // only in the normal state; tool windows count by visibility.
    auto normal = [](platform::Form* f) { return f && f->windowState() == platform::WindowState::Normal; };
    mSimulation.setChecked(normal(SimulationForm));
    mDesign.setChecked(normal(DesignForm));
    mCapture.setChecked(normal(CaptureForm));
    mInOut.setChecked(GuideBar_F && GuideBar_F->visible());
    mYarnList.setChecked(YarnListForm && YarnListForm->visible());
    mTreatment.setChecked(Treatment_F && Treatment_F->visible());
    // A designer that is hidden is freed here, so its check clears.
    if (YarnDesignForm && !YarnDesignForm->visible())
        DeleteYarnDesigner();
    mYarnMaker.setChecked(YarnDesignForm != nullptr);
}

void TMain::ToggleChildWindow(platform::Form* form)
{
    if (!form)
        return;
    // A child window switches between minimized and normal; it is never hidden.
    if (form->windowState() == platform::WindowState::Minimized) {
        form->setWindowState(platform::WindowState::Normal);
        form->showForm();
    } else {
        form->setWindowState(platform::WindowState::Minimized);
    }
}

void TMain::ToggleToolWindow(platform::Form* form)
{
    if (!form)
        return;
    // A tool window goes minimized to normal, visible to hidden, and hidden to shown.
    if (form->windowState() == platform::WindowState::Minimized)
        form->setWindowState(platform::WindowState::Normal);
    else if (form->visible())
        form->hideForm();
    else
        form->showForm();
}

void TMain::sbDesignClick() { ToggleChildWindow(DesignForm); }
void TMain::sbSimulationClick() { ToggleChildWindow(SimulationForm); }

void TMain::sbCaptureClick()
{
    ToggleChildWindow(CaptureForm);
    platform::IniFile ini(mainIni());
    // The resulting state is stored so that FormPaint restores it at the next start.
    ini.writeBool("Capture", "Visible", CaptureForm && CaptureForm->windowState() == platform::WindowState::Normal);
    if (CaptureForm)
        CaptureForm->ArrangeWindow();
    if (SimulationForm)
        SimulationForm->ArrangeWindow();
}

void TMain::sbGuideBarClick() { ToggleToolWindow(GuideBar_F); }
void TMain::mYarnListClick() { ToggleToolWindow(YarnListForm); }

void TMain::sbTreatmentClick()
{
    if (!Treatment_F)
        return;
    // As the other tool windows, but a window that comes back from hidden is
    // also brought forward.
    const bool wasHidden = !Treatment_F->visible();
    ToggleToolWindow(Treatment_F);
    if (wasHidden && Treatment_F->visible())
        Treatment_F->bringToFront();
}

void TMain::mYarnClick() { if (YarnCompositionData_F) YarnCompositionData_F->showForm(); }
void TMain::mPropertyClick() { if (MetaDataForm) MetaDataForm->showForm(); }
void TMain::mCostClick() { if (Cost_F) Cost_F->showForm(); }
void TMain::mEnvironmentClick() { if (Environment) Environment->showForm(); }
void TMain::mAboutClick() { if (AboutBox) AboutBox->showModal(); }
void TMain::mExitClick() { close(); }
void TMain::sbViewYarnListClick() { if (YarnListForm) YarnListForm->showForm(); }

void TMain::ReopenClick(platform::MenuItem* item)
{
    if (!item || item->caption().empty())
        return;
    // The path is the item's caption, which FillReopenMenu and UpdateRecentFiles set to the file
    // path.
    const std::string path = item->caption();
    // A file that is gone is said so before any question; the design stays.
    if (!platform::FileExists(path)) {
        platform::Dialogs::Message(MessageKind::Error, StringTableText(MessageStrings, 5) + "\r\n" + platform::IsolateUserText(path));
        return;
    }
    // The same question as the file manager's Open: Cancel keeps the design
    // and its undo history.
    if (platform::Dialogs::Message(MessageKind::Warning, StringTableText(MessageStrings, 75),
                                   platform::Buttons::OkCancel)
        != platform::ModalResult::Ok)
        return;
    OpenDesignFile(path);
}

void TMain::sbLoadSaveClick() { RunOpenSave(); }

// ----- Refreshes ---------------------------------------------------------------------------------

void TMain::UpdateRecentFiles()
{
    // The entry fields and status bar are refreshed from Design on every call, even when there is
    // no file path.
    edBar.setText(std::to_string(Design.Bar));
    edCourse.setText(std::to_string(Design.Course));
    edMGauge.setText(std::to_string(Design.Gauge));
    edMCPC.setText(FormatFixed(2, Design.Cpc));
    edMWidth.setText(FormatFixed(2, Design.Width));
    MenuStatusBar.setPanelText(0, platform::FileNameOf(Design.FilePath));
    mReopen.setEnabled(true);
    if (!Design.FilePath.empty()) {
        // The path goes first. The loop then removes the first later item with the same caption,
        // so [a, b, c] with path b becomes [b, a, c].
        platform::MenuItem* item = mReopen.insert(0, Design.FilePath, true);
        item->onClick = [this, item] { ReopenClick(item); };
        for (int i = 1; i < mReopen.count(); ++i) {
            if (mReopen.item(i)->caption() == Design.FilePath) {
                mReopen.remove(mReopen.item(i));
                break;
            }
        }
        // The menu is kept to ten entries by dropping from the end.
        while (mReopen.count() > 10)
            mReopen.remove(mReopen.item(mReopen.count() - 1));
    }
    platform::RegistryIni reg(RegistryKeyPath + "\\");
    // All ten slots are written; slots past the menu's count get empty strings, which
    // FillReopenMenu skips at the next start.
    for (int i = 0; i <= 9; ++i)
        reg.writeString("Recent Files", std::to_string(i), i < mReopen.count() ? mReopen.item(i)->caption() : "");
}

void TMain::RefreshAfterOpen()
{
    UpdateRecentFiles();
    Document.notices.Raise(DesignChange::OpenedDesign);
}

void TMain::UpdateAllForms()
{
    // This frame's pending repaints are flushed first, then those of each existing child window.
    processPendingRepaints();
    for (platform::Form* f : std::initializer_list<platform::Form*>{CaptureForm, SimulationForm, DesignForm, GuideBar_F,
                                                                    YarnListForm, Treatment_F, YarnCompositionData_F})
        if (f)
            f->processPendingRepaints();
}

bool TMain::UpdateProductionData()
{
    // A production field that holds no number stops the save or report
    // before anything is written.
    if (MetaDataForm && !MetaDataForm->CollectData())
        return false;
    // The yarn uses are rebuilt only after the production data was collected.
    if (YarnCompositionData_F)
        YarnCompositionData_F->RebuildYarnUses();
    return true;
}

void TMain::ArrangeMainPanel()
{
    // The panel is kept flush right: a client width of 1000 with a 209-wide panel puts its left
    // edge at 791.
    MainMenuPanel.setBounds(clientWidth() - MainMenuPanel.width(), 0, MainMenuPanel.width(), MainMenuPanel.height());
    MainMenuPanel.bringToFront();
}

void TMain::ArrangeChildWindows()
{
    if (CaptureForm)
        CaptureForm->ArrangeWindow();
    if (SimulationForm)
        SimulationForm->ArrangeWindow();
    if (DesignForm)
        DesignForm->ArrangeWindow();
}

void TMain::RepaintIfVisible(platform::Form* form)
{
    if (form && form->visible())
        form->repaint();
}

// ----- Bar selection -----------------------------------------------------------------------------

void TMain::SelectLayerButton(int k)
{
    // A button beyond the design's bar count does nothing. Layer k makes bar k - 1 current.
    if (Design.Bar < k)
        return;
    CurrentBar = k - 1;
    if (DesignForm) {
        DesignForm->Busy = true;
        for (int i = 1; i <= 6; ++i)
            DesignForm->LayerCheck(i)->setChecked(i == k);
        DesignForm->Busy = false;
    }
    RefreshCurrentBar();
    if (EditorForm)
        EditorForm->ShowPage(k);
}

void TMain::SelectGbButton(int k)
{
    if (Design.Bar < k)
        return;
    // GB numbering runs the other way. With 4 bars, GB 1 selects bar index 3 and GB 4 selects
    // index 0.
    CurrentBar = Design.Bar - k;
    if (DesignForm) {
        DesignForm->Busy = true;
        for (int i = 1; i <= 6; ++i)
            DesignForm->BarCheck(i)->setChecked(i == k);
        DesignForm->Busy = false;
    }
    RefreshCurrentBar();
    // ShowEditorPage adds 1, so GB k shows editor page k.
    ShowEditorPage(k - 1);
}

void TMain::SelectFirstBar()
{
    // Both branches end on bar index 0. Layer 1 gives 1 - 1, and GB Design.Bar gives Design.Bar -
    // Design.Bar.
    if (LayerMode == 0)
        SelectLayerButton(1);
    else
        SelectGbButton(Design.Bar);
}

void TMain::ShowEditorPage(int tabOrder)
{
    // Only 0 to 5 map to pages 1 to 6; any other value is ignored.
    if (tabOrder >= 0 && tabOrder <= 5 && EditorForm)
        EditorForm->ShowPage(tabOrder + 1);
}

void TMain::RefreshCurrentBar()
{
    if (DesignForm) {
        DesignForm->UpdateBarChecks();
        DesignForm->UpdateZoomMenu();
        DesignForm->ShowShift();
        DesignForm->RedrawChart(false, true);
    }
    RepaintIfVisible(GuideBar_F);
    if (EditorForm && EditorForm->visible())
        EditorForm->ShowLapping();
    // The flag set by mNewClick is consumed by the first refresh after it. The editor is cleared
    // only if it exists, but the flag is cleared either way.
    if (NewDesignFlag) {
        if (EditorForm)
            EditorForm->ClearEL();
        NewDesignFlag = 0;
    }
    if (CaptureForm)
        CaptureForm->RefreshPath();
    RepaintIfVisible(Treatment_F);
    if (GuideBar_F)
        GuideBar_F->RefreshBar();
}

void TMain::UpdateBarButtons()
{
    // Only the visible group is updated, enabling its first Design.Bar buttons. With 3 bars, the
    // bottom three layer buttons or the top three GB buttons are enabled. A count outside 1 to 6
    // leaves the buttons as they are.
    if (Design.Bar >= 1 && Design.Bar <= 6) {
        auto buttons = LayerMode != 0 ? GbButtons() : LayerButtons();
        for (int k = 0; k < 6; ++k)
            buttons[static_cast<std::size_t>(k)]->setEnabled(k < Design.Bar);
    }
    // When the bar count has shrunk, the current bar is clamped to the last one.
    if (CurrentBar >= Design.Bar)
        CurrentBar = Design.Bar - 1;
    if (DesignForm) {
        DesignForm->UpdateBarChecks();
        DesignForm->UpdateZoomMenu();
    }
}
