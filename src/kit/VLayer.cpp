/*
 * Builds a layer, reserves its swap file in the scratch folder and draws its thumbnail. The
 * constructor makes empty picture and thumbnail bitmaps, and a mask bitmap only when one is asked
 * for; their pixels are created later by the caller. A swap file name exists only after
 * MakeLayerTempName succeeds, and that file is removed when a newer one replaces it or the layer
 * is destroyed.
 */
#include "kit/VLayer.h"

#include "common/Common.h"
#include "common/Helpers.h"
#include "pictures/DrawContext.h"
#include "platform/sys/FileSystem.h"

TVLayer::TVLayer(std::string name, bool hasMask)
    : HasMask(hasMask ? 1 : 0), Name(std::move(name)), Bitmap(std::make_unique<TDravinaBitmap>()),
      PreviewBitmap(std::make_unique<TDravinaBitmap>())
{
    if (hasMask)
        MaskBitmap = std::make_unique<TDravinaBitmap>();
}

TVLayer::TVLayer(bool hasMask) : TVLayer(std::string(), hasMask) {}

TVLayer::~TVLayer()
{
    // Only a file this layer made itself is ever in TempName, so only that file is removed.
    if (!TempName.empty())
        platform::RemoveFile(TempName);
}

std::string LayerScratchFolder()
{
    return JoinPath(DataDir, "scratch");
}

bool TVLayer::MakeLayerTempName()
{
    const std::string name = platform::CreateUniqueFile(LayerScratchFolder(), "DVL");
    // The old file is removed only after a new one exists, so a failure keeps the previous name
    // and file.
    if (name.empty())
        return false;
    if (!TempName.empty())
        platform::RemoveFile(TempName);
    TempName = name;
    return true;
}

void TVLayer::MakePreview(const RGBQUAD* palette, const TRect& rect)
{
    const ImageRecord* picture = Bitmap->GetHandle();
    // Does nothing when the picture has no pixels or the thumbnail cannot be made.
    if (!picture)
        return;
    const bool eightBits = picture->bitsPerPixel == 8;
    // The thumbnail is created only once, with the picture's depth at that time, and later calls
    // reuse it.
    if (!PreviewBitmap->GetHandle()
        && !PreviewBitmap->Create(kPreviewSize, kPreviewSize, eightBits ? 8 : 24, eightBits ? palette : nullptr))
        return;
    DrawContext* previewDC = PreviewBitmap->GetDC();
    DrawContext* pictureDC = Bitmap->GetDC();
    if (previewDC && pictureDC) {
        const std::int32_t w = Bitmap->Width, h = Bitmap->Height;
        const std::int32_t W = PreviewBitmap->Width, H = PreviewBitmap->Height;
        if (rect == TRect{}) {
            // An empty rectangle stretches the whole picture over the whole thumbnail.
            previewDC->stretchBlt(0, 0, W, H, pictureDC, 0, 0, w, h, SRCCOPY);
        } else if (w > 0 && h > 0) {
            // Scales a picture coordinate to the thumbnail in 64 bits: Left 200 in a
            // 1000-pixel-wide picture maps to 200*500/1000 = 100.
            auto scaled = [](std::int32_t v, std::int32_t to, std::int32_t from) {
                return static_cast<std::int32_t>(std::int64_t(v) * to / from);
            };
            previewDC->stretchBlt(scaled(rect.Left, W, w), scaled(rect.Top, H, h), scaled(rect.Width(), W, w),
                                  scaled(rect.Height(), H, h), pictureDC, rect.Left, rect.Top, rect.Width(),
                                  rect.Height(), SRCCOPY);
        }
    }
    // Each context that was obtained is released, even when the other one could not be got.
    if (pictureDC)
        Bitmap->ReleaseDC(pictureDC);
    if (previewDC)
        PreviewBitmap->ReleaseDC(previewDC);
}
