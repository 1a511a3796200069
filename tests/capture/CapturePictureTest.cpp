// Pictures for the capture window from bitmap and JPEG files: the reader the
// caller names or the one the content asks for, the window's bounds,
// run-length data that claim far more than they hold, and JPEG data that end
// before the picture does. Each hostile file is made by the test.

#include "capture/CapturePicture.h"
#include "pictures/BmpCodec.h"
#include "pictures/ImageRecord.h"
#include "pictures/Imaging.h"
#include "pictures/JpegCodec.h"
#include "pictures/JpegTestFiles.h"
#include "pictures/LargePictureFiles.h"
#include "pictures/MagickCodec.h"
#include "pictures/PictureTestUtil.h"
#include "pictures/ReaderSetup.h"
#include "platform/sys/LimitedChild.h"
#include "support/FuzzReplay.h"
#include "support/ScratchFolder.h"
#include "support/SanitizedBuild.h"
#include "../../fuzz/CapturePictureFuzz.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using testpictures::bitmapFile;
using testpictures::lineEnds;

// A JPEG of 16 x 8 whose frame header claims `width` x `height`, its scan
// data replaced by the end marker.
std::vector<std::uint8_t> EmptyJpegClaiming(std::uint16_t width, std::uint16_t height, bool arithmetic = false)
{
    return testpictures::jpegWithoutData(width, height,
                                         arithmetic ? testpictures::arithmeticCoding() : testpictures::JpegCoding{});
}

ImageRecord RealPicture(int w, int h)
{
    ImageRecord r;
    imaging::create(r, w, h, 24);
    imaging::fill(r, RGBColor(200, 100, 50));
    return r;
}

std::vector<std::uint8_t> RealJpeg(int w, int h)
{
    std::vector<std::uint8_t> bytes;
    jpeg::encode(RealPicture(w, h), 95, bytes);
    return bytes;
}

