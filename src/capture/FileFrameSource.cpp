/*
 * Plays bitmap and JPEG pictures from one file, or from a folder in sorted order, as a BGR24 video
 * source. open() lists the files, decodes the first to fix the frame size and keeps its frame.
 * start() accepts only that size and sends play back to the first file. poll() walks the files in
 * a loop through next_: it gives a kept frame when there is one, and otherwise decodes the file,
 * converts it with toFrame and offers it to keep(). Calls must run open, then start, then poll;
 * open and stop both end streaming.
 */
#include "capture/FileFrameSource.h"

#include "capture/CapturePicture.h"
#include "pictures/ImageRecord.h"
#include "pictures/Imaging.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// Matches the extension in any case, so "PHOTO.JPG" is taken; other files in a folder are never
// read.
bool isPictureName(const std::filesystem::path& p)
{
    std::string ext = p.extension().string();
    // The cast to unsigned char keeps std::tolower defined for bytes above 127 in a name.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".bmp" || ext == ".jpg" || ext == ".jpeg";
}

// The text for a TooLarge read, appended to the file's path, built from the same constants the
// picture reader holds to.
std::string TooLargeText()
{
    return ": the picture is larger than the capture window takes (" + std::to_string(kMaxFrameSide)
        + " pixels on a side, " + std::to_string(kMaxCapturePixels) + " pixels in all, or up to "
        + std::to_string(kMaxCaptureCarriedPixels) + " from a file of at least one byte for every "
        + std::to_string(imaging::kPixelsPerFileByte) + " pixels)";
}

} // namespace

FileFrameSource::FileFrameSource(std::string path) : path_(std::move(path)) {}

bool FileFrameSource::open(std::string& error)
{
    namespace fs = std::filesystem;
    // Stopping first means a source opened again does not go on streaming while its list is
    // rebuilt.
    stop();
    files_.clear();
    // Errors go into ec instead of being thrown, so a missing or unreadable path ends in the
    // empty-list message.
    std::error_code ec;
    if (fs::is_directory(path_, ec)) {
        for (const auto& entry : fs::directory_iterator(path_, ec))
            if (entry.is_regular_file(ec) && isPictureName(entry.path()))
                files_.push_back(entry.path().string());
        // Sorted by the full path string, so the play order depends only on the names.
        std::sort(files_.begin(), files_.end());
    } else if (fs::is_regular_file(path_, ec)) {
        files_.push_back(path_);
    }
    if (files_.empty()) {
        error = path_ + ": no bitmap or JPEG picture there";
        return false;
    }
    ImageRecord first;
    // Only the first picture is decoded here; a later one that fails is found at its turn in poll.
    if (const CapturePictureRead read = LoadCapturePicture(files_.front(), first); read != CapturePictureRead::Read) {
        error = files_.front() + (read == CapturePictureRead::TooLarge ? TooLargeText() : ": the picture cannot be read");
        files_.clear();
        return false;
    }
    // Every frame takes the first picture's size: toFrame cuts a larger picture and pads a smaller
    // one with grey.
    size_ = {first.width, first.height};
    // One empty slot per file, so kept_[i] lines up with files_[i].
    kept_.assign(files_.size(), {});
    // The first picture's frame is kept whatever the others take, so that
    // it is decoded only here.
    std::vector<std::uint8_t> frame;
    toFrame(first, frame);
    // Later frames are kept only in the room this first frame leaves under kKeptFrameBytes.
    keptBytes_ = frame.size();
    kept_[0] = std::move(frame);
    return true;
}

bool FileFrameSource::selectInput(int, std::string&) { return true; }

std::vector<platform::FrameSize> FileFrameSource::sizes() const
{
    if (files_.empty())
        return {};
    return {size_};
}

bool FileFrameSource::start(const platform::FrameSize& size, platform::VideoFormat& format, std::string& error)
{
    if (files_.empty() || !(size == size_)) {
        error = path_ + ": the picture is not of that size";
        return false;
    }
    format = {size_.width, size_.height, platform::FramePixels::Bgr24, std::int64_t{size_.width} * 3};
    // Each start plays from the first file again.
    next_ = 0;
    streaming_ = true;
    return true;
}

void FileFrameSource::toFrame(const ImageRecord& picture, std::vector<std::uint8_t>& frame) const
{
    // Example: for a 4 x 2 first picture the rows are 12 bytes and the frame 24; a 6 x 1 picture
    // fills row 0 with its first 4 pixels and leaves row 1 at 0x80 grey.
    const std::size_t stride = static_cast<std::size_t>(size_.width) * 3;
    frame.assign(stride * static_cast<std::size_t>(size_.height), 0x80);
    const std::int32_t rows = std::min(picture.height, size_.height);
    const std::size_t bytes = static_cast<std::size_t>(std::min(picture.width, size_.width)) * 3;
    for (std::int32_t y = 0; y < rows; ++y)
        std::memcpy(frame.data() + stride * static_cast<std::size_t>(y), picture.row(y), bytes);
}

void FileFrameSource::keep(std::size_t index, const std::vector<std::uint8_t>& frame)
{
    // A frame that would pass the limit is not kept, and its file is decoded again at each of its
    // turns; frames already kept stay.
    if (keptBytes_ + frame.size() > kKeptFrameBytes)
        return;
    kept_[index] = frame;
    keptBytes_ += frame.size();
}

FileFrameSource::Poll FileFrameSource::poll(std::vector<std::uint8_t>& frame, std::string& error)
{
    if (!streaming_) {
        error = path_ + ": not started";
        return Poll::Lost;
    }
    // A single picture is one frame: once given, nothing new comes.
    if (files_.size() == 1 && next_ > 0)
        return Poll::Nothing;
    // The modulo loops the folder: with 3 files, polls give files 0, 1, 2, 0, 1 and so on.
    const std::size_t index = next_ % files_.size();
    ++next_;
    if (!kept_[index].empty()) {
        // A single picture's frame is given once, so it is handed over.
        if (files_.size() == 1) {
            // Moving the frame out and zeroing keptBytes_ frees the single picture's memory; the
            // check above returns Nothing before this slot is read again.
            frame = std::move(kept_[index]);
            kept_[index].clear();
            keptBytes_ = 0;
        } else {
            // With several files the kept frame is copied, because it is given again on each lap.
            frame = kept_[index];
        }
        return Poll::Frame;
    }
    ImageRecord picture;
    // A picture that fails at its turn ends streaming: this poll returns Lost, and any later poll
    // reports that the source is not started.
    if (LoadCapturePicture(files_[index], picture) != CapturePictureRead::Read) {
        error = files_[index] + ": the picture cannot be read";
        stop();
        return Poll::Lost;
    }
    toFrame(picture, frame);
    keep(index, frame);
    return Poll::Frame;
}

void FileFrameSource::stop() { streaming_ = false; }
