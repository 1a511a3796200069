// Every control of the platform layer in one window, to look at them together:
//   control_gallery [--quit-after MILLISECONDS]
// The window shows standard controls on the left, pictures drawn through the
// drawing contexts in the middle, and a page control with a string grid, a
// memo, the containers and the colour controls (hosted windowless kit
// controls: the palette grid, the CMY bars, the HLS pickers, swatches,
// shapes, colour cells and the selection list) on the right.

#include "colour/ColorSelector.h"
#include "colour/DIB256Palette.h"
#include "colour/KShape.h"
#include "colour/Palette.h"
#include "colour/VCMY.h"
#include "colour/VColorGrid.h"
#include "colour/VHLS.h"
#include "colour/VShape.h"
#include "common/forms/GraphicControlHost.h"
#include "pictures/Canvas.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/Imaging.h"
#include "pictures/TextGlyphs.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shape.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/Timer.h"
#include "platform/ui/ToolkitGlyphs.h"
#include "platform/ui/TrackBar.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// A chart-like picture drawn through a picture context: hatched and pattern
// fills, an inverted cross, a dotted frame, text, a framed region.
void drawChart(TDravinaBitmap& chart)
{
    // The picture is 220 by 150, the same size as the Image control's bounds in the constructor.
    chart.Create(220, 150, 24);
    // The picture is painted white first, so every area no shape covers, including the inside of
    // the clear-brush frame drawn later, sits on a white ground.
    chart.FillRect(clWhite, {0, 0, 220, 150});
    // Drawing through the canvas lasts until ReleaseCanvas below; the drawing context for the
    // outline is taken only after that.
    TCanvas* c = chart.GetCanvas();
    c->Brush.Color = RGBColor(0, 128, 0);
    // A green diagonal cross hatch with a black outline fills the first box, 10..80 by 10..60.
    c->Brush.Style = BrushStyle::DiagCross;
    c->Pen.Color = clBlack;
    c->Rectangle(10, 10, 80, 60);
    ImageRecord pattern;
    imaging::makeOutlinePattern(pattern, 0);
    c->Brush.Pattern = imaging::patternBrush(pattern).pattern;
    c->Rectangle(90, 10, 160, 60);
    // The pattern is cleared before switching back to a solid style, so the ellipse takes the
    // yellow colour rather than the pattern.
    c->Brush.Pattern = nullptr;
    c->Brush.Style = BrushStyle::Solid;
    c->Brush.Color = RGBColor(255, 255, 0);
    c->Pen.Color = RGBColor(0, 0, 255);
    // The 3-pixel blue pen is for the ellipse only; the width goes back to 1 before the dotted
    // frame.
    c->Pen.Width = 3;
    c->Ellipse(170, 10, 215, 60);
    c->Pen.Width = 1;
    c->Pen.Style = PenStyle::Dot;
    // With a clear brush the dotted rectangle draws only its frame and leaves the white inside.
    c->Brush.Style = BrushStyle::Clear;
    c->Rectangle(8, 70, 212, 145);
    c->Pen.Style = PenStyle::Solid;
    // pmNot inverts what lies under the lines instead of painting a colour. The cross meets at
    // (110, 108), near the middle of the dotted frame that spans 8..212 by 70..145, and the mode
    // goes back to pmCopy before the text.
    c->Pen.Mode = pmNot;
    c->MoveTo(110, 70);
    c->LineTo(110, 145);
    c->MoveTo(8, 108);
    c->LineTo(212, 108);
    c->Pen.Mode = pmCopy;
    c->Font.name = "DejaVu Sans";
    c->Font.size = 9;
    c->Font.color = RGBColor(128, 0, 0);
    c->TextOut(14, 76, "Chart 1:2");
    chart.ReleaseCanvas(c);
    // A selection outline, phase 3.
    chart.SetRegion(Region::fromRect({130, 80, 200, 135}), 1);
    DrawContext* dc = chart.GetDC();
    // The identity transform keeps the region in the picture's own pixel coordinates.
    imaging::outlineRegion(*dc, *chart.GetHandle(), RegionTransform::identity(), 3);
    chart.ReleaseDC(dc);
}

