/*
 * Builds the production record with its defaults and turns the remarks list into the window's text
 * and the header's first line.
 */
#include "document/MetaData.h"

#include "common/StoredText.h"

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
    // The defaulted move operations let std::swap exchange the logo pointers, so no picture is
    // copied.
    std::swap(a, b);
}

std::string RemarksText(const MetaData& d)
{
    std::string text;
    for (std::size_t i = 0; i < d.Remarks.size(); ++i)
        text += (i > 0 ? "\r\n" : "") + d.Remarks[i];
    return text;
}

std::string FirstRemarkLine(const std::string& remarks, std::size_t most)
{
    // With no CR or LF, find_first_of gives npos and substr keeps the whole text; a leading break
    // gives an empty line.
    const std::string line = remarks.substr(0, remarks.find_first_of("\r\n"));
    return line.substr(0, Utf8FitLength(line, most));
}
