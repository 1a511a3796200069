/*
 * Tests that the cost record written by WriteCostData has a fixed 1220-byte layout, and that
 * ReadCostData, LoadCostFile and SaveCostFile behave as expected on short, re-versioned and
 * failing input. Written serialises a record into memory, and F64At reads a double back at a byte
 * offset so each field's place can be checked. Sample gives every field a distinct value, so a
 * value found at an offset shows which field landed there. The fixture makes a temporary folder
 * for file tests and removes it afterwards.
 */
#include "reports/CostFile.h"

#include "../../fuzz/CostFileFuzz.h"
#include "platform/sys/MemoryStream.h"
#include "support/FuzzReplay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A failed write fails the test but still returns the bytes written so far, so the caller's size
// check reports the shortfall.
std::vector<std::uint8_t> Written(const CostData& d)
{
    platform::MemoryStream out;
    EXPECT_TRUE(WriteCostData(d, out));
    return out.bytes();
}

double F64At(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    double v = 0;
    // memcpy avoids an unaligned double read; the caller must leave eight bytes after offset, in
    // host byte order.
    std::memcpy(&v, bytes.data() + offset, 8);
    return v;
}

CostData Sample()
{
    CostData d;
    d.ExchangeRate = 1350.5;
    d.WorkDays = 21;
    for (std::size_t i = 0; i < CostData::kItems; ++i) {
        d.SetItemName(i, "item " + std::to_string(i + 1));
        // Amounts grow by 1000 per item, so the eighth is 8000 and no two amounts are equal.
        d.CostItemAmount[i] = 1000.0 * static_cast<double>(i + 1);
    }
    d.PolyLoss = 2.5;
    d.CAPA = 3;
    d.TreatMargin = 7.25;
    return d;
}

class CostFileTest : public ::testing::Test {
protected:
    // The process id keeps parallel test runs out of each other's folder.
    CostFileTest() : folder(fs::temp_directory_path() / ("lorvane-cost-" + std::to_string(::getpid())))
    {
        fs::create_directories(folder);
    }
    ~CostFileTest() override { fs::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }
    void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path folder;
};

TEST_F(CostFileTest, TheRecordIs1220BytesAtItsOffsets)
{
    const std::vector<std::uint8_t> bytes = Written(Sample());
    // Layout: a 4-byte version of 1, two doubles from 4, eight 128-byte names from 20 (to 1044),
    // eight amounts to 1108, then further doubles, the margin ending at 1220.
    ASSERT_EQ(bytes.size(), 1220u);
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4)), (std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(F64At(bytes, 4), 1350.5);  // exchange rate
    EXPECT_EQ(F64At(bytes, 12), 21.0);   // work days
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 20)), "item 1");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 20 + 7 * 128)), "item 8");
    EXPECT_EQ(F64At(bytes, 1044), 1000.0); // first amount
    EXPECT_EQ(F64At(bytes, 1100), 8000.0); // eighth amount
    EXPECT_EQ(F64At(bytes, 1108), 2.5);    // polyester loss
    EXPECT_EQ(F64At(bytes, 1156), 3.0);    // CAPA
    EXPECT_EQ(F64At(bytes, 1212), 7.25);   // treated margin
}