// A single form holds every control as a member. C++ builds members in declaration order, so each
// parent (the form, box, pages, each tab sheet, scrollBox, colourPage) is declared before the
// children that take its address, and it is destroyed after them.
class GalleryForm : public Form {
public:
    GalleryForm() : Form(FormKind::Normal)
    {
        name = "TGalleryForm";
        setCaption("Control gallery");
        setClientSize(960, 600);

        file.setCaption("&File");
        view.setCaption("&View");
        setMenu(&menu);

        // Left column: standard controls.
        box.setBounds(8, 8, 300, 548);
        title.setBounds(12, 22, 200, 16);
        edit.setBounds(12, 44, 120, 22);
        edit.setText("12.5");
        // Setting key to 0 drops the keystroke. Anything but a number key, Enter or Ctrl+C never
        // reaches the text, so typing 'a' leaves "12.5" unchanged.
        edit.onKeyPress = [](char& key) {
            if (!keys::IsNumberKey(key) && key != keys::Enter && key != keys::CtrlC)
                key = 0;
        };
        combo.setBounds(140, 44, 140, 22);
        combo.setItems({"150", "300", "600"});
        combo.setItemIndex(1);
        check.setBounds(12, 74, 130, 20);
        check.setChecked(true);
        radioA.setBounds(150, 74, 70, 20);
        radioB.setBounds(220, 74, 70, 20);
        radioA.setChecked(true);
        group.setBounds(12, 100, 276, 70);
        // Four items in two columns give two rows; index 1 selects "GB".
        group.setItems({"Layer", "GB", "Cm", "Inch"});
        group.setColumns(2);
        group.setItemIndex(1);
        push.setBounds(12, 180, 80, 26);
        // The three speed buttons are made at run time and kept in apply, with box as their
        // parent. Lefts of 100 + i * 62 give 100, 162 and 224, each 60 wide, so the last ends at
        // 284, inside the box's 300.
        for (int i = 0; i < 3; ++i) {
            apply[i] = std::make_unique<Button>(&box, "Apply " + std::to_string(i + 1), Button::Kind::Speed);
            apply[i]->setBounds(100 + i * 62, 180, 60, 26);
            apply[i]->setGroupIndex(1);
            apply[i]->setAllowAllUp(true);
        }
        // The second button, "Apply 2", starts down.
        apply[1]->setDown(true);
        scroll.setBounds(12, 216, 276, 18);
        scroll.setPosition(30);
        progress.setBounds(12, 240, 276, 18);
        progress.setPosition(65);
        track.setBounds(12, 264, 180, 30);
        track.setPosition(7);
        spin.setBounds(200, 266, 88, 24);
        spin.setMinValue(0);
        spin.setMaxValue(359);
        spin.setValue(120);
        swatchRed.setBounds(12, 302, 40, 24);
        swatchRed.setBrushColor(RGBColor(200, 0, 0));
        swatchBlue.setBounds(60, 302, 40, 24);
        swatchBlue.setBrushColor(RGBColor(0, 0, 160));
        swatchBlue.setShape(Shape::Kind::Circle);
        swatchFrame.setBounds(108, 302, 40, 24);
        // A 3-pixel navy pen with a clear brush draws only the frame of the third swatch.
        swatchFrame.setPen(TPen{RGBColor(0, 0, 128), 3, PenStyle::Solid, pmCopy});
        swatchFrame.setBrush(TBrush{clWhite, BrushStyle::Clear, nullptr});
        list.setBounds(12, 334, 276, 120);
        list.setViewStyle(ViewStyle::Report);
        // The two columns take 140 + 80 = 220 of the list's 276 pixels.
        list.setColumns({{"Name", 140}, {"Size", 80}});
        list.addItem({"design1.trc", {"12K"}});
        list.addItem({"lace.trc", {"48K"}});
        list.addItem({"tulle.trc", {"7K"}});
        list.setSelectedIndex(1);
        notes.setBounds(12, 462, 276, 80);
        notes.setCaption("Panel with a caption");
        notes.setBevel(Bevel::Lowered);

        // Middle: pictures.
        drawChart(chart);
        image.setBounds(316, 16, 220, 150);
        image.showPicture(chart.GetHandle());
        imageLabel.setBounds(316, 170, 220, 16);

        // Right: the page control.
        pages.setBounds(548, 8, 404, 548);
        grid.setBounds(4, 4, 390, 300);
        grid.setColCount(5);
        grid.setRowCount(20);
        // Row 0 and column 0 stay fixed as headers, and onDrawCell gives them their own text.
        grid.setFixedCols(1);
        grid.setFixedRows(1);
        grid.setDefaultRowHeight(25);
        // Column 0 is narrowed to 40 pixels because it holds only row numbers.
        grid.setColWidth(0, 40);
        grid.setScrollBars(StringGrid::ScrollBars::Vertical);
        GridOptions o;
        o.rangeSelect = true;
        o.editing = true;
        grid.setOptions(o);
        // The selected range is the one the note label under the grid names.
        grid.setSelection({2, 3, 3, 6});
        // Cells hold no text of their own; each one is painted here. Row 0 shows "No" over column
        // 0 and a letter from column 1 on, so column 2 reads "B run". Column 0 shows the row
        // number, and every other cell shows row times column, so row 4, column 3 shows "12".
        grid.onDrawCell = [this](int col, int row, const TRect& r, const GridDrawState& s) {
            TCanvas& c = *grid.canvas();
            std::string text;
            if (row == 0)
                text = col == 0 ? "No" : std::string(1, char('A' + col - 1)) + " run";
            else if (col == 0)
                text = std::to_string(row);
            else
                text = std::to_string(row * col);
            c.Font.size = 10;
            // Header text is maroon; in the body, selected cells get white text and the rest
            // black.
            c.Font.color = row == 0 ? RGBColor(128, 0, 0) : (s.selected ? clWhite : clBlack);
            c.Brush.Style = BrushStyle::Clear;
            // The text is centred: half the leftover width and height of the cell rect become the
            // offsets.
            c.TextOut(r.Left + (r.Width() - c.TextWidth(text)) / 2, r.Top + (r.Height() - c.TextHeight(text)) / 2, text);
        };
        gridNote.setBounds(4, 310, 390, 16);
        memo.setBounds(4, 4, 390, 200);
        memo.setFont(monoFont());
        memo.addLine("(10 23) * 4");
        memo.addLine("+ (12) * 8");
        // Position 13 lies in the second line whether the line break counts as one character or
        // two, since the first line has 11.
        memo.setSelStart(13);
        memo.setSelLength(6);
        memoNote.setBounds(4, 210, 390, 16);
        // The caption reads the values back from the memo, so it shows what the memo reports
        // rather than the numbers set above.
        memoNote.setCaption("Memo: selection " + std::to_string(memo.selStart()) + ", " +
                            std::to_string(memo.selLength()) + " of " + std::to_string(memo.text().size()));
        scrollBox.setBounds(4, 4, 150, 75);
        scrollBox.setColor(colors::White);
        // Fourteen shapes in rows of five make three rows. The last column starts at 4 * 30 + 10 =
        // 130 and ends at 155, and the last row starts at 2 * 27 + 12 = 66 and ends at 84, both
        // past the box's 150 by 75, so there is something to scroll.
        for (int i = 0; i < 14; ++i) {
            auto s = std::make_unique<Shape>(&scrollBox);
            s->setBounds((i % 5) * 30 + 10, (i / 5) * 27 + 12, 25, 18);
            // Each channel stays inside a byte; at i = 13 the colour is (234, 60, 220).
            s->setBrushColor(RGBColor(std::uint8_t(i * 18), std::uint8_t(255 - i * 15), std::uint8_t(90 + i * 10)));
            // The vector keeps the shapes alive as long as the form. It is declared after
            // scrollBox, so the shapes are destroyed before their parent.
            colorBoxes.push_back(std::move(s));
        }
        setUpColourPage();
        pages.setActivePage(&gridPage);

        status.setPanels({120, 200});
        status.setPanelText(0, "Line : 2");
        status.setPanelAlignment(0, TextAlign::Center);
        status.setPanelText(1, "Zoom 1:2");

        // The zoom submenu is rebuilt each time the popup opens. It is cleared, then refilled with
        // three items, only "X 2" checked, so items do not pile up over repeated opens.
        popup.onPopup = [this] {
            zoomMenu.clear();
            for (const char* z : {"X 1", "X 2", "X 4"})
                zoomMenu.add(z)->setChecked(std::string(z) == "X 2");
        };
        image.setPopupMenu(&popup);
    }

private:
    // The colour controls on a palette of hues, greys and a few chosen colours.
    void setUpColourPage()
    {
        // Entries 0, 1 and 201..255 are greys whose three channels all equal the index; entries
        // 2..200 come from HLS.
        for (int i = 0; i < 256; ++i) {
            if (i < 2 || i > 200)
                palette.SetNormal(i, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i));
            else
                palette.HLS2RGB(i, (i - 2) * 360.0 / 56.0, 0.35 + 0.1 * ((i - 2) / 56), 0.85);
        }
        // Each windowless kit control is shown through a bevel-less panel on the colour page: the
        // panel takes the bounds, and HostGraphicControl puts the control in it.
        auto place = [](Panel& host, TGraphicControl& control, int left, int top, int width, int height) {
            host.setBevel(Bevel::None);
            host.setBounds(left, top, width, height);
            HostGraphicControl(control, host);
        };
        // The host is 16 + 7 * 24 = 184 wide and 4 * 24 = 96 high for the 7 by 4 squares set
        // below.
        place(gridHost, paletteGrid, 4, 4, 16 + 7 * 24, 4 * 24);
        paletteGrid.Resized();
        paletteGrid.SetNumXSquares(7);
        paletteGrid.SetNumYSquares(4);
        paletteGrid.SetPalette(&palette);
        // Entry 12 is one of the HLS hues, (12 - 2) * 360 / 56, about 64 degrees.
        paletteGrid.SetChoiceIndex(12);
        place(selectorHost, selector, 200, 4, 16 + 5 * 20, 4 * 24);
        selector.SetPalette(&palette);
        for (int code : {12, 30, 44, 58, 3, 90})
            selector.AddColor(code);
        place(cmyHost, cmy, 4, 106, 184, 80);
        cmy.Font.name = "DejaVu Sans";
        cmy.Font.size = 8;
        // The CMY bars, the HLS picker and the FG swatch take the grid's colour by hand here. The
        // change handler below is assigned only after SetChoiceIndex(12), so it never sees that
        // first choice.
        cmy.SetColor(paletteGrid.GetFGColor());
        place(hlsHost, hls, 196, 106, 196, 90);
        hls.SetColor(paletteGrid.GetFGColor());
        // From here on, each change of choice in the palette grid pushes the new foreground colour
        // to the CMY bars, the HLS picker and the FG swatch.
        paletteGrid.OnChoiceIndexChange = [this](TGraphicControl*) {
            cmy.SetColor(paletteGrid.GetFGColor());
            hls.SetColor(paletteGrid.GetFGColor());
            foreground.SetBrush(TBrush{paletteGrid.GetFGColor(), BrushStyle::Solid, nullptr});
        };
        place(fgHost, foreground, 4, 196, 60, 24);
        place(bgHost, background, 70, 196, 60, 24);
        foreground.SetBrush(TBrush{paletteGrid.GetFGColor(), BrushStyle::Solid, nullptr});
        background.SetBrush(TBrush{RGBColor(240, 240, 200), BrushStyle::Solid, nullptr});
        foreground.SetText("FG");
        background.SetText("BG");
        // The background swatch gets a second text, "0", at (50, 8) inside its 60 by 24 host.
        background.SetText1("0");
        background.SetTextX1(50);
        background.SetTextY1(8);
        const TVShapeType kinds[] = {tvstScissors, tvstCircle, tvstRoundRect};
        // Three shapes sit at lefts 140, 210 and 280, each 65 pixels square, filled with palette
        // entries 20, 35 and 50.
        for (int i = 0; i < 3; ++i) {
            place(shapeHosts[i], shapes[i], 140 + i * 70, 196, 65, 65);
            shapes[i].SetShape(kinds[i]);
            shapes[i].SetBrush(TBrush{palette.GetColor(20 + 15 * i), BrushStyle::Solid, nullptr});
        }
        shapes[0].SetSciSize(5);
        place(cellsHost, cells, 4, 268, 200, 70);
        cells.SetColorCount(12);
        // The twelve cells take palette entries 2, 6, and so on up to 46.
        for (int i = 0; i < 12; ++i)
            cells.ReDrawCell(i, palette.GetColor(2 + 4 * i));
        cells.SetOutline(true);
        cells.GetColorIndex(60, 20);
        place(unionHost, ring, 212, 268, 120, 110);
        // The second HLS control shows the Union kind and the second CMY control the Vertical
        // kind, both on palette entry 40.
        ring.SetHLSKind(Union);
        ring.SetColor(palette.GetColor(40));
        place(verticalHost, cmyVertical, 340, 268, 48, 110);
        cmyVertical.SetCMYKind(Vertical);
        cmyVertical.SetColor(palette.GetColor(40));
    }

    static Font monoFont()
    {
        Font f;
        f.name = "DejaVu Sans Mono";
        f.size = 10;
        return f;
    }

    // The popup and its two items are members; the items under zoomMenu are made in onPopup.
    MainMenu menu{this};
    MenuItem file{&menu};
    MenuItem view{&menu};
    PopupMenu popup{this};
    MenuItem zoomMenu{&popup, "Zoom"};
    MenuItem viewer{&popup, "Viewer"};

    GroupBox box{this, "Standard controls"};
    Label title{&box, "Number field (digits and point):"};
    Edit edit{&box};
    ComboBox combo{&box};
    CheckBox check{&box, "EL Mode"};
    RadioButton radioA{&box, "Layer"};
    RadioButton radioB{&box, "GB"};
    RadioGroup group{&box, "Numbering"};
    Button push{&box, "OK"};
    std::unique_ptr<Button> apply[3];
    ScrollBar scroll{&box};
    ProgressBar progress{&box};
    TrackBar track{&box};
    SpinEdit spin{&box};
    Shape swatchRed{&box};
    Shape swatchBlue{&box};
    Shape swatchFrame{&box};
    ListView list{&box};
    Panel notes{&box};

    TDravinaBitmap chart;
    Image image{this};
    Label imageLabel{this, "Image of a picture it does not own"};

    PageControl pages{this};
    TabSheet gridPage{&pages, "Grid"};
    StringGrid grid{&gridPage};
    Label gridNote{&gridPage, "Owner-drawn cells, range 2..3 x 3..6 selected"};
    TabSheet memoPage{&pages, "Memo"};
    Memo memo{&memoPage};
    Label memoNote{&memoPage};
    TabSheet boxPage{&pages, "Scroll box"};
    ScrollBox scrollBox{&boxPage};
    std::vector<std::unique_ptr<Shape>> colorBoxes;
    TabSheet colourPage{&pages, "Colour"};
    // palette is declared before paletteGrid and the selector, which are given its address, so it
    // outlives both.
    TPalette palette;
    TDIB256Palette paletteGrid;
    Panel gridHost{&colourPage};
    TColorSelector selector;
    Panel selectorHost{&colourPage};
    TVCMY cmy;
    Panel cmyHost{&colourPage};
    TVHLS hls;
    Panel hlsHost{&colourPage};
    TKShape foreground, background;
    Panel fgHost{&colourPage};
    Panel bgHost{&colourPage};
    TVShape shapes[3];
    // Panel needs a parent, so the array is built element by element on the colour page.
    Panel shapeHosts[3] = {Panel{&colourPage}, Panel{&colourPage}, Panel{&colourPage}};
    TVColorGrid cells;
    Panel cellsHost{&colourPage};
    TVHLS ring;
    Panel unionHost{&colourPage};
    TVCMY cmyVertical;
    Panel verticalHost{&colourPage};

    StatusBar status{this};
};

} // namespace

int main(int argc, char** argv)
{
    int quitAfter = 0;
    // The loop stops one short of argc, so argv[i + 1] always exists. A trailing "--quit-after"
    // with no value is ignored, a later one overrides an earlier one, and a value that atoi reads
    // as 0 or less starts no timer.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--quit-after") == 0)
            quitAfter = std::atoi(argv[i + 1]);
    Application app(argc, argv);
    app.setTitle("Control gallery");
    // The toolkit glyphs are installed before any form is made and removed after run returns,
    // while glyphs is still in scope.
    ToolkitTextGlyphs glyphs;
    SetTextGlyphs(&glyphs);
    Font font;
    font.name = "DejaVu Sans";
    font.size = 8;
    Application::SetDefaultFont(font);
    GalleryForm* gallery = nullptr;
    // gallery starts null; after createForm it serves as the timer's owner.
    app.createForm(gallery);
    std::unique_ptr<Timer> quit;
    if (quitAfter > 0) {
        quit = std::make_unique<Timer>(gallery, quitAfter, true);
        // When the timer fires, terminate ends the run loop.
        quit->onTimer = [&] { app.terminate(); };
    }
    const int result = app.run();
    SetTextGlyphs(nullptr);
    return result;
}
