#pragma once
// The yarn designer: a child window inside the main window in which the user
// sets up a yarn of one to four plies (count, twist, colours, hair), makes
// its picture, paints a fancy effect on it, repeats, measures, prints and
// files it.
//
// The yarn is three pictures of W x 100 pixels held by the detail view
// `PartImage`: its background layer (the yarn picture) and the layer "Fancy"
// with its 1-bit mask. The overview `FullImage` shows them composed at the
// picture scale; its frame marks the stretch the detail view shows. The
// pixel work is yarn/YarnDesignViews; the count rules are
// yarn/YarnCountRules. The code is split by concern:
//   YarnDesignForm.cpp        controls, creation and destruction
//   YarnDesignParams.cpp      plies, count, twist, length, Make
//   YarnDesignUnits.cpp       count units and labels
//   YarnDesignDisplay.cpp     the views: compose, frame, scroll, repeat, pen
//   YarnDesignTools.cpp       painting, selection, repeat, Fancy, print, dyed
//   YarnDesignMeasure.cpp     the measuring tool and what the view shows over
//                             the picture
//   YarnDesignFiles.cpp       the file side over the yarn table

#include "common/StringTable.h"
#include "kit/Ruler.h"
#include "kit/VLayerImage.h"
#include "kit/VSelectImage.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Shape.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/Timer.h"
#include "yarn/SimpleUndo.h"
#include "yarn/VWorkArea.h"
#include "yarn/YarnCountRules.h"
#include "yarn/YarnData.h"
#include "yarn/YarnDesignViews.h"
#include "yarn/YarnFancyTools.h"
#include "yarn/YarnGeometry.h"
#include "yarn/YarnMake.h"
#include "yarn/forms/YarnFileCommands.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class DrawContext;
class TPalette;
class IPrinter;

class TYarnDesignForm : public platform::Form {
public:
    TYarnDesignForm();
    ~TYarnDesignForm() override;

    // Handlers.
    void FormCreate();
    void FormDestroy();
    void seYarnNumberChange();
    void sbYarnClick(int k);
    void seCountChange();
    void stTwistClick();
    void EditClick(platform::SpinEdit& edit);
    void seLengthChange();
    void MakeButtonClick();
    void ScrollBarScroll();
    void sbCountUnitClick();
    void sbSameUnitClick();
    void cbSameUnitClick();
    void lbTPIClick();
    void seTPIChange();
    void seHairChange(platform::SpinEdit& edit);
    void FullImageMouseDown(int x, int y);

    // Plies and counts.
    void EnsurePlyRecords();
    void ResetPly(int i);
    void ComputeTotalCount(bool fromCountEdit);
    bool PlyUnitDiffers() const;
    void UpdateUnitLabels();
    std::string PlyLabel(const TInfor& ply, int k, YarnCountUnit unit) const;
    std::string PlyUnitLabel(const TInfor& ply, YarnCountUnit unit) const;

    // Make.
    void CollectYarnData();
    bool MakeYarnImage();

