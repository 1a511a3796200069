/*
 * Draws through a drawing context onto real pictures of 1, 8 and 24 bits, then reads the stored
 * values back to check where lines, rectangles, ellipses, polygons, arcs, patterns, frames and
 * text land. Sheet pairs a picture with its context for the test's lifetime, and box builds the
 * expected half-open blocks of pixels. Mixing modes are checked on stored values, and XOR or NOT
 * drawn twice must restore every byte. A RecordingDC is used where a test checks, as text lines,
 * which calls and arguments a canvas sends on.
 */
#include "common/Helpers.h"
#include "pictures/Canvas.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/PictureDC.h"
#include "pictures/RecordingDC.h"
#include "pictures/BoxGlyphs.h"
#include "pictures/PictureTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

using namespace testpictures;

namespace {

// A picture with a context on it; pixel values read back as the depth stores them.
struct Sheet {
    // Creates the picture, with the ramp palette at 8 bits, and takes its context. The destructor
    // hands the context back, so the picture gives out no other context while the Sheet lives.
    explicit Sheet(int bits, std::int32_t w = 16, std::int32_t h = 12)
    {
        EXPECT_TRUE(picture.Create(w, h, bits, bits == 8 ? rampPalette().data() : nullptr));
        dc = picture.GetDC();
    }
    ~Sheet() { picture.ReleaseDC(dc); }
    // The value that a colour gives on this picture.
    std::uint32_t ink(TColor c) const { return imaging::valueForColor(*picture.GetHandle(), c); }
    std::uint32_t at(int x, int y) { return value(picture, x, y); }
    // The set of pixels that hold a value other than 0.
    std::set<std::pair<int, int>> marked()
    {
        // Pairs are (x, y) here, unlike the (y, x) sets of the coverage tests.
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < picture.Height; ++y)
            for (int x = 0; x < picture.Width; ++x)
                if (at(x, y) != 0)
                    out.insert({x, y});
        return out;
    }
    TDravinaBitmap picture;
    DrawContext* dc = nullptr;
};

using Pixels = std::set<std::pair<int, int>>;

// Every pixel of [l, r) × [t, b), with the right column and bottom row left out.
Pixels box(int l, int t, int r, int b)
{
    Pixels out;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x)
            out.insert({x, y});
    return out;
}

// White on a black picture, so every covered pixel becomes non-zero.
constexpr TColor kInk = clWhite;

