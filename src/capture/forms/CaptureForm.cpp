/*
 * Runs the capture window. It can show a live preview from a video source on a timer, grab a frame
 * as its picture, and load, save, copy or view that picture. On the picture the user can place
 * measures, or lay a stitch grid and trace a bar's lapping on it. Two copies of the picture are
 * kept: CleanPicture holds the untouched pixels and Picture is the copy drawn on. Each redraw
 * restores Picture from CleanPicture, draws the measures or the grid and path for the current
 * mode, and repaints Image. While a preview runs, Image shows preview_ stretched and most controls
 * are disabled; grabbing or ending the preview closes the source and brings the pictures back.
 * Calibration is shared through Calibration() and is read from and written to Main.ini.
 */
#include "capture/forms/CaptureForm.h"

#include "capture/CapturePicture.h"
#include "capture/FileFrameSource.h"
#include "capture/FrameConvert.h"
#include "capture/forms/CaptureChoiceForm.h"
#include "colour/forms/PaletteForm.h"
#include "common/Common.h"
#include "common/Helpers.h"
#include "common/forms/FloatingWindow.h"
#include "common/forms/MainWindow.h"
#include "common/forms/PictureViewer.h"
#include "common/forms/PictureWindows.h"
#include "common/forms/WindowTexts.h"
#include "document/DesignDocument.h"
#include "pictures/BmpCodec.h"
#include "pictures/Imaging.h"
#include "pictures/JpegCodec.h"
#include "platform/sys/BusyWait.h"
#include "platform/sys/Convert.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Application.h"
#include "platform/sys/UserText.h"

#include <algorithm>
#include <cstdlib>

// The destructor resets this pointer when it points at the form being destroyed.
TCaptureForm* CaptureForm = nullptr;

namespace {

// Carriage return, the code the edits' key handlers compare against to act on Enter.
constexpr char kEnterKey = 13;
// The preview timer's interval in milliseconds, about 15 polls a second.
constexpr int kPreviewMs = 66;
// kBitmapFilter and kJpegFilter are compared with the dialogs' filterIndex to pick a decoder or
// encoder; any other index is treated as a bitmap.
constexpr int kBitmapFilter = 1;
constexpr int kJpegFilter = 2;
// These are the entries offered in the magnification combo box; its text can still be typed
// freely.
const std::vector<std::string> kMagnifications = {"40", "100", "150", "170", "250", "300", "450", "500", "750", "800"};

// Texts of the section `Capture` beyond the controls' own.
enum CaptureText {
    // These are indexes into Strings, read through Text; the literal passed with each index is
    // used when the table lacks it.
    kTextInput = 21,
    kTextSize = 22,
    kTextNoStart = 23,
    kTextNoFrame = 24,
    kTextDeviceLost = 25,
    kTextNoLoad = 26,
    kTextNoSave = 27,
    kTextTooLarge = 28,
    kTextNoDevice = 29,
};

// The settings file is read in FormCreate, written in FormDestroy, and its Visible key is cleared
// on close.
std::string MainIni() { return JoinPath(DataDir, "Main.ini"); }


// Two speed buttons of one exclusive group, the first one down.
void ExclusivePair(platform::Button& first, const char* firstName, platform::Button& second, const char* secondName,
                   int group)
{
    // The two buttons share a group index and only the first starts down, which makes sbMeasure
    // and sbGridMove the starting choices.
    first.name = firstName;
    first.setGroupIndex(group);
    first.setDown(true);
    second.name = secondName;
    second.setGroupIndex(group);
}

// A grid count edit with its letter, "10" at first.
void CountEdit(platform::Label& label, platform::Edit& edit, const char* name, int left)
{
    label.setBounds(left, 8, 12, 13);
    edit.name = name;
    // The edit starts 14 pixels right of its letter's left edge.
    edit.setBounds(left + 14, 4, 40, 21);
    edit.setText("10");
}

std::unique_ptr<platform::IVideoSource> DefaultVideoSource()
{
    // A non-empty environment variable naming a file makes frames come from that file instead of
    // the V4L2 device.
    if (const char* path = std::getenv(kCaptureSourceVariable); path && *path)
        return std::make_unique<FileFrameSource>(path);
    return platform::MakeV4l2Source();
}

} // namespace

CaptureCalibration& Calibration()
{
    // A function-local static: one calibration for the whole program, made on the first call.
    static CaptureCalibration calibration;
    return calibration;
}

