// The picture-file frame source: a file, a folder played in name order with
// pictures of other sizes cut or padded, and the messages when nothing can
// be played.

#include "capture/FileFrameSource.h"
#include "capture/FrameConvert.h"
#include "pictures/BmpCodec.h"
#include "pictures/Imaging.h"
#include "pictures/JpegCodec.h"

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