TEST(Drawing, LinesLeaveOutTheirEndPixelOnEveryDepth)
{
    // Each line must cover its start and leave out its end, so a zero-length line draws nothing.
    // The current position still moves to the end.
    struct Case { const char* name; TPoint from, to; Pixels expected; };
    const Case cases[] = {
        {"horizontal", {2, 3}, {6, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {"vertical up", {4, 6}, {4, 3}, {{4, 6}, {4, 5}, {4, 4}}},
        {"diagonal", {1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}}},
        {"a single point draws nothing", {5, 5}, {5, 5}, {}},
    };
    for (int bits : {1, 8, 24})
        for (const auto& c : cases) {
            Sheet s(bits);
            s.dc->selectPen({PenStyle::Solid, 1, kInk});
            s.dc->moveTo(c.from.x, c.from.y);
            s.dc->lineTo(c.to.x, c.to.y);
            EXPECT_EQ(s.marked(), c.expected) << c.name << ", " << bits << " bits";
            EXPECT_EQ(s.dc->currentPosition(), c.to);
        }
}

TEST(Drawing, RectanglesAndFillsLeaveOutTheRightAndBottomEdges)
{
    for (int bits : {1, 8, 24}) {
        {
            Sheet s(bits);
            // fillRect covers x 2..6 on rows 3 and 4.
            s.dc->fillRect({2, 3, 7, 5}, {BrushStyle::Solid, kInk});
            EXPECT_EQ(s.marked(), box(2, 3, 7, 5)) << bits;
        }
        {
            // Outline with the pen, inside with the brush, both inside the box.
            Sheet s(bits);
            s.dc->selectPen({PenStyle::Solid, 1, kInk});
            s.dc->selectBrush({BrushStyle::Clear, clBlack});
            // The pen outline runs along x 1..5 and y 1..4, with column 5 and row 4 as the last
            // ones set.
            s.dc->rectangle(1, 1, 6, 5);
            Pixels expected = box(1, 1, 6, 5);
            for (const auto& p : box(2, 2, 5, 4))
                expected.erase(p);
            EXPECT_EQ(s.marked(), expected) << bits;
        }
        {
            // Without a pen the filled part is one pixel smaller.
            Sheet s(bits);
            s.dc->selectPen({PenStyle::Clear, 1, clBlack});
            s.dc->selectBrush({BrushStyle::Solid, kInk});
            s.dc->rectangle(1, 1, 6, 5);
            EXPECT_EQ(s.marked(), box(1, 1, 5, 4)) << bits;
        }
    }
}

TEST(Drawing, ColoursBecomeTheNearestEntryOrTheNamedIndex)
{
    Sheet s8(8);
    s8.dc->selectPen({PenStyle::Solid, 1, RGBColor(100, 155, 50)});  // exactly entry 100 of the ramp
    s8.dc->moveTo(0, 0);
    s8.dc->lineTo(2, 0);
    EXPECT_EQ(s8.at(0, 0), 100u);
    s8.dc->selectPen({PenStyle::Solid, 1, RGBColor(102, 152, 52)});  // closest to entry 102
    s8.dc->moveTo(0, 1);
    s8.dc->lineTo(2, 1);
    EXPECT_EQ(s8.at(1, 1), 102u);
    // PaletteIndex skips colour matching and stores 77 as it is.
    s8.dc->setPixel(5, 5, PaletteIndex(77));
    EXPECT_EQ(s8.at(5, 5), 77u);

    Sheet s1(1);
    // At 1 bit, light grey stores 1 and dark grey stores 0. Reading the 1 back gives white, and a
    // point off the picture gives 0xFFFFFFFF.
    s1.dc->setPixel(0, 0, RGBColor(200, 200, 200));
    s1.dc->setPixel(1, 0, RGBColor(60, 60, 60));
    EXPECT_EQ(s1.at(0, 0), 1u);
    EXPECT_EQ(s1.at(1, 0), 0u);
    EXPECT_EQ(s1.dc->getPixel(0, 0), clWhite);
    EXPECT_EQ(s1.dc->getPixel(99, 0), 0xFFFFFFFFu);
}

TEST(Drawing, TheSixteenMixingModesWorkOnStoredValues)
{
    // Pen 1100 1010 over destination 1010 0110, mode by mode.
    const std::uint32_t pen = 0xCA, dest = 0xA6;
    struct Case { const char* name; int mode; std::uint32_t result; };
    // The pen's high nibble 1100 and the destination's 1010 list all four bit pairs, so each
    // result's high nibble spells out that mode's truth table and equals the mode number minus
    // one: XORPEN, 7, gives 0x6C.
    const Case cases[] = {
        {"BLACK", R2_BLACK, 0x00},          {"NOTMERGEPEN", R2_NOTMERGEPEN, 0x11},
        {"MASKNOTPEN", R2_MASKNOTPEN, 0x24}, {"NOTCOPYPEN", R2_NOTCOPYPEN, 0x35},
        {"MASKPENNOT", R2_MASKPENNOT, 0x48}, {"NOT", R2_NOT, 0x59},
        {"XORPEN", R2_XORPEN, 0x6C},         {"NOTMASKPEN", R2_NOTMASKPEN, 0x7D},
        {"MASKPEN", R2_MASKPEN, 0x82},       {"NOTXORPEN", R2_NOTXORPEN, 0x93},
        {"NOP", R2_NOP, 0xA6},               {"MERGENOTPEN", R2_MERGENOTPEN, 0xB7},
        {"COPYPEN", R2_COPYPEN, 0xCA},       {"MERGEPENNOT", R2_MERGEPENNOT, 0xDB},
        {"MERGEPEN", R2_MERGEPEN, 0xEE},     {"WHITE", R2_WHITE, 0xFF},
    };
    for (const Case& c : cases) {
        // 8 bits: the palette index.
        Sheet s(8, 4, 1);
        // Both pixels start as the destination. The line from x 0 to 1 touches only x 0, so x 1
        // must stay unchanged in every mode.
        setValue(s.picture, 0, 0, dest);
        setValue(s.picture, 1, 0, dest);
        s.dc->setRop2(c.mode);
        s.dc->selectPen({PenStyle::Solid, 1, PaletteIndex(std::uint8_t(pen))});
        s.dc->moveTo(0, 0);
        s.dc->lineTo(1, 0);
        EXPECT_EQ(s.at(0, 0), c.result) << c.name;
        EXPECT_EQ(s.at(1, 0), dest) << c.name << ": end pixel untouched";
        // 24 bits: each byte.
        Sheet t(24, 4, 1);
        // At 24 bits the same byte goes into each channel, so each mode must act on every byte
        // alike.
        setValue(t.picture, 0, 0, dest * 0x010101u);
        t.dc->setRop2(c.mode);
        t.dc->selectPen({PenStyle::Solid, 1, pen * 0x010101u});
        t.dc->moveTo(0, 0);
        t.dc->lineTo(1, 0);
        EXPECT_EQ(t.at(0, 0), c.result * 0x010101u) << c.name;
    }
}

TEST(Drawing, XorTwiceRestoresAndTextIgnoresTheMode)
{
    for (int bits : {1, 8, 24}) {
        Sheet s(bits);
        fillPattern(s.picture);
        const std::vector<std::uint8_t> before = pixelBytes(s.picture);
        // XOR with a fixed pen and brush undoes itself. After two identical passes every byte must
        // match the pattern filled before, whatever the order or overlap of the shapes.
        s.dc->setRop2(R2_XORPEN);
        s.dc->selectPen({PenStyle::Solid, 3, kInk});
        s.dc->selectBrush({BrushStyle::Solid, RGBColor(10, 200, 30)});
        for (int pass = 0; pass < 2; ++pass) {
            s.dc->moveTo(1, 1);
            s.dc->lineTo(13, 9);
            s.dc->ellipse(2, 2, 11, 9);
            s.dc->polygon({{1, 1}, {10, 2}, {5, 10}});
            s.dc->rectangle(0, 0, 8, 8);
        }
        EXPECT_EQ(pixelBytes(s.picture), before) << bits;
    }
}

TEST(Drawing, DashedPensAndHatchedBrushes)
{
    Sheet s(8, 40, 10);
    // A dotted pen runs 3 on and 3 off, and on a transparent background its gaps stay untouched; x
    // 12 is the end pixel and is not drawn.
    s.dc->selectPen({PenStyle::Dot, 1, PaletteIndex(5)});
    s.dc->setBkMode(BackgroundMode::Transparent);
    s.dc->moveTo(0, 0);
    s.dc->lineTo(12, 0);
    std::string dots;
    for (int x = 0; x < 13; ++x)
        dots += s.at(x, 0) == 5 ? '#' : '.';
    EXPECT_EQ(dots, "###...###....");
    s.dc->setBkMode(BackgroundMode::Opaque);
    // An opaque background fills the gaps with colour 9. A dash runs 18 on and 6 off, a period of
    // 24.
    s.dc->setBkColor(PaletteIndex(9));
    s.dc->selectPen({PenStyle::Dash, 1, PaletteIndex(5)});
    s.dc->moveTo(0, 1);
    s.dc->lineTo(30, 1);
    for (int x = 0; x < 30; ++x)
        ASSERT_EQ(s.at(x, 1), (x % 24) < 18 ? 5u : 9u) << x;
    // Wide styled pens are solid.
    s.dc->selectPen({PenStyle::Dash, 3, PaletteIndex(6)});
    s.dc->moveTo(0, 5);
    s.dc->lineTo(30, 5);
    for (int x = 1; x < 30; ++x)
        ASSERT_EQ(s.at(x, 5), 6u) << x;

    Sheet h(8, 16, 16);
    h.dc->setBkColor(PaletteIndex(3));
    h.dc->setBkMode(BackgroundMode::Opaque);
    // The cross hatch puts brush colour 7 on every eighth row and column and background colour 3
    // everywhere else.
    h.dc->fillRect({0, 0, 16, 16}, {BrushStyle::Cross, PaletteIndex(7)});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(h.at(x, y), (x % 8 == 0 || y % 8 == 0) ? 7u : 3u) << x << "," << y;
}

TEST(Drawing, EllipsesAndPolygonsStayInsideTheirBoxAndAreSymmetric)
{
    for (int bits : {1, 8, 24}) {
        Sheet s(bits, 24, 24);
        s.dc->selectPen({PenStyle::Solid, 1, kInk});
        s.dc->selectBrush({BrushStyle::Solid, kInk});
        // The box is [3,14)×[4,11), so mirrored positions are 16 − x and 14 − y. The midpoints of
        // the box's four sides are drawn, and its corners are not.
        s.dc->ellipse(3, 4, 14, 11);
        const Pixels got = s.marked();
        for (const auto& [x, y] : got) {
            EXPECT_TRUE(x >= 3 && x < 14 && y >= 4 && y < 11) << x << "," << y;
            EXPECT_TRUE(got.count({3 + 13 - x, y}) && got.count({x, 4 + 10 - y})) << "symmetric at " << x << "," << y;
        }
        EXPECT_TRUE(got.count({3, 7}) && got.count({13, 7}) && got.count({8, 4}) && got.count({8, 10}));
        EXPECT_FALSE(got.count({3, 4}));  // corners of the box are outside

        // A filled square polygon without a pen covers the pixels inside its
        // corners, right and bottom edges left out.
        Sheet p(bits, 24, 24);
        p.dc->selectPen({PenStyle::Clear, 1, clBlack});
        p.dc->selectBrush({BrushStyle::Solid, kInk});
        // Unlike the pen-less rectangle, the filled polygon is not shrunk: it covers exactly
        // [2,9)×[2,7).
        p.dc->polygon({{2, 2}, {9, 2}, {9, 7}, {2, 7}});
        EXPECT_EQ(p.marked(), box(2, 2, 9, 7)) << bits;
        // With a pen the outline is drawn on the corner points as well.
        Sheet q(bits, 24, 24);
        q.dc->selectPen({PenStyle::Solid, 1, kInk});
        q.dc->selectBrush({BrushStyle::Clear, clBlack});
        q.dc->polygon({{2, 2}, {9, 2}, {9, 7}, {2, 7}});
        // The pen's outline reaches the corner points themselves, so column 9 and row 7 are set: a
        // band over [2,10)×[2,8) with [3,9)×[3,7) left hollow.
        Pixels outline = box(2, 2, 10, 8);
        for (const auto& pt : box(3, 3, 9, 7))
            outline.erase(pt);
        EXPECT_EQ(q.marked(), outline) << bits;
    }
}

TEST(Drawing, ArcsRunCounterClockwiseFromStartToEnd)
{
    Sheet s(8, 21, 21);
    s.dc->selectPen({PenStyle::Solid, 1, PaletteIndex(1)});
    // The upper half: from the ray to the right round to the ray to the left.
    s.dc->arc(0, 0, 21, 21, 20, 10, 0, 10);
    bool top = false, bottom = false;
    for (const auto& [x, y] : s.marked()) {
        top = top || y < 5;
        bottom = bottom || y > 15;
    }
    EXPECT_TRUE(top);
    EXPECT_FALSE(bottom);
    // An arc leaves the current position where it was, at (0, 0).
    EXPECT_EQ(s.dc->currentPosition(), (TPoint{0, 0}));
}

TEST(Drawing, TextWritesTheGlyphMaskInTheTextColour)
{
    ScopedBoxGlyphs glyphs;
    for (int bits : {1, 8, 24}) {
        Sheet s(bits, 20, 12);
        GlyphFont font;
        font.pixelHeight = 6;  // boxes 3 wide, rows 1..4
        s.dc->selectFont(font);
        s.dc->setTextColor(kInk);
        s.dc->setBkMode(BackgroundMode::Transparent);
        s.dc->setRop2(R2_XORPEN);  // text ignores it
        // Each glyph cell is 3 wide, with ink in its first 2 columns on rows 1..4 of the cell.
        // Drawn at y 3, that is rows 4..7, at columns 2 and 3 for 'a' and 5 and 6 for 'b'.
        s.dc->textOut(2, 3, "ab");
        Pixels expected;
        for (int y = 4; y < 8; ++y)
            for (int x : {2, 3, 5, 6})
                expected.insert({x, y});
        EXPECT_EQ(s.marked(), expected) << bits;
        // Two cells 3 wide give a width of 6, and the height is the font's 6 pixels.
        EXPECT_EQ(s.dc->textExtent("ab"), (TPoint{6, 6}));
    }
    // An opaque background fills the whole cell first.
    Sheet s(8, 20, 12);
    GlyphFont font;
    font.pixelHeight = 6;
    s.dc->selectFont(font);
    s.dc->setTextColor(PaletteIndex(4));
    s.dc->setBkColor(PaletteIndex(2));
    // For 'a' drawn at (0, 0), the pixel (0, 0) lies in the unused row 0 and (2, 2) in the unused
    // third column, so both get background 2; (1, 1) is ink.
    s.dc->textOut(0, 0, "a");
    EXPECT_EQ(s.at(2, 2), 2u);
    EXPECT_EQ(s.at(0, 0), 2u);
    EXPECT_EQ(s.at(1, 1), 4u);
}

TEST(Drawing, TheCanvasHandsItsPenBrushAndFontToTheContext)
{
    ScopedBoxGlyphs glyphs;
    RecordingDC dc;
    TCanvas canvas(&dc);
    canvas.Pen.Color = RGBColor(1, 2, 3);
    canvas.Pen.Width = 3;
    canvas.Pen.Mode = pmXor;
    canvas.MoveTo(4, 5);
    canvas.LineTo(10, 12);
    canvas.Brush.Style = BrushStyle::Clear;
    canvas.Rectangle(1, 2, 3, 4);
    canvas.Font.size = 9;
    canvas.TextOut(7, 8, "hi");
    // The canvas sends its pen and mode before each line and shape but not before moveTo, and the
    // brush just before the rectangle. 197121 is RGB(1, 2, 3) packed red-low: 1 + 2·256 + 3·65536;
    // 7 is the XOR mode. Size 9 becomes 12 pixels, and after TextOut the position moves past the
    // text: 7 + 12 = 19.
    const std::vector<std::string> expected = {
        "moveTo 4 5",
        "selectPen 0 3 197121",
        "setRop2 7",
        "lineTo 4 5 10 12",
        "selectPen 0 3 197121",
        "setRop2 7",
        "selectBrush 1 16777215",
        "rectangle 1 2 3 4",
        "selectFont 12 0 0 0 0 1 MS Sans Serif",
        "setTextColor 0",
        "setBkMode 1",
        "textOut 7 8 hi",
        "moveTo 19 8",
    };
    EXPECT_EQ(dc.lines(), expected);
    EXPECT_EQ(dc.callsNamed("lineTo").size(), 1u);
    // Three cells, 6 wide each at 12 pixels.
    EXPECT_EQ(canvas.TextWidth("abc"), 18);
}

} // namespace