TCaptureForm::TCaptureForm()
    : platform::Form(platform::FormKind::MdiChild), Shape6(this), sbCapture(this, {}, platform::Button::Kind::Speed),
      pnMode(this), lbMagnification(&pnMode, "X"), comboMagnification(&pnMode), spGridColor(&pnMode), lbSize(&pnMode),
      edSize(&pnMode), sbMeasure(&pnMode, {}, platform::Button::Kind::Speed),
      sbGrid(&pnMode, {}, platform::Button::Kind::Speed),
      comboObjectType(this, platform::ComboBox::Style::DropDownList), pnObject(this), lbInfo(&pnObject, "0"),
      sbUndo(&pnObject, {}, platform::Button::Kind::Speed), pnGrid(this), sbSet(&pnGrid, {}, platform::Button::Kind::Speed),
      lbWale(&pnGrid, "W"), edWale(&pnGrid), lbCourse(&pnGrid, "C"), edCourse(&pnGrid),
      sbGridMove(&pnGrid, {}, platform::Button::Kind::Speed), sbPath(&pnGrid, {}, platform::Button::Kind::Speed),
      ImageScrollBox(this), Image(&ImageScrollBox), ImagePopupMenu(this), pmZoom(&ImagePopupMenu),
      pmZoom1(&pmZoom, "X 1"), pmZoom2(&pmZoom, "X 2"), pmZoom4(&pmZoom, "X 4"), pmViewer(&ImagePopupMenu),
      pmLoadImage(&ImagePopupMenu), pmSaveImage(&ImagePopupMenu), pmCopyToClipboard(&ImagePopupMenu),
      PreviewTimer(this, kPreviewMs, false)
{
    name = "CaptureForm";
    setClientSize(486, 572);
    // The source maker and the chooser are held as replaceable functions, and StartPreview calls
    // only through them.
    MakeVideoSource = DefaultVideoSource;
    Choose = [this](const std::string& caption, const std::vector<std::string>& items) {
        return ChooseWithForm(caption, items);
    };

    Shape6.name = "Shape6";
    Shape6.setBounds(2, 2, 33, 33);
    Shape6.setPen({clBlack, 1});
    Shape6.setBrush({clBlack, BrushStyle::Clear, nullptr});
    sbCapture.name = "sbCapture";
    sbCapture.setBounds(4, 4, 29, 29);
    sbCapture.setGroupIndex(1);
    sbCapture.setAllowAllUp(true);
    sbCapture.setHint("Capture Image");
    sbCapture.setShowHint(true);
    sbCapture.setGlyphFile(JoinPath(JoinPath(ShippedDataDir, "glyphs"), "capture.png"));

    pnMode.name = "pnMode";
    pnMode.setBounds(39, 2, 445, 33);
    lbMagnification.name = "lbMagnification";
    lbMagnification.setBounds(4, 10, 10, 13);
    lbMagnification.setCursor(platform::Cursor::HandPoint);
    comboMagnification.name = "comboMagnification";
    comboMagnification.setBounds(16, 6, 56, 21);
    comboMagnification.setItems(kMagnifications);
    comboMagnification.setText("100");
    spGridColor.name = "spGridColor";
    spGridColor.setBounds(80, 4, 25, 25);
    spGridColor.setShape(platform::Shape::Kind::Circle);
    spGridColor.setBrushColor(clWhite);
    lbSize.name = "lbSize";
    lbSize.setBounds(110, 10, 40, 13);
    edSize.name = "edSize";
    edSize.setBounds(152, 6, 32, 21);
    edSize.setText("5");
    ExclusivePair(sbMeasure, "sbMeasure", sbGrid, "sbGrid", 2);

    comboObjectType.name = "comboObjectType";
    comboObjectType.setBounds(2, 41, 180, 21);
    pnObject.name = "pnObject";
    pnObject.setBounds(186, 37, 297, 30);
    lbInfo.name = "lbInfo";
    lbInfo.setBounds(4, 8, 200, 13);
    sbUndo.name = "sbUndo";

    pnGrid.name = "pnGrid";
    pnGrid.setBounds(2, 37, 482, 30);
    pnGrid.setVisible(false);
    sbSet.name = "sbSet";
    sbSet.setBounds(4, 3, 60, 24);
    CountEdit(lbWale, edWale, "edWale", 72);
    CountEdit(lbCourse, edCourse, "edCourse", 132);
    ExclusivePair(sbGridMove, "sbGridMove", sbPath, "sbPath", 10);

    ImageScrollBox.name = "ImageScrollBox";
    ImageScrollBox.setColor(platform::colors::Gray);
    ImageScrollBox.setPopupMenu(&ImagePopupMenu);
    Image.name = "Image";
    Image.setBounds(0, 0, 0, 0);
    Image.setPopupMenu(&ImagePopupMenu);
    // Image shows Picture from the start, even before there is a picture.
    Image.showPicture(Picture.GetHandle());
    pmZoom.setEnabled(false);
    pmCopyToClipboard.setShortcut("Ctrl+C");

    onCreate = [this] { FormCreate(); };
    onDestroy = [this] { FormDestroy(); };
    onShow = [this] { FormShow(); };
    onClose = [this](platform::CloseAction& action) { FormClose(action); };
    onResize = [this] { FormResize(); };
    sbCapture.onClick = [this] { sbCaptureClick(); };
    PreviewTimer.onTimer = [this] { PreviewTimerTick(); };
    pmLoadImage.onClick = [this] { pmLoadImageClick(); };
    pmSaveImage.onClick = [this] { pmSaveImageClick(); };
    pmViewer.onClick = [this] { pmViewerClick(); };
    pmCopyToClipboard.onClick = [this] { pmCopyToClipboardClick(); };
    ImagePopupMenu.onPopup = [this] { ImagePopupMenuPopup(); };
    comboMagnification.onChange = [this] { comboMagnificationChange(); };
    lbMagnification.onClick = [this] { lbMagnificationClick(); };
    edSize.onKeyPress = [this](char& key) { edSizeKeyPress(key); };
    comboObjectType.onChange = [this] { comboObjectTypeChange(); };
    sbUndo.onClick = [this] { sbUndoClick(); };
    sbMeasure.onClick = [this] { sbMeasureClick(); };
    sbGrid.onClick = [this] { sbGridClick(); };
    sbSet.onClick = [this] { sbSetClick(); };
    edWale.onKeyPress = [this](char& key) { edWaleKeyPress(key); };
    edCourse.onKeyPress = [this](char& key) { edCourseKeyPress(key); };
    sbGridMove.onClick = [this] { sbGridMoveClick(); };
    sbPath.onClick = [this] { sbPathClick(); };
    spGridColor.onMouseDown = [this](platform::MouseButton b, platform::ShiftState, int x, int y) {
        spGridColorMouseDown(b, x, y);
    };
    Image.onMouseDown = [this](platform::MouseButton b, platform::ShiftState s, int x, int y) {
        ImageMouseDown(b, s, x, y);
    };
    Image.onMouseMove = [this](platform::ShiftState s, int x, int y) { ImageMouseMove(s, x, y); };
    Image.onMouseUp = [this](platform::MouseButton b, platform::ShiftState, int x, int y) { ImageMouseUp(b, x, y); };
    // Runs once all bounds are set, so the right-anchored buttons and the scroll box get their
    // places.
    LayoutControls();
}

