#include "LogoPictureFuzz.h"

#include "reports/LogoPicture.h"
#include "reports/ProductionFigures.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

constexpr const char* kExtensions[] = {"png", "tif", "psd", "pcx", "tga", "pct", "ras", "bmp", "jpg"};
constexpr std::size_t kKinds = std::size(kExtensions);

} // namespace

std::vector<std::uint8_t> LogoPictureInput(const std::string& extension, const std::vector<std::uint8_t>& file)
{
    const auto at = std::find(std::begin(kExtensions), std::end(kExtensions), extension);
    // Sized first and copied into (an insert that grows the vector trips the
    // optimiser's bounds warnings).
    std::vector<std::uint8_t> input(file.size() + 1, std::uint8_t(at - std::begin(kExtensions)));
    std::copy(file.begin(), file.end(), input.begin() + 1);
    return input;
}

void RunLogoPictureInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return;
    const std::string name = std::string("logo.") + kExtensions[data[0] % kKinds];
    TDravinaBitmap logo;
    const LogoLoad result = LoadLogoPicture(data + 1, size - 1, name, logo);
    const ImageRecord* picture = logo.GetHandle();
    // A refused file leaves the logo as it was; a loaded one is a logo the
    // design file takes.
    if (result != LogoLoad::Loaded) {
        if (picture)
            std::abort();
        return;
    }
    if (!picture || picture->width < 1 || picture->height < 1 || !LogoSizeAllowed(picture->width, picture->height))
        std::abort();
}
