#include "common/StatusCode.h"
#include "support/TestEnv.h"

#include <cerrno>
#include <cstring>
#include <iterator>
#include <map>
#include <gtest/gtest.h>

namespace {

TEST(StatusCode, Classes)
{
    const std::pair<StatusCode, StatusClass> cases[] = {
        {0, StatusClass::None}, {5, StatusClass::None}, {0x40000105, StatusClass::Error},
        {0x80000001, StatusClass::Warning}, {0xC0000015, StatusClass::Information}, {0x3FFFFFFF, StatusClass::None},
    };
    for (const auto& [code, cls] : cases)
        EXPECT_EQ(StatusClassOf(code), cls) << std::hex << code;
}

// Every code with an entry of the status-text table, and its entry index.
const std::pair<StatusCode, int> kMappedCodes[] = {
    // errors
    {0x40000010, 21}, {0x40000011, 22}, {0x40000012, 23}, {0x40000020, 24}, {0x40000100, 34},
    {0x40000101, 25}, {0x40000102, 40}, {0x40000103, 26}, {0x40000104, 29}, {0x40000105, 30},
    // a save whose folder takes no file, a save whose links go in a circle, a
    // save through more links than the system follows
    {0x40000106, 93}, {0x40000107, 94}, {0x40000108, 95},
    // a yarn save without a yarn picture
    {0x40000111, 96},
    {0x40000110, 91}, {0x40000180, 50}, {0x40000181, 51}, {0x40000200, 31}, {0x40000300, 32},
    {0x40000400, 35}, {0x40000401, 36}, {0x40000402, 37}, {0x40000500, 53}, {0x40000600, 52},
    {0x40000601, 61},
    // warnings
    {0x80000001, 27}, {0x80000002, 41}, {0x80000003, 42}, {0x80000004, 4}, {0x80000005, 43},
    {0x80000006, 44}, {0x80000007, 46}, {0x80000008, 47}, {0x80000009, 49}, {0x80000010, 54},
    {0x80000011, 55}, {0x80000012, 57}, {0x80000013, 59}, {0x80000014, 62}, {0x80000015, 63},
    {0x80000016, 64}, {0x80000017, 66}, {0x80000018, 83}, {0x80000019, 84}, {0x80000020, 85},
    {0x80000030, 90},
    // information
    {0xC0000001, 28}, {0xC0000002, 9}, {0xC0000003, 65}, {0xC0000010, 33}, {0xC0000011, 45},
    {0xC0000012, 56}, {0xC0000013, 60}, {0xC0000014, 71}, {0xC0000016, 92},
};
static_assert(std::size(kMappedCodes) == 55);

TEST(StatusCode, EveryCodeMapsToItsEntryAndNoOtherCodeHasOne)
{
    std::map<StatusCode, int> expected(std::begin(kMappedCodes), std::end(kMappedCodes));
    ASSERT_EQ(expected.size(), 55u);
    // Every code of the three classes up to 0xFFF after the class bits, and
    // the two codes with texts of their own.
    for (StatusCode cls : {0x40000000u, 0x80000000u, 0xC0000000u})
        for (StatusCode low = 0; low <= 0xFFF; ++low) {
            const StatusCode code = cls | low;
            const auto it = expected.find(code);
            EXPECT_EQ(StatusTextIndex(code), it == expected.end() ? -1 : it->second) << std::hex << code;
        }
    EXPECT_EQ(StatusTextIndex(0), -1);
    EXPECT_EQ(StatusTextIndex(0x3FFFFFFF), -1);
}

TEST(StatusCode, TextsComeFromTheStatusSection)
{
    testenv::ScratchFolder dir;
    dir.write("English.kdw", "[Status]\nLength=93\n30=Writing failed.\n27=Careful.\n91=Too new.\n");
    ASSERT_TRUE(LoadStatusTexts(dir.path(), "English"));
    EXPECT_EQ(StatusCodeText(0x40000105), "Writing failed.");
    EXPECT_EQ(StatusCodeText(0x80000001), "Careful.");
    EXPECT_EQ(StatusCodeText(0x40000110), "Too new.");
    EXPECT_EQ(StatusCodeText(0x40000101), "");   // mapped, but no text in the file
    EXPECT_EQ(StatusCodeText(0xC0000015), "");   // not a known code
    errno = ENOENT;
    EXPECT_EQ(StatusCodeText(0x40000001), std::strerror(ENOENT));
    errno = EACCES;
    EXPECT_EQ(StatusCodeText(0x40000700), std::strerror(EACCES));
}

TEST(StatusCode, TheProgramsLanguageFilesHaveATextForEveryMappedCode)
{
    for (const char* language : {"English", "Korean", "Chinese"}) {
        SCOPED_TRACE(language);
        TStringTable table;
        EXPECT_TRUE(table.Load(testenv::SourceDataFolder(), language, "Status"));
        for (const auto& [code, index] : kMappedCodes)
            EXPECT_FALSE(StringTableText(table, index).empty()) << std::hex << code;
    }
}

} // namespace
