#include "document/MainData.h"

#include "common/Common.h"
#include "common/Helpers.h"
#include "document/DocumentLimits.h"
#include "platform/sys/IniFile.h"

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
    ReadDefaults(platform::IniFile(JoinPath(DataDir, "Environment.ini")));
}

void MainData::ReadDefaults(const platform::IniFile& ini)
{
    // A hand-edited settings file must not give a design the windows cannot
    // hold: the counts are brought into the design's limits.
    Bar = LimitBarCount(ini.readInteger("Main", "Bar", 2));
    Course = LimitCourseCount(ini.readInteger("Main", "Course", 16));
    Gauge = ini.readInteger("Main", "Gauge", 28);
    Cpc = ini.readInteger("Main", "Cpc", 20);
    Width = ini.readInteger("Main", "Width", 105);
}
