#pragma once
// The simulation picture of the open design is a TDravinaBitmap that is either
// empty (not rendered yet) or a 24-bit picture: the simulation draws only
// those, and the design file holds only those.

class TDravinaBitmap;

// Whether the picture is one the design holds: allocated and 24 bits.
bool HasSimulationPicture(const TDravinaBitmap& picture);
