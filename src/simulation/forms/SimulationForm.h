#pragma once
// The simulation window: a child window of the main window that shows the
// simulated fabric in a scrolled view, with the settings group (zoom, width,
// courses per cm, fuzz, back view, background colour, the advanced settings),
// the Simulation button and a popup menu (zoom steps, the whole viewer, copy,
// save, the 3D mapping programs).
//
// The settings (`Data`) and the picture (`Picture`) are the open design's:
// the window keeps references into the main window's DesignDocument, which
// the design file reads and writes. A run (Simulate) checks the settings and
// renders through the domain's RunSimulation; the view shows the part of the
// picture at the scroll bars' positions.

#include "common/StringTable.h"
#include "pictures/DravinaBitmap.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shape.h"
#include "platform/ui/StdControls.h"
#include "platform/sys/BinaryStream.h"
#include "document/SimulationData.h"
#include "simulation/SimulationSettings.h"

#include <array>
#include <memory>
#include <vector>

struct PictureWindow;

class TSimulationForm : public platform::Form {
public:
    TSimulationForm();
    ~TSimulationForm() override;

    // The open design's simulation settings and its simulated fabric, 24
    // bits per pixel (empty until rendered).
    SimulationData& Data;
    TDravinaBitmap& Picture;

    platform::ScrollBox SimulationScrollBox;
    platform::Image SImage;
    platform::ScrollBar HorzScrollBar;
    platform::ScrollBar VertScrollBar;
    platform::Shape Shape3;
    platform::Button sbSimulation;
    platform::GroupBox gbSimulation;
    platform::Label lbSimulationZoom;
    platform::Edit edSZoom;
    platform::Label lbSimulationZoomX;
    platform::Label lbSimulationW;
    platform::Edit edSWidth;
    platform::Label lbCPC;
    platform::Edit edSCPC;
    platform::Label lbFuzz;
    platform::Edit edFuzz;
    platform::Label lbBack;
    platform::CheckBox cbBack;
    platform::Label lbBGColor;
    platform::Shape spBGColor;
    platform::Button sbAdvanced;
    platform::Panel AboutPanel;
    platform::Image ProgramIcon;
    platform::Label lbSystem;
    platform::Label lbType;
    platform::PopupMenu SimulationPopupMenu;
    platform::MenuItem pmsmZoom;
    platform::MenuItem pmsmx1;
    platform::MenuItem pmsmx1_2;
    platform::MenuItem pmsmx1_5;
    platform::MenuItem pmsmx2;
    platform::MenuItem pmsmx4;
    platform::MenuItem pmsmx8;
    platform::MenuItem pmsmx16;
    platform::MenuItem pmsmViewer;
    platform::MenuItem pmsmToClipBoard;
    platform::MenuItem pmsmSave;
    platform::MenuItem pmsmSeparator;
    platform::MenuItem pmsmKiv3D;
    // Kept between saves, as a save dialog remembers its last name and filter.
    platform::FileDialogOptions SavePictureDialog;

    // The seven zoom items in the order of kZoomSteps.
    std::array<platform::MenuItem*, 7> ZoomItems() const;

    // Operations other windows call.
    bool CheckSettings();
    void Simulate();
    void UpdateMenus();
    void ShowPicture();
    void ShowSettings();
    void Reset();
    void ArrangeWindow();
    void ArrangeControls();
    bool WritePicture(platform::BinaryStream& file, std::int32_t fileVersion, std::uint8_t compressionMode);
    bool ReadPicture(platform::BinaryStream& file, std::int32_t fileVersion);

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormResize();
    void sbSimulationClick();
    void edSZoomKeyPress(char& key);
    void edSWidthKeyPress(char& key);
    void edSCPCKeyPress(char& key);
    void edFuzzKeyPress(char& key);
    void cbBackMouseUp();
    void spBGColorMouseDown(platform::MouseButton button);
    void pmsmZoomStepClick(std::size_t step);
    void SimulationPopupMenuPopup();
    void pmsmViewerClick();
    void pmsmToClipBoardClick();
    void pmsmSaveClick();
    void pmsmKiv3DClick(platform::MenuItem& item);
    void pmnoKiv3D();
    void sbAdvancedClick();
    void HorzScrollBarChange();
    void VertScrollBarChange();
    // Ctrl+C copies the picture.
    void HandleCopyKey(char key);

    // The 3D mapping submenu from the registry store.
    void GetKiv3DInstallVersion();

    // Whether the capture window shares the left half with this window.
    bool CaptureShown() const { return captureShown_; }

private:
    // The settings check; on success the edits show what was stored.
    SettingsCheck RunSettingsCheck();
    void ShowSettingsWarning();
    // A zoom entered or picked: a run after a successful settings check, the
    // warning box otherwise (false).
    bool ApplyZoomEntry();
    // Enter in the width or density edit: a run when the settings check
    // succeeds (true), nothing otherwise.
    bool AcceptFabricEntry(char& key);
    // The visible part of the picture as a picture of its own.
    bool VisiblePart(TDravinaBitmap& part) const;
    // The picture's first pixel in view, the scroll positions kept within the
    // window's ranges.
    const std::uint8_t* VisibleOrigin(const PictureWindow& v) const;
    void ClearView();

    TStringTable Strings;
    bool captureShown_ = true;
    bool shownOnce_ = false;
};

extern TSimulationForm* SimulationForm;
