#pragma once
// The simulation settings, held by the simulation window and stored with the
// design.

#include <cstdint>

struct SimulationData {
    std::int32_t Version = 6;
    double CoursesPerCm = 20.0;
    double WalesPerInch = 28.0;
    double Width = 54.0;          // inch
    double PixelsPerWale = 0.0;   // derived from the other settings
    double PixelsPerCourse = 0.0;
    std::int32_t RepeatsAcross = 1;
    std::int32_t RepeatsDown = 1;
    std::uint8_t BackView = 0;
    std::uint8_t ColourOnColour = 0;
    std::int32_t Fuzz = 0;
    std::int32_t BackgroundColour = 0x808080;
    std::int32_t ZoomWhole = 4;
    std::int32_t ZoomTenths = 0;
    std::uint8_t Optimise = 1;
    std::int32_t Effect = 0;      // 0 none
    std::int32_t Intensity = 4;
    std::uint8_t Invert = 0;
    std::uint8_t Randomness = 0;
};

// The defaults of every setting but the version, the two pixel sizes and the
// randomness.
void ResetSimulationData(SimulationData& data);