TCaptureForm::~TCaptureForm()
{
    // A device still open is released by its own destructor.
    if (CaptureForm == this)
        CaptureForm = nullptr;
}

std::string TCaptureForm::Text(int index, const std::string& fallback) const
{
    // Reads entry index of the window's string table, or fallback when the table lacks it.
    return StringTableText(Strings, index, fallback);
}

// ----- Creation, placement, closing -----------------------------------------------------------------

void TCaptureForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "Capture", "Capture");
    pmZoom.setCaption(Text(1, "&Zoom"));
    pmViewer.setCaption(Text(2, "Whole &Viewer"));
    pmLoadImage.setCaption(Text(3, "&Load Image..."));
    pmSaveImage.setCaption(Text(4, "&Save Image..."));
    sbUndo.setCaption(Text(8, "Undo"));
    sbMeasure.setCaption(Text(9, "Measure"));
    sbGrid.setCaption(Text(10, "Grid"));
    sbSet.setCaption(Text(11, "Set"));
    sbGridMove.setCaption(Text(12, "Move"));
    sbPath.setCaption(Text(13, "Path"));
    pmCopyToClipboard.setCaption(Text(14, "&Copy to Clipboard"));
    comboObjectType.setItems({Text(15, "Point"), Text(16, "Line"), Text(17, "Triangle"), Text(18, "Polygon"),
                              Text(19, "Circle")});
    comboObjectType.setItemIndex(0);
    lbSize.setCaption(Text(20, "Size"));
    // Dragging is 1 only while a grid point is being dragged in move mode.
    Dragging = 0;
    Image.setBounds(0, 0, 0, 0);

    OpenPictureDialog.initialDir = JoinPath(DataDir, "bmp");
    OpenPictureDialog.defaultExt = "bmp";
    OpenPictureDialog.fileName = "*.bmp";
    OpenPictureDialog.filter = kPictureFileFilter;
    OpenPictureDialog.filterIndex = kBitmapFilter;
    SetUpPictureSaveDialog(SavePictureDialog);

    // The saved magnification replaces the "100" set in the constructor.
    ReadCalibration(platform::IniFile(MainIni()), Calibration());
    comboMagnification.setText(std::to_string(Calibration().Magnification));
    // A child window of the main frame is shown from its creation on, at its
    // arranged place.
    ArrangeWindow();
    showForm();
}

void TCaptureForm::FormDestroy()
{
    // The source is closed first, which also stops the timer, so no tick polls while the measures
    // and grid are torn down.
    CloseSource();
    Measures.Clear();
    Grid.Clear();
    PathLinks.clear();
    platform::IniFile ini(MainIni());
    WriteCalibration(ini, Calibration());
}

void TCaptureForm::FormShow()
{
    // The window is arranged again on its first show only; later shows keep its current bounds.
    if (firstShow_) {
        ArrangeWindow();
        firstShow_ = false;
    }
}

void TCaptureForm::FormClose(platform::CloseAction& action)
{
    platform::IniFile ini(MainIni());
    ini.writeBool("Capture", "Visible", false);
    // Closing minimizes the window instead of closing it, and the setting records it as not
    // visible.
    action = platform::CloseAction::Minimize;
}

void TCaptureForm::ArrangeWindow()
{
    const IMainWindow* main = MainWindow();
    if (!main)
        return;
    // The size is derived from the main window's client area, at its top-left. Nothing happens
    // without a main window.
    setBounds(0, 0, (main->clientWidth() - 211) / 2, (main->clientHeight() - 4) / 2);
}

void TCaptureForm::FormResize() { LayoutControls(); }

