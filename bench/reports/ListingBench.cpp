// The course data (EL text, one line a course) and the mm/rack listing (a
// run a course) of a design of 6 bars and 5,000 courses: paginated, and
// every page drawn at 600 dpi beside a plain white fill of pictures of the
// same size and number. The ratio of the two is what drawing the text costs
// over touching each page's pixels once; pagination alone is its own figure.

#include "document/DesignDocument.h"
#include "document/NewDesign.h"
#include "platform/ui/ReportRenderer.h"
#include "reports/CourseListings.h"
#include "reports/ReportTexts.h"

#include "ReportBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using LargeDesign = reportbench::ListingDesign;

const LargeDesign& Design()
{
    static const LargeDesign d;
    return d;
}

void BM_ListingPaginate(benchmark::State& state)
{
    std::size_t count = 0;
    for (auto _ : state)
        count = Design().pages().size();
    state.counters["pages"] = static_cast<double>(count);
}

// The course data as the listing built it before: a full label (name,
// caption, font) for every text operation and a shape for every filled
// background. The comparison for BM_CourseDataPaginate in the same run.
std::vector<report::Page> CoursePagesPerOperation(const std::array<std::string, 6>& el)
{
    using namespace report;
    OutlineState state;
    ListingMeasure measure;
    const std::int32_t h = measure.lineHeight();
    std::vector<Page> pages(1);
    const auto put = [&pages, &measure, h](const TextOp& op) {
        const std::int32_t width = measure.textWidth(op.text);
        if (op.back != kPlainBack) {
            Element back;
            back.kind = ElementKind::Shape;
            back.name = "back";
            back.left = kListingLeft + op.x;
            back.top = kListingTop + op.y;
            back.width = width;
            back.height = h;
            back.filled = true;
            back.colour = op.back;
            back.outlined = false;
            pages.back().elements.push_back(std::move(back));
        }
        Element e;
        e.kind = ElementKind::Label;
        e.name = "line";
        e.left = kListingLeft + op.x;
        e.top = kListingTop + op.y;
        e.width = std::min(width + measure.charWidth(), kListingLeft + kListingWidth - e.left);
        e.height = h;
        e.font = ListingFont();
        e.caption = op.text;
        e.colour = op.fore;
        pages.back().elements.push_back(std::move(e));
    };
    put({1, 0, "Layer 1:"});
    std::int32_t line = 1;
    for (int k = 1; k <= 6; ++k) {
        if (k > 1) {
            ++line;
            put({1, line * h, "Layer " + std::to_string(k) + ":"});
            ++line;
        }
        for (const std::string& memoLine : SplitLines(el[static_cast<std::size_t>(k - 1)])) {
            if (line > 80) {
                pages.emplace_back();
                line = 1;
            }
            for (const TextOp& op : OutlineLine(state, memoLine, line, true, measure))
                put(op);
            ++line;
        }
    }
    return pages;
}

void BM_CourseDataPaginate(benchmark::State& state)
{
    std::size_t count = 0;
    for (auto _ : state)
        count = report::CourseListingPages(Design().el, 6, 0, true).size();
    state.counters["pages"] = static_cast<double>(count);
}

void BM_CourseDataPaginatePerOperation(benchmark::State& state)
{
    std::size_t count = 0;
    for (auto _ : state)
        count = CoursePagesPerOperation(Design().el).size();
    state.counters["pages"] = static_cast<double>(count);
}

void BM_ListingRender600(benchmark::State& state)
{
    const auto pages = Design().pages();
    for (auto _ : state)
        for (const auto& page : pages)
            benchmark::DoNotOptimize(platform::RenderReportPicture(page, 600));
    state.counters["pages"] = static_cast<double>(pages.size());
}

void BM_ListingPlainFill600(benchmark::State& state)
{
    const auto pages = Design().pages();
    for (auto _ : state)
        for (const auto& page : pages)
            benchmark::DoNotOptimize(reportbench::PlainPage(page.width, page.height, 600));
    state.counters["pages"] = static_cast<double>(pages.size());
}

} // namespace

BENCHMARK(BM_ListingPaginate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CourseDataPaginate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CourseDataPaginatePerOperation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListingRender600)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ListingPlainFill600)->Unit(benchmark::kSecond)->Iterations(1);