TEST_F(CostFileTest, ShortRecordsReadToTheirLastWholeField)
{
    const std::vector<std::uint8_t> whole = Written(Sample());
    const struct {
        const char* name;
        std::size_t size;
        bool ok;
        double exchangeRate;
        std::size_t names;   // item names read
        double treatMargin;
    } cases[] = {
        {"empty", 0, true, 1200.0, 0, 5.0},
        {"version only", 4, true, 1200.0, 0, 5.0},
        // 4 + 8 + 8 + 4 x 128 = 532: the rates and four names.
        {"after four names", 532, true, 1350.5, 4, 5.0},
        {"whole", 1220, true, 1350.5, 8, 7.25},
        {"cut in the version", 2, false, 1200.0, 0, 5.0},
        {"cut in a name", 530, false, 1350.5, 3, 5.0},
        {"cut in the last field", 1219, false, 1350.5, 8, 5.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MemoryStream in(std::vector<std::uint8_t>(whole.begin(), whole.begin() + c.size));
        CostData d;
        EXPECT_EQ(ReadCostData(d, in), c.ok);
        EXPECT_EQ(d.ExchangeRate, c.exchangeRate);
        for (std::size_t i = 0; i < CostData::kItems; ++i)
            EXPECT_EQ(d.ItemName(i), i < c.names ? "item " + std::to_string(i + 1) : "") << i;
        EXPECT_EQ(d.TreatMargin, c.treatMargin);
    }
}

TEST_F(CostFileTest, VersionsBelowOneGiveTheDefaultsAndLaterOnesReadAsOne)
{
    std::vector<std::uint8_t> bytes = Written(Sample());
    // Versions 0 and -3 succeed yet keep the defaults; 2 and 99 read the whole record as version
    // 1.
    for (const std::int32_t version : {0, -3, 2, 99}) {
        SCOPED_TRACE(version);
        std::memcpy(bytes.data(), &version, 4);
        platform::MemoryStream in(bytes);
        CostData d;
        EXPECT_TRUE(ReadCostData(d, in));
        EXPECT_EQ(d.ExchangeRate, version >= 1 ? 1350.5 : 1200.0);
    }
}

TEST_F(CostFileTest, NamesAreCutAtACharacterBoundary)
{
    CostData d;
    // 126 ASCII bytes and a three-byte character: 129 bytes, cut before it.
    const std::string name = std::string(126, 'a') + "\xED\x95\x9C";
    d.SetItemName(0, name);
    EXPECT_EQ(d.ItemName(0), std::string(126, 'a'));
    EXPECT_EQ(d.CostItemName[0][127], '\0');
    d.SetItemName(1, std::string(200, 'b'));
    EXPECT_EQ(d.ItemName(1), std::string(127, 'b'));
    // A field a file filled to its last byte shows 127 of them.
    std::memset(d.CostItemName[2].data(), 'c', 128);
    EXPECT_EQ(d.ItemName(2), std::string(127, 'c'));
}

TEST_F(CostFileTest, SaveAndLoadKeepTheEighthItem)
{
    CostData saved = Sample();
    ASSERT_EQ(SaveCostFile(path("a.cst"), saved), 0u);
    EXPECT_EQ(fs::file_size(path("a.cst")), 1220u);
    CostData loaded;
    ASSERT_EQ(LoadCostFile(path("a.cst"), loaded), 0u);
    EXPECT_EQ(loaded.ItemName(7), "item 8");
    EXPECT_EQ(loaded.CostItemAmount[7], 8000.0);
    EXPECT_EQ(loaded.TreatMargin, 7.25);
}

TEST_F(CostFileTest, FailuresKeepTheRecordAndTheFile)
{
    CostData d = Sample();
    d.PolyLoss = 9;
    EXPECT_EQ(LoadCostFile(path("missing.cst"), d), kStatusCannotOpen);
    EXPECT_EQ(d.PolyLoss, 9.0);

    const std::vector<std::uint8_t> whole = Written(Sample());
    // 600 bytes end inside the fifth name (532 to 660), and the failed load leaves d unchanged.
    writeBytes("cut.cst", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 600));
    EXPECT_EQ(LoadCostFile(path("cut.cst"), d), kStatusReadError);
    EXPECT_EQ(d.PolyLoss, 9.0);

    // SaveCostFile does not create missing folders.
    EXPECT_EQ(SaveCostFile(path("no-such-folder/x.cst"), d), kStatusCannotOpen);
    EXPECT_FALSE(fs::exists(path("no-such-folder")));
}

TEST(CostCorpusTest, SeedsAndFoundCrashesReadWithoutHarm)
{
    // Every stored input must go through RunCostFileInput, and there must be at least six.
    EXPECT_GE(testenv::ReplayFuzzInputs(std::string(LV_FUZZ_DIR) + "/cost-files", RunCostFileInput), 6);
}

} // namespace
