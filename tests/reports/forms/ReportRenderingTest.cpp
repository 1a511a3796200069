// The renderer and the preview window: pages drawn into pictures and checked
// pixel by pixel, and the preview driven by a script and by its real loop.

#include "platform/ui/ReportPreview.h"
#include "platform/ui/ReportRenderer.h"
#include "platform/ui/ToolkitGlyphs.h"
#include "reports/TemplateCells.h"
#include "support/RealModalLoop.h"

#include "../InstalledGlyphs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using report::Element;
using report::ElementKind;
using report::Page;

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const report::Picture& p, int x, int y)
{
    const std::uint8_t* px = p.row(y) + 3 * x;
    return {px[2], px[1], px[0]};
}

bool Dark(const Rgb& c) { return c.r < 128 && c.g < 128 && c.b < 128; }

// Whether any dark pixel lies in [x0, x1) x [y0, y1).
bool AnyDark(const report::Picture& p, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Dark(PixelAt(p, x, y)))
                return true;
    return false;
}

Element TextCell(ElementKind kind, int left, int top, int width, int height, report::Align align)
{
    Element e;
    e.kind = kind;
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = height;
    e.align = align;
    e.font.face = "DejaVu Sans";
    e.font.pixelHeight = 13;
    return e;
}

class ReportRendering : public ::testing::Test {
protected:
    samples::Installed<platform::ToolkitTextGlyphs> glyphs;
};

TEST_F(ReportRendering, EachKindOfCellDrawsWhereThePageSays)
{
    Page page;
    Element left = TextCell(ElementKind::Label, 100, 100, 200, 17, report::Align::Left);
    left.caption = "HHHH";
    Element right = TextCell(ElementKind::RichText, 100, 200, 200, 34, report::Align::Right);
    right.lines = {"HH", "HH"};
    Element image;
    image.kind = ElementKind::Image;
    image.left = 400;
    image.top = 100;
    image.width = 20;
    image.height = 10;
    auto picture = std::make_shared<report::Picture>(report::Picture::Blank(20, 10));
    for (auto i = 0u; i < picture->bgr.size(); i += 3) { // blue 200, green 0, red 0
        picture->bgr[i] = 200;
        picture->bgr[i + 1] = 0;
        picture->bgr[i + 2] = 0;
    }
    image.picture = picture;
    Element frame;
    frame.kind = ElementKind::Shape;
    frame.left = 500;
    frame.top = 100;
    frame.width = 30;
    frame.height = 20;
    Element swatch = frame;
    swatch.left = 600;
    swatch.filled = true;
    swatch.colour = 0x0000FF; // red in the low byte
    Element white = swatch;   // a white yarn's swatch
    white.left = 650;
    white.colour = 0xFFFFFF;
    Element rule = swatch;    // a ruling line: its fill alone
    rule.left = 700;
    rule.colour = 0;
    rule.outlined = false;
    Element back = rule;      // a silver text background: no edge
    back.left = 740;
    back.colour = 0xC0C0C0;
    page.elements = {left, right, image, frame, swatch, white, rule, back};

    for (const double dpi : {96.0, 192.0}) {
        const double s = dpi / 96.0;
        const auto at = [s](int v) { return static_cast<int>(v * s); };
        const report::Picture p = platform::RenderReportPicture(page, dpi);
        ASSERT_EQ(p.width, at(794));
        ASSERT_EQ(p.height, at(1123));
        // the left label starts at its left edge, nothing beyond 4 glyphs
        EXPECT_TRUE(AnyDark(p, at(100), at(100), at(110), at(117))) << dpi;
        EXPECT_FALSE(AnyDark(p, at(170), at(100), at(300), at(117))) << dpi;
        // the right-aligned lines end at the cell's right edge, both lines drawn
        EXPECT_TRUE(AnyDark(p, at(285), at(200), at(300), at(217))) << dpi;
        EXPECT_TRUE(AnyDark(p, at(285), at(217), at(300), at(234))) << dpi;
        EXPECT_FALSE(AnyDark(p, at(100), at(200), at(250), at(234))) << dpi;
        // the picture fills its cell
        const Rgb blue = PixelAt(p, at(410), at(105));
        EXPECT_EQ(blue.b, 200);
        EXPECT_EQ(blue.r, 0);
        EXPECT_EQ(PixelAt(p, at(421) + 1, at(105)).r, 255);
        // a frame: black edge, white inside; a swatch: its colour inside a
        // black edge, so that a white one shows too
        EXPECT_TRUE(Dark(PixelAt(p, at(500), at(110))));
        EXPECT_TRUE(Dark(PixelAt(p, at(529) + static_cast<int>(s) - 1, at(110))));
        EXPECT_EQ(PixelAt(p, at(515), at(110)).g, 255);
        const Rgb red = PixelAt(p, at(615), at(110));
        EXPECT_EQ(red.r, 255);
        EXPECT_EQ(red.g, 0);
        for (const int x : {600, 650}) {
            EXPECT_TRUE(Dark(PixelAt(p, at(x), at(110)))) << x;                               // left edge
            EXPECT_TRUE(Dark(PixelAt(p, at(x + 29) + static_cast<int>(s) - 1, at(110)))) << x; // right edge
            EXPECT_TRUE(Dark(PixelAt(p, at(x + 15), at(100)))) << x;                          // top edge
            EXPECT_TRUE(Dark(PixelAt(p, at(x + 15), at(119) + static_cast<int>(s) - 1))) << x; // bottom edge
        }
        const Rgb inside = PixelAt(p, at(665), at(110));
        EXPECT_EQ(inside.r + inside.g + inside.b, 3 * 255);
        // a shape without its outline is its fill to the edge
        EXPECT_TRUE(Dark(PixelAt(p, at(700), at(100))));
        const Rgb silver = PixelAt(p, at(740), at(100));
        EXPECT_EQ(silver.r, 0xC0);
        EXPECT_EQ(silver.g, 0xC0);
        // white paper elsewhere
        EXPECT_EQ(PixelAt(p, at(700), at(1000)).b, 255);
    }
}

