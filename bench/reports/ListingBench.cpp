// The course data (EL text, one line a course) and the mm/rack listing (a
// run a course) of a design of 6 bars and 5,000 courses: paginated, and
// every page drawn at 600 dpi beside a plain white fill of pictures of the
// same size and number. The ratio of the two is what drawing the text costs
// over touching each page's pixels once; pagination alone is its own figure.

#include "document/DesignDocument.h"
#include "document/NewDesign.h"
#include "platform/ui/ReportRenderer.h"
#include "reports/CourseListings.h"

#include "ReportBench.h"

#include <benchmark/benchmark.h>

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
BENCHMARK(BM_ListingRender600)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ListingPlainFill600)->Unit(benchmark::kSecond)->Iterations(1);
