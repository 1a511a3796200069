#include "simulation/SimulationRun.h"

#include "common/StringTable.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/ImageRecord.h"
#include "platform/sys/LargeMemory.h"
#include "simulation/SimulationSettings.h"
#include "simulation/TreatmentEffect.h"
#include "simulation/Tricot.h"
#include "simulation/Yarnmap.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

namespace {

constexpr std::int64_t kLargest = INT64_MAX;

std::int64_t TruncSize(double x)
{
    if (!(x < 9.0e18))
        return kLargest;
    return x <= 0 ? 0 : static_cast<std::int64_t>(x);
}

// a x b, held at the largest value instead of overflowing.
std::int64_t Times(std::int64_t a, std::int64_t b)
{
    if (a <= 0 || b <= 0)
        return 0;
    return a > kLargest / b ? kLargest : a * b;
}

void Title(IProgressReport* progress, const std::string& title)
{
    if (progress)
        progress->SetTitle(title);
}

BarFlags FlagsOf(const std::array<std::uint8_t, GuideBarData::kBars>& bars)
{
    BarFlags flags{};
    std::copy_n(bars.begin(), std::min(bars.size(), flags.size()), flags.begin());
    return flags;
}

// The yarn map's blocks of the last run.
YarnmapBuffers& KeptBuffers()
{
    static YarnmapBuffers kept;
    return kept;
}

struct KeepBuffers {
    Yarnmap& Map;
    ~KeepBuffers() { Map.SwapBuffers(KeptBuffers()); }
};

void ClearRowPadding(TDravinaBitmap& picture)
{
    ImageRecord* record = picture.GetHandle();
    const std::int64_t used = std::int64_t{record->width} * 3;
    if (record->bytesPerRow == used)
        return;
    for (std::int32_t y = 0; y < record->height; ++y)
        std::memset(record->row(y) + used, 0, static_cast<std::size_t>(record->bytesPerRow - used));
}

} // namespace

void ReleaseSimulationBuffers()
{
    KeptBuffers() = YarnmapBuffers{};
}

std::int64_t SimulationSize::Pixels() const { return Times(PictureWidth, PictureHeight); }

bool SimulationSize::WithinLimits() const
{
    return TileWidth >= 1 && TileHeight >= 1 && Pixels() <= kMaxSimulationPixels && Cells >= 1
           && Cells <= kMaxSimulationCells;
}

SimulationSize SimulationSizeOf(const SimulationData& data, std::int32_t repeatWales, std::int32_t courses)
{
    SimulationSize size;
    size.TileWidth = TruncSize(repeatWales * data.PixelsPerWale);
    size.TileHeight = TruncSize(courses * data.PixelsPerCourse);
    size.PictureWidth = Times(size.TileWidth, data.HorzRepeats);
    size.PictureHeight = Times(size.TileHeight, data.VertRepeats);
    size.Cells = Times(repeatWales, courses);
    return size;
}

GridSpacing GridSpacingOf(const SimulationSize& size, std::int32_t repeatWales, std::int32_t courses)
{
    if (repeatWales <= 0 || courses <= 0)
        return {};
    return {static_cast<double>(size.TileWidth) / repeatWales, static_cast<double>(size.TileHeight) / courses};
}

SimulationProgressTitles ProgressTitlesOf(const TStringTable& texts)
{
    return {StringTableText(texts, 12), StringTableText(texts, 13), StringTableText(texts, 14),
            StringTableText(texts, 17), StringTableText(texts, 19), StringTableText(texts, 15)};
}

