/*
 * Tests ShowStatusCode, which picks a message box from a status code's class bits, takes its text
 * from the [Status] section of the loaded language file and appends an optional detail. Each test
 * first writes a small English file to a scratch folder and loads it.
 */
#include "common/forms/ShowStatusCode.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using platform::DialogResponder;
using platform::MessageKind;
using platform::ModalResult;

namespace {

class ShowStatusCodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write("English.kdw", "[Status]\nLength=93\n30=Writing failed.\n27=Check this.\n28=Done.\n");
        ASSERT_TRUE(LoadStatusTexts(dir.path(), "English"));
    }
    testenv::ScratchFolder dir;
};

TEST_F(ShowStatusCodeTest, TheClassChoosesTheBox)
{
    DialogResponder r;
    // Answers are used in order, one per box, and each call returns the answer of its own box.
    r.answerMessage(ModalResult::Ok).answerMessage(ModalResult::Cancel).answerMessage(ModalResult::Ok);
    EXPECT_EQ(ShowStatusCode(0x40000105), ModalResult::Ok);
    // The detail names a file: an override in its name stays in it.
    EXPECT_EQ(ShowStatusCode(0x80000001, platform::Buttons::OkCancel, std::string("/tmp/\u202Ebook.fcr")),
              ModalResult::Cancel);
    EXPECT_EQ(ShowStatusCode(0xC0000001), ModalResult::Ok);
    ASSERT_EQ(r.shown().size(), 3u);
    // The top bits decide the box: 0x40 gives an error, 0x80 a warning and 0xC0 information.
    EXPECT_EQ(r.shown()[0].messageKind, MessageKind::Error);
    EXPECT_EQ(r.shown()[0].text, "Writing failed.");
    EXPECT_EQ(r.shown()[1].messageKind, MessageKind::Warning);
    // The detail follows the text after a newline, wrapped in marks that keep the override inside
    // it.
    EXPECT_EQ(r.shown()[1].text, "Check this.\n\u200E\u2068/tmp/\u202Ebook.fcr\u2069");
    EXPECT_EQ(r.shown()[1].buttons, platform::Buttons::OkCancel);
    EXPECT_EQ(r.shown()[2].messageKind, MessageKind::Information);
}

TEST_F(ShowStatusCodeTest, CodesWithoutAMessageClassShowNothing)
{
    // The strict test main would fail on any box here.
    EXPECT_EQ(ShowStatusCode(5), ModalResult::None);
    EXPECT_EQ(ShowStatusCode(0, platform::Buttons::Ok, std::string("detail")), ModalResult::None);
}

TEST_F(ShowStatusCodeTest, AnUnknownCodeShowsItsDetailAlone)
{
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    ShowStatusCode(0xC0000015, platform::Buttons::Ok, std::string("more"));
    // An unknown code has no text, so only the newline and the wrapped detail remain.
    EXPECT_EQ(r.shown().at(0).text, "\n\u200E\u2068more\u2069");
}

} // namespace