void TCaptureForm::LayoutControls()
{
    const int w = clientWidth();
    const int h = clientHeight();
    pnGrid.setBounds(2, 37, w - 4, pnGrid.height());
    pnObject.setWidth(std::max(w - 189, 0));
    pnMode.setWidth(std::max(w - 41, 0));
    // Positions inside their panels, kept against the panels' right ends.
    sbMeasure.setBounds(w - 201, 4, 78, 25);
    sbGrid.setBounds(w - 121, 4, 78, 25);
    sbUndo.setBounds(w - 269, 3, 70, 24);
    lbInfo.setWidth(std::max(w - 269 - 8, 0));
    sbGridMove.setBounds(w - 164, 3, 78, 24);
    sbPath.setBounds(w - 84, 3, 78, 24);
    const int top = pnGrid.top() + pnGrid.height() + 4;
    ImageScrollBox.setBounds(2, top, std::max(w - 4, 0), std::max(h - top - 4, 0));
    // The scroll positions go back to 0 on every layout.
    ImageScrollBox.setHorzPosition(0);
    ImageScrollBox.setVertPosition(0);
    // During a preview the image fills the scroll box less 4 pixels; otherwise it takes the
    // picture's own size so that the box scrolls.
    if (PreviewRunning())
        Image.setBounds(0, 0, std::max(ImageScrollBox.width() - 4, 0), std::max(ImageScrollBox.height() - 4, 0));
    else
        Image.setBounds(0, 0, Picture.Width, Picture.Height);
}

// ----- Calibration ----------------------------------------------------------------------------------

void TCaptureForm::comboMagnificationChange()
{
    const std::string text = comboMagnification.text();
    // Only a text that is not a number is reported; any other result is taken silently.
    if (ApplyMagnification(Calibration(), text) == CalibrationEntry::NotANumber)
        platform::Dialogs::Message(platform::MessageKind::Error, platform::NotAnIntegerMessage(text));
}

void TCaptureForm::lbMagnificationClick()
{
    // Without the floating window the tuning cannot be asked for, and nothing happens.
    if (!FloatingWindow)
        return;
    std::optional<std::string> text;
    {
        // The text cursor while the tuning is typed; the old one after.
        platform::BusyCursor typing(platform::Cursor::IBeam);
        text = FloatingWindow->Ask(std::to_string(Calibration().Tuning));
    }
    // A cancelled ask returns no text and changes nothing.
    if (text && ApplyTuning(Calibration(), *text) == CalibrationEntry::NotANumber)
        platform::Dialogs::Message(platform::MessageKind::Error, platform::NotAnIntegerMessage(*text));
}

void TCaptureForm::edSizeKeyPress(char& key)
{
    if (key != kEnterKey)
        return;
    // key is set to 0 so the Enter press goes no further than this handler.
    key = 0;
    const std::string text = edSize.text();
    const CalibrationEntry entry = ApplyMarkerSize(Calibration(), text);
    if (entry == CalibrationEntry::NotANumber)
        platform::Dialogs::Message(platform::MessageKind::Error, platform::NotAnIntegerMessage(text));
    // The picture is redrawn only when the marker size really changed.
    if (entry != CalibrationEntry::Changed)
        return;
    RedrawMode();
    Image.repaint();
}

// ----- Drawing --------------------------------------------------------------------------------------

CaptureInk TCaptureForm::Ink() const
{
    // The ink colour is the circle's brush, so a new colour from the palette recolours every mark
    // on the next redraw.
    return {spGridColor.brush().Color, Calibration().MarkerSize, Calibration().ReadoutFontSize};
}

void TCaptureForm::RestorePicture() { ::RestorePicture(Picture, CleanPicture); }

void TCaptureForm::RedrawMode()
{
    RestorePicture();
    // During a preview only the clean copy is restored; marks are drawn only on a held picture.
    if (PreviewRunning())
        return;
    if (MeasuringMode()) {
        DrawMeasureObjects(Picture, Measures.Objects, Ink());
    } else {
        DrawGridAndPath();
    }
}

void TCaptureForm::ShowReadout() { lbInfo.setCaption(Measures.Readout()); }

void TCaptureForm::ClearObjects() { Measures.Clear(); }

void TCaptureForm::DrawGrid() { DrawStitchGrid(Picture, Grid, Ink()); }

void TCaptureForm::DrawPath() { DrawTracedPath(Picture, Grid, PathLinks, Ink()); }

void TCaptureForm::DrawGridAndPath()
{
    DrawGrid();
    if (sbPath.down())
        DrawPath();
}

void TCaptureForm::ShowPicture()
{
    // Shows Picture unstretched and at its own size, undoing the stretched preview view.
    Image.setStretch(false);
    Image.showPicture(Picture.GetHandle());
    Image.setBounds(0, 0, Picture.Width, Picture.Height);
    Image.repaint();
}

// ----- The preview and the grab -----------------------------------------------------------------------

void TCaptureForm::ShowFailure(int index, const std::string& fallback, const std::string& detail)
{
    // The detail goes on its own line, passed through IsolateUserText.
    platform::Dialogs::Message(platform::MessageKind::Error, Text(index, fallback) + "\n" + platform::IsolateUserText(detail));
}

std::optional<int> TCaptureForm::ChooseWithForm(const std::string& caption, const std::vector<std::string>& items)
{
    TCaptureChoiceForm chooser(caption, items);
    return chooser.Ask();
}

