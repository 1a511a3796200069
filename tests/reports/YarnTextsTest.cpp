#include "reports/YarnTexts.h"

#include <gtest/gtest.h>

namespace {

// Every material and lustre code, the codes around them, and what each
// appends to a text that already holds "40/20 ".
TEST(YarnTexts, EveryMaterialAndLustreCodeAppendsItsLabel)
{
    const struct {
        int code;
        const char* material;
        const char* lustre;
    } cases[] = {
        {-1, "", ""},           {0, "P/F ", "SD"},          {1, "N/F ", "FD"},   {2, "", "CD"},
        {3, "SPANDEX ", "SPK"}, {4, "COTTON ", "BRT"},      {5, "WOOL ", "PDD"}, {6, "", ""},
        {7, "", "SDY"},         {8, "", "AMT"},             {9, "", "MATTE"},    {10, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        std::string material = "40/20 ";
        AppendMaterialText(material, c.code, "WOOL");
        EXPECT_EQ(material, std::string("40/20 ") + c.material);
        std::string lustre = "40/20 ";
        AppendLustreText(lustre, c.code, "MATTE");
        EXPECT_EQ(lustre, std::string("40/20 ") + c.lustre);
    }
}

} // namespace
