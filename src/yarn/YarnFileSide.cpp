/*
 * Handles the file side of the yarn designer: file names, renaming without replacing, loading a
 * yarn, placing a dyed yarn's stored picture into the fancy layer and its mask, and building the
 * blocks a save writes. Loading reads the file aside, and DyedPictureFits uses DyedSourceRow to
 * check that the block holds every row PlaceDyedPicture will copy. Saving runs SaveDesignedYarn,
 * then PrepareYarnForSave, then ComposeSavedPicture, which lays the fancy pixels the mask shows
 * over the yarn picture. Picture rows are length x 3 bytes with no padding; masks hold one bit a
 * pixel, high bit first, and a clear bit means painted.
 */
#include "yarn/YarnFileSide.h"

#include "common/Helpers.h"
#include "pictures/DravinaBitmap.h"
#include "platform/sys/FileSystem.h"
#include "yarn/YanFile.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

namespace {

constexpr std::int32_t kRows = kYarnPictureRows;

// White only when all three bytes are 255; any other colour, black included, counts as painted.
bool IsWhite(const std::uint8_t* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }

// Finds bit x % 8, counted from the high bit, of byte x / 8 in row y. For x = 10 that is byte 1,
// bit 0x20; a clear bit means the pixel shows.
bool MaskPainted(const std::vector<std::uint8_t>& mask, std::int64_t stride, std::int32_t x, std::int32_t y)
{
    const std::uint8_t byte = mask[static_cast<std::size_t>(y * stride + x / 8)];
    return (byte & (0x80 >> (x % 8))) == 0;
}

} // namespace

std::string CheckYarnFileName(const std::string& name)
{
    // The check is case-sensitive and needs at least one character before the extension, so ".yan"
    // becomes ".yan.yan" and "a.YAN" becomes "a.YAN.yan".
    if (name.size() >= 5 && name.compare(name.size() - 4, 4, ".yan") == 0)
        return name;
    return name + ".yan";
}

std::string YarnPathInFolder(const std::string& folder, const std::string& name)
{
    // Any name holding a slash is taken as a full path and not joined to the folder.
    if (name.find('/') != std::string::npos)
        return name;
    return JoinPath(folder, name);
}

RenameOutcome RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // symlink_status also counts a link whose target is gone as taken.
    if (fs::exists(fs::symlink_status(to, ec)))
        return RenameOutcome::TargetExists;
    // A hard link is made only when the name is free, so a file that appears
    // meanwhile is never replaced; the old name then goes.
    fs::create_hard_link(from, to, ec);
    if (!ec) {
        fs::remove(from, ec);
        return RenameOutcome::Renamed;
    }
    if (ec == std::errc::file_exists)
        return RenameOutcome::TargetExists;
    return RenameOutcome::Failed;
}

StatusCode LoadYarnForDesigner(const std::string& path, TYarnData& loaded)
{
    // A missing file gets its own status; any status from LoadYarnFile is passed back unchanged.
    if (!platform::FileExists(path))
        return kStatusFileMissing;
    // Read aside first, so that a file refused here leaves `loaded` alone.
    TYarnData read;
    if (const StatusCode status = LoadYarnFile(read, path); status != 0)
        return status;
    // A dyed block too short for the rows PlaceDyedPicture copies is refused here as a read error.
    if (read.Dyed && !DyedPictureFits(read))
        return kStatusReadError;
    loaded = std::move(read);
    return 0;
}

std::optional<std::int32_t> DyedSourceRow(std::int32_t height, std::int32_t targetRow)
{
    // The result is the source row shown at a target row, or nothing when that target row shows no
    // source row.
    if (targetRow < 0 || targetRow >= kRows || height <= 0)
        return std::nullopt;
    // A short picture is centred. If kRows is 100, height 60 gives first = 20, so target rows 20
    // to 79 read source rows 0 to 59 and the rest stay empty.
    if (height <= kRows) {
        const std::int32_t first = (kRows - height) / 2;
        if (targetRow < first || targetRow >= first + height)
            return std::nullopt;
        return targetRow - first;
    }
    // A taller picture shows a window of the target rows beginning 50 rows above its middle.
    // Height 300 gives source rows 100, 101 and on.
    return height / 2 - 50 + targetRow;
}

bool DyedPictureFits(const TYarnData& yarn)
{
    if (yarn.Length <= 0)
        return false;
    // The last target row shows the last source row the picture needs.
    std::int32_t last = -1;
    // When no target row maps to a source row, last stays -1, no bytes are needed and the picture
    // counts as fitting.
    for (std::int32_t y = 0; y < kRows; ++y)
        if (const auto source = DyedSourceRow(yarn.Height, y))
            last = std::max(last, *source);
    const std::int64_t rowBytes = std::int64_t(yarn.Length) * 3;
    return std::int64_t(last + 1) * rowBytes <= std::int64_t(yarn.Picture.size());
}

