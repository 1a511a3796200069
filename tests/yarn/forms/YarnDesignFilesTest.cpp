// The designer's side of yarn files: a dyed yarn opened and saved again, a
// damaged one refused, and the painting a made yarn brings along.
#include "YarnFormsFixture.h"

#include "common/Random.h"
#include "pictures/DravinaBitmap.h"
#include "platform/ui/Dialogs.h"
#include "yarn/YanFile.h"
#include "yarn/YarnImport.h"
#include "yarn/YarnPictureUtil.h"
#include "yarn/forms/YarnDesignForm.h"

#include <gtest/gtest.h>

using yarnforms::YarnFormsTest;

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

constexpr auto* At = &yarntest::ColourAt;
constexpr auto* Put = &yarntest::PutColour;

// A clear mask bit marks a painted pixel.
bool Painted(const TDravinaBitmap& mask, std::int32_t x, std::int32_t y)
{
    return !yarntest::MaskBitAt(mask, x, y);
}

constexpr auto* Paint = &yarntest::ClearMaskBit;

std::vector<std::uint8_t> Rows(const TDravinaBitmap& p)
{
    const ImageRecord& r = *p.GetHandle();
    return {r.pixels.get(), r.pixels.get() + r.byteSize()};
}

// A dyed yarn whose stored block is white but for the pixels given as
// (column, row, colour), rows of `spec.length` pixels.
std::vector<std::uint8_t> DyedFile(yansamples::YanSpec spec,
                                   std::initializer_list<std::tuple<int, int, std::uint32_t>> pixels)
{
    spec.pictureByte = 0xFF;
    auto bytes = yansamples::YanBytes(spec);
    const auto block = bytes.end() - spec.pictureSize;
    for (const auto& [x, y, c] : pixels)
        for (int i = 0; i < 3; ++i)
            block[(std::ptrdiff_t{y} * spec.length + x) * 3 + i] = static_cast<std::uint8_t>(c >> (8 * i));
    return bytes;
}

class YarnDesignFilesTest : public YarnFormsTest {
protected:
    YarnDesignFilesTest()
    {
        ProgramRandom::Seed(7);
        form = platform::CreateForm<TYarnDesignForm>();
        form->MakeButtonClick();
    }
    ~YarnDesignFilesTest() override { platform::Form::Free(form); }

    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const std::string path = JoinPath(tricot, name);
        yarnforms::WriteBytes(path, bytes);
        return path;
    }

    TYarnDesignForm* form = nullptr;
};

constexpr std::uint32_t kA = 0x302010, kB = 0x605040, kC = 0x908070;

} // namespace

