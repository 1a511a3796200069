#pragma once

// What the report benchmarks share: a busy picture to print, and the plain
// white page picture each drawing is set against.

#include "common/StringTable.h"
#include "document/DesignDocument.h"
#include "document/NewDesign.h"
#include "pictures/DravinaBitmap.h"
#include "reports/CourseListings.h"
#include "reports/ReportPage.h"
#include "reports/ReportSheets.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace reportbench {

// Fills a 24-bit picture with a pattern that changes every pixel.
inline void FillPattern(TDravinaBitmap& picture)
{
    picture.BeginRowAccess();
    for (std::int32_t y = 0; y < picture.Height; ++y) {
        std::uint8_t* row = picture.GetRow(y);
        for (std::int32_t x = 0; x < picture.Width * 3; ++x)
            row[x] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
        picture.PutRow(y);
    }
    picture.EndRowAccess();
}

// A white picture of a page of width x height (in 96 dpi units) at dpi.
inline report::Picture PlainPage(double width, double height, double dpi)
{
    return report::Picture::Blank(static_cast<std::int32_t>(width * dpi / 96.0 + 0.5),
                                  static_cast<std::int32_t>(height * dpi / 96.0 + 0.5));
}

// A design with its chart picture and the report sheets that print it.
struct SheetDesign {
    DesignDocument design;
    TDravinaBitmap chart;
    report::ReportSheets sheets;
    std::vector<report::Page> pages;
};

// The Simple sheet's pages of `design`, its chart picture (`chart`) and its
// simulation picture created at the given sizes and patterned.
inline std::vector<report::Page> SimplePages(DesignDocument& design, TDravinaBitmap& chart, report::ReportSheets& sheets,
                                            std::int32_t chartWidth, std::int32_t chartHeight,
                                            std::int32_t pictureWidth, std::int32_t pictureHeight)
{
    chart.Create(chartWidth, chartHeight, 24);
    design.picture.Create(pictureWidth, pictureHeight, 24);
    FillPattern(chart);
    FillPattern(design.picture);
    report::SheetContext context;
    context.design = &design;
    context.chartPicture = &chart;
    const TStringTable texts;
    report::FillSimple(sheets, context, texts);
    return sheets.PrintPages->pages;
}

// The largest design: 6 bars of 5,000 courses, every course with an EL line
// and an mm/rack that changes every course, so that every course is a run.
struct ListingDesign {
    DesignDocument design;
    std::array<std::string, 6> el;

    ListingDesign()
    {
        samples::SetNewDesign(design.header, design.layer, 6, 5000);
        for (int b = 0; b < 6; ++b) {
            Kiv& bar = *design.BarAt(b);
            for (std::size_t i = 0; i < bar.CourseStates.size(); ++i)
                bar.CourseStates[i].MmPerRack = 1700 + static_cast<std::int32_t>(i % 2);
            for (int c = 0; c < 5000; ++c)
                el[static_cast<std::size_t>(b)] += "(1,0 1,2 2,3 2,1) x " + std::to_string(c % 7 + 1) + "\n";
        }
    }
    // The course data (coloured) and then the mm/rack listing.
    std::vector<report::Page> pages() const
    {
        auto all = report::CourseListingPages(el, 6, 0, true);
        auto mm = report::MmRackListingPages(design, 0);
        all.insert(all.end(), mm.begin(), mm.end());
        return all;
    }
};

} // namespace reportbench
