#pragma once
// The clipboard of the toolkit behind the pictures' clipboard interface.
//
// Start-up installs one instance with SetPictureClipboard, so that picture
// copies (the viewer's, the chart's, the simulation's) reach the system
// clipboard as an ordinary 24-bit image that other programs paste. Text goes
// to and comes from the same clipboard through the two functions below.

#include "pictures/PictureClipboard.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class ToolkitPictureClipboard : public IPictureClipboard {
public:
    bool putPicture(std::int32_t width, std::int32_t height, std::int64_t bytesPerRow,
                    const std::uint8_t* pixels) override;

    // The picture on the clipboard as 24-bit rows of width * 3 bytes, blue-
    // green-red, from the top; false when the clipboard holds none (tests).
    static bool ReadPicture(std::int32_t& width, std::int32_t& height, std::vector<std::uint8_t>& rows);
};

// Puts UTF-8 text on the clipboard (line breaks as the system writes them);
// the clipboard's text (empty when it holds none).
void SetClipboardText(const std::string& text);
std::string ClipboardText();

} // namespace platform