// A page of one-unit rules and frames, as the cost sheet rules its table: a
// horizontal and a vertical rule at each of four neighbouring places (so that
// at any scale below one some fall between two device pixels), and two
// frames.
Page RuledPage()
{
    Page page;
    for (int i = 0; i < 4; ++i) {
        page.elements.push_back(report::Rule(100, 301 + 7 * i, 400, 1));  // across
        page.elements.push_back(report::Rule(601 + 7 * i, 100, 1, 400)); // down
    }
    page.elements.push_back(report::Frame(101, 601, 250, 43));
    page.elements.push_back(report::Frame(402, 603, 119, 17));
    return page;
}

// Whether every rule and frame edge of RuledPage, drawn at `scale` device
// pixels a unit into `bgr` (24-bit rows of `width`), is a dark line within a
// pixel of where it lies: unit u covers [u x scale, (u + 1) x scale).
void ExpectEveryRuleShown(const std::uint8_t* bgr, int width, double scale)
{
    const auto dark = [&](int x, int y) {
        const std::uint8_t* p = bgr + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
        return p[0] < 128 && p[1] < 128 && p[2] < 128;
    };
    const auto first = [scale](int unit) { return static_cast<int>(std::floor(unit * scale)); };
    const auto last = [scale](int unit) { return static_cast<int>(std::ceil((unit + 1) * scale)) - 1; };
    // a line across at unit `at`, from unit `from` to unit `to`: some row
    // near it dark all along (its ends aside); `down` for a line down
    const auto line = [&](bool down, int at, int from, int to) {
        for (int c = first(at) - 1; c <= last(at) + 1; ++c) {
            bool all = true;
            for (int along = last(from) + 1; along < first(to) && all; ++along)
                all = down ? dark(c, along) : dark(along, c);
            if (all)
                return true;
        }
        return false;
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(line(false, 301 + 7 * i, 100, 499)) << "rule across " << i;
        EXPECT_TRUE(line(true, 601 + 7 * i, 100, 499)) << "rule down " << i;
    }
    // a frame's four edges: its first and last unit, across and down
    for (const auto& f : {std::array<int, 4>{101, 601, 250, 43}, std::array<int, 4>{402, 603, 119, 17}}) {
        const int left = f[0], top = f[1], right = f[0] + f[2] - 1, bottom = f[1] + f[3] - 1;
        EXPECT_TRUE(line(false, top, left, right)) << "frame top at " << left;
        EXPECT_TRUE(line(false, bottom, left, right)) << "frame bottom at " << left;
        EXPECT_TRUE(line(true, left, top, bottom)) << "frame left at " << left;
        EXPECT_TRUE(line(true, right, top, bottom)) << "frame right at " << left;
    }
}

