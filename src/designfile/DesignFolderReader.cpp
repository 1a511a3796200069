#include "designfile/DesignFolderReader.h"

#include "pictures/DravinaBitmap.h"
#include "designfile/FileListTexts.h"
#include "common/Helpers.h"
#include "document/MainData.h"
#include "platform/sys/BinaryFile.h"
#include "platform/sys/FileSystem.h"

namespace {

// A grey line around the picture's edge: a design saved without a fabric
// picture has a white thumbnail, which would vanish on the list's white.
void FrameThumbnail(std::vector<std::uint8_t>& rows)
{
    constexpr std::uint8_t kFrameGrey = 0x80;
    auto put = [&](int x, int y) {
        const std::size_t at = (std::size_t(y) * kThumbnailWidth + std::size_t(x)) * 3;
        rows[at] = rows[at + 1] = rows[at + 2] = kFrameGrey;
    };
    for (int x = 0; x < kThumbnailWidth; ++x) {
        put(x, 0);
        put(x, kThumbnailHeight - 1);
    }
    for (int y = 0; y < kThumbnailHeight; ++y) {
        put(0, y);
        put(kThumbnailWidth - 1, y);
    }
}

// The picture as 80 x 100 24-bit rows, framed, or empty when it is no such picture.
std::vector<std::uint8_t> ThumbnailRows(const TDravinaBitmap& picture)
{
    if (picture.Width != kThumbnailWidth || picture.Height != kThumbnailHeight || picture.BitsPerPixel != 24)
        return {};
    std::vector<std::uint8_t> rows(std::size_t(kThumbnailWidth) * 3 * kThumbnailHeight);
    picture.GetRows(rows.data(), kThumbnailWidth * 3, false);
    FrameThumbnail(rows);
    return rows;
}

} // namespace

DesignFileFacts ReadDesignFileFacts(const std::string& folder, const std::string& name,
                                    const DesignPreviewFunction& preview, bool withThumbnail)
{
    DesignFileFacts facts;
    facts.name = name;
    const std::string path = JoinPath(folder, name);
    platform::BinaryFile file;
    if (!file.open(path, platform::BinaryFile::Mode::Read))
        return facts;
    facts.opened = true;
    std::int32_t version = 0;
    if (file.readI32(version))
        facts.version = version;
    MainData header;
    // A file the preview cannot read is still listed, without a picture.
    if (preview && file.seek(0)) {
        if (withThumbnail) {
            TDravinaBitmap picture;
            if (preview(file, &picture, header))
                facts.thumbnail = ThumbnailRows(picture);
        } else {
            preview(file, nullptr, header);
        }
    }
    file.close();
    facts.remark = header.FirstRemark;
    facts.sizeText = FileSizeText(platform::FileSize(path).value_or(0));
    if (const auto time = platform::LastWriteTime(path))
        facts.dateText = FileDateText(*time);
    return facts;
}
