/*
 * Builds and runs the picture-loading inputs. CapturePictureInput puts the reader byte in front of
 * a file's bytes, and RunCapturePictureInput splits them again, reads the picture and aborts when
 * a picture that was read breaks the size or depth rules.
 */
#include "CapturePictureFuzz.h"

#include "capture/CapturePicture.h"
#include "pictures/ImageRecord.h"

#include <algorithm>
#include <cstdlib>

std::vector<std::uint8_t> CapturePictureInput(bool jpeg, const std::vector<std::uint8_t>& file)
{
    // Sized first and copied into (an insert that grows the vector trips the
    // optimiser's bounds warnings).
    std::vector<std::uint8_t> input(file.size() + 1, std::uint8_t(jpeg ? 1 : 0));
    std::copy(file.begin(), file.end(), input.begin() + 1);
    return input;
}

void RunCapturePictureInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return;
    // Only bit 0 counts, so 1 and 3 pick JPEG and 0 and 2 pick bitmap; CapturePictureInput writes
    // 1 or 0.
    const CapturePictureKind kind = data[0] % 2 ? CapturePictureKind::Jpeg : CapturePictureKind::Bitmap;
    ImageRecord picture;
    if (ReadCapturePicture(data + 1, size - 1, kind, picture) != CapturePictureRead::Read)
        return;
    // Widening to 64 bits keeps width times height from overflowing int before it is held to the
    // pixel limit.
    if (!picture.allocated || picture.bitsPerPixel != 24 || picture.width < 1 || picture.height < 1
        || picture.width > kMaxFrameSide || picture.height > kMaxFrameSide
        || std::int64_t{picture.width} * picture.height > kMaxCapturePixels)
        std::abort();
}
