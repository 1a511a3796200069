#include "document/MetaData.h"

#include <utility>

MetaData::MetaData() : Logo(std::make_unique<TDravinaBitmap>())
{
    ResetMetaData(*this);
}

void ResetMetaData(MetaData& d)
{
    d.MachineName.clear();
    d.ProductionDate.clear();
    d.Department.clear();
    d.Remarks.clear();
    d.RPM = 0;
    d.CoursesPerCm = 20.28;
    d.Hours = 24.0;
    d.Efficiency = 85;
    d.WidthCount = 2;
    d.DailyProduction = 0;
    d.TestWidth = 10.0;
    d.TestHeight = 10.0;
    d.TestWeight = 0.0;
    d.CutYard = 100;
    d.Logo->Free();
}

void SwapMetaData(MetaData& a, MetaData& b)
{
    std::swap(a, b);
}
