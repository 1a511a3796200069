// The calibration: magnification, tuning and marker entries, and the
// `[Capture]` keys of Main.ini.

#include "capture/Calibration.h"

#include "platform/sys/Convert.h"
#include "platform/sys/IniFile.h"
#include "support/FuzzReplay.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(Calibration, MagnificationSetsMicronsPerPixel)
{
    // UmPerDot becomes Tuning / ResWidth / Magnification, with the defaults 300000 and 320: 300000
    // / 320 / 100 = 9.375. A ResWidth of 0 counts as 320. A number of 0 or less is Unchanged and
    // text that is no integer is NotANumber; both leave the fields as they were.
    const struct {
        std::int32_t resWidth;
        const char* text;
        CalibrationEntry entry;
        std::int32_t magnification;
        double um;
    } cases[] = {
        {320, "100", CalibrationEntry::Changed, 100, 9.375},
        {320, "40", CalibrationEntry::Changed, 40, 23.4375},   // 937.5 / 40
        {320, "800", CalibrationEntry::Changed, 800, 1.171875}, // 937.5 / 800
        {0, "100", CalibrationEntry::Changed, 100, 9.375},      // 300000 x 0.003125 / 100
        {320, "0", CalibrationEntry::Unchanged, 250, 3.75},
        {320, "-40", CalibrationEntry::Unchanged, 250, 3.75},
        {320, "abc", CalibrationEntry::NotANumber, 250, 3.75},
        {320, "", CalibrationEntry::NotANumber, 250, 3.75},
    };
    for (const auto& c : cases) {
        CaptureCalibration cal;
        cal.Magnification = 250;
        cal.UmPerDot = 3.75;
        cal.ResWidth = c.resWidth;
        EXPECT_EQ(ApplyMagnification(cal, c.text), c.entry) << c.text;
        EXPECT_EQ(cal.Magnification, c.magnification) << c.text;
        EXPECT_DOUBLE_EQ(cal.UmPerDot, c.um) << c.text;
    }
}

TEST(Calibration, TuningAndMarkerEntries)
{
    CaptureCalibration cal;
    // A fresh calibration has width 320 and magnification 100: 150000 / 320 / 100 = 4.6875.
    EXPECT_EQ(ApplyTuning(cal, "150000"), CalibrationEntry::Changed);
    EXPECT_DOUBLE_EQ(cal.UmPerDot, 4.6875); // 150000 / 320 / 100
    cal.ResWidth = 0;
    // With a width of 0 the tuning is stored but UmPerDot keeps its value.
    EXPECT_EQ(ApplyTuning(cal, "600000"), CalibrationEntry::Changed);
    EXPECT_EQ(cal.Tuning, 600000);
    EXPECT_DOUBLE_EQ(cal.UmPerDot, 4.6875); // a zero width: not recomputed
    // Only whole numbers are taken; a refused entry leaves Tuning as it was.
    EXPECT_EQ(ApplyTuning(cal, "1.5"), CalibrationEntry::NotANumber);
    EXPECT_EQ(cal.Tuning, 600000);

    const struct {
        const char* text;
        CalibrationEntry entry;
        std::int32_t size;
    } markers[] = {{"7", CalibrationEntry::Changed, 7},        {"100", CalibrationEntry::Changed, 100},
                   {"0", CalibrationEntry::Unchanged, 5},      {"-3", CalibrationEntry::Unchanged, 5},
                   {"101", CalibrationEntry::Unchanged, 5},    {"2000000000", CalibrationEntry::Unchanged, 5},
                   {"x", CalibrationEntry::NotANumber, 5}};
    // Sizes 1 to 100 are taken; anything outside, even one near the int limit, is Unchanged, and
    // each case starts from the default size 5.
    for (const auto& m : markers) {
        CaptureCalibration c;
        EXPECT_EQ(ApplyMarkerSize(c, m.text), m.entry) << m.text;
        EXPECT_EQ(c.MarkerSize, m.size) << m.text;
    }
}

class CalibrationIni : public ::testing::Test {
protected:
    CalibrationIni() { fs::create_directories(dir); }
    ~CalibrationIni() override { fs::remove_all(dir); }
    // Each call replaces the whole file.
    void Write(const std::string& text) { std::ofstream(file) << text; }
    // The folder is named by the process id, so runs at the same time do not share a Main.ini; the
    // destructor removes it with everything in it.
    const fs::path dir = fs::temp_directory_path() / ("lorvane-calibration-" + std::to_string(::getpid()));
    const std::string file = (dir / "Main.ini").string();
};

TEST_F(CalibrationIni, OnlyMicronsPerPixelStoredIsTakenAsItIs)
{
    Write("[Capture]\nUM/DOT=5\n");
    CaptureCalibration cal;
    ReadCalibration(platform::IniFile(file), cal);
    // A stored UM/DOT is used as read, not recomputed, and the other keys keep their defaults.
    EXPECT_DOUBLE_EQ(cal.UmPerDot, 5.0);
    EXPECT_EQ(cal.Magnification, 100);
    EXPECT_EQ(cal.ResWidth, 320);
    EXPECT_EQ(cal.Tuning, 300000);
}

TEST_F(CalibrationIni, WrittenWithADecimalPointInAnyLocale)
{
    // A locale with a decimal comma, where the system has one.
    const char* had = std::setlocale(LC_NUMERIC, nullptr);
    // The string setlocale returns may change on the next call, so it is copied before the locale
    // is switched.
    const std::string before = had ? had : "C";
    // The first locale the system has is used; C lets the test run where neither is installed.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C"})
        if (std::setlocale(LC_NUMERIC, name))
            break;
    CaptureCalibration cal;
    cal.UmPerDot = 23.4375;
    cal.Magnification = 40;
    cal.ResWidth = 0;
    cal.Tuning = 12345;
    {
        // The IniFile ends with this block, before the file's bytes are read.
        platform::IniFile ini(file);
        EXPECT_TRUE(WriteCalibration(ini, cal));
    }
    const auto bytes = testenv::ReadFileBytes(file);
    const std::string text(bytes.begin(), bytes.end());
    // The number is written with a point even where the locale's decimal separator is a comma.
    EXPECT_NE(text.find("UM/DOT=23.4375"), std::string::npos) << text;
    CaptureCalibration back;
    ReadCalibration(platform::IniFile(file), back);
    // The locale is restored before the assertion below, which can end the test early.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_DOUBLE_EQ(back.UmPerDot, 23.4375);
    EXPECT_EQ(back.Magnification, 40);
    EXPECT_EQ(back.ResWidth, 0);
    EXPECT_EQ(back.Tuning, 12345);

    const auto v = platform::TryStrToFloat(" 9.375 ");
    ASSERT_TRUE(v);
    EXPECT_DOUBLE_EQ(*v, 9.375);
    // A decimal comma, empty or non-numeric text, an out-of-range exponent and trailing text are
    // refused, while surrounding blanks are accepted.
    for (const char* bad : {"9,375", "", "x", "1e999", "5 um"})
        EXPECT_FALSE(platform::TryStrToFloat(bad)) << bad;
}

} // namespace
