#pragma once
// The main window: the multiple-document frame that owns the open design
// (every record of it, in one DesignDocument) and the undo store, the panel of
// commands on its right edge, the main menu, and the table of who follows
// which change of the design (MainFormFollow.cpp).

#include "common/StringTable.h"
#include "common/forms/MainWindow.h"
#include "document/DesignDocument.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/Timer.h"

#include <array>
#include <cstdint>
#include <string>

class TDravinaBitmap;
class undodata;
namespace platform { class BinaryStream; }

class TMain : public platform::Form, public IMainWindow {
public:
    TMain();
    ~TMain() override;

    // What the other windows ask of the main window.
    int clientWidth() const override { return platform::Form::clientWidth(); }
    int clientHeight() const override { return platform::Form::clientHeight(); }
    std::int32_t currentBar() const override { return CurrentBar; }
    std::int32_t layerMode() const override { return LayerMode; }
    DesignDocument& document() override { return Document; }
    undodata* undoStore() override { return UndoStore; }
    void selectBarButton(int k) override { LayerMode == 0 ? SelectLayerButton(k) : SelectGbButton(k); }
    void updateAllForms() override { UpdateAllForms(); }
    bool updateProductionData() override { return UpdateProductionData(); }
    void toggleYarnList() override { mYarnListClick(); }
    void setYarnMakerChecked(bool checked) override { mYarnMaker.setChecked(checked); }
    void runYarnMaker() override { mYarnMakerClick(); }

    // The open design. New resets it in place and Open swaps a whole new one
    // in, so the references below and the windows' stay good.
    DesignDocument Document;
    MainData& Design = Document.header;
    KivLayer* const CurrentLayer = &Document.layer;

    std::uint8_t NewDesignFlag = 0;
    TStringTable Strings; // section Main
    std::int32_t CurrentBar = 0;
    undodata* UndoStore = nullptr;    // owned
    std::int32_t LayerMode = 0;       // 0 Layer numbering, else GB

    // Start-up and shutdown.
    void FormCreate();
    void FormCloseQuery(bool& canClose);
    void FormDestroy();
    void FormPaint();
    void FormResize();
    void TimerTimer();

    // Entry fields.
    void edBarKeyPress(char& key);
    void edCourseKeyPress(char& key);
    void edMGaugeKeyPress(char& key);
    void edMCPCKeyPress(char& key);
    void edMWidthKeyPress(char& key);

    // Commands.
    void mNewClick();
    void mPrintClick();
    void sbPrintClick();
    void mYarnMakerClick();
    void DeleteYarnDesigner();
    void mWindowClick();
    void sbDesignClick();
    void sbSimulationClick();
    void sbCaptureClick();
    void sbGuideBarClick();
    void mYarnListClick();
    void sbTreatmentClick();
    void mYarnClick();
    void mPropertyClick();
    void mCostClick();
    void mEnvironmentClick();
    void mAboutClick();
    void sbLoadSaveClick();
    void Upload1Click();
    void mExitClick();
    void sbViewYarnListClick();
    void ReopenClick(platform::MenuItem* item);

    // Refreshes.
    void UpdateRecentFiles();
    void RefreshAfterOpen();
    void UpdateAllForms();
    bool UpdateProductionData();
    void ArrangeMainPanel();
    void ArrangeChildWindows();
    // Lets every window that shows the changed part follow (the table in
    // MainFormFollow.cpp).
    void Follow(const DesignNotice& notice);

    // Bar selection.
    void SelectLayerButton(int k); // sbL1Click .. sbL6Click
    void SelectGbButton(int k);    // cbB1Click .. cbB6Click
    // Selects bar index 0 through the button of the active numbering (Layer 1,
    // or GB n of n bars), so that the chart draws the bar its clicks edit
    // and the editor shows that bar's page; start-up, New and Open end so.
    void SelectFirstBar();
    void sbL1Click() { SelectLayerButton(1); }
    void sbL2Click() { SelectLayerButton(2); }
    void sbL3Click() { SelectLayerButton(3); }
    void sbL4Click() { SelectLayerButton(4); }
    void sbL5Click() { SelectLayerButton(5); }
    void sbL6Click() { SelectLayerButton(6); }
    void cbB1Click() { SelectGbButton(1); }
    void cbB2Click() { SelectGbButton(2); }
    void cbB3Click() { SelectGbButton(3); }
    void cbB4Click() { SelectGbButton(4); }
    void cbB5Click() { SelectGbButton(5); }
    void cbB6Click() { SelectGbButton(6); }
    void RefreshCurrentBar();
    void UpdateBarButtons();
    void ShowEditorPage(int tabOrder);

    // The design file. The Open/Save command keeps a save that was asked for
    // by New or by closing from going on when it did not succeed.
    bool SaveDesignFile(const std::string& path, std::uint8_t compressionMode);
    bool OpenDesignFile(const std::string& path);
    static std::string DefaultExtensionFor(const std::string& name, std::uint8_t fileType);
    // The thumbnail and header of a design file, for the file manager's list;
    // never touches the open design.
    static bool ReadDesignPreview(platform::BinaryStream& file, TDravinaBitmap* thumbnail, MainData& header);

