// The camera through the kernel's video interface (V4L2): the first node
// that can capture and stream, memory-mapped buffers, frames fetched without
// blocking.

#include "platform/sys/VideoSource.h"

#include <linux/videodev2.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

// open tries /dev/video0 up to this node in order and takes the first that can capture and stream.
constexpr int kHighestNode = 63;
// Asked of the driver, which may grant another count in req.count; start maps as many as it
// grants.
constexpr unsigned kBufferCount = 4;

// Repeats the ioctl while a signal interrupts it, so a caller sees EINTR never; errno afterwards
// is that of the last try.
int xioctl(int fd, unsigned long request, void* arg)
{
    int r;
    do
        r = ioctl(fd, request, arg);
    while (r == -1 && errno == EINTR);
    return r;
}

// The words after "path: " in messages: plain words for the usual open failures, the C library's
// text for any other code.
std::string reason(int error)
{
    switch (error) {
    case EBUSY:
        return "the device is busy (another program uses it)";
    case EACCES:
    case EPERM:
        return "no permission to open the device";
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return "the device is not there";
    default:
        return std::strerror(error);
    }
}

// JPEG and MJPEG both become Mjpeg; false for codes the program cannot take, which readFormats
// skips and start refuses after the driver's answer.
bool takenPixels(std::uint32_t fourcc, FramePixels& pixels)
{
    switch (fourcc) {
    case V4L2_PIX_FMT_YUYV:
        pixels = FramePixels::Yuyv;
        return true;
    case V4L2_PIX_FMT_MJPEG:
    case V4L2_PIX_FMT_JPEG:
        pixels = FramePixels::Mjpeg;
        return true;
    case V4L2_PIX_FMT_RGB24:
        pixels = FramePixels::Rgb24;
        return true;
    case V4L2_PIX_FMT_BGR24:
        pixels = FramePixels::Bgr24;
        return true;
    default:
        return false;
    }
}

// open finds the node and fills choices_, start maps buffers and streams, poll drains frames. stop
// undoes all of it and runs from open, from every failure and from the destructor, so each step
// may begin from any state.
class V4l2Source : public IVideoSource {
public:
    ~V4l2Source() override { stop(); }

    // Before an open succeeds path_ is empty, so messages name the first node.
    std::string name() const override { return path_.empty() ? std::string("/dev/video0") : path_; }