    // Views.
    bool ShowYarnPicture(TDravinaBitmap& picture);
    void ComposeDisplay(bool resetScroll);
    void ComposeListPicture();
    void DrawViewFrame();
    void ScrollFullView(int x);
    void DrawRepeatMarker(int x, bool clear);
    void ApplyRepeat(TDravinaBitmap& piece, TDravinaBitmap& maskPiece);
    void PenDab(int x, int y);
    void PenLine(int x, int y);
    void SaveFancyMask(bool swap);
    // Editing tools (YarnDesignTools.cpp).
    void PartImageMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void PartImageMouseMove(int x, int y);
    void PartImageMouseUp(int x, int y);
    std::optional<TPoint> ScreenToPicture(int x, int y) const;
    TPoint PictureToScreen(int x, int y) const;
    void PickPlyColor(std::uint32_t colour);
    void sbEraseClick();
    void sbGridClick();
    void sbUndoClick();
    void RepeatImageMouseDown(int x);
    void RepeatImageMouseMove(int x);
    void sbRepeatClick();
    void sbWindowClick();
    void WindowClick(TPoint p);
    void WindowRubberBand(int x, int y);
    void EnableSelectionButtons(bool on);
    void sbOffClick();
    void sbWinClick();
    void sbMoveCopyClick(platform::Button& button);
    void PreviewPiece(TPoint p);
    void DropPiece(TPoint p);
    void CancelMoveCopy();
    void cbFancyMouseDown();
    void cbFancyToggled();
    void cbFancyClick();
    void cbLeaveFancyClick();
    void KeepFancy();
    void RecolorKeptFancy();
    bool RestoreFancyColors();
    // Measuring (YarnDesignMeasure.cpp).
    void sbFancyThickMeasureClick();
    void sbMeaClick();
    void sbMeasureExitClick() { sbMeaClick(); }
    void sbPoint1Click();
    void sbPoint2Click();
    void sbFThickClick();
    void sbPointWClick();
    void sbFWidthClick();
    void StartMeasuring();
    void MeasureClick(TPoint p);
    void MeasureMove(TPoint p);
    void DrawHGuide();
    void DrawVGuide();
    void SetHGuideRow(std::int32_t row);
    void ClearMeasurePoint(TPoint point);
    // What the detail view shows over the picture: the measuring guides and
    // the dotted frame of the selection or of the rectangle being dragged.
    void PaintOverlay(DrawContext& dc);
    bool PrintYarn(IPrinter& printer);
    void sbYarnPrintClick();
    void sbDyedYarnClick();
    void SetDyedMode(bool on);
    std::vector<std::uint32_t> plyColors() const;
    void clearRepeatRange();
    std::int32_t UndoHintTag = 1;

    // The selection outline's area of the detail view, from picture pixels.
    TRect SelectionViewArea(const TRect& pictureArea) const;

    // Whether FormCreate set up every picture; a designer that could not is
    // closed by its creator.
    bool Ready() const { return ready_; }
    // The working palette of the palette window, or null without the window.
    static TPalette* WorkingPalette();

    // Controls: right side.
    platform::Panel RulerHost;
    TRuler Ruler;
    platform::Panel FullImageHost;
    TVSelectImage FullImage;
    platform::Image RepeatImage;
    platform::ScrollBar ScrollBar;
    platform::Panel RulerZoomHost;
    TRuler RulerZoom;
    platform::Panel PanelPart;
    platform::Panel PartImageHost;
    TVLayerImage PartImage;
    // Left panel.
    platform::Panel Panel;
    platform::Label StaticText1;
    platform::GroupBox GroupBox1;
    platform::Label Label2;
    platform::SpinEdit seLength;
    platform::Label lbLengthUnit;
    platform::Label Label3;
    platform::SpinEdit seYarnNumber;
    platform::Label Label1;
    platform::CheckBox cbSameUnit;
    platform::Label lbSameUnit;
    platform::Button sbSameUnit;
    platform::GroupBox gbYarn;
    std::array<std::unique_ptr<platform::Label>, 4> lbYarn;
    std::array<std::unique_ptr<platform::Label>, 4> lbYarnUnit;
    std::array<std::unique_ptr<platform::Button>, 4> sbYarn;
    platform::Label Label9;
    platform::Label lbCount;
    platform::Label lbUnit;
    platform::Button sbCountUnit;
    platform::SpinEdit seCount;
    platform::PageControl pcDetail;
    platform::TabSheet tsDetail;
    platform::TabSheet tsDesign;
    platform::GroupBox gbTwist;
    platform::Label Label4;
    platform::Label stTwist;
    platform::Label Label5;
    platform::SpinEdit seTPI;
    platform::Label lbTPI;
    platform::GroupBox gbHair;
    platform::CheckBox cbHair;
    platform::Label Label7;
    platform::SpinEdit seHairLength;
    platform::Label Label8;
    platform::SpinEdit seHairDensity;
    platform::GroupBox gbFunction;
    // The frames behind the tool buttons: navy, blue while the tool is on.
    platform::Shape ShapeGrid, ShapeRepeat, ShapeWindow, ShapeUndo, ShapeMove, ShapeCopy, ShapeMeasure, Shape2;
    platform::Button sbGrid, sbRepeat, sbWindow, sbUndo, sbMove, sbCopy, sbFancyThickMeasure, sbYarnPrint;
    platform::CheckBox cbSuper, cbFancy, cbLeaveFancy;
    platform::GroupBox gbDraw;
    platform::Label Pencolor;
    platform::Shape Shape;
    platform::Shape Shape1;
    platform::Button sbErase;
    platform::Label Label6;
    platform::SpinEdit spPenWidth;
    platform::Button sbColorBox;
    platform::Panel WinPanel;
    platform::Button sbWinExit, sbRect, sbOff;
    platform::Panel MeasurePanel;
    platform::GroupBox gbMeasure;
    platform::Button sbFThick, sbFWidth;
    platform::Label lbFancyThick, lbFancyWidth;
    platform::Button sbPoint1, sbPoint2, sbPointW, sbMeasureExit;
    platform::Label stFancyThick, stFancyWidth;
    platform::Button MakeButton;
    platform::Button sbDyedYarn;
    platform::Button sbFile;
    platform::Panel FilePanel;
    platform::Button sbRead, sbSave, sbSaveAs, sbDelete, sbRename, sbMkdir, sbDeldir, sbExit;
    platform::Timer Timer1;

