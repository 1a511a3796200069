#pragma once
// The clipboard as pictures need it. The user-interface part of the platform
// layer implements it over the toolkit and installs it at start-up; without an
// instance, clipboard copies fail (false).

#include <cstdint>

class IPictureClipboard {
public:
    virtual ~IPictureClipboard() = default;
    // Puts a 24-bit picture on the clipboard: `height` rows from the top, each
    // `bytesPerRow` long (a multiple of 4), pixels blue-green-red. The bytes are
    // only borrowed for the call. True when the clipboard took the picture.
    virtual bool putPicture(std::int32_t width, std::int32_t height, std::int64_t bytesPerRow,
                            const std::uint8_t* pixels) = 0;
};

// The program-wide instance (null until one is set). The caller keeps ownership.
IPictureClipboard* PictureClipboard();
void SetPictureClipboard(IPictureClipboard* clipboard);
