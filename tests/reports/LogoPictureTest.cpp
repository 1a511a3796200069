// The production record's logo from a picture file: kept, scaled to 200
// rows or refused when larger than the design file takes; pictures whose
// headers claim more than a logo is read from are refused before they are
// decoded, and a large JPEG is decoded reduced. Each hostile file is made by
// the test.

#include "reports/LogoPicture.h"

#include "common/StringTable.h"
#include "pictures/ImageFile.h"
#include "pictures/Imaging.h"
#include "pictures/JpegCodec.h"
#include "pictures/JpegTestFiles.h"
#include "pictures/MagickCodec.h"
#include "pictures/PictureTestUtil.h"
#include "pictures/ReaderSetup.h"
#include "platform/sys/LimitedChild.h"
#include "reports/ReportTexts.h"
#include "support/FuzzReplay.h"
#include "support/SanitizedBuild.h"
#include "support/TestEnv.h"

#include "../../fuzz/LogoPictureFuzz.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <unistd.h>

namespace {

std::vector<std::uint8_t> Jpeg(int w, int h, TColor colour)
{
    ImageRecord r;
    EXPECT_TRUE(imaging::create(r, w, h, 24));
    imaging::fill(r, colour);
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(jpeg::encode(r, 90, bytes));
    return bytes;
}

// Loads the file `name` of `bytes`, written into `folder`, as the logo over
// one of 7 x 3 that the design held before.
LogoLoad LoadWritten(const testenv::ScratchFolder& folder, const char* name, const std::vector<std::uint8_t>& bytes,
                     TDravinaBitmap& logo, imagefile::Beyond* beyond = nullptr)
{
    const std::string file = folder.file(name);
    testenv::WriteFileBytes(file, bytes);
    EXPECT_TRUE(logo.Create(7, 3, 24));
    return LoadLogoPicture(file, logo, beyond);
}

TEST(LogoPicture, PicturesAreKeptScaledOrRefusedWhenTooLarge)
{
    testenv::ScratchFolder folder;
    // 8-bit pictures keep the large files small; 20,001 x 200 is one column
    // more than the design file takes
    const struct {
        int w, h, bits;
        LogoLoad result;
        int keptW, keptH;
    } cases[] = {
        {400, 100, 24, LogoLoad::Loaded, 400, 100},
        {300, 600, 24, LogoLoad::Loaded, 100, 200},
        {20'000, 200, 8, LogoLoad::Loaded, 20'000, 200},
        {20'001, 200, 8, LogoLoad::TooLarge, 7, 3},
        {40'001, 100, 8, LogoLoad::TooLarge, 7, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        ImageRecord picture;
        picture.width = c.w;
        picture.height = c.h;
        picture.bitsPerPixel = c.bits;
        picture.bytesPerRow = (c.w * c.bits / 8 + 3) / 4 * 4;
        picture.pixels = AllocatePixels(picture.byteSize());
        picture.allocated = true;
        std::memset(picture.pixels.get(), 0x80, static_cast<std::size_t>(picture.byteSize()));
        const std::string file = folder.file("logo.bmp");
        ASSERT_TRUE(imagefile::save(picture, file, imagefile::kBitmap, 0));
        TDravinaBitmap logo;
        ASSERT_TRUE(logo.Create(7, 3, 24)); // what the design held before
        EXPECT_EQ(LoadLogoPicture(file, logo), c.result);
        EXPECT_EQ(logo.Width, c.keptW);
        EXPECT_EQ(logo.Height, c.keptH);
    }
    TDravinaBitmap logo;
    EXPECT_EQ(LoadLogoPicture(folder.file("none.bmp"), logo), LogoLoad::Unreadable);
}

TEST(LogoPicture, HostileFilesAreRefusedBeforeTheyAreDecoded)
{
    testenv::ScratchFolder folder;
    using testpictures::bitmapFile;
    using testpictures::lineEnds;
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        LogoLoad result;
    } cases[] = {
        // A kilobyte of run-length codes, 4.4 KB of PNG and 303 bytes of
        // end-of-band runs, each standing for hundreds of megabytes.
        {"lines.bmp", bitmapFile(16384, 8192, 8, 1, 2, lineEnds(480)), LogoLoad::TooLarge},
        {"big.png", testpictures::blackPng(6000, 6000), LogoLoad::TooLarge},
        // Beyond 16 Mi pixels in the file, what the scans carry must stand
        // for the picture, whatever size it is decoded at.
        {"runs.jpg", testpictures::endOfBandRunJpeg(16384, 8192), LogoLoad::TooLarge},
        {"zeros.jpg", testpictures::jpegWithScanBytes(8192, 8192, testpictures::arithmeticCoding(), 68'000, false),
         LogoLoad::TooLarge},
        // 56 KB of 883 scans, each walking 4,096 x 4,096 again.
        {"scans.jpg", testpictures::greyProgressiveJpeg(4096, 4096, testpictures::scanByScanGreyScans(63)),
         LogoLoad::Unreadable},
        // Arithmetic-coded headers claiming 11,585 x 11,585, then the end.
        {"arithmetic.jpg", testpictures::jpegWithoutData(11585, 11585, testpictures::arithmeticCoding()), LogoLoad::TooLarge},
        // A PICT holding the 883 scans as its picture.
        {"scans.pct", testpictures::pictCarryingJpeg(
            testpictures::greyProgressiveJpeg(4096, 3072, testpictures::scanByScanGreyScans(63)), 4096, 3072),
         LogoLoad::Unreadable},
        // Within the size a logo is read from, but its codes put no pixel.
        {"empty.bmp", bitmapFile(4096, 3072, 8, 1, 2, lineEnds(480)), LogoLoad::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDravinaBitmap logo;
        EXPECT_EQ(LoadWritten(folder, c.name, c.bytes, logo), c.result);
        EXPECT_EQ(logo.Width, 7);
    }
}

TEST(LogoPicture, PhotosOfAnySizeACameraGivesAreDecodedReducedToTheirRows)
{
    testenv::ScratchFolder folder;
    const TColor blue = RGBColor(20, 40, 220);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int keptW;
    } cases[] = {
        // 1,600 x 800 at 1/4; 1,001 x 401 at 1/2 is 501 x 201, while the
        // logo's width comes from the picture's own: 1,001 x 200 / 401.
        {"a.jpg", Jpeg(1600, 800, blue), 400},
        {"b.jpg", Jpeg(1001, 401, blue), 499},
        // 8,000 x 1,600 holds more pixels than a logo is read from, but not
        // at 1/8.
        {"c.jpg", Jpeg(8000, 1600, blue), 1000},
        {"d.png", testpictures::blackPng(2000, 1500), 266},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.file(c.name);
        testenv::WriteFileBytes(file, c.bytes);
        TDravinaBitmap logo;
        ASSERT_EQ(LoadLogoPicture(file, logo), LogoLoad::Loaded);
        EXPECT_EQ(logo.Width, c.keptW);
        EXPECT_EQ(logo.Height, 200);
    }
    TDravinaBitmap logo;
    ASSERT_EQ(LoadLogoPicture(folder.file("a.jpg"), logo), LogoLoad::Loaded);
    const TColor middle = logo.GetPixel(200, 100);
    EXPECT_NEAR(GetRValue(middle), 20, 6);
    EXPECT_NEAR(GetBValue(middle), 220, 6);
}

TEST(LogoPicture, ACamerasProgressivePhotoAtFullColourResolutionMakesALogo)
{
    // 6,000 x 4,000, decoded at 1/8: its coefficients take 144 MiB while
    // it decodes, more than any file may have libjpeg take, which its
    // megabytes carry.
    testenv::ScratchFolder folder;
    const ImageRecord photo = testpictures::photoLikePicture(6000, 4000);
    testpictures::JpegCoding coding;
    coding.progressive = true;
    coding.fullColour = true;
    const std::string file = folder.file("photo.jpg");
    testenv::WriteFileBytes(file, testpictures::encodedJpeg(photo, coding));
    TDravinaBitmap logo;
    ASSERT_EQ(LoadLogoPicture(file, logo), LogoLoad::Loaded);
    EXPECT_EQ(logo.Width, 300);
    EXPECT_EQ(logo.Height, 200);
}

TEST(LogoPicture, CmykAndYcckFilesMakeTheLogoOfTheSamePictureAsRgb)
{
    // 600 x 400, decoded at 1/2 and scaled to 300 x 200.
    using Inks = testpictures::JpegCoding::Inks;
    testenv::ScratchFolder folder;
    const ImageRecord patches = testpictures::colourPatchPicture(600, 400);
    const auto load = [&](Inks inks, TDravinaBitmap& logo) {
        testpictures::JpegCoding coding;
        coding.inks = inks;
        const std::string file = folder.file("logo.jpg");
        testenv::WriteFileBytes(file, testpictures::encodedJpeg(patches, coding));
        return LoadLogoPicture(file, logo);
    };
    TDravinaBitmap expected;
    ASSERT_EQ(load(Inks::None, expected), LogoLoad::Loaded);
    for (const Inks inks : {Inks::Cmyk, Inks::Ycck}) {
        SCOPED_TRACE(int(inks));
        TDravinaBitmap logo;
        ASSERT_EQ(load(inks, logo), LogoLoad::Loaded);
        ASSERT_EQ(logo.Width, 300);
        ASSERT_EQ(logo.Height, 200);
        EXPECT_LE(testpictures::worstPatchDifference(*logo.GetHandle(), *expected.GetHandle()), 10);
    }
}

TEST(LogoPicture, APngWiderThanImageMagickReadsIsTooLargeNotPassedOver)
{
    // 1.4 KB of 18,000 x 600: within the logo's 20,000 on a side, beyond
    // what Debian's ImageMagick policy lets it read (16,000). Whatever the
    // policy, the picture makes a logo or is refused with the reason.
    const std::int32_t side = LogoSideThroughImageMagick();
    EXPECT_GE(side, 1);
    EXPECT_LE(side, 20'000);
    testenv::ScratchFolder folder;
    for (const std::int32_t w : {18'000, side, side + 1}) {
        SCOPED_TRACE(w);
        const std::string file = folder.file("wide.png");
        testenv::WriteFileBytes(file, testpictures::blackPng(std::uint32_t(w), 600));
        TDravinaBitmap logo;
        ASSERT_TRUE(logo.Create(7, 3, 24));
        EXPECT_EQ(LoadLogoPicture(file, logo), w <= side ? LogoLoad::Loaded : LogoLoad::TooLarge);
        EXPECT_EQ(logo.Width, w <= side ? w / 3 : 7);
    }
}

TEST(LogoPicture, TheMessageNamesTheLimitThatRefusedThePicture)
{
    using imagefile::Beyond;
    using testpictures::bitmapFile;
    using testpictures::lineEnds;
    // A PNG one pixel wider than ImageMagick's policy reads, where it reads
    // no more than a logo takes; past the logo's own side otherwise.
    const std::int32_t magickSide = LogoSideThroughImageMagick();
    const Beyond widePng = magick::sideLimit() <= 20'000 ? Beyond::MagickSide : Beyond::Side;
    // Each limit's figure, which its message alone holds.
    const std::map<Beyond, std::string> figures = {
        {Beyond::FilePixels, "134,217,728"}, {Beyond::MagickSide, report::FormatGrouped(magickSide, 0)},
        {Beyond::Uncarried, "16,777,216"},   {Beyond::Side, "20,000"},
        {Beyond::Pixels, "12,582,912"},
    };
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        Beyond beyond;
    } cases[] = {
        // The headers of a JPEG claiming 16,385 x 8,192: it would be read
        // at 1/8, within the logo's bounds, but no file may hold 2^27 pixels.
        {"huge.jpg", testpictures::jpegWithoutData(16385, 8192, testpictures::arithmeticCoding()),
         Beyond::FilePixels},
        {"wide.png", testpictures::blackPng(std::uint32_t(magickSide) + 1, 2), widePng},
        // 16,384 x 8,192 in the file, which 303 bytes of scans cannot carry.
        {"runs.jpg", testpictures::endOfBandRunJpeg(16384, 8192), Beyond::Uncarried},
        {"wide.bmp", bitmapFile(20'001, 1, 8, 1, 2, lineEnds(1)), Beyond::Side},
        {"tall.bmp", bitmapFile(1, 20'001, 8, 1, 2, lineEnds(20'001)), Beyond::Side},
        {"pixels.bmp", bitmapFile(4096, 3073, 8, 1, 2, lineEnds(3073)), Beyond::Pixels},
        // Within every limit: the most pixels as it is read.
        {"most.bmp", bitmapFile(4096, 3072, 8, 0, 256, std::vector<std::uint8_t>(4096 * 3072, 0x80)), Beyond::None},
    };
    std::map<std::string, TStringTable> languages;
    for (const char* language : {"English", "Korean", "Chinese"})
        ASSERT_TRUE(languages[language].Load(testenv::SourceDataFolder(), language, "MetaData")) << language;
    testenv::ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDravinaBitmap logo;
        Beyond beyond = Beyond::Pixels;
        const LogoLoad load = LoadWritten(folder, c.name, c.bytes, logo, &beyond);
        EXPECT_EQ(beyond, c.beyond);
        if (c.beyond == Beyond::None) {
            EXPECT_EQ(load, LogoLoad::Loaded);
            EXPECT_EQ(logo.Height, 200);
            continue;
        }
        EXPECT_EQ(load, LogoLoad::TooLarge);
        EXPECT_EQ(logo.Width, 7);
        // The window's English, as the language files lack its text, is
        // the English file's.
        EXPECT_EQ(LogoTooLargeMessage(TStringTable(), beyond), LogoTooLargeMessage(languages["English"], beyond));
        for (const auto& [language, texts] : languages) {
            SCOPED_TRACE(language);
            const std::string said = LogoTooLargeMessage(texts, beyond);
            const std::string& own = figures.at(c.beyond);
            EXPECT_NE(said.find(own), std::string::npos) << said;
            for (const auto& [limit, figure] : figures) {
                if (figure != own) {
                    EXPECT_EQ(said.find(figure), std::string::npos) << said;
                }
            }
            EXPECT_EQ(said.find("%s"), std::string::npos);
        }
    }
}

TEST(LogoPicture, APickedFilesReaderIsHeldToTheLimitsOfItsFileBeforeItReadsOn)
{
    // TIFF files as the logo, up to their figure, as much as the reader
    // holds for the logo's 12 Mi pixels (192 MiB and 64 bytes a pixel: 960
    // MiB), their pages or layers being many: measured by a stand-in for the
    // reader that says what it holds once told to read on. The limits for 12
    // Mi pixels and the file's bytes: 960 MiB and the file's bytes twice of
    // memory; 2 s, 24 s for the 12 Mi pixels and 64 s a GiB of the file of
    // processor time, a second more before it is killed.
    testenv::ScratchFolder folder;
    const testpictures::ReaderSetup fake(LV_FAKE_PICTURE_READER, nullptr);
    const std::string path = folder.file("pages.tif");
    const bool memoryLimited = !testenv::SanitizedBuild();
    const struct {
        std::uint64_t bytes;
        const char* memory;
        const char* processor; // soft and hard; empty where never told to read on
    } cases[] = {
        // 1,006,632,960 x 3 bytes; 0.9375 GiB: 60 s.
        {1'006'632'960, "3019898880", "86 87"},
        // 1,006,632,960 + 2 x 300,000,000 bytes; 0.279 GiB: 17.9 s.
        {300'000'000, "1606632960", "44 45"},
        // A byte past the figure is refused before the reader is told to
        // read on.
        {1'006'632'961, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::remove((path + ".read-on").c_str());
        testenv::WriteFileBytes(path, {'I', 'I', 42, 0, 8, 0, 0, 0});
        ASSERT_EQ(::truncate(path.c_str(), off_t(c.bytes)), 0);
        TDravinaBitmap logo;
        EXPECT_EQ(LoadLogoPicture(path, logo), LogoLoad::Unreadable);
        const std::string told = *c.processor == '\0'   ? ""
                                 : memoryLimited ? std::string(c.memory) + " " + c.processor
                                                 : std::string("unlimited ") + c.processor;
        EXPECT_EQ(testpictures::LimitsWhenToldToReadOn(path), told);
    }
}

TEST(LogoPicture, AJpegsReaderHoldsTheCoefficientsItsHeaderSaysLibjpegKeeps)
{
    // JPEG files of 10,000,000 bytes as the logo, measured by the stand-in
    // for the reader: besides the room for the logo's 12 Mi pixels (960 MiB)
    // and the file's bytes twice, the reader holds the coefficients libjpeg
    // keeps of the picture in the file, which it decodes reduced: 128 bytes
    // a block of each component, in whole units of blocks, for a progressive
    // file or a sequential one whose first scan leaves out a component.
    // Processor time: 2 s, 24 s for the 12 Mi pixels, 1 s for the bytes,
    // and the decode's as the header tells it: a second for the file's
    // bytes at the least, for each Gi coefficients of its components at full
    // resolution 32 s sequential and 160 s progressive coded with Huffman
    // codes (1,280 s arithmetically), and 64 s a Gi samples of what libjpeg
    // keeps whole.
    using Inks = testpictures::JpegCoding::Inks;
    testenv::ScratchFolder folder;
    const testpictures::ReaderSetup fake(LV_FAKE_PICTURE_READER, nullptr);
    const std::string path = folder.file("photo.jpg");
    const bool memoryLimited = !testenv::SanitizedBuild();
    constexpr std::uint64_t kBytes = 10'000'000;
    constexpr std::uint64_t kRoomAndBytes = 1'006'632'960 + 2 * kBytes;
    const auto coding = [](bool progressive, bool fullColour, Inks inks) {
        testpictures::JpegCoding c;
        c.progressive = progressive;
        c.fullColour = fullColour;
        c.inks = inks;
        return c;
    };
    testpictures::JpegCoding inksScanByScan = coding(false, true, Inks::Cmyk);
    inksScanByScan.scans = {{1, {0}, 0, 63, 0, 0}, {1, {1}, 0, 63, 0, 0}, {1, {2}, 0, 63, 0, 0}, {1, {3}, 0, 63, 0, 0}};
    const struct {
        const char* name;
        std::vector<std::uint8_t> head;
        std::uint64_t held;
        int seconds;
    } cases[] = {
        // Decoded row by row: nothing kept.
        {"baseline", testpictures::jpegWithoutData(16384, 8192, coding(false, false, Inks::None)), 0, 40},
        // 2,048 x 1,024 blocks of light, 1,024 x 512 of each colour.
        {"progressive", testpictures::jpegWithoutData(16384, 8192, coding(true, false, Inks::None)), 402'653'184, 112},
        {"progressive, full colour", testpictures::jpegWithoutData(16384, 8192, coding(true, true, Inks::None)),
         805'306'368, 112},
        {"progressive inks", testpictures::jpegWithoutData(16384, 8192, coding(true, true, Inks::Cmyk)),
         1'073'741'824, 140},
        {"inks, a scan for each", testpictures::jpegWithoutData(16384, 8192, inksScanByScan), 1'073'741'824, 76},
        // Units of 2 x 2 blocks of light: 1,002 x 502 of them, 501 x 251 of
        // each colour.
        {"progressive, odd size", testpictures::jpegWithoutData(8001, 4001, coding(true, false, Inks::None)),
         96'576'768, 49},
        // Its header beyond the first 1,024 bytes, which are all the
        // program sees: the most any JPEG keeps, four components of 2^27
        // pixels and whole units of blocks along sides of 65,500.
        {"header after a comment",
         testpictures::jpegPaddedTo(testpictures::jpegWithoutData(16, 8, coding(false, false, Inks::None)), 3000),
         1'107'286'016, 710},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove((path + ".read-on").c_str());
        testenv::WriteFileBytes(path, c.head);
        ASSERT_EQ(::truncate(path.c_str(), off_t(kBytes)), 0);
        TDravinaBitmap logo;
        EXPECT_EQ(LoadLogoPicture(path, logo), LogoLoad::Unreadable);
        EXPECT_EQ(testpictures::LimitsWhenToldToReadOn(path),
                  (memoryLimited ? std::to_string(kRoomAndBytes + c.held) : std::string("unlimited")) + " "
                      + std::to_string(c.seconds) + " " + std::to_string(c.seconds + 1));
        // Started within the limits of the largest file, the most any JPEG
        // keeps and the dearest coding: what it is held to then never
        // raises them.
        EXPECT_EQ(testpictures::LimitsWhenStarted(path),
                  (memoryLimited ? std::to_string(3'019'898'880u + 1'107'286'016u) : std::string("unlimited"))
                      + " 1363 1364");
    }
}

TEST(LogoPicture, AProgressiveInksJpegOfTheMostPixelsAtFullResolutionMakesALogo)
{
    // 16,384 x 8,192, the most pixels a logo is read from, in four inks at
    // full resolution: decoded at 1/8, to 2,048 x 1,024, while libjpeg keeps
    // 1 GiB of coefficients, more than the reader's room for the logo's
    // pixels (960 MiB) and more than libjpeg was let keep of any file. A
    // column of blocks more is past the bound, told too large before a
    // coefficient is kept.
    testenv::ScratchFolder folder;
    const std::string file = folder.file("inks.jpg");
    const struct {
        std::uint16_t width;
        LogoLoad load;
        std::int32_t logoWidth;
    } cases[] = {{16384, LogoLoad::Loaded, 400}, {16392, LogoLoad::TooLarge, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        testenv::WriteFileBytes(file, testpictures::flatBlockInksJpeg(c.width, 8192));
        TDravinaBitmap logo;
        ASSERT_TRUE(logo.Create(7, 3, 24));
        EXPECT_EQ(LoadLogoPicture(file, logo), c.load);
        EXPECT_EQ(logo.Width, c.logoWidth);
    }
}

} // namespace

TEST(LogoPictureCorpus, SeedsAndFoundCrashesLoadWithoutHarm)
{
    EXPECT_GE(testenv::ReplayFuzzInputs(std::string(LV_FUZZ_DIR) + "/logo-pictures", RunLogoPictureInput), 20);
}