    // Data members.
    TStringTable Texts;
    YarnCountUnit CountUnit;
    std::uint8_t LengthUnit = 2;
    TYarnData Yarn;
    PlyRecords PlyInfor;
    std::uint8_t TwistDirection = kTwistS;
    std::uint8_t CountLock = 0;
    std::uint8_t ViewFrameShown = 0;
    std::uint8_t Painting = 0;
    std::uint8_t ImageMade = 0;
    std::uint8_t MeasureMode = 0;
    std::uint8_t EqualPlies = 1;
    std::uint8_t WidthMeasureMode = 0;
    std::uint8_t SameUnit = 0;
    std::uint8_t UnitChanged = 0;
    PlyGeometry Geometry;
    std::int32_t PeriodLcm = 0;
    std::uint8_t TwistInTPI = 1;
    std::int32_t PlyCount = 1;
    std::int32_t PictureBits = 24;
    std::int32_t YarnTop = 0, YarnBottom = 100;
    std::int32_t RepeatStart = 0, RepeatClickX = 0, RepeatClickOffset = 0, RepeatEnd = 0;
    std::int32_t CountValue = 5;
    std::int32_t ScrollOffset = 0;
    std::int32_t PartPosition = 0;
    std::array<std::int32_t, kMaxPlies> PlyCountValue{};
    std::int32_t CornerPending = 0;
    double PenBefore = 1, PenAfter = 1;
    double DiameterPx = 0;
    double PictureScale = 1;
    double PartZoom = 16;
    std::uint8_t RepeatPicking = 0;
    std::uint8_t FileAction = 0;
    TPoint LastPenPoint{-1, 0};
    std::unique_ptr<TSimpleUndo> Undo;
    std::uint8_t EditMode = 0;
    std::unique_ptr<TVWorkArea> WorkArea;
    TPoint Corner1, Corner2;
    // The pixel under the mouse while a rectangle is dragged.
    TPoint DragCorner;
    TPoint Point1, Point2;
    TPoint MousePoint;
    TPoint OutlineFrom, OutlineTo;
    TRect HGuide;
    TRect DabRect;
    TRect VGuide;
    std::int32_t WidthColumn = 0;
    std::int32_t LastMeasureRow = 0, LastMeasureColumn = 0;
    std::uint8_t MeasurePointState = 0;
    // Set while the Fancy box changes after its question was answered.
    std::uint8_t FancyAnswered = 0;
    // The guide lines on show; never drawn into the picture.
    yarntools::GuideBands Guides;
    std::int32_t LoadedVersion = 0;
    TDravinaBitmap* SwapMask = nullptr;
    std::unique_ptr<TDravinaBitmap> BackupLayer, BackupMask;
    std::unique_ptr<TDravinaBitmap> FloatPiece, FloatMask;
    TDravinaBitmap* ThumbSource = nullptr;
    TDravinaBitmap* YarnPicture = nullptr;  // owned by PartImage
    TDravinaBitmap* FancyLayer = nullptr;   // owned by PartImage
    TDravinaBitmap* FancyMask = nullptr;    // owned by PartImage
    std::unique_ptr<TDravinaBitmap> SavedFancyMask;
    std::unique_ptr<TDravinaBitmap> KeptFancy, KeptFancyMask;
    std::array<std::uint32_t, 32> KeptColors{};
    std::int32_t KeptColorCount = 0;
    std::array<std::uint32_t, 9> DyedPenPattern{};
    std::uint32_t PenColor = 0xFFFFFF, SavedPenColor = 0xFFFFFF;
    std::array<std::uint8_t, kCountUnits> UnitInUse{};
    std::uint8_t ForYarnList = 0;
    std::unique_ptr<TDravinaBitmap> ListPicture;