namespace {

TEST(Drawing, WidePensOnRectanglesPaintEachPixelOnce)
{
    // In XOR mode a pixel painted twice would come back; every pixel of the
    // box must change exactly once.
    for (PenStyle style : {PenStyle::Solid, PenStyle::InsideFrame}) {
        Sheet s(8, 20, 20);
        s.dc->setRop2(R2_XORPEN);
        s.dc->selectPen({style, 3, PaletteIndex(1)});
        s.dc->selectBrush({BrushStyle::Solid, PaletteIndex(2)});
        s.dc->rectangle(4, 4, 14, 12);
        // Pen 1 and brush 2 are XORed onto black, so a pixel covered by both would read 3; the
        // check rules out overlap of band and fill.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const std::uint32_t v = s.at(x, y);
                ASSERT_TRUE(v == 0 || v == 1 || v == 2) << x << "," << y << " holds " << v;
            }
        // For InsideFrame the marked set must equal the whole box, so no pixel inside was toggled
        // back to 0. (6, 6) is the third pixel of the band and (7, 7) the first brush pixel.
        if (style == PenStyle::InsideFrame) {
            // The band lies inside the box: 3 pixels of pen, then brush.
            EXPECT_EQ(s.marked(), box(4, 4, 14, 12));
            EXPECT_EQ(s.at(6, 6), 1u);
            EXPECT_EQ(s.at(7, 7), 2u);
        }
    }
}

} // namespace