TEST(CapturePicture, HostileFilesAreRefusedBeforeTheyAreExpanded)
{
    using Kind = CapturePictureKind;
    using Read = CapturePictureRead;
    // A 2 x 2 8-bit bitmap: rows of 4 bytes, indexes 0 and 1 of a grey palette.
    const std::vector<std::uint8_t> small = bitmapFile(2, 2, 8, 0, 2, {0, 1, 0, 0, 1, 0, 0, 0});
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        Kind kind;
        Read expected;
    } cases[] = {
        {"run-length 6,357,000 x 4", bitmapFile(6357000, 4, 8, 1, 2, lineEnds(4)), Kind::Bitmap, Read::TooLarge},
        {"a kilobyte of line ends claiming 4,096 x 4,096", bitmapFile(4096, 4096, 8, 1, 2, lineEnds(480)),
         Kind::Bitmap, Read::Unreadable},
        {"4-bit run-length claiming 4,096 x 4,096", bitmapFile(4096, 4096, 4, 2, 16, lineEnds(400)), Kind::Bitmap,
         Read::Unreadable},
        // 4.3 KB of runs putting one pixel in 256: the window would hold
        // hundreds of megabytes for it.
        {"runs of a 16,384 x 8,192 picture", bitmapFile(16384, 8192, 8, 1, 2, testpictures::runLengthRows(16384, 32)),
         Kind::Bitmap, Read::TooLarge},
        {"runs of a 4,097 x 4,096 picture", bitmapFile(4097, 4096, 8, 1, 2, testpictures::runLengthRows(4097, 16)),
         Kind::Bitmap, Read::TooLarge},
        {"runs of a 4,096 x 4,096 picture, one pixel in 256", bitmapFile(4096, 4096, 8, 1, 2,
         testpictures::runLengthRows(4096, 16)), Kind::Bitmap, Read::Read},
        {"rows 16,385 wide", bitmapFile(16385, 1, 8, 0, 2, std::vector<std::uint8_t>(16388)), Kind::Bitmap,
         Read::TooLarge},
        {"JPEG claiming 4,096 x 4,096, no data", EmptyJpegClaiming(4096, 4096), Kind::Jpeg, Read::Unreadable},
        {"JPEG claiming 16,384 x 8,192, no data", EmptyJpegClaiming(16384, 8192), Kind::Jpeg, Read::TooLarge},
        {"end-of-band runs over 16,384 x 8,192", testpictures::endOfBandRunJpeg(16384, 8192), Kind::Jpeg,
         Read::TooLarge},
        // The largest progressive picture at full colour resolution from
        // any file decodes, when its scans are a progression.
        {"end-of-band runs over 4,096 x 4,096", testpictures::endOfBandRunJpeg(4096, 4096, true), Kind::Jpeg,
         Read::Read},
        {"end-of-band runs over 4,096 x 4,096 before any DC scan", testpictures::endOfBandRunJpeg(4096, 4096),
         Kind::Jpeg, Read::Unreadable},
        // Scans that walk the picture again and again, and arithmetic-coded
        // data that end at once.
        {"883 scans of 4,096 x 4,096", testpictures::greyProgressiveJpeg(4096, 4096,
         testpictures::scanByScanGreyScans(63)), Kind::Jpeg, Read::Unreadable},
        {"29 scans of 4,096 x 4,096", testpictures::greyProgressiveJpeg(4096, 4096,
         testpictures::scanByScanGreyScans(2)), Kind::Jpeg, Read::Unreadable},
        {"arithmetic-coded, claiming 4,096 x 4,096, no data", EmptyJpegClaiming(4096, 4096, true), Kind::Jpeg,
         Read::Unreadable},
        {"JPEG claiming 6,000 x 4,000, no data", EmptyJpegClaiming(6000, 4000), Kind::Jpeg, Read::TooLarge},
        {"JPEG claiming 20,000 x 8", EmptyJpegClaiming(20000, 8), Kind::Jpeg, Read::TooLarge},
        {"a JPEG given to the bitmap reader", RealJpeg(8, 8), Kind::Bitmap, Read::Unreadable},
        {"a bitmap given to the JPEG reader", small, Kind::Jpeg, Read::Unreadable},
        {"a 2 x 2 bitmap", small, Kind::Bitmap, Read::Read},
        {"an 8 x 8 JPEG", RealJpeg(8, 8), Kind::Jpeg, Read::Read},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageRecord picture;
        imaging::create(picture, 3, 3, 24);
        EXPECT_EQ(ReadCapturePicture(c.bytes.data(), c.bytes.size(), c.kind, picture), c.expected);
        if (c.expected != Read::Read)
            EXPECT_EQ(picture.width, 3); // as it was
        else
            EXPECT_EQ(picture.bitsPerPixel, 24);
    }
}