void TCaptureForm::sbCaptureClick()
{
    // The first press starts the preview and the next one grabs a frame. The button comes up only
    // when the grab succeeds; a failed start raises it itself.
    if (!PreviewRunning())
        StartPreview();
    else if (Grab())
        sbCapture.setDown(false);
}

void TCaptureForm::StartPreview()
{
    // The device is opened, set up and streaming before anything of the
    // window changes: a failure leaves picture, measures and grid as they
    // were.
    std::unique_ptr<platform::IVideoSource> source = MakeVideoSource ? MakeVideoSource() : nullptr;
    // fail stops a source that was made, reports the detail and raises the capture button. An
    // empty detail means the user cancelled a choice, so no message is shown. Because it returns
    // void, return fail(...) ends StartPreview.
    auto fail = [&](const std::string& detail) {
        if (source)
            source->stop();
        if (!detail.empty())
            ShowFailure(kTextNoStart, "The video capture cannot start.", detail);
        sbCapture.setDown(false);
    };
    if (!source)
        return fail(Text(kTextNoDevice, "No video capture device was found."));
    std::string error;
    {
        platform::BusyCursor busy;
        if (!source->open(error))
            return fail(error);
    }
    const std::vector<std::string> inputs = source->inputs();
    // The user is asked only when the device has more than one input; a single input is left as
    // the device has it.
    if (inputs.size() > 1) {
        const std::optional<int> input = Choose(Text(kTextInput, "Video Input"), inputs);
        if (!input)
            return fail({});
        if (!source->selectInput(*input, error))
            return fail(error);
    }
    const std::vector<platform::FrameSize> sizes = source->sizes();
    if (sizes.empty())
        return fail(source->name() + ": the device offers no picture format this program takes");
    std::size_t pick = 0;
    if (sizes.size() > 1) {
        std::vector<std::string> names;
        for (const platform::FrameSize& s : sizes)
            names.push_back(std::to_string(s.width) + " x " + std::to_string(s.height));
        const std::optional<int> chosen = Choose(Text(kTextSize, "Frame Size"), names);
        // An index outside the sizes counts as a cancel.
        if (!chosen || *chosen < 0 || static_cast<std::size_t>(*chosen) >= sizes.size())
            return fail({});
        pick = static_cast<std::size_t>(*chosen);
    }
    platform::VideoFormat format;
    if (!source->start(sizes[pick], format, error))
        return fail(error);

    // From here the window changes. The source moves into source_, measures, readout and grid are
    // cleared, the controls are disabled, and a grey preview of the format's size shows until the
    // first fitting frame arrives.
    source_ = std::move(source);
    format_ = format;
    hasFrame_ = false;
    PicturePresent = false;
    ClearObjects();
    ShowReadout();
    Grid.Clear();
    SetPreviewControls(true);
    imaging::create(preview_, format_.width, format_.height, 24);
    imaging::fill(preview_, 0x808080);
    ShowPreviewFrame();
    PreviewTimer.setEnabled(true);
}

void TCaptureForm::SetPreviewControls(bool running)
{
    // Loading, saving and the viewer are disabled while the preview runs.
    for (platform::MenuItem* item : {&pmLoadImage, &pmSaveImage, &pmViewer})
        item->setEnabled(!running);
    for (platform::Control* c : std::initializer_list<platform::Control*>{
             &comboObjectType, &pnObject, &sbUndo, &comboMagnification, &lbInfo, &pnGrid, &edWale, &edCourse, &sbSet,
             &sbGridMove, &sbPath})
        c->setEnabled(!running);
    ImageScrollBox.setScrollBarsVisible(!running);
    Image.setCursor(platform::Cursor::Default);
    // Leaving the preview shows the panels of the current mode again.
    if (!running) {
        comboObjectType.setVisible(MeasuringMode());
        pnObject.setVisible(MeasuringMode());
        pnGrid.setVisible(!MeasuringMode());
    }
}

void TCaptureForm::ShowPreviewFrame()
{
    // Matches the bounds LayoutControls gives Image during a preview, with the preview stretched
    // into them.
    Image.setBounds(0, 0, std::max(ImageScrollBox.width() - 4, 0), std::max(ImageScrollBox.height() - 4, 0));
    Image.setStretch(true);
    Image.showPicture(&preview_);
    Image.repaint();
}

void TCaptureForm::PreviewTimerTick()
{
    if (!source_)
        return;
    std::string error;
    std::vector<std::uint8_t> frame;
    switch (source_->poll(frame, error)) {
    // No frame has come yet; the next tick polls again.
    case platform::IVideoSource::Poll::Nothing:
        return;
    case platform::IVideoSource::Poll::Lost: {
        // The name is read before EndPreview destroys the source. It is the detail shown when the
        // poll gave no error text.
        const std::string name = source_->name();
        EndPreview();
        ShowFailure(kTextDeviceLost, "The video device was lost.", error.empty() ? name : error);
        return;
    }
    case platform::IVideoSource::Poll::Frame:
        break;
    }
    // A frame that does not fit the agreed format is passed over; it is
    // refused before a byte of the preview's picture changes, so that
    // picture holds the newest frame that fitted.
    if (!ConvertFrame(format_, frame.data(), frame.size(), preview_))
        return;
    // hasFrame_ is set only after a frame has fitted, so Grab never takes the grey placeholder.
    hasFrame_ = true;
    ShowPreviewFrame();
}

