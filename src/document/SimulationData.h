#pragma once
// The simulation settings, held by the simulation window and stored with the
// design.

#include <cstdint>

struct SimulationData {
    std::int32_t Version = 6;
    double CoursesPerCm = 20.0;
    double WalesPerInch = 28.0;   // derived from the design's gauge and width
    double Width = 54.0;          // inch
    double PixelsPerWale = 0.0;   // derived from the other settings
    double PixelsPerCourse = 0.0;
    std::int32_t VertRepeats = 1; // design repeats stacked vertically
    std::int32_t HorzRepeats = 1; // design repeats side by side
    std::uint8_t BackView = 0;
    std::uint8_t ColorOnColor = 0;
    std::int32_t Fuzz = 0;
    std::int32_t BackgroundColor = 0x808080; // red in the low byte
    std::int32_t Zoom = 4;        // the zoom factor is Zoom + ZoomTenths / 10
    std::int32_t ZoomTenths = 0;
    std::uint8_t Optimize = 1;
    std::int32_t Effect = 0;      // spandex: 0 none, 1 solid, 2 wave
    std::int32_t Intensity = 4;
    std::uint8_t Invert = 0;
    std::uint8_t Randomness = 0;
};

// The defaults of every setting but the version, the two pixel sizes and the
// randomness.
void ResetSimulationData(SimulationData& data);

// Holds what a file gave within the ranges the windows and the run rely on:
// courses per cm 1 to 100, width 1 inch or more, zoom 1 to 100 and tenths 0
// to 9; wales per inch that are not above 0 (or not a number) become the
// default, as do a density or width that is not a number.
void ClampSimulationData(SimulationData& data);
