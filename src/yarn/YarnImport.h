#pragma once
// A designed yarn taken into the design's yarn list: its composed picture,
// its count, a material from its count unit, fixed defaults for the other
// values and its average colour.

#include "document/Yarn.h"
#include "pictures/DravinaBitmap.h"
#include "yarn/YarnData.h"

#include <cstdint>
#include <memory>
#include <string>

// The count of a dyed yarn: the count c for which the simulation's thickness
// rule 2 x sqrt(c x (3 ln 20 + 2) / 3 899 880), with 20 filaments, gives
// 0.1 x the diameter in millimetres.
double DyedYarnCount(double diameterMm);

// The yarn as the designer's list picture shows it after opening the file:
// a 24-bit picture of the yarn's length x 100, composed as the designer
// composes its views, with the painting restored in the ply colours over the
// made yarn, or a dyed yarn's painting over white. Null when the record holds
// no picture that can be composed.
std::unique_ptr<TDravinaBitmap> ComposeYarnListPicture(const TYarnData& designed);

// Fills `target` from the designed yarn and its composed 24-bit picture
// (width x 100): every value the import sets, the picture's rows and the
// average colour; everything else keeps its value. The picture is copied
// before the old one is let go, so a failure leaves `target` unchanged.
// `fileName` becomes the name (at most 255 characters).
bool FillYarnFromDesign(Yarn& target, const TYarnData& designed, const TDravinaBitmap& picture,
                        const std::string& fileName);