void TCaptureForm::CloseSource()
{
    // The timer stops first, so no tick polls a source being stopped.
    PreviewTimer.setEnabled(false);
    if (source_)
        source_->stop();
    source_.reset();
    hasFrame_ = false;
}

void TCaptureForm::EndPreview()
{
    CloseSource();
    sbCapture.setDown(false);
    SetPreviewControls(false);
    // The picture from before the preview comes back.
    PicturePresent = CleanPicture.Width > 0;
    RestorePicture();
    ShowPicture();
}

bool TCaptureForm::Grab()
{
    if (!source_)
        return false;
    // The newest frame; one more poll when none has come yet.
    PreviewTimerTick();
    if (!source_)
        return false; // lost, already reported
    // The preview's picture becomes the window's picture; it stays the
    // preview's when it cannot be taken.
    if (!hasFrame_ || !TakePicture(preview_)) {
        ShowFailure(kTextNoFrame, "No frame has come from the video device yet.", source_->name());
        return false;
    }
    CloseSource();
    sbCapture.setDown(false);
    SetPreviewControls(false);
    ShowPicture();
    return true;
}

bool TCaptureForm::TakePicture(ImageRecord& picture)
{
    // The record must hold pixels and be 24-bit, or be convertible to 24-bit.
    if (!picture.allocated || (picture.bitsPerPixel != 24 && !imaging::convertColorResolution(picture, 24)))
        return false;
    // The clean picture takes the record's pixels as they are; only the shown
    // picture is a copy. The window's pictures change only once both are had.
    TDravinaBitmap shown;
    // The shown copy is made before the pixels are taken over, so a failed allocation leaves the
    // record and the window's pictures untouched.
    if (!shown.Create(picture.width, picture.height, 24))
        return false;
    TDravinaBitmap clean;
    if (!clean.TakeOver(picture))
        return false;
    ::RestorePicture(shown, clean);
    // Exchange swaps the new bitmaps in. The old pictures end up in the locals and go when this
    // method returns.
    CleanPicture.Exchange(clean);
    Picture.Exchange(shown);
    PicturePresent = true;
    return true;
}

bool TCaptureForm::DropShownPicture()
{
    // The shown copy is dropped only when it matches the clean picture's size, so
    // RemakeShownPicture can rebuild it from the clean one.
    if (CleanPicture.Width <= 0 || Picture.Width != CleanPicture.Width || Picture.Height != CleanPicture.Height)
        return false;
    // The clean picture stands in for it while the windows paint during the
    // read, the measures drawn on it left out until it is made again.
    Image.showPicture(CleanPicture.GetHandle());
    Picture.Free();
    return true;
}

void TCaptureForm::RemakeShownPicture()
{
    // RedrawMode restores the clean pixels and the current mode's marks onto the new copy.
    if (Picture.Create(CleanPicture.Width, CleanPicture.Height, 24))
        RedrawMode();
    ShowPicture();
}

// ----- Pictures ---------------------------------------------------------------------------------------

void TCaptureForm::pmLoadImageClick()
{
    // Loading is refused during a preview and after a cancelled file dialog.
    if (PreviewRunning() || !platform::Dialogs::OpenFile(OpenPictureDialog))
        return;
    // The decoder follows the filter chosen, not the file's extension.
    ImageRecord loaded;
    const CapturePictureKind kind =
        OpenPictureDialog.filterIndex == kJpegFilter ? CapturePictureKind::Jpeg : CapturePictureKind::Bitmap;
    // The copy drawn on is dropped while the file is read and made again
    // from the clean picture when the file cannot be taken, so that the old
    // picture is held once beside the new one.
    platform::InputDroppedUntilShown beforeItShows;
    const bool dropped = DropShownPicture();
    const CapturePictureRead read = LoadCapturePicture(OpenPictureDialog.fileName, kind, loaded);
    // A file that was read but cannot be taken counts as not taken, like a failed read.
    const bool taken = read == CapturePictureRead::Read && TakePicture(loaded);
    if (!taken && dropped)
        RemakeShownPicture();
    // A new picture discards the measures and the grid, both of which belonged to the old picture.
    if (taken) {
        ClearObjects();
        ShowReadout();
        Grid.Clear();
        RedrawMode();
        ShowPicture();
    }
    // This is called once the pictures are settled, before any message box.
    beforeItShows.shown();
    // The user called the read off: the picture and its measures stay.
    if (read == CapturePictureRead::Cancelled)
        return;
    if (read == CapturePictureRead::TooLarge) {
        ShowFailure(kTextTooLarge,
                    "The picture is larger than the capture window takes (16384 pixels on a side, 16777216 pixels in all, "
                    "or up to 67108864 from a file of at least one byte for every 1000 pixels).",
                    OpenPictureDialog.fileName);
        return;
    }
    if (!taken)
        ShowFailure(kTextNoLoad, "The picture cannot be read.", OpenPictureDialog.fileName);
}