    bool open(std::string& error) override
    {
        stop();
        // The first failure other than a missing node is kept, so that a busy or forbidden camera
        // is reported as such and not as absent.
        int firstError = ENOENT;
        std::string firstPath;
        for (int n = 0; n <= kHighestNode; ++n) {
            const std::string path = "/dev/video" + std::to_string(n);
            // Non-blocking, so that VIDIOC_DQBUF in poll returns EAGAIN instead of waiting for a
            // frame.
            const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                if (errno != ENOENT && firstPath.empty()) {
                    firstError = errno;
                    firstPath = path;
                }
                continue;
            }
            v4l2_capability cap{};
            const std::uint32_t need = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
            if (xioctl(fd, VIDIOC_QUERYCAP, &cap) == 0) {
                // When the driver sets V4L2_CAP_DEVICE_CAPS, device_caps tells what this node can
                // do; capabilities alone tells it for the whole device.
                const std::uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
                if ((caps & need) == need) {
                    fd_ = fd;
                    path_ = path;
                    readFormats();
                    // A node that captures but offers no format takenPixels accepts ends the
                    // search; higher nodes are not tried.
                    if (choices_.empty()) {
                        error = path_ + ": the device offers no picture format this program takes";
                        stop();
                        return false;
                    }
                    return true;
                }
            }
            ::close(fd);
        }
        if (!firstPath.empty())
            error = firstPath + ": " + reason(firstError);
        else
            error = "No video capture device was found (/dev/video*)";
        return false;
    }

    std::vector<std::string> inputs() const override
    {
        std::vector<std::string> names;
        // Stops at the first index the driver refuses, at 64 at most; empty while nothing is open.
        for (std::uint32_t i = 0; fd_ >= 0 && i < 64; ++i) {
            v4l2_input in{};
            in.index = i;
            if (xioctl(fd_, VIDIOC_ENUMINPUT, &in) != 0)
                break;
            // The driver's name field need not end in a zero byte inside its array, so strnlen
            // bounds it.
            names.emplace_back(reinterpret_cast<const char*>(in.name), strnlen(reinterpret_cast<const char*>(in.name), sizeof in.name));
        }
        return names;
    }

    bool selectInput(int index, std::string& error) override
    {
        // A copy, since VIDIOC_S_INPUT takes a pointer to int.
        int i = index;
        if (fd_ < 0 || xioctl(fd_, VIDIOC_S_INPUT, &i) != 0) {
            error = name() + ": " + reason(fd_ < 0 ? ENODEV : errno);
            return false;
        }
        return true;
    }

    std::vector<FrameSize> sizes() const override
    {
        std::vector<FrameSize> out;
        // A size offered in several pixel formats is listed once, in the order first met.
        for (const Choice& c : choices_)
            if (std::find(out.begin(), out.end(), c.size) == out.end())
                out.push_back(c.size);
        return out;
    }

    bool start(const FrameSize& size, VideoFormat& format, std::string& error) override
    {
        // Each failure closes the device, so after a failed start the caller must open again.
        auto fail = [&](const std::string& what) {
            error = name() + ": " + what;
            stop();
            return false;
        };
        if (fd_ < 0)
            return fail(reason(ENODEV));
        // The best pixel format offered at that size: raw before compressed.
        const Choice* pick = nullptr;
        // The first choice at the size is taken, then replaced once if it is Mjpeg and a raw one
        // follows: Mjpeg then Yuyv gives Yuyv, Yuyv then Rgb24 keeps Yuyv.
        for (const Choice& c : choices_)
            if (c.size == size && (!pick || (pick->pixels == FramePixels::Mjpeg && c.pixels != FramePixels::Mjpeg)))
                pick = &c;
        if (!pick)
            return fail("the device does not offer that frame size");
        v4l2_format f{};
        f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        f.fmt.pix.width = static_cast<std::uint32_t>(size.width);
        f.fmt.pix.height = static_cast<std::uint32_t>(size.height);
        f.fmt.pix.pixelformat = pick->fourcc;
        f.fmt.pix.field = V4L2_FIELD_NONE;
        // The driver may change the size and pixel format it is asked for; what it wrote back into
        // f is what is checked and reported.
        if (xioctl(fd_, VIDIOC_S_FMT, &f) != 0)
            return fail(reason(errno));
        FramePixels pixels;
        if (!takenPixels(f.fmt.pix.pixelformat, pixels) || f.fmt.pix.width == 0 || f.fmt.pix.height == 0
            || f.fmt.pix.width > 16384 || f.fmt.pix.height > 16384)
            return fail("the device offers no picture format this program takes");
        format = {static_cast<std::int32_t>(f.fmt.pix.width), static_cast<std::int32_t>(f.fmt.pix.height), pixels,
                  pixels == FramePixels::Mjpeg ? 0 : static_cast<std::int64_t>(f.fmt.pix.bytesperline)};
        v4l2_requestbuffers req{};
        req.count = kBufferCount;
        req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        req.memory = V4L2_MEMORY_MMAP;
        // A driver may succeed and grant no buffers, which counts as a failure too.
        if (xioctl(fd_, VIDIOC_REQBUFS, &req) != 0 || req.count == 0)
            return fail("the device cannot stream: " + reason(errno));
        for (std::uint32_t i = 0; i < req.count; ++i) {
            v4l2_buffer b{};
            b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            b.memory = V4L2_MEMORY_MMAP;
            b.index = i;
            if (xioctl(fd_, VIDIOC_QUERYBUF, &b) != 0)
                return fail(reason(errno));
            void* p = mmap(nullptr, b.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, b.m.offset);
            if (p == MAP_FAILED)
                return fail(reason(errno));
            // Recorded right after mapping, so that stop unmaps it even when the queueing below
            // fails.
            buffers_.push_back({p, b.length});
            if (xioctl(fd_, VIDIOC_QBUF, &b) != 0)
                return fail(reason(errno));
        }
        int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (xioctl(fd_, VIDIOC_STREAMON, &type) != 0)
            return fail(reason(errno));
        streaming_ = true;
        return true;
    }

    Poll poll(std::vector<std::uint8_t>& frame, std::string& error) override
    {
        if (fd_ < 0 || !streaming_) {
            error = name() + ": " + reason(ENODEV);
            return Poll::Lost;
        }
        // Nothing stays the result unless a buffer below yields a frame.
        Poll result = Poll::Nothing;
        // Drain every filled buffer, keeping the newest frame.
        for (;;) {
            v4l2_buffer b{};
            b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            b.memory = V4L2_MEMORY_MMAP;
            // EAGAIN means no filled buffer is left: Frame if this call took one, else Nothing.
            if (xioctl(fd_, VIDIOC_DQBUF, &b) != 0) {
                if (errno == EAGAIN)
                    return result;
                error = name() + ": " + reason(errno);
                stop();
                return Poll::Lost;
            }
            // A buffer the driver flags as bad, or with an index outside buffers_, gives no frame;
            // bytesused is capped at the mapping's length.
            if (b.index < buffers_.size() && !(b.flags & V4L2_BUF_FLAG_ERROR)) {
                const std::size_t used = std::min<std::size_t>(b.bytesused, buffers_[b.index].length);
                const auto* p = static_cast<const std::uint8_t*>(buffers_[b.index].start);
                frame.assign(p, p + used);
                result = Poll::Frame;
            }
            // Every dequeued buffer is handed back so the driver can fill it again; a refusal
            // counts as losing the device.
            if (xioctl(fd_, VIDIOC_QBUF, &b) != 0) {
                error = name() + ": " + reason(errno);
                stop();
                return Poll::Lost;
            }
        }
    }

    void stop() override
    {
        // STREAMOFF only while streaming; its result is not checked, as the descriptor is closed
        // below in any case.
        if (fd_ >= 0 && streaming_) {
            int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            xioctl(fd_, VIDIOC_STREAMOFF, &type);
        }
        streaming_ = false;
        // Mappings go before the descriptor is closed.
        for (const Buffer& b : buffers_)
            munmap(b.start, b.length);
        buffers_.clear();
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    struct Buffer {
        void* start;
        std::size_t length;
    };
    // One pixel format at one frame size, as listed to sizes and searched by start.
    struct Choice {
        std::uint32_t fourcc;
        FramePixels pixels;
        FrameSize size;
    };

    // Reads up to 64 formats and up to 256 sizes each, stopping each list at the first index the
    // driver refuses; formats takenPixels rejects are skipped.
    void readFormats()
    {
        choices_.clear();
        for (std::uint32_t i = 0; i < 64; ++i) {
            v4l2_fmtdesc d{};
            d.index = i;
            d.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            if (xioctl(fd_, VIDIOC_ENUM_FMT, &d) != 0)
                break;
            FramePixels pixels;
            if (!takenPixels(d.pixelformat, pixels))
                continue;
            bool listed = false;
            for (std::uint32_t k = 0; k < 256; ++k) {
                v4l2_frmsizeenum s{};
                s.index = k;
                s.pixel_format = d.pixelformat;
                if (xioctl(fd_, VIDIOC_ENUM_FRAMESIZES, &s) != 0)
                    break;
                if (s.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
                    choices_.push_back({d.pixelformat, pixels,
                                        {static_cast<std::int32_t>(s.discrete.width),
                                         static_cast<std::int32_t>(s.discrete.height)}});
                    listed = true;
                } else {
                    // A range: its largest size.
                    choices_.push_back({d.pixelformat, pixels,
                                        {static_cast<std::int32_t>(s.stepwise.max_width),
                                         static_cast<std::int32_t>(s.stepwise.max_height)}});
                    listed = true;
                    // A range is one entry, so the search of this format's sizes ends here.
                    break;
                }
            }
            // Set when the driver answered the first size query with nothing.
            if (!listed) {
                // No size list: the size the driver has set now.
                v4l2_format f{};
                f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
                // If VIDIOC_G_FMT fails too, the format is left out of choices_.
                if (xioctl(fd_, VIDIOC_G_FMT, &f) == 0)
                    choices_.push_back({d.pixelformat, pixels,
                                        {static_cast<std::int32_t>(f.fmt.pix.width),
                                         static_cast<std::int32_t>(f.fmt.pix.height)}});
            }
        }
    }

    int fd_ = -1;
    std::string path_;
    bool streaming_ = false;
    std::vector<Buffer> buffers_;
    std::vector<Choice> choices_;
};

} // namespace

// The device is found only when open is called, not here.
std::unique_ptr<IVideoSource> MakeV4l2Source() { return std::make_unique<V4l2Source>(); }

} // namespace platform
