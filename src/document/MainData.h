#pragma once
// The design header: the file path, three texts and the machine figures.
//
// The main window keeps one for its whole life; the file manager makes its own
// for previews. The needle number is an environment setting, not part of the
// design file.

#include <cstdint>
#include <string>

namespace platform { class IniFile; }

class MainData {
public:
    MainData();

    // Empties the texts and takes the machine figures from section `Main` of
    // Environment.ini in the data folder. The version and the needle number
    // stay.
    void Reset();
    // The design defaults of section `Main` of the settings: the bar and
    // course counts (held within the design's limits), gauge, density and
    // width.
    void ReadDefaults(const platform::IniFile& settings);

    std::int32_t Version = 2;
    std::string FilePath;    // the design file
    std::string Spare;       // kept as the design file held it
    std::string FabricCode;
    std::string FirstRemark; // the first remark line of the metadata
    std::int32_t Bar = 2;    // 1 to 6
    std::int32_t Course = 16; // 1 to 5,000
    std::int32_t Gauge = 28; // wales per inch
    double Cpc = 20.0;       // courses per cm
    double Width = 105.0;    // inch
    std::int32_t NeedleNumber = 150; // design chart width in needle columns: 150, 300 or 600
};
