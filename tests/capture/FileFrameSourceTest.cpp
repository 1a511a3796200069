// The picture-file frame source: a file, a folder played in name order with
// pictures of other sizes cut or padded, and the messages when nothing can
// be played.

#include "capture/FileFrameSource.h"
#include "capture/FrameConvert.h"
#include "pictures/BmpCodec.h"
#include "pictures/Imaging.h"
#include "pictures/JpegCodec.h"
#include "pictures/PictureTestUtil.h"
#include "support/FuzzReplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class FileSource : public ::testing::Test {
protected:
    FileSource() { fs::create_directories(dir); }
    ~FileSource() override { fs::remove_all(dir); }
    std::string Picture(const std::string& name, int w, int h, TColor colour)
    {
        ImageRecord r;
        imaging::create(r, w, h, 24);
        imaging::fill(r, colour);
        const std::string path = (dir / name).string();
        if (name.ends_with(".jpg"))
            jpeg::saveFile(path, r, 90);
        else
            bmp::saveFile(path, r);
        return path;
    }
    const fs::path dir = fs::temp_directory_path() / ("lorvane-frames-" + std::to_string(::getpid()));
};

TEST_F(FileSource, FolderPlaysItsPicturesInNameOrder)
{
    Picture("b.bmp", 4, 2, RGBColor(0, 0, 255));
    Picture("a.bmp", 4, 2, RGBColor(255, 0, 0));
    Picture("c.bmp", 2, 1, RGBColor(0, 255, 0)); // smaller: padded with grey
    Picture("notes.txt", 1, 1, 0);
    FileFrameSource source(dir.string());
    std::string error;
    ASSERT_TRUE(source.open(error)) << error;
    EXPECT_TRUE(source.inputs().empty());
    ASSERT_EQ(source.sizes(), (std::vector<platform::FrameSize>{{4, 2}}));
    platform::VideoFormat format;
    ASSERT_TRUE(source.start({4, 2}, format, error));
    EXPECT_EQ(format.pixels, platform::FramePixels::Bgr24);
    EXPECT_EQ(format.bytesPerLine, 12);

    std::vector<std::uint8_t> frame;
    // a (red), b (blue), c (green, padded), then a again; bytes blue, green, red.
    ASSERT_EQ(source.poll(frame, error), platform::IVideoSource::Poll::Frame);
    EXPECT_EQ(frame[2], 255);
    EXPECT_EQ(frame[0], 0);
    ASSERT_EQ(source.poll(frame, error), platform::IVideoSource::Poll::Frame);
    EXPECT_EQ(frame[0], 255);
    ASSERT_EQ(source.poll(frame, error), platform::IVideoSource::Poll::Frame);
    EXPECT_EQ(frame[1], 255);
    EXPECT_EQ(frame[6], 0x80);      // third pixel of row 0 is outside the picture
    EXPECT_EQ(frame[12 + 1], 0x80); // so is row 1
    ImageRecord r;
    EXPECT_TRUE(ConvertFrame(format, frame.data(), frame.size(), r));
    ASSERT_EQ(source.poll(frame, error), platform::IVideoSource::Poll::Frame);
    EXPECT_EQ(frame[2], 255);
    source.stop();
    EXPECT_EQ(source.poll(frame, error), platform::IVideoSource::Poll::Lost);
}

TEST_F(FileSource, EachPictureIsDecodedOnce)
{
    // Once read, the files are spoilt: every frame after that must come from
    // what was decoded the first time.
    const std::string single = Picture("one.bmp", 4, 2, RGBColor(0, 0, 255));
    FileFrameSource file(single);
    std::string error;
    ASSERT_TRUE(file.open(error)) << error;
    platform::VideoFormat format;
    ASSERT_TRUE(file.start({4, 2}, format, error));
    const std::vector<std::uint8_t> junk(100, 0x55);
    testenv::WriteFileBytes(single, junk);
    std::vector<std::uint8_t> frame;
    ASSERT_EQ(file.poll(frame, error), platform::IVideoSource::Poll::Frame) << error;
    EXPECT_EQ(frame[0], 255);
    // A still picture gives no new frame; the preview keeps the one it has.
    EXPECT_EQ(file.poll(frame, error), platform::IVideoSource::Poll::Nothing);
    EXPECT_EQ(file.poll(frame, error), platform::IVideoSource::Poll::Nothing);

    fs::remove(single);
    const std::string a = Picture("a.bmp", 4, 2, RGBColor(255, 0, 0));
    const std::string b = Picture("b.jpg", 4, 2, RGBColor(0, 255, 0));
    FileFrameSource folder(dir.string());
    ASSERT_TRUE(folder.open(error)) << error;
    ASSERT_TRUE(folder.start({4, 2}, format, error));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(folder.poll(frame, error), platform::IVideoSource::Poll::Frame) << error;
        EXPECT_EQ(frame[2], 255);
        ASSERT_EQ(folder.poll(frame, error), platform::IVideoSource::Poll::Frame) << error;
        EXPECT_NEAR(frame[1], 255, 4);
        testenv::WriteFileBytes(a, junk);
        testenv::WriteFileBytes(b, junk);
    }
}

TEST_F(FileSource, PicturesBeyondTheCaptureBoundAreRefusedWithTheReason)
{
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        // 16,385 x 1 at 8 bits: a file of a few kilobytes.
        {"wide.bmp", testpictures::bitmapFile(16385, 1, 8, 0, 2, std::vector<std::uint8_t>(16388))},
        // 4.3 KB of runs and 303 bytes of end-of-band runs claiming 16,384 x
        // 8,192: frames of 384 MiB.
        {"runs.bmp", testpictures::bitmapFile(16384, 8192, 8, 1, 2, testpictures::runLengthRows(16384, 32))},
        {"runs.jpg", testpictures::endOfBandRunJpeg(16384, 8192)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / c.name).string();
        testenv::WriteFileBytes(path, c.bytes);
        FileFrameSource file(path);
        std::string error;
        EXPECT_FALSE(file.open(error));
        EXPECT_NE(error.find("16384 pixels on a side, 16777216 pixels in all, or up to 67108864"), std::string::npos) << error;
        EXPECT_TRUE(file.sizes().empty());
    }
}

TEST_F(FileSource, NothingToPlayIsSaidWithThePath)
{
    std::string error;
    FileFrameSource empty(dir.string());
    EXPECT_FALSE(empty.open(error));
    EXPECT_NE(error.find(dir.string()), std::string::npos);
    FileFrameSource missing((dir / "none.bmp").string());
    EXPECT_FALSE(missing.open(error));
    const std::string single = Picture("one.jpg", 8, 8, 0x808080);
    FileFrameSource file(single);
    ASSERT_TRUE(file.open(error));
    platform::VideoFormat format;
    EXPECT_FALSE(file.start({4, 4}, format, error));
    EXPECT_TRUE(file.start({8, 8}, format, error));
}

} // namespace