namespace {

TEST(Drawing, TheInvertingPenRestoresOnTheSecondPassAndBlackensWhite)
{
    for (int bits : {1, 8, 24}) {
        for (PenStyle style : {PenStyle::Solid, PenStyle::Dot}) {
            for (BackgroundMode mode : {BackgroundMode::Opaque, BackgroundMode::Transparent}) {
                Sheet s(bits, 24, 12);
                fillPattern(s.picture);
                const std::vector<std::uint8_t> before = pixelBytes(s.picture);
                // NOT ignores the pen colour and inverts what is already there, so two passes must
                // restore the pattern for each depth, pen style and background mode.
                s.dc->setRop2(R2_NOT);
                s.dc->setBkMode(mode);
                s.dc->selectPen({style, 1, RGBColor(255, 0, 255)});  // the colour does not matter
                for (int pass = 0; pass < 2; ++pass) {
                    s.dc->moveTo(0, 5);
                    s.dc->lineTo(23, 5);
                    s.dc->moveTo(7, 0);
                    s.dc->lineTo(7, 12);
                    s.dc->selectBrush({BrushStyle::Clear, clWhite});
                    s.dc->rectangle(2, 2, 20, 10);  // a tracker frame
                }
                EXPECT_EQ(pixelBytes(s.picture), before) << bits << " bits, style " << int(style) << ", mode " << int(mode);
            }
        }
    }
    // Once over white: black where the pen draws; a dotted pen on a transparent
    // background leaves its gaps white.
    Sheet s(24, 16, 2);
    s.picture.FillRect(clWhite, {0, 0, 16, 2});
    s.dc->setRop2(R2_NOT);
    s.dc->setBkMode(BackgroundMode::Transparent);
    s.dc->selectPen({PenStyle::Solid, 1, clWhite});
    s.dc->moveTo(0, 0);
    s.dc->lineTo(16, 0);
    s.dc->selectPen({PenStyle::Dot, 1, clWhite});
    s.dc->moveTo(0, 1);
    s.dc->lineTo(16, 1);
    std::string solid, dotted;
    for (int x = 0; x < 16; ++x) {
        solid += s.at(x, 0) == 0 ? '#' : s.at(x, 0) == 0xFFFFFF ? '.' : '?';
        dotted += s.at(x, 1) == 0 ? '#' : s.at(x, 1) == 0xFFFFFF ? '.' : '?';
    }
    EXPECT_EQ(solid, "################");
    // Inverting white gives black on all 16 pixels of the solid line. The dotted line keeps its
    // 3-pixel gaps white, and x 15 falls in a gap.
    EXPECT_EQ(dotted, "###...###...###.");
}

TEST(Drawing, HollowAndFilledRectanglesLeaveOutTheRightColumnAndTheBottomRow)
{
    for (int bits : {1, 8, 24}) {
        // Hollow: (10, 10) to (20, 15) sets x 10..19 on rows 10 and 14 and
        // rows 10..14 on columns 10 and 19.
        Sheet hollow(bits, 24, 18);
        hollow.dc->selectPen({PenStyle::Solid, 1, kInk});
        hollow.dc->selectBrush({BrushStyle::Clear, clBlack});
        hollow.dc->rectangle(10, 10, 20, 15);
        Pixels expected;
        for (int x = 10; x <= 19; ++x) {
            expected.insert({x, 10});
            expected.insert({x, 14});
        }
        for (int y = 10; y <= 14; ++y) {
            expected.insert({10, y});
            expected.insert({19, y});
        }
        EXPECT_EQ(hollow.marked(), expected) << bits << " bits";

        // Filled: the same frame around a brush-filled inside, nothing at x 20
        // or on row 15; the corners given in either order.
        Sheet filled(bits, 24, 18);
        filled.dc->selectPen({PenStyle::Solid, 1, kInk});
        filled.dc->selectBrush({BrushStyle::Solid, kInk});
        // Corners given bottom-right first must give the same box. Pen and brush share one colour,
        // so frame and inside merge into one block.
        filled.dc->rectangle(20, 15, 10, 10);
        EXPECT_EQ(filled.marked(), box(10, 10, 20, 15)) << bits << " bits";
    }
}

TEST(Drawing, APatternBrushFromAnEightByEightPictureTilesFromTheOrigin)
{
    for (int phase = 0; phase < 8; ++phase) {
        ImageRecord pattern;
        // makeOutlinePattern gives a 1-bit striped picture, 8 wide, shifted by phase.
        ASSERT_TRUE(imaging::makeOutlinePattern(pattern, phase));
        ASSERT_EQ(pattern.width, 8);
        ASSERT_EQ(pattern.bitsPerPixel, 1);
        const BrushSpec brush = imaging::patternBrush(pattern);
        ASSERT_EQ(brush.style, BrushStyle::Pattern);
        for (int bits : {8, 24}) {
            Sheet s(bits, 21, 13);
            // The sheet's own palette is the test ramp, so the default ramp is loaded first; the
            // white value used below relies on it mapping index 255 to white.
            if (bits == 8)
                s.picture.PutColors(0, 256, imaging::defaultPalette(8).data());  // the grey ramp: 0 black, 255 white
            s.dc->fillRect({3, 2, 21, 13}, brush);
            const std::uint32_t white = bits == 8 ? 255u : 0xFFFFFFu;
            for (int y = 0; y < 13; ++y)
                for (int x = 0; x < 21; ++x) {
                    // Tiling is anchored at the picture origin, not at the fill's corner (3, 2). A
                    // pixel is white when (x + y + phase) mod 8 is 4 or more; with phase 0, (3, 2)
                    // gives 5, so it is white.
                    const std::uint32_t expected = x < 3 || y < 2 ? 0u : ((x + y + phase) % 8 >= 4 ? white : 0u);
                    ASSERT_EQ(s.at(x, y), expected) << "phase " << phase << ", " << bits << " bits at " << x << "," << y;
                }
        }
    }
    // The canvas hands its pattern to rectangles and fills; a pattern copy
    // (PATCOPY) lays the same pattern.
    ImageRecord pattern;
    // A 2×1 picture repeats every 2 columns: even x red, odd x green.
    ASSERT_TRUE(imaging::create(pattern, 2, 1, 24));  // a smaller picture repeats
    imaging::setPixelValue(pattern, 0, 0, 0x0000FF);    // red
    imaging::setPixelValue(pattern, 1, 0, 0x00FF00);    // green
    Sheet s(24, 8, 4);
    TCanvas canvas(s.dc);
    canvas.Brush.Pattern = imaging::patternBrush(pattern).pattern;
    canvas.Pen.Style = PenStyle::Clear;
    // Without a pen the rectangle fills only [0,8)×[0,1), so row 1 stays 0. PATCOPY then lays the
    // same tiling on rows 2 and 3.
    canvas.Rectangle(0, 0, 9, 2);  // without a pen: one pixel smaller
    s.dc->selectBrush(imaging::patternBrush(pattern));
    ASSERT_TRUE(s.dc->bitBlt(0, 2, 8, 2, nullptr, 0, 0, PATCOPY));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(s.at(x, y), y == 1 ? 0u : (x % 2 ? 0x00FF00u : 0x0000FFu)) << x << "," << y;
    // An empty picture gives no pattern, so the brush falls back to Clear.
    EXPECT_EQ(imaging::patternBrush(ImageRecord{}).style, BrushStyle::Clear);
}

TEST(Drawing, FramingARegionWithThePatternCopiesTheStripesOntoItsBorder)
{
    // An L shape: a 10×4 bar with a 4×4 block below its left end.
    const Region region = Region::combine(Region::fromRect({2, 2, 12, 6}), Region::fromRect({2, 6, 6, 10}), Region::Op::Or);
    // frame(1, 1) gives the 1-pixel border band that the drawing must touch; nothing else may
    // change.
    const Region border = region.frame(1, 1);
    for (int phase : {0, 3, 7}) {
        ImageRecord pattern;
        ASSERT_TRUE(imaging::makeOutlinePattern(pattern, phase));
        Sheet s(24, 14, 12);
        s.picture.FillRect(RGBColor(128, 128, 128), {0, 0, 14, 12});
        s.dc->setRop2(R2_XORPEN);  // a frame copies whatever the mode
        s.dc->frameRegion(region, imaging::patternBrush(pattern), 1, 1);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 14; ++x) {
                // Pixels off the border keep their grey. Border pixels take the stripe, white
                // where (x + y + phase) mod 8 is 4 or more, as with the fill.
                const std::uint32_t expected = !border.contains(x, y) ? 0x808080u : ((x + y + phase) % 8 >= 4 ? 0xFFFFFFu : 0u);
                ASSERT_EQ(s.at(x, y), expected) << "phase " << phase << " at " << x << "," << y;
            }
    }
    RecordingDC log;
    // The log gives the region's bounds 2 2 12 10, then the brush's style and colour, then the two
    // frame widths.
    log.frameRegion(region, {BrushStyle::Solid, 5, nullptr}, 1, 2);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"frameRegion 2 2 12 10 0 5 1 2"}));
}