bool PlaceDyedPicture(const TYarnData& yarn, TDravinaBitmap& fancyLayer, TDravinaBitmap& fancyMask)
{
    const std::int32_t length = yarn.Length;
    if (length <= 0)
        return false;
    // Both pictures are built aside and assigned only at the end, so a failure leaves the fancy
    // layer and mask untouched.
    TDravinaBitmap layer, mask;
    if (!layer.Create(length, kRows, 24) || !mask.Create(length, kRows, 1))
        return false;
    const TRect all{0, 0, length, kRows};
    const std::int64_t stride = std::int64_t(length) * 3;
    const std::int64_t maskStride = (length + 7) / 8;
    std::vector<std::uint8_t> rows, bits;
    try {
        rows.assign(static_cast<std::size_t>(stride * kRows), 0xFF);
        // Every layer pixel starts white and every mask bit starts set, so nothing shows until a
        // copied pixel clears its bit.
        bits.assign(static_cast<std::size_t>(maskStride * kRows), 0xFF);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // A row the block does not fully hold is skipped and stays white and hidden.
    const std::int64_t blockRows = stride > 0 ? std::int64_t(yarn.Picture.size()) / stride : 0;
    for (std::int32_t y = 0; y < kRows; ++y) {
        const auto source = DyedSourceRow(yarn.Height, y);
        // Only rows the block holds are read.
        if (!source || *source < 0 || *source >= blockRows)
            continue;
        std::copy_n(yarn.Picture.begin() + *source * stride, stride, rows.begin() + y * stride);
        for (std::int32_t x = 0; x < length; ++x)
            if (!IsWhite(&rows[static_cast<std::size_t>(y * stride + x * 3)]))
                bits[static_cast<std::size_t>(y * maskStride + x / 8)] &= static_cast<std::uint8_t>(~(0x80 >> (x % 8)));
    }
    layer.PutRectRows(rows.data(), stride, all);
    mask.PutRectRows(bits.data(), maskStride, all);
    fancyLayer.Assign(&layer);
    fancyMask.Assign(&mask);
    return true;
}

std::vector<std::uint8_t> ComposeSavedPicture(const YarnSaveLayers& layers, bool dyed)
{
    const std::int32_t w = layers.Length;
    const auto fits = [w](const TDravinaBitmap* b) { return b && b->Width >= w && b->Height >= kRows; };
    if (w <= 0 || !fits(layers.YarnPicture) || !fits(layers.FancyLayer) || !fits(layers.FancyMask))
        return {};
    const std::int64_t stride = std::int64_t(w) * 3;
    const std::int64_t maskStride = (w + 7) / 8;
    const TRect all{0, 0, w, kRows};
    std::vector<std::uint8_t> combined(static_cast<std::size_t>(stride * kRows));
    std::vector<std::uint8_t> fancy(combined.size());
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(maskStride * kRows));
    layers.YarnPicture->GetRectRows(combined.data(), stride, all);
    layers.FancyLayer->GetRectRows(fancy.data(), stride, all);
    layers.FancyMask->GetRectRowsPacked(mask.data(), maskStride, all);
    // A pixel is taken from the fancy layer only where its mask bit is clear; everywhere else the
    // yarn picture's pixel stays.
    for (std::int32_t y = 0; y < kRows; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            if (MaskPainted(mask, maskStride, x, y))
                std::copy_n(fancy.begin() + y * stride + x * 3, 3, combined.begin() + y * stride + x * 3);
    if (dyed)
        return combined;

    // Five pixels a yarn pixel, centred vertically (nearest pixel, as a
    // colour-on-colour stretch takes it).
    const double scale = layers.PictureScale > 0 ? layers.PictureScale : 1;
    const auto tw = static_cast<std::int32_t>(w / scale * 5);
    const double a = 100 / scale * 5;
    const auto th = static_cast<std::int32_t>(a);
    std::int32_t t = 0, s = 0;
    // If a exceeds 100 (scale below 5), the stretched picture is taller than the rows, and s skips
    // source rows to crop its centre. Scale 2.5 gives a = 200, s = 25 and sx = x / 2, so with 100
    // rows the middle half is doubled. Scale 10 gives a = 50 and t = 25, so the picture halves
    // into rows 25 to 74, with white above and below.
    if (a > 100)
        s = static_cast<std::int32_t>((a - 100) * 0.5 / (a * 0.01));
    else
        t = static_cast<std::int32_t>((100 - a) * 0.5);
    std::vector<std::uint8_t> out(combined.size(), 0xFF);
    if (tw <= 0 || th <= 0)
        return out;
    for (std::int32_t y = std::max(0, t); y < std::min(kRows, t + th); ++y) {
        const std::int64_t sy = s + std::int64_t(y - t) * kRows / th;
        if (sy < 0 || sy >= kRows)
            continue;
        for (std::int32_t x = 0; x < std::min(w, tw); ++x) {
            const std::int64_t sx = std::int64_t(x) * w / tw;
            std::copy_n(combined.begin() + sy * stride + sx * 3, 3, out.begin() + y * stride + x * 3);
        }
    }
    return out;
}

StatusCode PrepareYarnForSave(TYarnData& yarn, const YarnSaveLayers& layers)
{
    const bool dyed = yarn.Dyed != 0;
    const std::int32_t w = layers.Length;
    const std::int64_t whole = std::int64_t(w) * kRows * 3;
    std::vector<std::uint8_t> source;
    try {
        // ComposeSavedPicture returns an empty block for layers narrower or shorter than the
        // picture.
        source = ComposeSavedPicture(layers, dyed);
    } catch (const std::bad_alloc&) {
        return kStatusOutOfMemory;
    }
    // Layers that do not fit the picture length are no picture to save.
    if (source.empty())
        return kStatusNoYarnPicture;

    std::int32_t pictureSize = dyed ? static_cast<std::int32_t>(whole) : kThumbnailBytes;
    std::int32_t fancySize = 0;
    // With neither hair nor fancy checked, a dyed yarn keeps its Fancy and Hair flags, but
    // fancySize stays 0 unless Fancy is already 1 below.
    if (!layers.HairChecked && !layers.FancyChecked) {
        if (!dyed)
            yarn.Fancy = yarn.Hair = 0;
    } else {
        // Checking either hair or fancy sets the yarn's height to the full row count and reserves
        // a whole fancy block.
        yarn.Height = kRows;
        fancySize = static_cast<std::int32_t>(whole);
        if (layers.HairChecked) {
            yarn.Hair = 1;
            yarn.HairDensity = layers.HairDensity;
            yarn.HairLength = layers.HairLength;
        }
        if (layers.FancyChecked)
            yarn.Fancy = 1;
    }
    try {
        std::vector<std::uint8_t> picture;
        if (dyed) {
            picture = source;
        } else {
            // The 100 x 100 thumbnail; a picture shorter than 100 pixels is
            // white beyond its end.
            picture.assign(static_cast<std::size_t>(kThumbnailBytes), 0xFF);
            // The thumbnail rows are 300 bytes (100 pixels), so a picture wider than 100 pixels is
            // cut at that width.
            const std::int32_t columns = std::min(w, 100);
            for (std::int32_t y = 0; y < kRows; ++y)
                std::copy_n(source.begin() + std::int64_t(y) * w * 3, columns * 3, picture.begin() + y * 300);
        }
        std::vector<std::uint8_t> fancy;
        // The test reads the yarn's flag rather than the checkboxes, so a dyed yarn already marked
        // fancy writes the block even when neither box is checked.
        if (yarn.Fancy == 1) {
            // The fancy layer, white stored as zero bytes. A dyed yarn's
            // painting is its fancy layer too, so it is stored the same way
            // and the block always has the size the file names.
            fancySize = static_cast<std::int32_t>(whole);
            fancy.assign(static_cast<std::size_t>(whole), 0);
            std::vector<std::uint8_t> layer(static_cast<std::size_t>(whole));
            layers.FancyLayer->GetRectRows(layer.data(), std::int64_t(w) * 3, TRect{0, 0, w, kRows});
            for (std::size_t i = 0; i + 3 <= layer.size(); i += 3)
                if (!IsWhite(&layer[i]))
                    std::copy_n(layer.begin() + std::ptrdiff_t(i), 3, fancy.begin() + std::ptrdiff_t(i));
        }
        // Picture and FancyPicture are moved in only after both are built, so an allocation
        // failure leaves them as they were, although the flags above are already set.
        yarn.Picture = std::move(picture);
        yarn.FancyPicture = std::move(fancy);
    } catch (const std::bad_alloc&) {
        return kStatusOutOfMemory;
    }
    yarn.PictureSize = pictureSize;
    yarn.FancySize = fancySize;
    return 0;
}

StatusCode SaveDesignedYarn(TYarnData& yarn, const YarnSaveLayers& layers, const std::string& path)
{
    StatusCode status = PrepareYarnForSave(yarn, layers);
    // The file is written only when preparation succeeded.
    if (status == 0)
        status = SaveYarnFile(yarn, path);
    // The picture blocks are emptied and freed whatever the status. PictureSize and FancySize keep
    // the values set by preparation.
    yarn.Picture.clear();
    yarn.Picture.shrink_to_fit();
    yarn.FancyPicture.clear();
    yarn.FancyPicture.shrink_to_fit();
    return status;
}