    // Project export and upload.
    bool WriteProjectXML(const std::string& name, const std::string& path);
    bool ExportUploadImages(const std::string& name, const std::string& designPath, const std::string& simulationPath);

    // Controls.
    platform::Panel MainMenuPanel{this};
    platform::GroupBox gbMainMenu{&MainMenuPanel};
    platform::Panel frDesign{&gbMainMenu}, frGuideBar{&gbMainMenu}, frSimulation{&gbMainMenu},
        frTreatment{&gbMainMenu}, frCapture{&gbMainMenu}, frLoadSave{&gbMainMenu}, frPrint{&gbMainMenu};
    platform::Button sbDesign{&frDesign, {}, platform::Button::Kind::Speed};
    platform::Button sbGuideBar{&frGuideBar, {}, platform::Button::Kind::Speed};
    platform::Button sbSimulation{&frSimulation, {}, platform::Button::Kind::Speed};
    platform::Button sbTreatment{&frTreatment, {}, platform::Button::Kind::Speed};
    platform::Button sbCapture{&frCapture, {}, platform::Button::Kind::Speed};
    platform::Button sbLoadSave{&frLoadSave, {}, platform::Button::Kind::Speed};
    platform::Button sbPrint{&frPrint, {}, platform::Button::Kind::Speed};
    platform::GroupBox gbBasic{&MainMenuPanel};
    platform::Label lbBar{&gbBasic}, lbCourse{&gbBasic}, lbmWPI{&gbBasic}, lbmCPC{&gbBasic}, lbWidth{&gbBasic};
    platform::Edit edBar{&gbBasic}, edCourse{&gbBasic}, edMGauge{&gbBasic}, edMCPC{&gbBasic}, edMWidth{&gbBasic};
    platform::GroupBox gbBarSelect{&MainMenuPanel};
    platform::Button sbL1{&gbBarSelect, "Layer 1"}, sbL2{&gbBarSelect, "Layer 2"}, sbL3{&gbBarSelect, "Layer 3"},
        sbL4{&gbBarSelect, "Layer 4"}, sbL5{&gbBarSelect, "Layer 5"}, sbL6{&gbBarSelect, "Layer 6"};
    platform::GroupBox gbBarSelect2{&MainMenuPanel};
    platform::Button cbB1{&gbBarSelect2, "GB 1"}, cbB2{&gbBarSelect2, "GB 2"}, cbB3{&gbBarSelect2, "GB 3"},
        cbB4{&gbBarSelect2, "GB 4"}, cbB5{&gbBarSelect2, "GB 5"}, cbB6{&gbBarSelect2, "GB 6"};
    platform::StatusBar MenuStatusBar{&MainMenuPanel};

    platform::MainMenu MainMenu{this};
    platform::MenuItem mFile{&MainMenu};
    platform::MenuItem mNew{&mFile}, mOpenSave{&mFile}, mReopen{&mFile}, Upload1{&mFile, "Upload"};
    platform::MenuItem mFileSep1{&mFile, "-"};
    platform::MenuItem mPrint{&mFile};
    platform::MenuItem mFileSep2{&mFile, "-"};
    platform::MenuItem mExit{&mFile};
    platform::MenuItem mWindow{&MainMenu};
    platform::MenuItem mSimulation{&mWindow}, mDesign{&mWindow}, mInOut{&mWindow}, mYarnList{&mWindow},
        mYarnMaker{&mWindow}, mTreatment{&mWindow}, mCapture{&mWindow};
    platform::MenuItem mProduction{&MainMenu};
    platform::MenuItem mProperty{&mProduction}, mYarn{&mProduction}, mCost{&mProduction};
    platform::MenuItem mTool{&MainMenu, "Tool"};
    platform::MenuItem mTesting{&mTool, "Testing"}, mTrans{&mTool, "Trans"};
    platform::MenuItem mEnvironment{&MainMenu};
    platform::MenuItem mAbout{&MainMenu};

    platform::Timer Timer{this, 2000, true};

    std::array<platform::Button*, 6> LayerButtons() { return {&sbL1, &sbL2, &sbL3, &sbL4, &sbL5, &sbL6}; }
    std::array<platform::Button*, 6> GbButtons() { return {&cbB1, &cbB2, &cbB3, &cbB4, &cbB5, &cbB6}; }

private:
    void BuildControls();
    void SetTexts();
    void ApplyProgramFontToControls();
    void CreateDesign();
    void ReadSettings();
    // Reads the gauge and density fields; stores both only when both are numbers.
    bool StoreGaugeAndDensity();
    void FillReopenMenu();
    // The Open/Save command; true when it saved the design.
    bool RunOpenSave();
    void RepaintIfVisible(platform::Form* form);
    void ToggleChildWindow(platform::Form* form);
    void ToggleToolWindow(platform::Form* form);
    void RunStep(int step, const void* from);

    bool firstPaintDone_ = false;
    bool lastOpenSaveSaved_ = false;
    int noticeTicket_ = 0;
};

extern TMain* Main;
