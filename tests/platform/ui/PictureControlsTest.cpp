#include "pictures/DravinaBitmap.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/Shape.h"
#include "platform/ui/Shot.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

using testui::Shot;

TEST(Shape, ASwatchIsFilledInsideAFrameOfThePensWidth)
{
    Form form(FormKind::Normal);
    form.setColor(colors::White);
    Shape swatch(&form);
    swatch.setBounds(0, 0, 25, 18);
    swatch.setBrushColor(RGBColor(200, 0, 0));
    swatch.setPen(TPen{clBlack, 1, PenStyle::Solid, pmCopy});
    const Shot shot(swatch);
    ASSERT_EQ(shot.width, 25);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 25; ++x) {
            const bool frame = x == 0 || y == 0 || x == 24 || y == 17;
            ASSERT_EQ(shot.at(x, y), frame ? 0u : 0xC80000u) << x << "," << y;
        }

    // A wide pen stays inside the bounds; a circle is centred in the longer side.
    swatch.setPen(TPen{RGBColor(0, 0, 255), 2, PenStyle::Solid, pmCopy});
    swatch.setShape(Shape::Kind::Circle);
    const Shot circle(swatch);
    EXPECT_EQ(circle.at(12, 9), 0xC80000u);     // the middle is filled
    EXPECT_EQ(circle.at(0, 0), 0xFFFFFFu);      // the corner shows the parent's white
    EXPECT_EQ(circle.at(3, 9), 0xFFFFFFu);      // left of the circle
    EXPECT_EQ(circle.at(12, 0), 0xFFFFFFu);     // above the circle
    EXPECT_EQ(circle.at(12, 1), 0x0000FFu);     // its top edge in the pen's blue
}

TEST(Image, APictureItDoesNotOwnIsShownAsItIsNowWithoutACopy)
{
    Form form(FormKind::Normal);
    Image chart(&form);
    chart.setBounds(0, 0, 40, 20);
    TDravinaBitmap picture;
    ASSERT_TRUE(picture.Create(40, 20, 24));
    picture.FillRect(RGBColor(0, 255, 0), {0, 0, 40, 20});
    chart.showPicture(picture.GetHandle());
    EXPECT_EQ(Shot(chart).at(10, 10), 0x00FF00u);
    // The window draws into its picture and repaints: the control shows it.
    picture.FillRect(RGBColor(255, 0, 0), {5, 5, 15, 10});
    const Shot drawn(chart);
    EXPECT_EQ(drawn.at(10, 7), 0xFF0000u);
    EXPECT_EQ(drawn.at(20, 7), 0x00FF00u);
    // Re-created at another size and depth, it is still the one shown.
    ASSERT_TRUE(picture.Create(30, 10, 8));
    RGBQUAD entry{10, 20, 30, 0};
    picture.PutColors(3, 1, &entry);
    picture.FillRect(PaletteIndex(3), {0, 0, 30, 10});
    EXPECT_EQ(chart.pictureWidth(), 30);
    EXPECT_EQ(Shot(chart).at(2, 2), 0x1E140Au);  // red 30, green 20, blue 10
    chart.showPicture(nullptr);
    EXPECT_EQ(chart.pictureWidth(), 0);
}

} // namespace
