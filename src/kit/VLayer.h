#pragma once
// TVLayer: one layer of a layered picture view: a name, a visibility flag, a
// picture and (except for the bottom layer) a mask that says where the layer
// covers what lies below it (black covers, white lets it show through), and a
// thumbnail. Layers are made and destroyed only by their view, which owns
// them; the layer owns its pictures.
//
// Every layer keeps its pixels in memory for its whole life, so the swap
// hooks do nothing and no swap file is reserved: `TempName` stays empty
// unless a swap file was really made (MakeLayerTempName), and only a file
// made that way is removed with the layer.

#include "kit/LayerFile.h"
#include "pictures/DravinaBitmap.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform { class BinaryStream; }

class TVLayer {
public:
    static constexpr std::int32_t kPreviewSize = 500;

    TVLayer(std::string name, bool hasMask);
    explicit TVLayer(bool hasMask);
    ~TVLayer();
    TVLayer(const TVLayer&) = delete;
    TVLayer& operator=(const TVLayer&) = delete;

    std::uint8_t HasMask = 0;
    std::string Name;
    // A swap file this program made for the layer (empty when none).
    std::string TempName;
    std::uint8_t Visible = 1;
    std::unique_ptr<TDravinaBitmap> Bitmap;
    std::unique_ptr<TDravinaBitmap> MaskBitmap;
    std::unique_ptr<TDravinaBitmap> PreviewBitmap;

    // Remakes the 500 x 500 thumbnail from the picture: the whole picture for
    // an empty rectangle, else only the part that shows that rectangle.
    void MakePreview(const RGBQUAD* palette, const TRect& rect);

    // One record of a layer file (kit/LayerFile.h). The writers need an
    // allocated picture; the rectangle form cuts the picture and mask to
    // `rect` (right and bottom exclusive; parts outside the picture are
    // written as zero bits). A layer other than the current one is swapped
    // in around the write.
    bool WriteRecord(platform::BinaryStream& file, bool isCurrent);
    bool WriteRectRecord(platform::BinaryStream& file, bool isCurrent, const TRect& rect);
    // Width, height, depth and the blocks; the whole picture without `rect`.
    bool WritePixels(platform::BinaryStream& file, const TRect* rect);
    // Reads one record into this new layer: name and flags, then ReadPixels,
    // which makes the picture and, as the has-mask byte says, the mask (8-bit
    // ones with `palette`). Nothing is allocated before the stream is known
    // to hold the rows and the header is known to fit the stack: the size and
    // depth of `bottom` (null for the bottom layer itself), and for the
    // bottom layer `layerCount` layers of its size within kMaxStackPixels.
    LayerFileStatus ReadRecord(platform::BinaryStream& file, const RGBQUAD* palette, const TVLayer* bottom,
                               std::uint32_t layerCount);
    LayerFileStatus ReadPixels(platform::BinaryStream& file, const RGBQUAD* palette, const TVLayer* bottom,
                               std::uint32_t layerCount);

    bool SwapIn() { return true; }
    bool SwapOut() { return true; }
    bool SwapDone() { return true; }

    // Creates a new, empty swap file exclusively in the scratch folder of the
    // data folder and gives its name to TempName; false when none could be made.
    bool MakeLayerTempName();
};

// The scratch folder of the data folder, where swap files go.
std::string LayerScratchFolder();