TEST(Drawing, TransparentTextAtAPointAndItsSizeThroughTheGlyphs)
{
    ScopedBoxGlyphs glyphs;
    Sheet s(24, 30, 16);
    s.picture.FillRect(RGBColor(0, 0, 200), {0, 0, 30, 16});
    TCanvas canvas(s.dc);
    canvas.Font.size = 9;  // 12 pixels: boxes 6 wide, rows 1..10 of the cell
    canvas.Font.color = kInk;
    canvas.Brush.Style = BrushStyle::Clear;
    // A clear brush makes the text transparent: ink is white, and the gaps keep the blue
    // background value 0x0000C8.
    canvas.TextOut(4, 2, "ab");
    EXPECT_EQ(canvas.TextWidth("ab"), 12);
    EXPECT_EQ(canvas.TextHeight("ab"), 12);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 30; ++x) {
            // Cells are 6 wide with a blank sixth column, and ink sits on rows 1..10 of the cell.
            // Drawn at y 2, that is rows 3..12 over x 4..15, skipping x 9 and 15.
            const bool ink = y >= 3 && y <= 12 && x >= 4 && x < 16 && (x - 4) % 6 != 5;
            ASSERT_EQ(s.at(x, y), ink ? 0xFFFFFFu : 0x0000C8u) << x << "," << y;  // the background stays
        }
    // TextOut advances the position by the text width, 4 + 12 = 16, and leaves y unchanged.
    EXPECT_EQ(canvas.PenPos(), (TPoint{16, 2}));

    // Rectangle text: cut to the rectangle, which the brush fills first.
    s.picture.FillRect(RGBColor(0, 0, 200), {0, 0, 30, 16});
    canvas.Brush.Style = BrushStyle::Solid;
    canvas.Brush.Color = clBlack;
    // Output is cut to [6,14)×[4,8). Inside it, the black brush fills first and the ink lands on
    // top; outside it, the blue stays even where glyphs would reach.
    canvas.TextRect({6, 4, 14, 8}, 4, 2, "ab");
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool inside = x >= 6 && x < 14 && y >= 4 && y < 8;
            const bool ink = inside && (x - 4) % 6 != 5;
            ASSERT_EQ(s.at(x, y), !inside ? 0x0000C8u : ink ? 0xFFFFFFu : 0u) << x << "," << y;
        }
}

TEST(Drawing, TheRecordingContextLogsCoordinatesTruncatedTowardZero)
{
    RecordingDC dc;
    const double x0 = -2.7, y0 = 3.9, x1 = 10.5, y1 = -0.5;
    // TruncToInt drops the fraction toward zero: -2.7 gives -2, and -0.5 gives 0, not -1.
    dc.moveTo(TruncToInt(x0), TruncToInt(y0));
    dc.lineTo(TruncToInt(x1), TruncToInt(y1));
    // Out-of-range values are clamped to the int32 limits and NaN gives 0, as the expected log
    // shows. The lineTo line also records the start position.
    dc.rectangle(TruncToInt(-7.99), TruncToInt(1e12), TruncToInt(-1e12), TruncToInt(std::nan("")));
    EXPECT_EQ(dc.lines(), (std::vector<std::string>{
                              "moveTo -2 3",
                              "lineTo -2 3 10 0",
                              "rectangle -7 2147483647 -2147483648 0",
                          }));
}

} // namespace