TEST_F(YarnDesignFilesTest, DyedYarnOpensInDyedModeAndComesBackFromItsSave)
{
    // 50 pixels long, 60 rows high: stored rows 0 to 59 land on rows
    // (100 - 60) / 2 = 20 to 79; stored row 60 is not shown.
    auto spec = yansamples::DyedSpec(50);
    spec.height = 60;
    const std::string path = write("dyed.yan", DyedFile(spec, {{3, 0, kA}, {49, 59, kB}, {0, 60, kC}}));
    form->OpenYarn(path);

    EXPECT_EQ(form->Yarn.Dyed, 1);
    EXPECT_EQ(form->ImageMade, 1);
    EXPECT_TRUE(form->sbDyedYarn.enabled());
    EXPECT_TRUE(form->sbDyedYarn.down());
    EXPECT_FALSE(form->MakeButton.visible());
    for (platform::Control* c : std::initializer_list<platform::Control*>{
             form->lbYarn[0].get(), form->sbYarn[1].get(), &form->seLength, &form->seCount, &form->cbHair,
             &form->cbFancy, &form->MakeButton})
        EXPECT_FALSE(c->enabled()) << c->name;
    EXPECT_EQ(form->PartZoom, 8.0);
    EXPECT_EQ(form->PictureScale, 1.0);
    EXPECT_EQ(form->PartImage.ZoomIn, 8);
    EXPECT_EQ(form->RulerZoom.Zoom(), 8.0);
    // 8 x 100 rows high, centred in the 600-pixel panel: 300 - 400.
    EXPECT_EQ(form->PartImageHost.height(), 800);
    EXPECT_EQ(form->PartImageHost.top(), -100);
    EXPECT_EQ(form->Yarn.Height, 100);
    EXPECT_EQ(form->Yarn.PictureWidth, 50);
    EXPECT_TRUE(form->Yarn.Picture.empty());

    // The painting is the fancy layer over a white yarn picture.
    const TDravinaBitmap& layer = *form->FancyLayer;
    const TDravinaBitmap& mask = *form->FancyMask;
    ASSERT_EQ(layer.Width, 50);
    ASSERT_EQ(mask.Width, 50);
    EXPECT_EQ(form->YarnPicture->Width, 50);
    EXPECT_EQ(form->SavedFancyMask->Width, 50);
    struct Case { int x, y; std::uint32_t colour; bool painted; };
    for (const Case& c : {Case{3, 20, kA, true}, Case{49, 79, kB, true}, Case{3, 19, kWhite, false},
                          Case{0, 80, kWhite, false}, Case{10, 50, kWhite, false}}) {
        EXPECT_EQ(At(layer, c.x, c.y), c.colour) << c.x << "," << c.y;
        EXPECT_EQ(Painted(mask, c.x, c.y), c.painted) << c.x << "," << c.y;
        EXPECT_EQ(At(*form->YarnPicture, c.x, c.y), kWhite);
    }
    // The overview at scale 1 shows picture row y at row y - 10.
    EXPECT_EQ(At(*form->OverviewPicture, 3, 10), kA);

    // A stroke, a save, another yarn, and the dyed yarn read again.
    form->PenColor = 0x3366CC;
    form->DyedPenPattern.fill(0x3366CC);
    form->Painting = 1;
    form->LastPenPoint = {10, 50};
    form->PenLine(20, 50);
    form->Painting = 0;
    const auto paintedLayer = Rows(layer);
    const auto paintedMask = Rows(mask);
    const std::string saved = JoinPath(tricot, "again.yan");
    ASSERT_TRUE(form->FileCommands->SaveYarn(saved));
    TYarnData file;
    ASSERT_EQ(LoadYarnFile(file, saved), 0u);
    EXPECT_EQ(file.Dyed, 1);
    EXPECT_EQ(file.PictureSize, 50 * 300);

    form->OpenYarn(JoinPath(tricot, "a.yan"));
    EXPECT_EQ(form->Yarn.Dyed, 0);
    EXPECT_EQ(form->PlyCount, 2);
    EXPECT_TRUE(form->MakeButton.visible());
    EXPECT_TRUE(form->MakeButton.enabled());
    EXPECT_TRUE(form->seLength.enabled());
    EXPECT_TRUE(form->lbYarn[1]->enabled());
    EXPECT_FALSE(form->sbDyedYarn.down());
    EXPECT_FALSE(form->sbDyedYarn.enabled());
    // This thin yarn's view is (16 x DiameterPx, truncated) : 10.
    EXPECT_LT(form->PartZoom, 2.0);
    EXPECT_EQ(form->RulerZoom.Zoom(), 16.0);
    EXPECT_EQ(form->PartImage.ZoomIn, static_cast<int>(16 * form->DiameterPx));
    EXPECT_EQ(form->PartImage.ZoomOut, 10);

    form->OpenYarn(saved);
    EXPECT_TRUE(form->sbDyedYarn.down());
    EXPECT_EQ(Rows(*form->FancyLayer), paintedLayer);
    EXPECT_EQ(Rows(*form->FancyMask), paintedMask);
    EXPECT_EQ(At(*form->FancyLayer, 15, 50), 0x3366CCu);
}

