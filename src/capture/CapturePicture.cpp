#include "capture/CapturePicture.h"

#include "pictures/ImageFile.h"
#include "pictures/ImageRecord.h"
#include "pictures/Imaging.h"
#include "pictures/JpegCodec.h"
#include "platform/sys/FileSystem.h"

namespace {

// A capture picture is a photograph: its side is held to what a camera
// gives, its pixels to what the window holds within its memory, or to what
// a real photo's file carries, and run-length data must put at least one
// pixel in 256 of it.
const imaging::FileBound kCaptureBound{kMaxFrameSide, imaging::kPhotoRunLengthSparsest, kMaxCapturePixels, 0,
                                       kMaxCaptureCarriedPixels};

const std::uint8_t* Bytes(const std::string& contents) { return reinterpret_cast<const std::uint8_t*>(contents.data()); }

} // namespace

namespace {

// A capture picture as the image file reader gave it, made 24 bits.
CapturePictureRead CaptureOf(imagefile::LoadResult loaded, ImageRecord& read, ImageRecord& picture)
{
    switch (loaded) {
    case imagefile::LoadResult::Loaded: break;
    case imagefile::LoadResult::TooLarge: return CapturePictureRead::TooLarge;
    case imagefile::LoadResult::Unreadable: return CapturePictureRead::Unreadable;
    case imagefile::LoadResult::Cancelled: return CapturePictureRead::Cancelled;
    }
    if (read.bitsPerPixel != 24 && !imaging::convertColorResolution(read, 24))
        return CapturePictureRead::Unreadable;
    imaging::takeOver(picture, read);
    return CapturePictureRead::Read;
}

} // namespace

CapturePictureRead ReadCapturePicture(const std::uint8_t* data, std::size_t size, CapturePictureKind kind,
                                      ImageRecord& picture)
{
    // Only the reader named: a file of the other kind is not read.
    CapturePictureKind found = kind;
    if (!CapturePictureKindOf(data, size, found) || found != kind)
        return CapturePictureRead::Unreadable;
    ImageRecord read;
    imagefile::FileFacts facts;
    return CaptureOf(imagefile::decode(data, size, {}, read, facts, kCaptureBound), read, picture);
}

CapturePictureRead LoadCapturePicture(const std::string& path, CapturePictureKind kind, ImageRecord& picture)
{
    // A file the user picks is read behind the picture reader's wall, and
    // only by the reader named.
    const imagefile::HeadCheck ofKind = [kind](const std::uint8_t* head, std::size_t bytes) {
        CapturePictureKind found = kind;
        return CapturePictureKindOf(head, bytes, found) && found == kind;
    };
    ImageRecord read;
    imagefile::FileFacts facts;
    // Held from the start to the largest file of the kind named.
    const int format = kind == CapturePictureKind::Jpeg ? imagefile::kJpeg : imagefile::kBitmap;
    return CaptureOf(imagefile::loadPicked(path, read, facts, kCaptureBound, ofKind, format), read, picture);
}

bool CapturePictureKindOf(const std::uint8_t* data, std::size_t size, CapturePictureKind& kind)
{
    if (data && size >= 2 && data[0] == 'B' && data[1] == 'M') {
        kind = CapturePictureKind::Bitmap;
        return true;
    }
    if (jpeg::isJpeg(data, size)) {
        kind = CapturePictureKind::Jpeg;
        return true;
    }
    return false;
}

CapturePictureRead LoadCapturePicture(const std::string& path, ImageRecord& picture)
{
    std::string contents;
    CapturePictureKind kind = CapturePictureKind::Bitmap;
    if (!platform::ReadWholeFile(path, contents) || !CapturePictureKindOf(Bytes(contents), contents.size(), kind))
        return CapturePictureRead::Unreadable;
    return ReadCapturePicture(Bytes(contents), contents.size(), kind, picture);
}
