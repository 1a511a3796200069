#pragma once
// What the yarn list asks of the yarn designer when it imports a designed
// yarn: whether an open designer holds a made yarn (the import closes it),
// and the yarn composed as the designer shows it, at scale 1.

#include "common/StatusCode.h"
#include "pictures/DravinaBitmap.h"
#include "yarn/YarnData.h"

#include <memory>
#include <string>

bool YarnDesignerHoldsYarn();
// Reads the designed yarn at `path` into `designed` and composes its list
// picture (24-bit, the yarn's length x 100). A status code when the file
// cannot be read or the picture cannot be made; then neither is filled.
StatusCode ComposeDesignedYarnForList(const std::string& path, TYarnData& designed,
                                      std::unique_ptr<TDravinaBitmap>& picture);