TEST_F(YarnDesignFilesTest, DamagedDyedYarnIsRefusedAndTheDesignerKept)
{
    struct Case { const char* name; std::int16_t length, height; };
    // Height 150 shows stored rows 25 to 124 of a 100-row block; a yarn 60
    // pixels long reads rows of 180 bytes from a block of 50-pixel rows.
    for (const Case& c : {Case{"taller than its block", 50, 150}, Case{"rows longer than the block's", 60, 100}}) {
        auto spec = yansamples::DyedSpec(50);
        spec.length = c.length;
        spec.height = c.height;
        const std::string path = write("bad.yan", yansamples::YanBytes(spec));
        const std::string name = form->Yarn.Name;
        const std::int32_t width = form->YarnPicture->Width;
        const double zoom = form->PartZoom;
        platform::DialogResponder responder;
        responder.answerMessage(platform::ModalResult::Ok);
        form->OpenYarn(path);
        EXPECT_EQ(responder.pending(), 0u) << c.name;
        EXPECT_FALSE(responder.shown().empty()) << c.name;
        if (!responder.shown().empty()) {
            EXPECT_EQ(responder.shown().back().messageKind, platform::MessageKind::Error) << c.name;
        }
        EXPECT_EQ(form->Yarn.Name, name) << c.name;
        EXPECT_EQ(form->Yarn.Dyed, 0) << c.name;
        EXPECT_EQ(form->ImageMade, 1) << c.name;
        EXPECT_EQ(form->YarnPicture->Width, width) << c.name;
        EXPECT_EQ(form->PartZoom, zoom) << c.name;
        EXPECT_FALSE(form->sbDyedYarn.down()) << c.name;
        EXPECT_TRUE(form->MakeButton.enabled()) << c.name;
    }

    // Read from the table: the refused file closes the table all the same.
    form->FileCommands->ShowYarnTable();
    ASSERT_TRUE(YarnTableForm->visible());
    ASSERT_TRUE(YarnTableForm->sbRead.down());
    platform::DialogResponder responder;
    responder.answerMessage(platform::ModalResult::Ok);
    form->FileCommands->DispatchYarnFile("bad.yan");
    EXPECT_EQ(responder.pending(), 0u);
    EXPECT_FALSE(YarnTableForm->visible());
    EXPECT_EQ(form->ImageMade, 1);
}

TEST_F(YarnDesignFilesTest, MadeYarnBringsItsPaintingBackInPlyColours)
{
    // Painting saved with Fancy checked is stored as the fancy block; read
    // again, a pixel of a ply colour keeps it and one that matches no ply
    // colour (nor its darkened form) takes ply 1's first colour.
    form->PlyInfor[0]->Colors[0] = 0x336699;
    form->MakeButtonClick();
    const std::uint32_t ply = form->PlyInfor[0]->Colors[0] & kWhite;
    ASSERT_EQ(ply, 0x336699u);
    const std::uint32_t stray = ply ^ 0x404040;
    form->cbFancy.setChecked(true);
    Put(*form->FancyLayer, 5, 50, ply);
    Put(*form->FancyLayer, 6, 50, stray);
    Paint(*form->FancyMask, 5, 50);
    Paint(*form->FancyMask, 6, 50);
    form->sbFileClick();
    const std::string path = JoinPath(tricot, "painted.yan");
    ASSERT_TRUE(form->FileCommands->SaveYarn(path));
    const std::int32_t length = form->FancyLayer->Width;

    form->MakeButtonClick(); // a new picture, unpainted
    EXPECT_FALSE(Painted(*form->FancyMask, 5, 50));
    form->OpenYarn(path);
    ASSERT_EQ(form->FancyLayer->Width, length);
    EXPECT_TRUE(form->cbFancy.checked());
    EXPECT_EQ(At(*form->FancyLayer, 5, 50), ply);
    EXPECT_EQ(At(*form->FancyLayer, 6, 50), ply);
    EXPECT_TRUE(Painted(*form->FancyMask, 5, 50));
    EXPECT_TRUE(Painted(*form->FancyMask, 6, 50));
    EXPECT_EQ(At(*form->FancyLayer, 7, 50), kWhite);
    EXPECT_FALSE(Painted(*form->FancyMask, 7, 50));

    // The yarn list's import of the file shows what the designer's list
    // picture shows, pixel for pixel.
    form->ComposeListPicture();
    ASSERT_TRUE(form->ListPicture);
    TYarnData file;
    ASSERT_EQ(LoadYarnFile(file, path), 0u);
    const auto imported = ComposeYarnListPicture(file);
    ASSERT_TRUE(imported);
    EXPECT_EQ(Rows(*imported), Rows(*form->ListPicture));

    // A block too short for the picture is left out with a message.
    const auto before = Rows(*form->FancyLayer);
    form->Yarn.FancyPicture.resize(10);
    platform::DialogResponder responder;
    responder.answerMessage(platform::ModalResult::Ok);
    EXPECT_FALSE(form->RestoreFancyColors());
    EXPECT_EQ(responder.shown().back().messageKind, platform::MessageKind::Error);
    EXPECT_EQ(Rows(*form->FancyLayer), before);
}
