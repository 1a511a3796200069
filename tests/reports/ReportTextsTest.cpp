/*
 * Checks the report text helpers through gtest: design names cut from a path, bar labels,
 * threading and lapping texts, grouped and integer number formatting, yarn descriptions, the print
 * dispatch table and the job runner's cleanup order. Each test runs a table of cases through one
 * report function and compares the result with the expected text or fields, naming the case in the
 * failure message. PrintfGrouped builds the expected text for huge figures from snprintf, so
 * FormatGrouped is held to printf's own digits. No test shares state with another; each builds its
 * own inputs.
 */
#include "reports/PrintDispatch.h"
#include "reports/ReportJob.h"
#include "reports/ReportTexts.h"
#include "reports/ProjectExport.h"
#include "reports/YarnSheet.h"
#include "document/Yarn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>
#include <stdexcept>

namespace {

// The cases show that the path is cut at both '/' and '\\', that only the last extension goes
// ("mesh.v2.trc" gives "MESH.V2"), that the rest is upper-cased, and that an empty path gives an
// empty name.
TEST(ReportTexts, DesignNameDropsFolderAndExtensionInUpperCase)
{
    const struct { const char* path; const char* name; } cases[] = {
        {"", ""},
        {"/home/u/tricot/lace.trc", "LACE"},
        {"/home/u/tricot/mesh.v2.trc", "MESH.V2"},
        {"C:\\designs\\net.trc", "NET"},
        {"/home/u/ab", "AB"}, // a name without extension keeps every letter
        {"/home/u/x.TRC", "X"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report::PrintDesignName(c.path), c.name) << c.path;
}

// "/x/.trc" keeps ".TRC" whole, so a name made only of an extension is not cut to nothing, and a
// path ending in a separator gives an empty name.
TEST(ReportTexts, FabricNameOfTheMetaDataWindowDropsFolderAndExtension)
{
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"", ""},
        {"/home/d/tricot/lace01.trc", "LACE01"},
        {"C:\\designs\\Net.trc", "NET"},
        {"/x/a.b.trc", "A.B"},
        {"/x/ab", "AB"},   // no extension: nothing is cut
        {"/x/.trc", ".TRC"},
        {"/x/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report::PrintDesignName(c.path), c.name) << c.path;
}

// With 3 bars, numbering 0 counts L labels up from index 0, while numbering 1 counts GB labels
// down: index 0 is GB3 and index 2 is GB1.
TEST(ReportTexts, BarLabelsFollowTheNumbering)
{
    EXPECT_EQ(report::BarLabel(0, 3, 0), "L1");
    EXPECT_EQ(report::BarLabel(2, 3, 0), "L3");
    EXPECT_EQ(report::BarLabel(0, 3, 1), "GB3");
    EXPECT_EQ(report::BarLabel(2, 3, 1), "GB1");
}

TEST(ReportTexts, ThreadingText)
{
    const WaleState twoA{0, 2, 1, 0}, oneOut{0, 1, 0, 0}, threeB{1, 3, 1, 0};
    // A single run prints "FULL" whatever its values, as does an empty list; several runs each
    // print their text followed by one blank; a non-empty description replaces the runs entirely.
    const struct { const char* name; std::string inOut; std::vector<WaleState> runs; const char* text; } cases[] = {
        {"one run is FULL", "", {threeB}, "FULL"},
        {"runs", "", {twoA, oneOut, threeB}, "2A 1X 3B "},
        {"description wins", "2 in 1 out", {twoA, oneOut}, "2 in 1 out"},
        {"no runs", "", {}, "FULL"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report::BarThreadingText(c.inOut, c.runs), c.text) << c.name;
}

TEST(ReportTexts, LappingTextWritesATwoCourseRepeatOnce)
{
    const ChainLink l10{1, 0, 7}, l12{1, 2, 8}, l10b{1, 0, 9}, l23{2, 3, 0};
    // Chain 0 prints two values per link and chain 1 prints three, each followed by two blanks.
    // When four links repeat their first two as the last two, only the first two are written, and
    // the third value is not compared (l10b). Two or three links are always written in full.
    const struct { const char* name; std::vector<ChainLink> links; int chain; const char* text; } cases[] = {
        {"repeat, 2 step", {l10, l12, l10, l12}, 0, "10  12  "},
        {"repeat, 3 step", {l10, l12, l10, l12}, 1, "107  128  "},
        {"third value not compared", {l10, l12, l10b, l12}, 0, "10  12  "},
        {"no repeat", {l10, l12, l23, l12}, 0, "10  12  23  12  "},
        {"two links in full", {l10, l12}, 0, "10  12  "},
        {"three links in full", {l10, l12, l10}, 0, "10  12  10  "},
        {"none", {}, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report::BarLappingText(c.links, c.chain, false, "x"), c.text) << c.name;
    // With the flag set, the given notation comes back as it is, whatever the links hold.
    EXPECT_EQ(report::BarLappingText({l10}, 0, true, "1-0/1-2 *8"), "1-0/1-2 *8");
}

TEST(ReportTexts, GroupedFormat)
{
    // 123456789.0 is first rounded to 8 significant digits (123456790), then given its decimal.
    // -0.04 rounds to zero and loses its sign. 999.95 carries across a group boundary into
    // "1,000.0".
    const struct { double value; int decimals; int significant; const char* text; } cases[] = {
        {1234.5, 1, 8, "1,234.5"},
        {1234567.04, 1, 8, "1,234,567.0"},
        {123456789.0, 1, 8, "123,456,790.0"}, // 8 significant digits first
        {0.04, 1, 8, "0.0"},
        {-0.04, 1, 8, "0.0"},
        {-9876.56, 1, 8, "-9,876.6"},
        {999.95, 1, 8, "1,000.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report::FormatGrouped(c.value, c.decimals, c.significant), c.text) << c.value;
    // Non-finite values print a dash, not "inf" or "nan".
    EXPECT_EQ(report::FormatGrouped(std::numeric_limits<double>::infinity()), "-");
    EXPECT_EQ(report::FormatGrouped(std::numeric_limits<double>::quiet_NaN()), "-");
    EXPECT_EQ(report::FormatFixedOrDash(2, std::numeric_limits<double>::quiet_NaN()), "-");
    EXPECT_EQ(report::FormatFixedOrDash(2, 2336.5789), "2336.58");
    // 64 bits: far beyond 32-bit range the digits stay
    EXPECT_EQ(report::FormatFixedOrDash(2, 5e10), "50000000000");
}

// The digits printf writes for `value` with `decimals` decimals, grouped by
// threes: the figure as the design holds it, whatever its size.
std::string PrintfGrouped(double value, int decimals)
{
    // 400 characters hold the largest double's 309 whole digits, the point, the few decimals these
    // cases ask for and the terminator.
    std::vector<char> buf(400);
    // The magnitude is printed so that digits holds only digits and at most one point; the sign is
    // added by hand below.
    std::snprintf(buf.data(), buf.size(), "%.*f", decimals, std::fabs(value));
    const std::string digits = buf.data();
    // find returns npos when there are no decimals; min turns that into the length, so every digit
    // is grouped and substr(point) returns an empty tail.
    const std::size_t point = std::min(digits.find('.'), digits.size());
    std::string grouped = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < point; ++i) {
        // A comma goes before each digit that has a multiple of three digits after it: for
        // "1234567" (point 7) it goes before i 1 and 4, giving "1,234,567".
        if (i > 0 && (point - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped + digits.substr(point);
}

TEST(ReportTexts, GroupedFormatWritesEveryDigitOfAHugeFigure)
{
    const double largest = std::numeric_limits<double>::max();
    // heldAs is the figure the double holds after rounding to the given significant digits; the
    // 30-digit case rounds to 8 and is then printed in full from that double.
    const struct { double value; int decimals; int significant; double heldAs; } cases[] = {
        {1e308, 1, 8, 1e308},   // 309 whole digits, not the first 63
        {1e308, 0, 10, 1e308},  // a cost item's amount
        {-1e308, 3, 10, -1e308},
        {1e100, 1, 8, 1e100},   // the double nearest 1e100, every digit of it
        {1e100, 4, 8, 1e100},
        {1e63, 1, 8, 1e63},     // just past what 63 characters held
        {123456789012345678901234567890.0, 2, 8, 1.2345679e29},
        // rounded to one significant digit the largest double would pass
        // the largest; it prints as it is, never as "inf"
        {largest, 1, 1, largest},
    };
    for (const auto& c : cases) {
        const std::string text = report::FormatGrouped(c.value, c.decimals, c.significant);
        EXPECT_EQ(text, PrintfGrouped(c.heldAs, c.decimals)) << c.value << " with " << c.decimals << " decimals";
        // None of these letters may appear, so there is no exponent, "inf" or "nan".
        EXPECT_EQ(text.find_first_of("eEin"), std::string::npos) << text;
    }
    // 1e308 has 309 whole digits, 102 commas between their 103 groups of three, a point and one
    // decimal: 413 characters.
    EXPECT_EQ(report::FormatGrouped(1e308, 1).size(), 309 + 102 + 2u);
}

TEST(ReportTexts, GroupedFormatRoundsAsPrintfAndWritesNoNegativeZero)
{
    // Rounding follows the double's held value and printf's ties-to-even. 2,500,000,001 at 8
    // significant digits drops its final 1. 1e15 + 0.3 is held as 1e15 + 0.25, since doubles near
    // 1e15 are 0.125 apart.
    const struct { double value; int decimals; int significant; const char* text; } cases[] = {
        {-0.0, 1, 8, "0.0"},
        {-0.0, 0, 10, "0"},
        {-0.0, 4, 8, "0.0000"},
        {-1e-300, 2, 8, "0.00"},
        {-0.00004, 4, 8, "0.0000"},
        {-0.00005, 4, 8, "-0.0001"},       // 0.00005 is held a little above the half
        {0.05, 1, 8, "0.1"},
        {0.15, 1, 8, "0.1"},                // held a little below the half
        {2.5, 0, 10, "2"},                  // a tie goes to the even digit, as printf's
        {3.5, 0, 10, "4"},
        {1.25, 1, 8, "1.2"},
        {2'500'000'000.0, 3, 10, "2,500,000,000.000"},
        {2'500'000'001.0, 0, 8, "2,500,000,000"},
        {99'999'999.5, 1, 8, "100,000,000.0"},
        {999'999.5, 0, 10, "1,000,000"},    // 999,999.5 at ten digits, then no decimal: even
        {1e15 + 0.3, 2, 17, "1,000,000,000,000,000.25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report::FormatGrouped(c.value, c.decimals, c.significant), c.text)
            << c.value << " with " << c.decimals << " decimals, " << c.significant << " significant";
}

TEST(ReportTexts, IntegerPartKeepsEveryDigit)
{
    // The integer part is cut toward zero and written with every digit, even past what a 64-bit
    // integer holds. A result of zero never carries a sign.
    const struct { double value; const char* text; } cases[] = {
        {75.9, "75"},
        {-75.9, "-75"},
        {-0.5, "0"}, // no "-0"
        {-0.0, "0"},
        {9.2e18, "9200000000000000000"},
        {1e20, "100000000000000000000"}, // past 64 bits, not what a cast makes of it
        {-1e20, "-100000000000000000000"},
        {std::numeric_limits<double>::infinity(), "-"},
        {std::numeric_limits<double>::quiet_NaN(), "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report::IntegerPart(c.value), c.text) << c.value;
    // 1e308 is a 1 followed by 308 zeros in the held double's digits, 309 characters in all.
    EXPECT_EQ(report::IntegerPart(1e308).size(), 309u);
}

// A yarn's count in its description, on the sheets and in the project
// export, is the integer part of the count the design holds, however large.
TEST(ReportTexts, AYarnDescriptionWritesTheWholeCount)
{
    // Only NaN tells the two texts apart: the sheet writes a dash where the project export writes
    // 0.
    const struct { double count; const char* sheet; const char* project; } cases[] = {
        {75.9, "P/F 75/20 SD", "P/F 75/20 SD"},
        {1e20, "P/F 100000000000000000000/20 SD", "P/F 100000000000000000000/20 SD"},
        {-1e19, "P/F -10000000000000000000/20 SD", "P/F -10000000000000000000/20 SD"},
        {std::numeric_limits<double>::quiet_NaN(), "P/F -/20 SD", "P/F 0/20 SD"},
    };
    for (const auto& c : cases) {
        // A fresh Yarn each time, so only Count differs between cases.
        Yarn yarn;
        yarn.Count = c.count;
        EXPECT_EQ(report::YarnDescription(yarn), c.sheet) << c.count;
        EXPECT_EQ(YarnSpecText(yarn), c.project) << c.count;
    }
}

TEST(PrintDispatch, RowsOfBothEditions)
{
    using report::Output;
    using report::Sheet;
    using report::SetupKind;
    // Rows are keyed by style, data index and edition. Here the zorvik edition inserts
    // StandardYarnZorvik at data 4, which moves TotalCost, CourseData and MmRackData one index
    // later than in the normal edition. Course data prints through CourseDataChecked with a plain
    // dialog and slot -1.
    const struct { int style, data; bool zorvik; Sheet sheet; Output preview, print; SetupKind setup; int slot; } cases[] = {
        {0, 5, false, Sheet::Simple, Output::Composite, Output::Composite, SetupKind::Template, 1},
        {1, 0, true, Sheet::SimpleLandscape, Output::Template, Output::Template, SetupKind::Template, 0},
        {2, 0, false, Sheet::StandardSimulation, Output::Template, Output::Template, SetupKind::Template, 2},
        {2, 1, true, Sheet::StandardDesign, Output::Composite, Output::Composite, SetupKind::Template, 3},
        {2, 2, false, Sheet::StandardDesignImage, Output::Template, Output::Template, SetupKind::Template, 4},
        {2, 3, false, Sheet::StandardYarn, Output::Composite, Output::Composite, SetupKind::Template, 5},
        {2, 4, false, Sheet::TotalCost, Output::Template, Output::Template, SetupKind::Template, 7},
        {2, 4, true, Sheet::StandardYarnZorvik, Output::Template, Output::Template, SetupKind::Template, 6},
        {2, 5, true, Sheet::TotalCost, Output::Template, Output::Template, SetupKind::Template, 7},
        {2, 5, false, Sheet::CourseData, Output::Composite, Output::CourseDataChecked, SetupKind::PlainDialog, -1},
        {2, 6, true, Sheet::CourseData, Output::Composite, Output::CourseDataChecked, SetupKind::PlainDialog, -1},
        {2, 6, false, Sheet::MmRackData, Output::Composite, Output::Composite, SetupKind::PlainDialog, -1},
        {2, 7, true, Sheet::MmRackData, Output::Composite, Output::Composite, SetupKind::PlainDialog, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << "/" << c.data << " zorvik " << c.zorvik);
        const auto row = report::Dispatch(c.style, c.data, c.zorvik);
        // EXPECT_TRUE does not stop the loop, so the continue below keeps the missing row from
        // being dereferenced.
        EXPECT_TRUE(row);
        if (!row)
            continue;
        EXPECT_EQ(row->sheet, c.sheet);
        EXPECT_EQ(row->preview, c.preview);
        EXPECT_EQ(row->print, c.print);
        EXPECT_EQ(row->setup, c.setup);
        EXPECT_EQ(row->slot, c.slot);
    }
    // An index one past the normal edition's seven items, a negative index and an unknown style
    // all give no row.
    EXPECT_FALSE(report::Dispatch(2, 7, false));
    EXPECT_FALSE(report::Dispatch(2, -1, true));
    EXPECT_FALSE(report::Dispatch(3, 0, false));
    EXPECT_EQ(report::DataItems(false).size(), 7u);
    EXPECT_EQ(report::DataItems(true).size(), 8u);
}

TEST(PrintDispatch, StoredIndexBeyondTheListSelectsTheLast)
{
    // The stored index is clamped into 0 to count - 1.
    EXPECT_EQ(report::ClampItemIndex(7, 7), 6); // Data 7 in the normal edition: mm/Rack Data
    EXPECT_EQ(report::ClampItemIndex(-3, 7), 0);
    EXPECT_EQ(report::ClampItemIndex(2, 3), 2);
}

TEST(ReportJob, CleanUpRunsWhateverFails)
{
    // fillDeclines makes fill return false, and the two fails flags make fill or call throw. order
    // records which steps ran; failure is the thrown message.
    const struct {
        const char* name;
        bool fillDeclines, fillFails, callFails;
        const char* order;
        const char* failure;
        bool filled;
    } cases[] = {
        {"ok", false, false, false, "fill call clear ", "", true},
        {"fill declines", true, false, false, "fill clear ", "", false},
        {"fill fails", false, true, false, "fill clear ", "fill broke", false},
        {"call fails", false, false, true, "fill call clear ", "no printer", true},
    };
    for (const auto& c : cases) {
        std::string order;
        // RunJob takes fill, call and clear in that order. The cases show that clear runs every
        // time, call runs only after fill returns true, a throw from either step is caught and its
        // message kept, and filled is false when fill declines or throws.
        const report::JobOutcome outcome = report::RunJob({
            [&] {
                order += "fill ";
                if (c.fillFails)
                    throw std::runtime_error("fill broke");
                return !c.fillDeclines;
            },
            [&] {
                order += "call ";
                if (c.callFails)
                    throw std::runtime_error("no printer");
            },
            [&] { order += "clear "; },
        });
        EXPECT_EQ(order, c.order) << c.name;
        // A job without failure compares as the empty text.
        EXPECT_EQ(outcome.failure.value_or(""), c.failure) << c.name;
        EXPECT_EQ(outcome.filled, c.filled) << c.name;
    }
}

} // namespace