void TCaptureForm::pmSaveImageClick()
{
    // The saved file is Picture, the copy drawn on, so the measures or the grid in view are saved
    // with it.
    if (!PicturePresent || !platform::Dialogs::SaveFile(SavePictureDialog))
        return;
    const ImageRecord& picture = *Picture.GetHandle();
    const bool saved = SavePictureDialog.filterIndex == kJpegFilter
                           ? jpeg::saveFile(SavePictureDialog.fileName, picture, jpeg::kDefaultJpegQuality)
                           : bmp::saveFile(SavePictureDialog.fileName, picture);
    if (!saved)
        ShowFailure(kTextNoSave, "The picture cannot be saved.", SavePictureDialog.fileName);
}

void TCaptureForm::pmViewerClick()
{
    IPictureViewer* viewer = PictureViewer();
    if (!viewer || !PicturePresent || Picture.Width <= 0)
        return;
    // The viewer's area is sized to the picture, and the picture's rows are copied into it before
    // it is shown.
    TDravinaBitmap* area = viewer->PrepareWholePicture(Picture.Width, Picture.Height);
    if (!area)
        return;
    const ImageRecord& r = *Picture.GetHandle();
    area->PutRectRows(r.pixels.get(), r.bytesPerRow, r.bounds());
    viewer->ShowViewerPicture();
}

void TCaptureForm::pmCopyToClipboardClick()
{
    if (PicturePresent && Picture.Width > 0)
        imaging::copyToClipboard(*Picture.GetHandle());
}

void TCaptureForm::ImagePopupMenuPopup()
{
    // These entries need a picture; loading needs only that no preview runs.
    for (platform::MenuItem* item : {&pmViewer, &pmSaveImage, &pmCopyToClipboard})
        item->setEnabled(PicturePresent);
    pmLoadImage.setEnabled(!PreviewRunning());
}

// ----- Measuring --------------------------------------------------------------------------------------

void TCaptureForm::comboObjectTypeChange() { Measures.ChoiceChanged(); }

void TCaptureForm::sbUndoClick()
{
    // The picture is restored first. When Undo finds nothing there are no objects, so the clean
    // picture is already correct.
    RestorePicture();
    if (Measures.Undo())
        DrawMeasureObjects(Picture, Measures.Objects, Ink());
    ShowReadout();
    Image.repaint();
}

void TCaptureForm::sbMeasureClick()
{
    // A running preview is grabbed first. If the grab fails the preview keeps running, but the
    // mode still switches.
    if (PreviewRunning() && Grab())
        sbCapture.setDown(false);
    RestorePicture();
    // The grid is kept, only hidden; the measures come back onto the picture.
    DrawMeasureObjects(Picture, Measures.Objects, Ink());
    Image.repaint();
    comboObjectType.setVisible(true);
    pnObject.setVisible(true);
    pnGrid.setVisible(false);
}

void TCaptureForm::sbGridClick()
{
    if (PreviewRunning() && Grab())
        sbCapture.setDown(false);
    // Entering grid mode discards every measure, while returning to measuring keeps the grid.
    ClearObjects();
    ShowReadout();
    RestorePicture();
    DrawGridAndPath();
    Image.repaint();
    comboObjectType.setVisible(false);
    pnObject.setVisible(false);
    pnGrid.setVisible(true);
}

void TCaptureForm::ImageMouseDown(platform::MouseButton button, platform::ShiftState shift, int x, int y)
{
    if (PreviewRunning() || button != platform::MouseButton::Left)
        return;
    if (MeasuringMode()) {
        if (!PicturePresent || Picture.Width <= 0)
            return;
        // The clamp keeps the index within the five kinds, so no selection (-1) becomes the first
        // kind.
        const int index = std::clamp(comboObjectType.itemIndex(), 0, 4);
        Measures.Press(static_cast<MeasureChoice>(index), x, y, shift.ctrl, Calibration().UmPerDot);
        RestorePicture();
        DrawMeasureObjects(Picture, Measures.Objects, Ink());
        ShowReadout();
        Image.repaint();
        return;
    }
    PickedPoint = Grid.Nearest(x, y);
    if (sbGridMove.down()) {
        // A press on a grid point starts a drag, and a press with no grid point found ends it; the
        // release in ImageMouseUp also ends it.
        Dragging = PickedPoint.column < 0 ? 0 : (Dragging == 0 ? 1 : 0);
        return;
    }
    // A path click needs path mode and a picked point.
    if (!sbPath.down() || PickedPoint.column < 0)
        return;
    IMainWindow* main = MainWindow();
    // The overlap is written into the current bar of the main window's document.
    Kiv* bar = main ? main->document().BarAt(main->currentBar()) : nullptr;
    if (!bar || !TraceOverlap(*bar, Grid, PickedPoint))
        return;
    RefreshPath();
    // The design chart and the lapping editor follow; this window already has.
    RaiseDesignChange(DesignChange::Lapping, main->currentBar(), this);
}

