#pragma once
// The micrometre calibration of the capture window and its `[Capture]` keys
// of Main.ini: one set of values for the whole program.

#include <cstdint>
#include <string>

namespace platform { class IniFile; }

struct CaptureCalibration {
    static constexpr std::int32_t kMaxMarkerSize = 100;

    std::int32_t Magnification = 100; // optical magnification of the set-up
    std::int32_t ResWidth = 320;      // reference width in dots
    std::int32_t Tuning = 300000;     // micrometres across the reference width at magnification 1
    double UmPerDot = 9.375;          // micrometres per picture pixel
    std::int32_t MarkerSize = 5;      // half-size of point markers and grid points
    std::int32_t ReadoutFontSize = 10;

    // Tuning / ResWidth / Magnification.
    void Recompute();
};

// What an entry did to the calibration.
enum class CalibrationEntry { Changed, Unchanged, NotANumber };

// A magnification picked or typed: positive whole numbers set it and the
// micrometres per pixel (a reference width of 0 counts as Tuning / 320);
// anything else changes nothing.
CalibrationEntry ApplyMagnification(CaptureCalibration& c, const std::string& text);
// A tuning typed at the "X" label; the micrometres per pixel follow when the
// three integers are all non-zero.
CalibrationEntry ApplyTuning(CaptureCalibration& c, const std::string& text);
// A marker size: 1 to 100 pixels.
CalibrationEntry ApplyMarkerSize(CaptureCalibration& c, const std::string& text);

// The keys "UM/DOT", "MAGNIFICATION", "RES_WIDTH" and "TUNING" of section
// "Capture". Reals are written and read with a decimal point whatever the
// locale; the micrometres per pixel are taken as stored, not recomputed.
void ReadCalibration(const platform::IniFile& ini, CaptureCalibration& c);
bool WriteCalibration(platform::IniFile& ini, const CaptureCalibration& c);

// A real as text with a decimal point: the shortest text that reads back the
// same value (platform::TryStrToFloat reads it back).
std::string RealText(double value);
