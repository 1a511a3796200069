/*
 * Parses typed calibration entries and stores the calibration in an ini file. Each Apply function
 * returns NotANumber for text that is not a number, and recomputes the micrometres per pixel where
 * the values allow it.
 */
#include "capture/Calibration.h"

#include "platform/sys/Convert.h"
#include "platform/sys/IniFile.h"

#include <charconv>

namespace {

constexpr const char* kSection = "Capture";

} // namespace

void CaptureCalibration::Recompute()
{
    // With the defaults: 300000 / 320 / 100 = 9.375 micrometres per pixel.
    UmPerDot = static_cast<double>(Tuning) / ResWidth / Magnification;
}

CalibrationEntry ApplyMagnification(CaptureCalibration& c, const std::string& text)
{
    const auto m = platform::TryStrToInt(text);
    if (!m)
        return CalibrationEntry::NotANumber;
    if (*m <= 0)
        return CalibrationEntry::Unchanged;
    c.Magnification = *m;
    // 0.003125 is 1 / 320, so a zero reference width counts as 320. Example: magnification 250
    // with the defaults gives 937.5 / 250 = 3.75.
    const double perWidth = c.ResWidth != 0 ? static_cast<double>(c.Tuning) / c.ResWidth : c.Tuning * 0.003125;
    c.UmPerDot = perWidth / *m;
    return CalibrationEntry::Changed;
}

CalibrationEntry ApplyTuning(CaptureCalibration& c, const std::string& text)
{
    const auto t = platform::TryStrToInt(text);
    if (!t)
        return CalibrationEntry::NotANumber;
    c.Tuning = *t;
    // A zero is stored but keeps the previous micrometres per pixel, so no division by zero
    // happens.
    if (c.Tuning != 0 && c.ResWidth != 0 && c.Magnification != 0)
        c.Recompute();
    return CalibrationEntry::Changed;
}

CalibrationEntry ApplyMarkerSize(CaptureCalibration& c, const std::string& text)
{
    const auto s = platform::TryStrToInt(text);
    if (!s)
        return CalibrationEntry::NotANumber;
    if (*s < 1 || *s > CaptureCalibration::kMaxMarkerSize)
        return CalibrationEntry::Unchanged;
    c.MarkerSize = *s;
    return CalibrationEntry::Changed;
}

std::string RealText(double value)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

void ReadCalibration(const platform::IniFile& ini, CaptureCalibration& c)
{
    // An absent or unreadable UM/DOT keeps the value already held, while the integers fall back to
    // the struct's defaults.
    if (const auto um = platform::TryStrToFloat(ini.readString(kSection, "UM/DOT", "")))
        c.UmPerDot = *um;
    c.Magnification = ini.readInteger(kSection, "MAGNIFICATION", 100);
    c.ResWidth = ini.readInteger(kSection, "RES_WIDTH", 320);
    c.Tuning = ini.readInteger(kSection, "TUNING", 300000);
}

bool WriteCalibration(platform::IniFile& ini, const CaptureCalibration& c)
{
    bool ok = ini.writeString(kSection, "UM/DOT", RealText(c.UmPerDot));
    // Each write comes before && ok, so a failed key never skips the later ones; the result is
    // false if any write failed.
    ok = ini.writeInteger(kSection, "MAGNIFICATION", c.Magnification) && ok;
    ok = ini.writeInteger(kSection, "RES_WIDTH", c.ResWidth) && ok;
    return ini.writeInteger(kSection, "TUNING", c.Tuning) && ok;
}