TEST_F(ReportRendering, RulesAndFramesStayVisibleAtEveryZoom)
{
    for (const double dpi : {24.0, 48.0, 72.0, 96.0, 144.0}) {
        SCOPED_TRACE(dpi);
        const report::Picture p = platform::RenderReportPicture(RuledPage(), dpi);
        ASSERT_GT(p.width, 0);
        ExpectEveryRuleShown(p.bgr.data(), p.width, dpi / 96.0);
    }

    // The preview itself, one click of "-" after another.
    platform::DialogResponder r;
    r.answerModal([&](platform::Form& f) {
        auto& preview = dynamic_cast<platform::ReportPreview&>(f);
        for (const int zoom : {75, 50, 25}) {
            preview.btZoomOut.click();
            EXPECT_EQ(preview.zoomPercent(), zoom);
            const std::vector<std::uint8_t> bgr = preview.imPage.pictureBgr();
            const int width = preview.imPage.pictureWidth();
            EXPECT_EQ(width, static_cast<int>(std::lround(794 * zoom / 100.0)));
            if (bgr.size() != std::size_t(width) * std::size_t(preview.imPage.pictureHeight()) * 3)
                ADD_FAILURE() << "no picture at " << zoom;
            else
                ExpectEveryRuleShown(bgr.data(), width, zoom / 100.0);
        }
        return platform::ModalResult::Cancel;
    });
    platform::PreviewReport({RuledPage()}, "Lorvane", [](const std::vector<Page>&) {});
}

std::vector<Page> ThreePages()
{
    std::vector<Page> pages(3);
    for (int i = 0; i < 3; ++i) {
        Element e = TextCell(ElementKind::Label, 40, 45, 100, 17, report::Align::Left);
        e.caption = "page " + std::to_string(i + 1);
        pages[static_cast<std::size_t>(i)].elements.push_back(e);
    }
    return pages;
}

TEST_F(ReportRendering, PreviewTurnsPagesZoomsAndPrints)
{
    int printed = 0;
    platform::DialogResponder r;
    r.answerModal([&](platform::Form& f) {
        auto& preview = dynamic_cast<platform::ReportPreview&>(f);
        EXPECT_EQ(preview.pageCount(), 3);
        EXPECT_EQ(preview.pageCaption(), "Page 1 / 3");
        EXPECT_FALSE(preview.btPrior.enabled());
        preview.btNext.click();
        preview.btNext.click();
        EXPECT_EQ(preview.pageIndex(), 2);
        EXPECT_FALSE(preview.btNext.enabled());
        preview.btNext.click(); // stays on the last page
        EXPECT_EQ(preview.pageCaption(), "Page 3 / 3");
        preview.btFirst.click();
        EXPECT_EQ(preview.pageIndex(), 0);
        EXPECT_EQ(preview.imPage.pictureWidth(), 794);
        preview.btZoomIn.click();
        EXPECT_EQ(preview.zoomPercent(), 150);
        EXPECT_EQ(preview.imPage.pictureWidth(), 1191); // 794 * 1.5
        preview.btPrint.click();
        return platform::ModalResult::Cancel;
    });
    platform::PreviewReport(ThreePages(), "Lorvane", [&](const std::vector<Page>& pages) {
        EXPECT_EQ(pages.size(), 3u);
        ++printed;
    });
    EXPECT_EQ(printed, 1);
}

TEST_F(ReportRendering, PreviewRunsItsRealModalLoop)
{
    auto* preview = platform::CreateForm<platform::ReportPreview>(ThreePages(), "Lorvane");
    const auto run = testenv::RunRealModalLoop(*preview, [](platform::Form& f) {
        auto& p = dynamic_cast<platform::ReportPreview&>(f);
        p.btLast.click();
        p.btClose.click();
    });
    EXPECT_FALSE(run.endedByWatchdog);
    EXPECT_EQ(run.result, platform::ModalResult::Cancel);
    EXPECT_EQ(preview->pageIndex(), 2);
    EXPECT_FALSE(platform::Application::ModalWindowActive());
    platform::Form::Free(preview);
}

} // namespace