void TCaptureForm::ImageMouseMove(platform::ShiftState shift, int x, int y)
{
    // The cross in measuring mode, also while a preview runs, before anything else.
    Image.setCursor(MeasuringMode() ? platform::Cursor::Cross : platform::Cursor::Default);
    if (PreviewRunning())
        return;
    if (MeasuringMode()) {
        // Moves with the left button held are ignored, so only moves without a button stretch the
        // figure.
        if (shift.left || !PicturePresent || Picture.Width <= 0)
            return;
        const int index = std::clamp(comboObjectType.itemIndex(), 0, 4);
        RestorePicture();
        Measures.Move(static_cast<MeasureChoice>(index), x, y, Calibration().UmPerDot);
        DrawMeasureObjects(Picture, Measures.Objects, Ink());
        ShowReadout();
        Image.repaint();
        return;
    }
    // Moves change the grid only while a point is held in move mode.
    if (!sbGridMove.down() || Dragging != 1)
        return;
    RestorePicture();
    Grid.MovePoint(PickedPoint, x, y);
    DrawGrid();
    Image.repaint();
}

void TCaptureForm::ImageMouseUp(platform::MouseButton, int, int)
{
    if (!PreviewRunning() && !MeasuringMode() && sbGridMove.down() && Dragging == 1)
        Dragging = 0;
}

// ----- The stitch grid --------------------------------------------------------------------------------

void TCaptureForm::BuildGrid(bool reset)
{
    // Any drag ends, since the points it holds may be rebuilt.
    Dragging = 0;
    // The counts are read before the old grid goes, so a typo keeps it.
    const std::optional<GridCounts> counts =
        ParseGridCounts(edWale.text(), edCourse.text(), Picture.Width, Picture.Height);
    if (!counts) {
        // The message names the wales text when that text does not parse, and the courses text
        // otherwise.
        const std::string bad = platform::TryStrToInt(edWale.text()) ? edCourse.text() : edWale.text();
        platform::Dialogs::Message(platform::MessageKind::Error, platform::NotAnIntegerMessage(bad));
        return;
    }
    // The clamped counts are written back, so a typed "1" shows as "2".
    edWale.setText(std::to_string(counts->wales));
    edCourse.setText(std::to_string(counts->courses));
    // The grid is spread over the smaller of the view and the image.
    const int w = std::min(ImageScrollBox.width(), Image.width());
    const int h = std::min(ImageScrollBox.height(), Image.height());
    Grid.Build(*counts, reset, w, h);
}

void TCaptureForm::sbSetClick()
{
    RestorePicture();
    // reset true spreads the grid evenly again, ignoring the old corners.
    BuildGrid(true);
    DrawGridAndPath();
    Image.repaint();
}

void TCaptureForm::GridSizeEntered(char& key, bool moveFocus)
{
    if (key != kEnterKey)
        return;
    key = 0;
    // Enter in the wales edit moves on to the courses edit; both rebuild the grid between the old
    // corners.
    if (moveFocus)
        edCourse.setFocus();
    BuildGrid(false);
    RestorePicture();
    DrawGridAndPath();
    Image.repaint();
}

void TCaptureForm::edWaleKeyPress(char& key) { GridSizeEntered(key, true); }
void TCaptureForm::edCourseKeyPress(char& key) { GridSizeEntered(key, false); }

void TCaptureForm::sbGridMoveClick()
{
    RestorePicture();
    DrawGrid();
    Image.repaint();
}

void TCaptureForm::sbPathClick()
{
    RestorePicture();
    DrawGrid();
    // RefreshPath restores and draws the grid again itself, and reloads the bar's links before
    // drawing the path.
    RefreshPath();
}

void TCaptureForm::RefreshPath()
{
    // A path click cannot reach this branch, since measuring mode returns first in ImageMouseDown.
    if (MeasuringMode()) {
        // The path belongs to grid mode: the measurements stay in view.
        RestorePicture();
        DrawMeasureObjects(Picture, Measures.Objects, Ink());
        Image.repaint();
        return;
    }
    RestorePicture();
    DrawGrid();
    // The path is drawn in path mode only, from a fresh copy of the bar's links.
    if (Grid.Exists() && sbPath.down()) {
        IMainWindow* main = MainWindow();
        const Kiv* bar = main ? main->document().BarAt(main->currentBar()) : nullptr;
        // PathLinks is refreshed only in path mode; a bar that cannot be found leaves it empty.
        PathLinks = bar ? bar->ChainLinks : std::vector<ChainLink>{};
        DrawPath();
    }
    Image.repaint();
}

void TCaptureForm::spGridColorMouseDown(platform::MouseButton button, int x, int y)
{
    // Only left presses inside radius 10 around (12, 12) count: (20, 12) gives 64 and is taken,
    // while (24, 12) gives 144 and is ignored.
    const int dx = x - 12, dy = y - 12;
    if (button != platform::MouseButton::Left || dx * dx + dy * dy >= 100)
        return;
    // The palette window picks the colour: placed at the mouse, bound while
    // visible, then shown modally; only OK takes its chosen colour.
    if (!PaletteForm)
        return;
    PaletteForm->placeAt(platform::Application::CursorPos());
    const std::optional<TColor> colour = PaletteForm->PickColor();
    if (!colour)
        return;
    // The chosen colour becomes the ink of every mark, and the current mode is redrawn with it.
    spGridColor.setBrushColor(*colour);
    RedrawMode();
    Image.repaint();
}
