/*
 * Computes the texts of the project XML from the design, layer, guide bar, simulation and meta
 * records. BuildProjectValues is the entry point: for each bar it collects that bar's yarn uses
 * through yarnValues, then the chain link, threading and in/out texts, and it ends with the fabric
 * figures and the daily quota. The colour, number and yarn text helpers are also callable on their
 * own. The upload name and address checks stand apart and share no state with the rest.
 */
#include "reports/ProjectExport.h"

#include "common/Helpers.h"
#include "common/ReportNumbers.h"
#include "document/KivLayer.h"
#include "document/MainData.h"
#include "document/GuideBarData.h"
#include "platform/sys/AsciiText.h"
#include "platform/sys/Convert.h"
#include "document/MetaData.h"
#include "reports/ReportTexts.h"
#include "reports/YarnTexts.h"
#include "document/SimulationData.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

// Out-of-range values are clamped while still a double, because converting such a double to int32
// is undefined behaviour.
std::int32_t RoundHalfAway(double x)
{
    if (std::isnan(x))
        return 0;
    const double r = std::round(x); // halves away from zero
    if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

namespace {

// A channel of 0 to 255 made linear and scaled to 0 to 100.
float linearChannel(std::uint8_t value)
{
    // Worked example: 255 becomes 1.0, pow(1, 2.4) is 1, and the result is 100; 0 stays 0.
    float c = static_cast<float>(value) / 255.0f;
    if (c > 0.03928f)
        c = std::pow((c + 0.055f) / 1.055f, 2.4f);
    else
        c = c / 12.92f;
    return c * 100.0f;
}

float labCurve(float t)
{
    // Cube root above the threshold and a straight line below it, which keeps very dark values
    // finite and continuous.
    return t > 0.008856f ? std::pow(t, 0.3333333432674408f) : 7.787f * t + 0.13793103f;
}

} // namespace

std::string RGBToLabText(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    const float r = linearChannel(red), g = linearChannel(green), b = linearChannel(blue);
    // The channels are on a 0 to 100 scale, so white gives Y = 100 and X, Y, Z come out on the
    // same scale as the white point divisors below.
    const float x = 0.4124f * r + 0.3576f * g + 0.1805f * b;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = 0.0193f * r + 0.1192f * g + 0.9505f * b;
    // Bradford adaptation to the D50 white; every row takes the unadapted X, Y, Z.
    const float xa = 1.0479f * x + 0.0229f * y - 0.0502f * z;
    const float ya = 0.0296f * x + 0.9904f * y - 0.0171f * z;
    const float za = -0.0092f * x + 0.0151f * y + 0.7519f * z;
    // Dividing by the D50 white brings white to about 1 in all three channels. White's adapted X
    // is about 96.42, so fx, fy and fz are near 1, which gives L 100, a 0 and b 0.
    const float fx = labCurve(xa / 96.43f), fy = labCurve(ya / 100.0f), fz = labCurve(za / 82.51f);
    const float l = 116.0f * fy - 16.0f;
    const float a = 500.0f * (fx - fy);
    const float bb = 200.0f * (fy - fz);
    // Each component is rounded separately before joining, so "-0" cannot appear.
    return std::to_string(RoundHalfAway(l)) + "/" + std::to_string(RoundHalfAway(a)) + "/" +
           std::to_string(RoundHalfAway(bb));
}

std::string FormatNumberText(double x)
{
    return FormatGrouped(x, 1);
}

std::string ChainLinkText(const Kiv& bar)
{
    const auto& links = bar.ChainLinks;
    const std::size_t n = links.size();
    std::size_t listed = n;
    // The shortcut applies only when the course count is even and at least 4, and each link from
    // index 2 on equals the link of the same parity among the first two. For example, 1,0 0,1 1,0
    // 0,1 lists as "1,0 / 0,1 / ". An odd count or any mismatch lists every link.
    if (n >= 4 && n % 2 == 0) {
        bool twoCourse = true;
        for (std::size_t i = 2; i < n && twoCourse; ++i) {
            const ChainLink& model = links[i % 2];
            twoCourse = links[i].a == model.a && links[i].b == model.b;
        }
        if (twoCourse)
            listed = 2;
    }
    std::string text;
    for (std::size_t i = 0; i < listed; ++i)
        text += std::to_string(links[i].a) + "," + std::to_string(links[i].b) + " / ";
    return text;
}

namespace {

// 'A' for yarn 0, 'B' for yarn 1 ...; an index that leaves the printable
// characters is written as "?" so that the text stays valid.
std::string yarnLetter(std::int32_t index)
{
    // '~' - 'A' is 61, so indices 0 to 61 map to 'A' through '~'; index 26 gives '['.
    if (index < 0 || index > '~' - 'A')
        return "?";
    return std::string(1, static_cast<char>('A' + index));
}

} // namespace

std::string InOutText(const Kiv& bar, const std::string& description)
{
    if (!description.empty())
        return description;
    std::string text;
    // Each run adds its needle count, then the yarn letter or "X", then a blank. For example, runs
    // of 2 on yarn 0, 1 unthreaded and 3 on yarn 2 give "2A 1X 3C ".
    for (const WaleState& run : bar.Threading) {
        text += std::to_string(run.Needles);
        text += run.Threaded ? yarnLetter(run.YarnIndex) + " " : std::string("X ");
    }
    // A single run becomes "FULL" whether or not it is threaded. An empty threading list keeps the
    // empty text, so only "  START=" and the shift remain.
    if (bar.Threading.size() == 1)
        text = "FULL";
    return text + "  START=" + std::to_string(bar.ThreadingShift);
}

std::string YarnSpecText(const Yarn& yarn)
{
    if (!yarn.Name.empty())
        return yarn.Name;
    std::string text;
    AppendMaterialText(text, yarn.Material, yarn.MaterialName);
    // A count that is not finite is written as "0" rather than passed to IntegerPart.
    text += std::isfinite(yarn.Count) ? report::IntegerPart(yarn.Count) : "0";
    text.append(1, '/').append(std::to_string(yarn.Filaments)).append(1, ' ');
    AppendLustreText(text, yarn.Lustre, yarn.LustreName);
    return text;
}

std::string RgbText(std::int32_t colour)
{
    const auto c = static_cast<std::uint32_t>(colour);
    // The low byte is red. For example, 0x00336699 gives "153,102,51".
    return std::to_string(c & 0xFF) + "," + std::to_string((c >> 8) & 0xFF) + "," + std::to_string((c >> 16) & 0xFF);
}

std::string QuotaPerDayText(const MetaData& meta, double courseDensity)
{
    const double efficiency = meta.Efficiency / 100.0;
    // The result uses the same factors as DailyProduction, but in double, unrounded and in another
    // order. The text shows efficiency as a fraction, so 85 appears as 0.85.
    const double quota = meta.RPM * meta.Hours * 60 * (meta.Efficiency * 0.01) / courseDensity / 91.44 * meta.WidthCount;
    return std::to_string(meta.RPM) + " X " + FormatFixed(2, meta.Hours) + "h X 60 X " + FormatFixed(2, efficiency) +
           " / " + FormatFixed(2, courseDensity) + " / 91.44 X " + std::to_string(meta.WidthCount) + " = " +
           FormatFixed(2, quota);
}

std::string UploadFileNameOf(const std::string& path)
{
    const auto cut = path.find_last_of("/\\");
    // A path without a separator is returned whole; a path ending in a separator gives the empty
    // name.
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string UploadNameOf(const std::string& fileName)
{
    // Four characters, not bytes: a name in UTF-8 is never cut inside one.
    std::size_t end = fileName.size();
    // Each step drops one byte, then any UTF-8 continuation bytes (10xxxxxx) before it. So
    // "abc.trc" keeps "abc", and a name of four characters or fewer becomes empty.
    for (int dropped = 0; dropped < 4 && end > 0; ++dropped) {
        --end;
        while (end > 0 && (static_cast<unsigned char>(fileName[end]) & 0xC0) == 0x80)
            --end;
    }
    return platform::AsciiUpperCase(fileName.substr(0, end));
}

bool IsUsableUploadName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        // Control bytes, DEL, both separators and the double quote are refused; bytes of 0x80 and
        // above pass.
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '"')
            return false;
    }
    return true;
}

