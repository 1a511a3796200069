#pragma once
// What the file manager lists of one design file: its name, its first remark
// line, its size and date texts, its file version and its thumbnail.
//
// The design itself is never read here: the preview function (the main
// window's preview reader, or a stand-in in tests) fills a scratch header and
// a scratch picture, so listing a folder leaves the open design alone.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class MainData;
class TDravinaBitmap;
namespace platform { class BinaryStream; }

// Fills `header` and, when given, `thumbnail` (an 80 x 100 24-bit picture)
// from a design file opened at its start; false when it could not be read.
using DesignPreviewFunction =
    std::function<bool(platform::BinaryStream& file, TDravinaBitmap* thumbnail, MainData& header)>;

inline constexpr int kThumbnailWidth = 80;
inline constexpr int kThumbnailHeight = 100;

struct DesignFileFacts {
    std::string name;
    // The file could be opened: the texts and the version are known.
    bool opened = false;
    std::string remark;
    std::string sizeText;
    std::string dateText;
    // The first four bytes of the file (102 for the current layout).
    std::int32_t version = 0;
    // 80 x 100 pixels, 24-bit rows from the top, 240 bytes each, framed by a
    // grey line; empty when the file gave no picture.
    std::vector<std::uint8_t> thumbnail;
};

// Reads the facts of the file `name` in `folder`; the thumbnail only when
// asked. The file is opened and read once: its version, then the preview.
DesignFileFacts ReadDesignFileFacts(const std::string& folder, const std::string& name,
                                    const DesignPreviewFunction& preview, bool withThumbnail);
