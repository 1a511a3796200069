#include "simulation/SimulationSettings.h"

#include "common/Helpers.h"
#include "document/KivLayer.h"
#include "document/MainData.h"
#include "platform/sys/Convert.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kMaxZoom = 100;

// A text parsed as the window's number checks parse it; an exception of the
// conversion (an empty text, a lone point, a value beyond the type) counts as
// a text that is not a number.
bool ParseFloat(const std::string& text, float& value)
{
    try {
        return TextToFloatChecked(text, value) && std::isfinite(value);
    } catch (const platform::EConvertError&) {
        return false;
    }
}

bool ParseInt(const std::string& text, std::int32_t& value)
{
    try {
        return TextToIntChecked(text, value);
    } catch (const platform::EConvertError&) {
        return false;
    }
}

// Digits with at most one point and at least one digit.
bool IsDecimalText(const std::string& text)
{
    bool point = false, digit = false;
    for (char c : text) {
        if (c == '.' && !point)
            point = true;
        else if (c >= '0' && c <= '9')
            digit = true;
        else
            return false;
    }
    return digit;
}

// x with its fraction cut off, as a 64-bit count; values beyond the range
// (and NaN) give the largest count, which no size limit lets through.
std::int64_t TruncCount(double x)
{
    if (!(x < 9.0e18))
        return INT64_MAX;
    return x <= 0 ? 0 : static_cast<std::int64_t>(x);
}

// The repeats that fill a side of the view of `box` pixels with tiles of
// `tile` pixels: the side over the exact tile and one, and never fewer than
// the picture's tiles of whole pixels need (a tile of 2.49 pixels is drawn 2
// pixels wide, and 142 of them would leave a quarter of a 352-pixel view
// empty). A tile is at least a pixel, so the count is at most the box's side
// and one.
std::int32_t RepeatsToFill(std::int32_t box, double tile)
{
    const std::int64_t side = std::max(box, 0);
    const std::int64_t whole = TruncCount(tile);
    const auto exact = static_cast<std::int64_t>(std::min(side / tile + 1, 2.0e9));
    return static_cast<std::int32_t>(std::max(exact, (side + whole - 1) / whole));
}

} // namespace

std::int32_t RepeatWalesOf(const KivLayer& layer)
{
    return layer.RepeatMode == 1 ? layer.AutomaticNeedleRepeat() : layer.NeedleRepeat;
}

std::int32_t SimulatedRepeat(std::int32_t repeat) { return repeat == 1 ? 2 : repeat; }

SimulationDesignFigures DesignFiguresOf(const MainData& header, const KivLayer& layer)
{
    return {header.Gauge, header.Width, SimulatedRepeat(header.Course), SimulatedRepeat(RepeatWalesOf(layer))};
}

std::optional<ZoomEntry> ParseZoomEntry(const std::string& text)
{
    if (!IsDecimalText(text))
        return std::nullopt;
    const std::size_t point = text.find('.');
    std::int64_t whole = 0;
    for (std::size_t i = 0; i < std::min(point, text.size()); ++i)
        whole = std::min<std::int64_t>(whole * 10 + (text[i] - '0'), kMaxZoom + 1);
    const std::int32_t tenths = point != std::string::npos && point + 1 < text.size() ? text[point + 1] - '0' : 0;
    if (whole < 1)
        return ZoomEntry{1, 0, "1.0"};
    if (whole > kMaxZoom)
        return ZoomEntry{kMaxZoom, 0, "100"};
    return ZoomEntry{static_cast<std::int32_t>(whole), tenths, text};
}

double ZoomFactorOf(const SimulationData& data) { return data.Zoom + data.ZoomTenths * 0.1; }

std::string ZoomText(const SimulationData& data)
{
    return std::to_string(data.Zoom) + '.' + std::to_string(data.ZoomTenths);
}

std::optional<std::int32_t> LimitFuzzEntry(const std::string& text)
{
    std::int32_t fuzz = 0;
    // Digits only: a long run of them is a large number, held at 99.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    if (!ParseInt(text, fuzz))
        return 99;
    return std::clamp(fuzz, 0, 99);
}

SettingsCheck CheckSimulationSettings(SimulationSettingsEntry& entry, const SimulationDesignFigures& design,
                                      std::int32_t boxWidth, std::int32_t boxHeight, SimulationData& data)
{
    if (entry.Zoom.empty())
        entry.Zoom = "4.0";
    if (entry.Width.empty())
        entry.Width = '0';
    if (entry.Density.empty())
        entry.Density = '0';

    float width = 0, density = 0;
    std::int32_t fuzz = 0;
    const std::optional<ZoomEntry> zoom = ParseZoomEntry(entry.Zoom);
    if (!ParseFloat(entry.Width, width) || !ParseFloat(entry.Density, density) || !zoom
        || !ParseInt(entry.Fuzz, fuzz))
        return SettingsCheck::Unparsable;

    if (width < 1) {
        width = 1;
        entry.Width = '1';
    }
    if (density < 1) {
        density = 1;
        entry.Density = '1';
    } else if (density > 100) {
        density = 100;
        entry.Density = "100";
    }
    entry.Zoom = zoom->Text;

    // Without a gauge, knitting width, courses or repeat the picture scale
    // and the repeat counts would be divisions by zero.
    const double walesPerInch = design.Gauge * design.KnittingWidth / width;
    if (design.Gauge <= 0 || !(design.KnittingWidth > 0) || !std::isfinite(walesPerInch) || design.Courses <= 0
        || design.RepeatWales <= 0)
        return SettingsCheck::Unusable;
    const double factor = zoom->Whole + zoom->Tenths * 0.1;
    const double pixelsPerWale = factor * kSimulationPixelsPerInch / walesPerInch;
    const double pixelsPerCourse = factor * kSimulationPixelsPerCm / density;
    const double tileWidth = design.RepeatWales * pixelsPerWale;
    const double tileHeight = design.Courses * pixelsPerCourse;
    if (TruncCount(tileWidth) < 1 || TruncCount(tileHeight) < 1)
        return SettingsCheck::Unusable;

    data.Zoom = zoom->Whole;
    data.ZoomTenths = zoom->Tenths;
    data.Width = width;
    data.WalesPerInch = walesPerInch;
    data.CoursesPerCm = density;
    data.Fuzz = fuzz;
    data.BackView = entry.BackView ? 1 : 0;
    data.BackgroundColor = entry.BackgroundColor;
    data.PixelsPerWale = pixelsPerWale;
    data.PixelsPerCourse = pixelsPerCourse;
    data.HorzRepeats = RepeatsToFill(boxWidth, tileWidth);
    data.VertRepeats = RepeatsToFill(boxHeight, tileHeight);
    return SettingsCheck::Ok;
}