std::string DefaultUploadAddress(const std::string& host)
{
    // The host is inserted as given, so the result has the same form that IsUploadAddress checks.
    return "http://" + host + ":8888/design_data/upload";
}

bool IsUploadAddress(const std::string& address)
{
    for (char ch : address) {
        const auto c = static_cast<unsigned char>(ch);
        // A blank or control byte anywhere rejects the address before any parsing.
        if (c <= 0x20 || c == 0x7F)
            return false;
    }
    const std::string lower = platform::AsciiLowerCase(address);
    std::size_t start;
    if (lower.rfind("http://", 0) == 0)
        start = 7;
    else if (lower.rfind("https://", 0) == 0)
        start = 8;
    else
        return false;
    // The authority runs from after the scheme to the first "/", "?" or "#", or to the end of the
    // address.
    const std::size_t end = std::min(address.find_first_of("/?#", start), address.size());
    std::string authority = address.substr(start, end - start);
    if (const auto at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    std::string host, port;
    bool hasPort = false;
    // A bracketed literal keeps its brackets in the host. "[]" is refused, and after "]" only
    // nothing or ":port" may follow.
    if (!authority.empty() && authority[0] == '[') {
        const auto close = authority.find(']');
        if (close == std::string::npos || close == 1)
            return false;
        host = authority.substr(0, close + 1);
        const std::string rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':')
                return false;
            hasPort = true;
            port = rest.substr(1);
        }
    } else {
        // The first colon splits host from port; a second colon stays in the port and fails the
        // digit test below.
        const auto colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            hasPort = true;
            port = authority.substr(colon + 1);
        }
        for (char ch : host) {
            const auto c = static_cast<unsigned char>(ch);
            const bool allowed = std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '%' || c >= 0x80;
            if (!allowed)
                return false;
        }
    }
    if (host.empty() || host == ".")
        return false;
    if (hasPort) {
        // At most five digits, so atoi cannot overflow. The range check then refuses "0" and
        // "65536", and "host:" with an empty port is refused.
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const int number = std::atoi(port.c_str());
        if (number < 1 || number > 65535)
            return false;
    }
    return true;
}