TEST(CapturePicture, BeyondSixteenMegapixelsThePictureMustBeCarriedByItsScans)
{
    using Read = CapturePictureRead;
    // Beyond 16 Mi pixels, up to 64 Mi from scans that carry one byte for
    // every thousand pixels: 24,000 bytes for 6,000 x 4,000, 67,109 for
    // 8,192 x 8,192; 8,192 x 8,193 is one row too many. Scan data that do
    // not repeat themselves carry about their size; comments, zero bytes
    // and bytes after the end carry nothing. No file here holds a picture:
    // taken, it is unreadable.
    enum class Fill { Noise, Zeros, Comments, AfterTheEnd };
    const struct {
        std::uint16_t w, h;
        std::size_t bytes;
        Fill fill;
        Read expected;
    } cases[] = {
        {6000, 4000, 23'500, Fill::Noise, Read::TooLarge},
        {6000, 4000, 24'500, Fill::Noise, Read::Unreadable},
        {8192, 8192, 66'500, Fill::Noise, Read::TooLarge},
        {8192, 8192, 67'700, Fill::Noise, Read::Unreadable},
        {8192, 8193, 200'000, Fill::Noise, Read::TooLarge},
        {4096, 4096, 0, Fill::Noise, Read::Unreadable},
        {6000, 4000, 100'000, Fill::Zeros, Read::TooLarge},
        {6000, 4000, 100'000, Fill::Comments, Read::TooLarge},
        {6000, 4000, 100'000, Fill::AfterTheEnd, Read::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << ", " << c.bytes << " bytes, fill " << int(c.fill));
        const std::vector<std::uint8_t> empty = EmptyJpegClaiming(c.w, c.h);
        std::vector<std::uint8_t> file;
        switch (c.fill) {
        case Fill::Noise:
        case Fill::Zeros:
            file = testpictures::jpegWithScanBytes(c.w, c.h, {}, c.bytes, c.fill == Fill::Noise);
            break;
        case Fill::Comments: file = testpictures::jpegPaddedTo(empty, c.bytes); break;
        case Fill::AfterTheEnd:
            file = empty;
            file.resize(c.bytes, 0x55);
            break;
        }
        ImageRecord picture;
        EXPECT_EQ(ReadCapturePicture(file.data(), file.size(), CapturePictureKind::Jpeg, picture), c.expected);
    }
}

TEST(CapturePicture, ACamerasProgressivePhotoAtFullColourResolutionIsRead)
{
    // 6,000 x 4,000: its coefficients alone take 144 MiB while it decodes.
    const ImageRecord photo = testpictures::photoLikePicture(6000, 4000);
    testpictures::JpegCoding coding;
    coding.progressive = true;
    coding.fullColour = true;
    const std::vector<std::uint8_t> file = testpictures::encodedJpeg(photo, coding);
    EXPECT_GT(file.size(), 2'000'000u);
    ImageRecord picture;
    ASSERT_EQ(ReadCapturePicture(file.data(), file.size(), CapturePictureKind::Jpeg, picture), CapturePictureRead::Read);
    EXPECT_EQ(picture.width, 6000);
    EXPECT_EQ(picture.height, 4000);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{3000, 2000}, std::pair{5999, 3999}}) {
        const TColor read = imaging::pixelColor(picture, x, y), made = imaging::pixelColor(photo, x, y);
        EXPECT_NEAR(GetGValue(read), GetGValue(made), 24) << x;
    }
}

TEST(CapturePicture, CmykAndYcckFilesAreReadInTheColoursOfTheSamePictureAsRgb)
{
    using Inks = testpictures::JpegCoding::Inks;
    const ImageRecord patches = testpictures::colourPatchPicture(256, 192);
    const auto read = [&patches](Inks inks, ImageRecord& picture) {
        testpictures::JpegCoding coding;
        coding.inks = inks;
        const std::vector<std::uint8_t> file = testpictures::encodedJpeg(patches, coding);
        return ReadCapturePicture(file.data(), file.size(), CapturePictureKind::Jpeg, picture);
    };
    ImageRecord expected;
    ASSERT_EQ(read(Inks::None, expected), CapturePictureRead::Read);
    for (const Inks inks : {Inks::Cmyk, Inks::Ycck}) {
        SCOPED_TRACE(int(inks));
        ImageRecord picture;
        ASSERT_EQ(read(inks, picture), CapturePictureRead::Read);
        ASSERT_EQ(picture.width, 256);
        ASSERT_EQ(picture.bitsPerPixel, 24);
        EXPECT_LE(testpictures::worstPatchDifference(picture, expected), 10);
    }
}

TEST(CapturePicture, AProgressiveCmykPhotoOfOneScanIsHeldToTheLimitItsScanCarries)
{
    // 4,096 x 4,096 in inks at full resolution, one DC scan: libjpeg keeps
    // its 128 MiB of coefficients, more than any file may have it take,
    // which the scan's detail carries. Counted as one scan and nothing
    // kept, libjpeg refused it.
    const ImageRecord photo = testpictures::photoLikePicture(4096, 4096);
    testpictures::JpegCoding coding;
    coding.inks = testpictures::JpegCoding::Inks::Cmyk;
    coding.fullColour = true;
    coding.progressive = true;
    coding.scans = {{4, {0, 1, 2, 3}, 0, 0, 0, 0}};
    const std::vector<std::uint8_t> file = testpictures::encodedJpeg(photo, coding);
    ImageRecord picture;
    ASSERT_EQ(ReadCapturePicture(file.data(), file.size(), CapturePictureKind::Jpeg, picture), CapturePictureRead::Read);
    EXPECT_EQ(picture.width, 4096);
    const TColor read = imaging::pixelColor(picture, 2000, 2000), made = imaging::pixelColor(photo, 2000, 2000);
    EXPECT_NEAR(GetGValue(read), GetGValue(made), 40);
}

TEST(CapturePicture, PalettePicturesBecomeTwentyFourBitsAndTheContentNamesTheReader)
{
    // Index 1 of a two-entry grey palette is white.
    const std::vector<std::uint8_t> bytes = bitmapFile(2, 1, 8, 0, 2, {1, 0, 0, 0});
    ImageRecord picture;
    ASSERT_EQ(ReadCapturePicture(bytes.data(), bytes.size(), CapturePictureKind::Bitmap, picture),
              CapturePictureRead::Read);
    ASSERT_EQ(picture.bitsPerPixel, 24);
    EXPECT_EQ(imaging::pixelColor(picture, 0, 0), clWhite);
    EXPECT_EQ(imaging::pixelColor(picture, 1, 0), clBlack);

    CapturePictureKind kind = CapturePictureKind::Jpeg;
    EXPECT_TRUE(CapturePictureKindOf(bytes.data(), bytes.size(), kind));
    EXPECT_EQ(kind, CapturePictureKind::Bitmap);
    const std::vector<std::uint8_t> jpg = RealJpeg(4, 4);
    EXPECT_TRUE(CapturePictureKindOf(jpg.data(), jpg.size(), kind));
    EXPECT_EQ(kind, CapturePictureKind::Jpeg);
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G'};
    EXPECT_FALSE(CapturePictureKindOf(png.data(), png.size(), kind));
}

// Whether the last reads handed anything to ImageMagick.
bool magickHanded = false;
void noteHanded(const std::uint8_t*, std::size_t, const std::string&) { magickHanded = true; }

TEST(CapturePicture, FilesOfTheFormatsImageMagickReadsAreNotReadHere)
{
    // The window reads bitmaps and JPEG files with the program's own
    // readers; a file of another format, whatever its name, reaches no
    // other reader.
    std::vector<std::uint8_t> pict(512, 0);
    pict.insert(pict.end(), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0x02, 0xFF, 0x0C, 0});
    const struct {
        const char* name;
        std::vector<std::uint8_t> file;
    } cases[] = {
        {"PNG", testpictures::blackPng(8, 8)},
        {"TIFF", {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0}},
        {"Photoshop", {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0}},
        {"PICT", pict},
        {"PCX", {0x0A, 5, 1, 8, 0, 0, 0, 0, 7, 0, 7, 0}},
    };
    magick::watchReads(noteHanded);
    magickHanded = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const CapturePictureKind kind : {CapturePictureKind::Bitmap, CapturePictureKind::Jpeg}) {
            ImageRecord picture;
            EXPECT_EQ(ReadCapturePicture(c.file.data(), c.file.size(), kind, picture), CapturePictureRead::Unreadable);
        }
    }
    magick::watchReads(nullptr);
    EXPECT_FALSE(magickHanded);
}

TEST(CapturePicture, TheLargestBitmapWithAColourProfileIsReadFromItsFile)
{
    // 8,192 x 8,192 at 32 bits, the most pixels the window takes from a file
    // that carries them, with an embedded profile of 5.5 MB: 274 MB, picked
    // by the user and read whole by the picture reader.
    testenv::ScratchFolder dir;
    const std::string path = dir.file("profile.bmp");
    ASSERT_TRUE(testpictures::writeProfiledBitmap(path, 8192, 8192, 5500 * 1000));
    ImageRecord picture;
    ASSERT_EQ(LoadCapturePicture(path, CapturePictureKind::Bitmap, picture), CapturePictureRead::Read);
    testpictures::expectPattern(picture, 8192, 8192, 0);
}

TEST(CapturePicture, APickedFilesReaderIsHeldToTheLimitsOfItsFileBeforeItReadsOn)
{
    // The largest bitmap and JPEG files the window takes, each a small
    // picture and zeros up to its figure (4 and 5 bytes a pixel of 64 Mi
    // pixels, and 16 MiB besides), picked and measured by a stand-in for
    // the reader that says what it holds once told to read on. The limits
    // for 64 Mi pixels and the file's bytes: 192 MiB, 64 bytes a pixel
    // (4 GiB) and the file's bytes twice of memory; 2 s, 24 s for each 12
    // Mi pixels (128 s) and 64 s a GiB of the file of processor time, a
    // second more before it is killed. A JPEG's reader starts with room
    // besides for the coefficients libjpeg keeps of the most any JPEG the
    // window takes (8 bytes a pixel of 64 Mi pixels and 33,544,192 bytes
    // of whole units of blocks), and holds those its header says once told
    // to read on: none for a baseline file. A JPEG's processor time has its
    // decode's besides, as its header tells it (16 s a GiB of a sequential
    // Huffman-coded file: 6 s here, and a second for its few coefficients),
    // and it starts with that of the dearest coding (640 s a GiB of the
    // file, 210 s; 1,280 s a Gi coefficients of four components of 64 Mi
    // pixels in whole blocks, 325 s; and 64 s a Gi samples of four
    // components kept whole, 16 s).
    testenv::ScratchFolder dir;
    const testpictures::ReaderSetup fake(LV_FAKE_PICTURE_READER, nullptr);
    const ImageRecord small = RealPicture(16, 8);
    std::vector<std::uint8_t> jpegFile;
    ASSERT_TRUE(jpeg::encode(small, 90, jpegFile));
    const struct {
        const char* name;
        CapturePictureKind kind;
        std::vector<std::uint8_t> head;
        std::uint64_t bytes;
        const char* memory;
        const char* startMemory;
        const char* processor; // soft and hard
        const char* startProcessor;
    } cases[] = {
        // 201,326,592 + 4,294,967,296 + 2 x 285,212,672 bytes; 64 x 0.265625
        // GiB = 17 s.
        {"largest.bmp", CapturePictureKind::Bitmap, bmp::encode(small), 285'212'672, "5066719232", "5066719232",
         "147 148", "147 148"},
        // 2 x 352,321,536 bytes besides; 64 x 0.328125 GiB = 21 s.
        {"largest.jpg", CapturePictureKind::Jpeg, jpegFile, 352'321'536, "5200936960", "5771352064", "158 159",
         "702 703"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        testenv::WriteFileBytes(path, c.head);
        ASSERT_EQ(::truncate(path.c_str(), off_t(c.bytes)), 0);
        ImageRecord picture;
        EXPECT_EQ(LoadCapturePicture(path, c.kind, picture), CapturePictureRead::Unreadable);
        const bool limited = !testenv::SanitizedBuild();
        EXPECT_EQ(testpictures::LimitsWhenToldToReadOn(path),
                  std::string(limited ? c.memory : "unlimited") + " " + c.processor);
        // It started within those of the largest file of the kind picked,
        // which this file is, not of a kind the window never takes.
        EXPECT_EQ(testpictures::LimitsWhenStarted(path),
                  std::string(limited ? c.startMemory : "unlimited") + " " + c.startProcessor);
    }
}

const std::string kFuzzFolder = LV_CAPTURE_PICTURE_FUZZ_DIR;

TEST(CapturePictureCorpus, SeedsAndFoundCrashesLoadWithoutHarm)
{
    EXPECT_GE(testenv::ReplayFuzzInputs(kFuzzFolder, RunCapturePictureInput), 8);
}

// Run by hand (--gtest_also_run_disabled_tests) to make the seed corpus anew.
TEST(CapturePictureCorpus, DISABLED_WriteSeedCorpus)
{
    auto seed = [](const std::string& name, bool jpeg, const std::vector<std::uint8_t>& file) {
        testenv::WriteFileBytes(kFuzzFolder + "/corpus/" + name, CapturePictureInput(jpeg, file));
    };
    std::vector<std::uint8_t> rows24(12 * 3);
    for (std::size_t i = 0; i < rows24.size(); ++i)
        rows24[i] = static_cast<std::uint8_t>(i * 29);
    seed("seed-bmp-24", false, bitmapFile(3, 3, 24, 0, 0, rows24));
    seed("seed-bmp-8", false, bitmapFile(3, 2, 8, 0, 4, {0, 1, 2, 0, 3, 2, 1, 0}));
    seed("seed-bmp-rle8", false, bitmapFile(6, 2, 8, 1, 4, {3, 1, 0, 3, 2, 3, 0, 0, 0, 2, 1, 0, 2, 2, 0, 1}));
    seed("seed-bmp-rle4", false, bitmapFile(5, 2, 4, 2, 16, {5, 0x12, 0, 0, 0, 3, 0x45, 0x60, 0, 1}));
    seed("seed-bmp-16", false, bitmapFile(2, 1, 16, 0, 0, {0x1F, 0x7C, 0xE0, 0x03}));
    seed("seed-bmp-rle-sparse", false, bitmapFile(16384, 8192, 8, 1, 2, lineEnds(30)));
    seed("seed-jpeg-colour", true, RealJpeg(16, 8));
    ImageRecord grey; // 8 bits through its grey palette
    imaging::create(grey, 8, 8, 8);
    std::vector<std::uint8_t> greyJpeg;
    jpeg::encode(grey, 80, greyJpeg);
    seed("seed-jpeg-palette", true, greyJpeg);
    seed("seed-jpeg-empty-claim", true, EmptyJpegClaiming(11585, 11585));
    seed("seed-jpeg-progressive-runs", true, testpictures::endOfBandRunJpeg(64, 48));
    seed("seed-jpeg-progressive-runs-huge", true, testpictures::endOfBandRunJpeg(16384, 8192));
    seed("seed-jpeg-as-bitmap", false, RealJpeg(8, 8));
    seed("seed-jpeg-progressive-dc-runs", true, testpictures::endOfBandRunJpeg(64, 48, true));
    // Scans beyond what may be walked: 101 of a small picture and every
    // scan a progression may have over 4,096 x 4,096.
    seed("seed-jpeg-101-scans", true, testpictures::greyProgressiveJpeg(64, 64, testpictures::hundredGreyScans(true)));
    seed("seed-jpeg-883-scans", true, testpictures::greyProgressiveJpeg(4096, 4096, testpictures::scanByScanGreyScans(63)));
    seed("seed-jpeg-arithmetic", true, testpictures::encodedJpeg(RealPicture(16, 8), testpictures::arithmeticCoding()));
    seed("seed-jpeg-arithmetic-empty-claim", true, EmptyJpegClaiming(4096, 4096, true));
    testpictures::JpegCoding inks;
    inks.inks = testpictures::JpegCoding::Inks::Cmyk;
    seed("seed-jpeg-cmyk", true, testpictures::encodedJpeg(testpictures::colourPatchPicture(16, 12), inks));
    inks.inks = testpictures::JpegCoding::Inks::Ycck;
    inks.progressive = true;
    seed("seed-jpeg-ycck-progressive", true, testpictures::encodedJpeg(testpictures::colourPatchPicture(16, 12), inks));
}

} // namespace