    // The file side over the yarn table (YarnDesignFiles.cpp).
    void BindFileCommands();
    void sbFileClick();
    void sbExitClick();
    // Whether a yarn picture exists: the yarn table's Save and Save As
    // follow it while the table is open.
    void SetImageMade(bool made);
    void OpenYarn(const std::string& path);
    // Shows the yarn just read into Yarn; false when it cannot be shown.
    bool ShowLoadedYarn();
    // The yarn's values into the controls and the ply records.
    void ShowLoadedValues();
    // A dyed yarn's painting (built by PlaceDyedPicture) into the fancy
    // layer and mask over a white yarn picture, at zoom 8.
    bool LoadDyedPicture(TDravinaBitmap& layer, TDravinaBitmap& mask);
    // What showing the yarn table does to the designer: no selection, no
    // window tool, the views composed afresh.
    void PrepareForYarnTable();
    // Says why Make (or the remaking of a yarn read) made no picture.
    void ShowMakeRefusal(MakeOutcome outcome);
    // A made or loaded yarn's picture into the views, its stored fancy
    // block restored (YarnDesignParams.cpp).
    bool ShowMadeYarn(const YarnView& view, TDravinaBitmap& picture);
    // The detail view's zoom, its height and its place in PanelPart.
    void PlaceDetailView(std::int32_t zoomIn, std::int32_t zoomOut);
    std::unique_ptr<IYarnFileDesigner> FileDesigner;
    std::unique_ptr<YarnFileCommands> FileCommands;

    // The overview's picture (owned by FullImage) and the repeat strip's.
    TDravinaBitmap* OverviewPicture = nullptr;
    std::unique_ptr<TDravinaBitmap> RepeatPicture;

private:
    void layoutControls();
    void setTexts();
    void bindHandlers();
    bool createPictures();
    void hostView(TGraphicControl& view, platform::Panel& host);
    void showRepeatStrip();
    yarnview::YarnLayers layers() const { return {YarnPicture, FancyLayer, FancyMask}; }
    yarnview::PenSpec pen() const;
    int viewBand() const { return yarnview::ViewBand(Yarn.Dyed != 0); }
    void bindToolHandlers();
    void refreshLayers();
    bool snapshotFancy();
    void pickDyedColor(int x, int y);
    static void SetToolFrame(platform::Shape& frame, bool on);
    void sbPointClick(platform::Button& button, platform::Button& other, TPoint& point, std::uint8_t state);
    void showMeasure(platform::Label& readout, double value);
    bool selectionActive() const;
    void restoreFromBackups();
    void openUnitWindow(platform::Button& button, int dx, bool allUnits);

    bool ready_ = false;
};

extern TYarnDesignForm* YarnDesignForm;
