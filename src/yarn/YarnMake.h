#pragma once
// Make: the designer's values in, the yarn record, its geometry and the
// 100-row yarn picture out. The record, the view and the picture change
// together, and only when the whole picture was made.

#include "yarn/YarnData.h"
#include "yarn/YarnGeometry.h"

#include <cstdint>
#include <memory>

class TDravinaBitmap;

enum class MakeOutcome {
    Made,
    OutOfMemory,  // a strip or the picture could not be had
    TooFine,      // a diameter below 1/16 pixel gives no usable zoom
    TooWide,      // a picture of no length or above 400,000 pixels
};

inline constexpr double kThinnestDiameterPx = 1.0 / 16;
inline constexpr std::int32_t kWidestYarnPicture = 400000;

// Builds the picture of a record whose geometry is computed: the ply strips
// by the number of plies and the yarn's twist, the yarn strip centred in a
// white picture of the geometry's length x 100, and hair. Sets PictureWidth
// and PictureHeight and stores the reserved ply colours in the record.
MakeOutcome MakeYarnImage(TYarnData& yarn, YarnView& view, std::int32_t hairDensity, std::int32_t hairLength,
                          std::unique_ptr<TDravinaBitmap>& picture);

// Make from the designer's controls.
MakeOutcome MakeYarn(TYarnData& yarn, const YarnControls& controls, YarnView& view,
                     std::unique_ptr<TDravinaBitmap>& picture);

// Remakes a loaded yarn that is not dyed from its own values: the geometry
// with the file's counts and the picture; the fancy flag is kept.
MakeOutcome RemakeLoadedYarn(TYarnData& yarn, YarnView& view, std::unique_ptr<TDravinaBitmap>& picture);
