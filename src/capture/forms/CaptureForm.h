#pragma once
// The capture window: a child window of the main window in which the user
// gets a fabric picture (a frame grabbed from a video device, or a bitmap or
// JPEG file), measures it in micrometres and lays a stitch grid over it to
// trace the current bar's lapping.
//
// The picture shown is `Picture`; everything drawn (measure objects, grid,
// path) is drawn on it, and each redraw starts from a copy of `CleanPicture`.
// The video device is reached through platform::IVideoSource, made by
// `MakeVideoSource` (a picture file or folder named by the environment
// variable LORVANE_CAPTURE_SOURCE, a camera otherwise); the preview polls it
// from a 66 ms timer on the user-interface thread.

#include "capture/Calibration.h"
#include "capture/CaptureDrawing.h"
#include "capture/MeasureSession.h"
#include "capture/StitchGrid.h"
#include "common/StringTable.h"
#include "pictures/DravinaBitmap.h"
#include "platform/sys/VideoSource.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shape.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/Timer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The calibration of the program, read and written by the capture window.
CaptureCalibration& Calibration();

class TCaptureForm : public platform::Form {
public:
    TCaptureForm();
    ~TCaptureForm() override;

    platform::Shape Shape6;
    platform::Button sbCapture;
    platform::Panel pnMode;
    platform::Label lbMagnification;
    platform::ComboBox comboMagnification;
    platform::Shape spGridColor;
    platform::Label lbSize;
    platform::Edit edSize;
    platform::Button sbMeasure;
    platform::Button sbGrid;
    platform::ComboBox comboObjectType;
    platform::Panel pnObject;
    platform::Label lbInfo;
    platform::Button sbUndo;
    platform::Panel pnGrid;
    platform::Button sbSet;
    platform::Label lbWale;
    platform::Edit edWale;
    platform::Label lbCourse;
    platform::Edit edCourse;
    platform::Button sbGridMove;
    platform::Button sbPath;
    platform::ScrollBox ImageScrollBox;
    platform::Image Image;
    platform::PopupMenu ImagePopupMenu;
    platform::MenuItem pmZoom;
    platform::MenuItem pmZoom1;
    platform::MenuItem pmZoom2;
    platform::MenuItem pmZoom4;
    platform::MenuItem pmViewer;
    platform::MenuItem pmLoadImage;
    platform::MenuItem pmSaveImage;
    platform::MenuItem pmCopyToClipboard;
    platform::Timer PreviewTimer;
    platform::FileDialogOptions OpenPictureDialog;
    platform::FileDialogOptions SavePictureDialog;

    // The picture shown (with the drawing on it) and the picture without it.
    TDravinaBitmap Picture;
    TDravinaBitmap CleanPicture;
    bool PicturePresent = false;

    MeasureSession Measures;
    StitchGrid Grid;
    GridPick PickedPoint{0, 0};
    std::uint32_t Dragging = 0;
    std::vector<ChainLink> PathLinks;

    // Makes the video source a preview starts with.
    std::function<std::unique_ptr<platform::IVideoSource>()> MakeVideoSource;
    // Asks the user to pick one of several entries (the inputs or the frame
    // sizes of a device); nothing on Cancel.
    std::function<std::optional<int>(const std::string& caption, const std::vector<std::string>& items)> Choose;

    // Operations other windows call.
    void ArrangeWindow();
    void RefreshPath();
    bool PreviewRunning() const { return source_ != nullptr; }

    // Handlers.
    void FormCreate();
    void FormDestroy();
    void FormShow();
    void FormClose(platform::CloseAction& action);
    void FormResize();
    void sbCaptureClick();
    void PreviewTimerTick();
    void pmLoadImageClick();
    void pmSaveImageClick();
    void pmViewerClick();
    void pmCopyToClipboardClick();
    void ImagePopupMenuPopup();
    void comboMagnificationChange();
    void lbMagnificationClick();
    void edSizeKeyPress(char& key);
    void comboObjectTypeChange();
    void sbUndoClick();
    void sbMeasureClick();
    void sbGridClick();
    void sbSetClick();
    void edWaleKeyPress(char& key);
    void edCourseKeyPress(char& key);
    void sbGridMoveClick();
    void sbPathClick();
    void spGridColorMouseDown(platform::MouseButton button, int x, int y);
    void ImageMouseDown(platform::MouseButton button, platform::ShiftState shift, int x, int y);
    void ImageMouseMove(platform::ShiftState shift, int x, int y);
    void ImageMouseUp(platform::MouseButton button, int x, int y);

    // Drawing.
    CaptureInk Ink() const;
    void RestorePicture();
    void RedrawMode();
    void ShowReadout();
    void ClearObjects();
    void BuildGrid(bool reset);
    void DrawGrid();
    void DrawPath();
    // The grid, and the traced path over it in path mode.
    void DrawGridAndPath();
    void LayoutControls();

    TStringTable Strings;

private:
    bool MeasuringMode() const { return sbMeasure.down(); }
    std::string Text(int index, const std::string& fallback) const;
    void ShowFailure(int index, const std::string& fallback, const std::string& detail);
    // The preview: start, the grab, and its end on every path.
    void StartPreview();
    bool Grab();
    void EndPreview();
    // Stops and lets go of the device and its frames; the controls stay.
    void CloseSource();
    void SetPreviewControls(bool running);
    void ShowPreviewFrame();
    // A new picture (grabbed or loaded) from a 24-bit record.
    bool TakePicture(ImageRecord& picture);
    // Frees the picture drawn on while a file is read, showing the clean
    // picture meanwhile (false when it is not the clean picture's copy), and
    // makes it again from the clean one.
    bool DropShownPicture();
    void RemakeShownPicture();
    void ShowPicture();
    void GridSizeEntered(char& key, bool moveFocus);
    std::optional<int> ChooseWithForm(const std::string& caption, const std::vector<std::string>& items);

    std::unique_ptr<platform::IVideoSource> source_;
    platform::VideoFormat format_;
    bool hasFrame_ = false;
    ImageRecord preview_; // the newest frame that fitted the agreed format, once one came
    bool firstShow_ = true;
};

extern TCaptureForm* CaptureForm;
