#include "common/StatusCode.h"
#include "support/TestEnv.h"

#include <cerrno>
#include <cstring>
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
    EXPECT_EQ(StatusTextIndex(0xC0000015), -1);
    EXPECT_EQ(StatusTextIndex(0x80000004), 4);
    errno = ENOENT;
    EXPECT_EQ(StatusCodeText(0x40000001), std::strerror(ENOENT));
    errno = EACCES;
    EXPECT_EQ(StatusCodeText(0x40000700), std::strerror(EACCES));
}

TEST(StatusCode, TheProgramsLanguageFilesHaveATextForEveryMappedCode)
{
    for (const char* language : {"English", "Korean", "Chinese"}) {
        TStringTable table;
        if (!table.Load(testenv::SourceDataFolder(), language, "Status"))
            GTEST_SKIP() << "no Status section yet";
        for (StatusCode code : {0x40000010u, 0x40000101u, 0x40000102u, 0x40000104u, 0x40000105u, 0x40000110u,
                                0x80000004u, 0xC0000016u})
            EXPECT_FALSE(StringTableText(table, StatusTextIndex(code)).empty()) << language << std::hex << code;
    }
}

} // namespace
