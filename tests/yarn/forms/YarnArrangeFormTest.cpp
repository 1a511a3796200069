// The colour change window over a small picture block.
#include "yarn/forms/YarnArrangeForm.h"

#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Two columns x 100 rows: white, with a few pixels of (100, 150, 200).
std::vector<std::uint8_t> Block()
{
    std::vector<std::uint8_t> block(600, 255);
    for (int p : {0, 7, 120}) {
        block[std::size_t(p) * 3] = 200;     // blue
        block[std::size_t(p) * 3 + 1] = 150; // green
        block[std::size_t(p) * 3 + 2] = 100; // red
    }
    return block;
}

} // namespace

TEST(YarnArrangeForm, ShiftsToTheChosenColourAndResets)
{
    const auto block = Block();
    TYarnArrangeForm* form = platform::CreateForm<TYarnArrangeForm>(nullptr, 600, block.data());
    EXPECT_EQ(form->AverageRed, 100);
    EXPECT_EQ(form->ResultColor, 100 + 150 * 256 + 200 * 65536);
    EXPECT_EQ(form->seCyan.value(), 155); // 255 - red
    EXPECT_EQ(form->caption(), "Yarn Color Change");

    form->VHLS2.SetColor(110 + 140 * 256 + 200 * 65536);
    auto rows = form->ResultRows();
    EXPECT_EQ(rows[21], 200);
    EXPECT_EQ(rows[22], 140);
    EXPECT_EQ(rows[23], 110);
    EXPECT_EQ(rows[3], 255); // background stays white
    EXPECT_EQ(form->ResultColor, 110 + 140 * 256 + 200 * 65536);

    // CMY (0, 255, 255) is red.
    form->seCyan.setValue(0);
    form->seMagenta.setValue(255);
    form->seYellow.setValue(255);
    EXPECT_EQ(form->ResultColor, 0x0000FF);

    form->Image2Click();
    EXPECT_EQ(form->ResultRows(), block);
    EXPECT_EQ(form->ResultColor, 100 + 150 * 256 + 200 * 65536);

    form->Label7Click();
    EXPECT_FALSE(form->HLSShown);
    EXPECT_EQ(form->Label7.caption(), "CMY");
    platform::Form::Free(form);
}

TEST(YarnArrangeForm, RefusesABrokenBlock)
{
    std::vector<std::uint8_t> block(450, 255);
    EXPECT_THROW(platform::CreateForm<TYarnArrangeForm>(nullptr, 450, block.data()), std::invalid_argument);
}
