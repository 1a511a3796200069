#pragma once
// The production record of a design: machine, date, department, remarks,
// speed and efficiency, test piece, cut length and a logo picture.

#include "pictures/DravinaBitmap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MetaData {
public:
    MetaData();
    MetaData(const MetaData&) = delete;
    MetaData& operator=(const MetaData&) = delete;
    MetaData(MetaData&&) = default;
    MetaData& operator=(MetaData&&) = default;

    std::int32_t Version = 6;
    std::string MachineName;
    std::string ProductionDate;
    std::string Department;
    std::vector<std::string> Remarks;
    std::int32_t RPM = 0;
    double CoursesPerCm = 20.28;
    double Hours = 24.0;
    std::int32_t Efficiency = 85;
    std::int32_t WidthCount = 2;
    std::int32_t DailyProduction = 0;
    double TestWidth = 10.0;
    double TestHeight = 10.0;
    double TestWeight = 0.0;
    std::int32_t CutYard = 100;
    std::unique_ptr<TDravinaBitmap> Logo;
};

// Empties the texts, the remarks and the logo and sets the numeric defaults;
// the version stays.
void ResetMetaData(MetaData& data);

// The remarks as the window shows them: the entries joined by CR LF and no
// break after the last, so a text collected whole comes back as it was.
std::string RemarksText(const MetaData& data);
// The first line of a remark text, cut to at most `most` bytes and never
// inside a character: the design header gives back no more.
std::string FirstRemarkLine(const std::string& remarks, std::size_t most);

// Exchanges two records whole (the records own their logo).
void SwapMetaData(MetaData& a, MetaData& b);
