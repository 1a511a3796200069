#include "reports/PrintDispatch.h"
#include "reports/ReportJob.h"
#include "reports/ReportTexts.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>
#include <stdexcept>

namespace {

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
    EXPECT_EQ(report::BarLappingText({l10}, 0, true, "1-0/1-2 *8"), "1-0/1-2 *8");
}

TEST(ReportTexts, GroupedFormat)
{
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
    EXPECT_EQ(report::FormatGrouped(std::numeric_limits<double>::infinity()), "-");
    EXPECT_EQ(report::FormatGrouped(std::numeric_limits<double>::quiet_NaN()), "-");
    EXPECT_EQ(report::FormatFixedOrDash(2, std::numeric_limits<double>::quiet_NaN()), "-");
    EXPECT_EQ(report::FormatFixedOrDash(2, 2336.5789), "2336.58");
    // 64 bits: far beyond 32-bit range the digits stay
    EXPECT_EQ(report::FormatFixedOrDash(2, 5e10), "50000000000");
}

TEST(PrintDispatch, RowsOfBothEditions)
{
    using report::Output;
    using report::Sheet;
    using report::SetupKind;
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
        EXPECT_TRUE(row);
        if (!row)
            continue;
        EXPECT_EQ(row->sheet, c.sheet);
        EXPECT_EQ(row->preview, c.preview);
        EXPECT_EQ(row->print, c.print);
        EXPECT_EQ(row->setup, c.setup);
        EXPECT_EQ(row->slot, c.slot);
    }
    EXPECT_FALSE(report::Dispatch(2, 7, false));
    EXPECT_FALSE(report::Dispatch(2, -1, true));
    EXPECT_FALSE(report::Dispatch(3, 0, false));
    EXPECT_EQ(report::DataItems(false).size(), 7u);
    EXPECT_EQ(report::DataItems(true).size(), 8u);
}

TEST(PrintDispatch, StoredIndexBeyondTheListSelectsTheLast)
{
    EXPECT_EQ(report::ClampItemIndex(7, 7), 6); // Data 7 in the normal edition: mm/Rack Data
    EXPECT_EQ(report::ClampItemIndex(-3, 7), 0);
    EXPECT_EQ(report::ClampItemIndex(2, 3), 2);
}

TEST(ReportJob, CleanUpRunsWhateverFails)
{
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
        EXPECT_EQ(outcome.failure.value_or(""), c.failure) << c.name;
        EXPECT_EQ(outcome.filled, c.filled) << c.name;
    }
}

} // namespace
