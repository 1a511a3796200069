#include "document/MainData.h"

#include "common/Common.h"
#include "common/Helpers.h"
#include "document/DocumentLimits.h"
#include "platform/sys/IniFile.h"

#include <algorithm>

MainData::MainData()
{
    Reset();
}

void MainData::Reset()
{
    FilePath.clear();
    Spare.clear();
    FabricCode.clear();
    FirstRemark.clear();
    const platform::IniFile ini(JoinPath(DataDir, "Environment.ini"));
    // A hand-edited settings file must not give a design the windows cannot
    // hold: the counts are brought into the design's limits.
    Bar = std::clamp(ini.readInteger("Main", "Bar", 2), 1, kMaxBarCount);
    Course = std::clamp(ini.readInteger("Main", "Course", 16), 0, kMaxCourseCount);
    Gauge = ini.readInteger("Main", "Gauge", 28);
    Cpc = ini.readInteger("Main", "Cpc", 20);
    Width = ini.readInteger("Main", "Width", 105);
}
