/*
 * Checks that MainData::Reset reloads Bar, Course, Gauge, Cpc and Width from the [Main] section of
 * Environment.ini in a scratch data folder. With no file or key, the values fall back to 2, 16,
 * 28, 20 and 105. Out-of-range counts are brought back into range: bar 9 becomes 6 and 0 becomes
 * 1, course 6000 becomes 5000 and -3 becomes 0. Reset also clears the path and text fields but
 * keeps Version and NeedleNumber.
 */
#include "document/MainData.h"

#include "common/Common.h"
#include "support/ScratchDataFolder.h"

#include <gtest/gtest.h>

namespace {

using MainDataTest = testenv::ScratchDataFolderTest;

TEST_F(MainDataTest, ResetTakesTheMachineFiguresFromTheEnvironment)
{
    const struct {
        const char* name;
        const char* ini; // nullptr: no Environment.ini
        int bar, course, gauge;
        double cpc, width;
    } cases[] = {
        {"no file", nullptr, 2, 16, 28, 20.0, 105.0},
        {"all given", "[Main]\nBar=4\nCourse=480\nGauge=32\nCpc=18\nWidth=130\n", 4, 480, 32, 18.0, 130.0},
        {"other section only", "[Environment]\nKivMaxWidth=300\n", 2, 16, 28, 20.0, 105.0},
        {"counts beyond the design's limits", "[Main]\nBar=9\nCourse=6000\n", 6, 5000, 28, 20.0, 105.0},
        {"counts below them", "[Main]\nBar=0\nCourse=-3\n", 1, 0, 28, 20.0, 105.0},
        {"no courses, as the course field allows", "[Main]\nCourse=0\n", 2, 0, 28, 20.0, 105.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed before each case so that one case's settings cannot carry into the
        // next.
        std::remove(folder.file("Environment.ini").c_str());
        if (c.ini)
            folder.write("Environment.ini", c.ini);
        MainData header;
        header.FilePath = "a.trc";
        header.Spare = "spare";
        header.FabricCode = "F-1";
        header.FirstRemark = "remark";
        header.Version = 1;
        header.NeedleNumber = 600;
        header.Reset();
        EXPECT_EQ(header.Bar, c.bar);
        EXPECT_EQ(header.Course, c.course);
        EXPECT_EQ(header.Gauge, c.gauge);
        EXPECT_EQ(header.Cpc, c.cpc);
        EXPECT_EQ(header.Width, c.width);
        EXPECT_TRUE(header.FilePath.empty() && header.Spare.empty() && header.FabricCode.empty()
                    && header.FirstRemark.empty());
        EXPECT_EQ(header.Version, 1);
        EXPECT_EQ(header.NeedleNumber, 600);
        // A fresh MainData starts at version 2. Reset leaving 1 therefore shows that it keeps the
        // version rather than restoring the default.
        EXPECT_EQ(MainData().Version, 2);
    }
}

} // namespace
