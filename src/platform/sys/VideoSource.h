#pragma once
// A source of video frames for the capture window: a camera through the
// kernel's video interface, or (for trying the window without one) a picture
// file or folder. All calls come from the user-interface thread; frames are
// fetched by polling, from a timer or when the descriptor turns readable.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class FramePixels { Yuyv, Mjpeg, Rgb24, Bgr24 };

struct FrameSize {
    std::int32_t width = 0, height = 0;
    bool operator==(const FrameSize&) const = default;
};

// The format the source and the program agreed on.
struct VideoFormat {
    std::int32_t width = 0, height = 0;
    FramePixels pixels = FramePixels::Bgr24;
    std::int64_t bytesPerLine = 0; // 0 for compressed frames
};

class IVideoSource {
public:
    virtual ~IVideoSource() = default;

    // The device or file the source stands for, for messages.
    virtual std::string name() const = 0;
    // Opens it; false with the reason in `error`.
    virtual bool open(std::string& error) = 0;
    // The inputs and frame sizes offered (after open).
    virtual std::vector<std::string> inputs() const = 0;
    virtual bool selectInput(int index, std::string& error) = 0;
    virtual std::vector<FrameSize> sizes() const = 0;
    // Sets a size and starts streaming; the format agreed in `format`.
    virtual bool start(const FrameSize& size, VideoFormat& format, std::string& error) = 0;

    enum class Poll { Nothing, Frame, Lost };
    // The newest frame since the last call, into `frame`; Lost (with the
    // reason) when the device went away.
    virtual Poll poll(std::vector<std::uint8_t>& frame, std::string& error) = 0;
    // Stops streaming and releases the device; harmless when nothing is open.
    virtual void stop() = 0;
};

// The first video capture device the kernel offers: the lowest-numbered
// /dev/video node that can capture and stream (found when opened).
std::unique_ptr<IVideoSource> MakeV4l2Source();

} // namespace platform
