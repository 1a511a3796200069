#pragma once
// The logo of the production record, loaded from a bitmap or JPEG file.

#include "pictures/DravinaBitmap.h"

#include <string>

// Makes `logo` a copy of the picture (1, 8 or 24 bits); false when it
// cannot be allocated.
bool SetLogoPicture(TDravinaBitmap& logo, const ImageRecord& picture);

// Loads the picture; one of more than 200 rows is scaled smoothly (each new
// pixel the average of the area it covers) to 200 rows, its width in
// proportion. False, with `logo` as it was, when the file cannot be loaded.
bool LoadLogoPicture(const std::string& path, TDravinaBitmap& logo);
