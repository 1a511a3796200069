/*
 * Puts back the values the member initialisers give, so a reset record and a freshly built one
 * agree on every field it sets.
 */
#include "simulation/SimulationData.h"

void ResetSimulationData(SimulationData& d)
{
    d.CoursesPerCm = 20.0;
    d.WalesPerInch = 28.0;
    d.Width = 54.0;
    d.RepeatsAcross = 1;
    d.RepeatsDown = 1;
    d.BackView = 0;
    d.ColourOnColour = 0;
    d.Fuzz = 0;
    d.BackgroundColour = 0x808080;
    d.ZoomWhole = 4;
    d.ZoomTenths = 0;
    d.Optimise = 1;
    d.Effect = 0;
    d.Intensity = 4;
    d.Invert = 0;
}