SimulationOutcome RunSimulation(const SimulationJob& job, TDravinaBitmap& picture, IProgressReport* progress,
                                const SimulationProgressTitles& titles)
{
    const SimulationData& s = job.Settings;
    const SimulationSize size = SimulationSizeOf(s, job.RepeatWales, job.Courses);
    if (!size.WithinLimits())
        return SimulationOutcome::TooLarge;
    const auto tileWidth = static_cast<std::int32_t>(size.TileWidth);
    const auto tileHeight = static_cast<std::int32_t>(size.TileHeight);

    // The drawing covers every pixel of the picture but not the padding at
    // the end of its rows, which the design file stores with it: a new
    // picture starts cleared and a picture of the same size is drawn over
    // again with its padding cleared, so that no stale memory is saved and
    // one design always renders to the same bytes. Otherwise the old picture
    // goes first, so that the two are never held together.
    const auto pictureWidth = static_cast<std::int32_t>(size.PictureWidth);
    const auto pictureHeight = static_cast<std::int32_t>(size.PictureHeight);
    std::jthread mapping;
    if (picture.Width == pictureWidth && picture.Height == pictureHeight && picture.BitsPerPixel == 24) {
        ClearRowPadding(picture);
    } else {
        picture.Free();
        if (!picture.Create(pictureWidth, pictureHeight, 24))
            return SimulationOutcome::NoMemory;
        // The first touch of fresh memory is dear: another thread maps the
        // new picture's pages while the grid is placed and relaxed, mostly on
        // this one, so that the drawing finds them ready. What the picture
        // holds does not change.
        ImageRecord* record = picture.GetHandle();
        try {
            mapping = std::jthread(platform::PopulateForWriting, record->row(0),
                                   static_cast<std::size_t>(record->byteSize()));
        } catch (const std::system_error&) {
            // No thread to spare: the drawing maps the pages as it goes.
        }
    }

    const BarFlags brightness = FlagsOf(job.GuideBar.ShowRunin);
    const BarFlags noTension = FlagsOf(job.GuideBar.NoTension);
    bool passSkipped = false;
    try {
        const GridSpacing spacing = GridSpacingOf(size, job.RepeatWales, job.Courses);
        Tricot grid(job.RepeatWales, job.Courses, spacing.Wale, spacing.Course);
        Yarnmap map(tileWidth, tileHeight, ZoomFactorOf(s), s.BackView != 0, s.ColorOnColor != 0, s.Fuzz,
                    static_cast<TColor>(s.BackgroundColor));
        // The map's large blocks go back for the next run however this one ends.
        map.Workers = job.Workers;
        map.SwapBuffers(KeptBuffers());
        const KeepBuffers keep{map};
        TreatmentEffect treatment;

        Title(progress, titles.Placing);
        grid.PlaceYarns(job.Layer, brightness, progress, job.Workers);
        treatment.PrepareTricot(job.Treatment, TreatmentCourseCount(job.Layer, job.CurrentBar), grid, s.BackView);

        Title(progress, titles.Solving);
        grid.Optimize(s.Optimize, s.Effect, noTension, progress, job.Workers);
        map.Build(grid);

        Title(progress, titles.Drawing);
        if (mapping.joinable())
            mapping.join();
        if (!map.Draw(picture, progress, s.Randomness != 0)) {
            picture.Free();
            return SimulationOutcome::NoMemory;
        }

        Title(progress, titles.Spandex);
        passSkipped |= map.ShadeSpandex(picture, s.Effect, s.Intensity, s.Invert, progress) == RenderResult::NoMemory;
        Title(progress, titles.RunIn);
        passSkipped |= map.ShadeRunIn(picture, brightness, progress) == RenderResult::NoMemory;
        Title(progress, titles.Treatment);
        passSkipped |= treatment.RenderEffect(job.Treatment, picture, tileWidth, tileHeight, progress)
                       == RenderResult::NoMemory;
    } catch (const std::bad_alloc&) {
        // The grid or the yarn map did not fit: no half-made picture stays.
        if (mapping.joinable())
            mapping.join();
        picture.Free();
        return SimulationOutcome::NoMemory;
    }
    return passSkipped ? SimulationOutcome::RenderedWithoutAPass : SimulationOutcome::Rendered;
}
