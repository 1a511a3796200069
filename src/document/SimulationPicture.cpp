/*
 * Tells an allocated 24-bit picture from an empty one or one of another depth.
 */
#include "document/SimulationPicture.h"

#include "pictures/DravinaBitmap.h"

bool HasSimulationPicture(const TDravinaBitmap& picture)
{
    return picture.Width > 0 && picture.Height > 0 && picture.BitsPerPixel == 24;
}