namespace {

ProjectYarnValues yarnValues(const YarnUse& use, const ProjectSources& sources)
{
    ProjectYarnValues v;
    v.Idx = yarnLetter(use.YarnIndex);
    const auto& yarns = sources.Layer.Yarns;
    // A use that names a yarn no longer in the list keeps its figures and
    // leaves the yarn's texts empty.
    const Yarn* yarn = use.YarnIndex >= 0 && static_cast<std::size_t>(use.YarnIndex) < yarns.size()
                           ? yarns[static_cast<std::size_t>(use.YarnIndex)].get()
                           : nullptr;
    if (yarn) {
        v.Maker = yarn->Maker;
        v.Spec = YarnSpecText(*yarn);
        v.Code = yarn->Code;
        v.RgbColor = RgbText(yarn->Colour);
        const auto c = static_cast<std::uint32_t>(yarn->Colour);
        // This unpacks the same 0x00BBGGRR layout that RgbText reads.
        const auto r = static_cast<std::uint8_t>(c & 0xFF);
        const auto g = static_cast<std::uint8_t>((c >> 8) & 0xFF);
        const auto b = static_cast<std::uint8_t>((c >> 16) & 0xFF);
        v.LabColor = RGBToLabText(r, g, b);
        // Without a colour library callback, PantoneColor stays empty.
        if (sources.NearestColourName)
            v.PantoneColor = sources.NearestColourName(r, g, b);
    }
    v.Ratio = FormatFixed(2, use.Percent);
    v.MmRack = std::to_string(use.MmPerRack);
    v.Use = std::to_string(use.Use);
    v.Beam = std::to_string(use.Beam);
    v.Total = std::to_string(use.Total);
    return v;
}

} // namespace

ProjectValues BuildProjectValues(const std::string& name, const ProjectSources& sources)
{
    const MainData& design = sources.Design;
    const KivLayer& layer = sources.Layer;
    const MetaData& meta = sources.Meta;
    const SimulationData& sim = sources.Simulation;

    ProjectValues v;
    v.Name = name;
    v.Code = design.FabricCode;

    // Each bar takes the uses whose bar index is its own: the list holds one
    // use per yarn and bar, so a bar may have several or none.
    const std::size_t bars = std::min(static_cast<std::size_t>(std::max(design.Bar, 0)), layer.Bars.size());
    for (std::size_t i = 0; i < bars; ++i) {
        const Kiv& bar = *layer.Bars[i];
        ProjectLayerValues l;
        l.Name = 'L' + std::to_string(i + 1);
        for (const auto& use : layer.YarnUses)
            if (use->BarIndex == static_cast<std::int32_t>(i))
                l.Yarns.push_back(yarnValues(*use, sources));
        // ChainLinkText already ends with " / ", so two links and 24 courses give "1,0 / 0,1 /  =
        // 24 COS".
        l.Course = ChainLinkText(bar) + " =   " + std::to_string(design.Course) + " COS";
        l.Array = std::to_string(bar.ThreadingShift);
        const std::string description =
            i < sources.GuideBars.InOutDescription.size() ? sources.GuideBars.InOutDescription[i] : std::string();
        l.InOut = InOutText(bar, description);
        v.Layers.push_back(std::move(l));
    }

    double grams = 0;
    // The grams are summed over the uses of all bars, not per bar.
    for (const auto& use : layer.YarnUses)
        grams += use->GramsPerYard;
    const double widths = meta.WidthCount;

    v.Row.Wpi = std::to_string(design.Gauge);
    v.Row.Cpi = FormatFixed(2, design.Cpc);
    v.Row.Width = FormatFixed(2, design.Width);
    v.Row.WeightPerWidth = FormatNumberText(grams / widths);
    v.Simulated.Wpi = FormatFixed(2, sim.WalesPerInch);
    v.Simulated.Cpi = FormatFixed(2, sim.CoursesPerCm);
    v.Simulated.Width = FormatFixed(2, sim.Width);
    // The design weight is scaled by the ratio of simulated to design course density.
    v.Simulated.WeightPerWidth = FormatNumberText(grams / design.Cpc * sim.CoursesPerCm / widths);

    v.QuotaPerDay = QuotaPerDayText(meta, design.Cpc);
    v.MachineName = meta.MachineName;
    v.Note = "test";
    // Zoom 1 with 5 tenths gives "1.5".
    v.MagnificationRatio = std::to_string(sim.Zoom) + "." + std::to_string(sim.ZoomTenths);
    return v;
}
