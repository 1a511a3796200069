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
    using std::swap;
    swap(a.Version, b.Version);
    swap(a.MachineName, b.MachineName);
    swap(a.ProductionDate, b.ProductionDate);
    swap(a.Department, b.Department);
    swap(a.Remarks, b.Remarks);
    swap(a.RPM, b.RPM);
    swap(a.CoursesPerCm, b.CoursesPerCm);
    swap(a.Hours, b.Hours);
    swap(a.Efficiency, b.Efficiency);
    swap(a.WidthCount, b.WidthCount);
    swap(a.DailyProduction, b.DailyProduction);
    swap(a.TestWidth, b.TestWidth);
    swap(a.TestHeight, b.TestHeight);
    swap(a.TestWeight, b.TestWeight);
    swap(a.CutYard, b.CutYard);
    swap(a.Logo, b.Logo);
}
