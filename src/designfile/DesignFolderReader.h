#pragma once
// What the file manager lists of one design file: its name, its first remark
// line, its size and date texts, its file version and its thumbnail.
//
// The design itself is never read here: the preview function (the main
// window's preview reader, or a stand-in in tests) fills a scratch header and
// a scratch picture, so listing a folder leaves the open design alone.

#include <cstdint>
#include <functional>
#include <optional>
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

// A folder's listing read in another process comes back as messages, one
// for the names found, one for each file's facts, one for the disk's
// figures; a message that is not whole and sound decodes to nothing.
struct ListingMessage {
    enum class Kind : std::uint8_t { Names = 1, File = 2, Space = 3 };
    Kind kind = Kind::Names;
    std::vector<std::string> names;
    DesignFileFacts facts;
    // The disk's figures, when it gave them.
    bool spaceKnown = false;
    std::uint64_t freeForUser = 0;
    std::uint64_t total = 0;
};

std::string EncodeListedNames(const std::vector<std::string>& names);
std::string EncodeListedFile(const DesignFileFacts& facts);
std::string EncodeListedSpace(bool known, std::uint64_t freeForUser, std::uint64_t total);
// Nothing where the message is cut short, too long, of an unknown kind, or
// carries a thumbnail of another size than 80 x 100 pixels of 24 bits.
std::optional<ListingMessage> DecodeListingMessage(const std::string& message);
