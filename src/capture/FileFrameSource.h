#pragma once
// A video source that plays pictures from a file or a folder instead of a
// camera: each poll gives the next bitmap or JPEG picture of the folder as
// BGR rows of the first picture's size, cut or padded with grey. The first
// picture is decoded once, when the source is opened, and its frame kept;
// each other picture's frame is kept while the kept frames stay within
// kKeptFrameBytes (a picture beyond that is read again each time its turn
// comes). A single picture hands its frame over at the first poll and gives
// nothing new after it. Pictures are held to the capture window's bounds.
// The program uses it when the environment variable LORVANE_CAPTURE_SOURCE
// names a picture or folder, so the capture window can be tried without a
// camera; the tests use it as their device.

#include "platform/sys/VideoSource.h"

#include <cstddef>
#include <string>
#include <vector>

struct ImageRecord;

inline constexpr const char* kCaptureSourceVariable = "LORVANE_CAPTURE_SOURCE";

class FileFrameSource : public platform::IVideoSource {
public:
    explicit FileFrameSource(std::string path);

    std::string name() const override { return path_; }
    bool open(std::string& error) override;
    std::vector<std::string> inputs() const override { return {}; }
    bool selectInput(int index, std::string& error) override;
    std::vector<platform::FrameSize> sizes() const override;
    bool start(const platform::FrameSize& size, platform::VideoFormat& format, std::string& error) override;
    Poll poll(std::vector<std::uint8_t>& frame, std::string& error) override;
    void stop() override;

    // The most bytes of decoded frames kept between polls.
    static constexpr std::size_t kKeptFrameBytes = std::size_t(256) << 20;

private:
    void toFrame(const ImageRecord& picture, std::vector<std::uint8_t>& frame) const;
    void keep(std::size_t index, const std::vector<std::uint8_t>& frame);

    std::string path_;
    std::vector<std::string> files_;
    platform::FrameSize size_;
    std::vector<std::vector<std::uint8_t>> kept_; // per file, empty until kept
    std::size_t keptBytes_ = 0;
    std::size_t next_ = 0;
    bool streaming_ = false;
};
