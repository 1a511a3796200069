/*
 * Gathers what a file list shows of one design file, and packs those facts, lists of names and
 * disk space into byte messages that DecodeListingMessage unpacks. ReadDesignFileFacts opens the
 * file, reads its version, lets the given preview function fill the header and an 80 x 100
 * thumbnail, and frames that thumbnail in grey. A message is a kind byte followed by little-endian
 * numbers and texts that carry their length first; the decoder checks every length against the
 * bytes left and refuses bytes left over.
 */
#include "designfile/DesignFolderReader.h"

#include "pictures/DravinaBitmap.h"
#include "designfile/FileListTexts.h"
#include "common/Helpers.h"
#include "document/MainData.h"
#include "platform/sys/BinaryFile.h"
#include "platform/sys/FileSystem.h"

namespace {

// A grey line around the picture's edge: a design saved without a fabric
// picture has a white thumbnail, which would vanish on the list's white.
void FrameThumbnail(std::vector<std::uint8_t>& rows)
{
    constexpr std::uint8_t kFrameGrey = 0x80;
    auto put = [&](int x, int y) {
        // Three bytes per pixel, row after row: pixel (2, 1) starts at (1 * 80 + 2) * 3 = 246.
        const std::size_t at = (std::size_t(y) * kThumbnailWidth + std::size_t(x)) * 3;
        // All three channels take the same value, which gives grey whatever their order.
        rows[at] = rows[at + 1] = rows[at + 2] = kFrameGrey;
    };
    for (int x = 0; x < kThumbnailWidth; ++x) {
        put(x, 0);
        put(x, kThumbnailHeight - 1);
    }
    for (int y = 0; y < kThumbnailHeight; ++y) {
        put(0, y);
        put(kThumbnailWidth - 1, y);
    }
}

// The picture as 80 x 100 24-bit rows, framed, or empty when it is no such picture.
std::vector<std::uint8_t> ThumbnailRows(const TDravinaBitmap& picture)
{
    // Any other size or depth gets no thumbnail, and so no wrongly sized buffer.
    if (picture.Width != kThumbnailWidth || picture.Height != kThumbnailHeight || picture.BitsPerPixel != 24)
        return {};
    std::vector<std::uint8_t> rows(std::size_t(kThumbnailWidth) * 3 * kThumbnailHeight);
    // Rows are packed at 80 * 3 = 240 bytes each, matching the size of the buffer.
    picture.GetRows(rows.data(), kThumbnailWidth * 3, false);
    FrameThumbnail(rows);
    return rows;
}

} // namespace

DesignFileFacts ReadDesignFileFacts(const std::string& folder, const std::string& name,
                                    const DesignPreviewFunction& preview, bool withThumbnail)
{
    DesignFileFacts facts;
    facts.name = name;
    const std::string path = JoinPath(folder, name);
    platform::BinaryFile file;
    // A file that cannot be opened still gets a record with its name, and opened stays false.
    if (!file.open(path, platform::BinaryFile::Mode::Read))
        return facts;
    facts.opened = true;
    std::int32_t version = 0;
    // The version is read apart from the preview, so it is known even when the preview fails.
    if (file.readI32(version))
        facts.version = version;
    MainData header;
    // A file the preview cannot read is still listed, without a picture.
    if (preview && file.seek(0)) {
        if (withThumbnail) {
            TDravinaBitmap picture;
            // Only a successful preview gives a thumbnail.
            if (preview(file, &picture, header))
                facts.thumbnail = ThumbnailRows(picture);
        } else {
            // The result is ignored here; the remark is taken from the header either way.
            preview(file, nullptr, header);
        }
    }
    file.close();
    facts.remark = header.FirstRemark;
    // A size that cannot be had counts as 0 bytes; an unknown time leaves the date text unset.
    facts.sizeText = FileSizeText(platform::FileSize(path).value_or(0));
    if (const auto time = platform::LastWriteTime(path))
        facts.dateText = FileDateText(*time);
    return facts;
}

namespace {

class MessageWriter {
public:
    explicit MessageWriter(ListingMessage::Kind kind) { bytes_.push_back(static_cast<char>(kind)); }
    void number(std::uint64_t value, int size)
    {
        // Little-endian: the value 0x0102 with size 2 becomes the bytes 02 01.
        for (int i = 0; i < size; ++i)
            bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    void text(const std::string& value)
    {
        // The length comes first in 4 bytes: "ab" becomes 02 00 00 00 followed by the two
        // characters.
        number(value.size(), 4);
        bytes_ += value;
    }
    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// Reads within the message only; any field past its end fails the whole.
class MessageReader {
public:
    explicit MessageReader(const std::string& bytes) : bytes_(bytes) {}
    bool number(std::uint64_t& value, int size)
    {
        // Compares with the bytes left instead of adding to at_, so the check cannot overflow.
        if (bytes_.size() - at_ < static_cast<std::size_t>(size))
            return false;
        value = 0;
        for (int i = 0; i < size; ++i)
            value |= std::uint64_t(static_cast<unsigned char>(bytes_[at_ + std::size_t(i)])) << (8 * i);
        at_ += static_cast<std::size_t>(size);
        return true;
    }
    bool text(std::string& value)
    {
        std::uint64_t size = 0;
        // A length longer than what is left fails before any text is copied.
        if (!number(size, 4) || bytes_.size() - at_ < size)
            return false;
        value.assign(bytes_, at_, static_cast<std::size_t>(size));
        at_ += static_cast<std::size_t>(size);
        return true;
    }
    // The decoder uses this to refuse a message with bytes after its last field.
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    const std::string& bytes_;
    // Starts at 1 because byte 0 is the kind, which the decoder reads itself.
    std::size_t at_ = 1; // after the kind
};

} // namespace

std::string EncodeListedNames(const std::vector<std::string>& names)
{
    MessageWriter w(ListingMessage::Kind::Names);
    // The name count comes first, in 4 bytes.
    w.number(names.size(), 4);
    for (const std::string& name : names)
        w.text(name);
    return w.take();
}

std::string EncodeListedFile(const DesignFileFacts& facts)
{
    MessageWriter w(ListingMessage::Kind::File);
    w.text(facts.name);
    w.number(facts.opened ? 1 : 0, 1);
    w.text(facts.remark);
    w.text(facts.sizeText);
    w.text(facts.dateText);
    // Negative versions survive the unsigned 4-byte form: -1 is written as FF FF FF FF and read
    // back as -1.
    w.number(static_cast<std::uint32_t>(facts.version), 4);
    // The thumbnail travels as a text, empty when there is none.
    w.text(std::string(facts.thumbnail.begin(), facts.thumbnail.end()));
    return w.take();
}

std::string EncodeListedSpace(bool known, std::uint64_t freeForUser, std::uint64_t total)
{
    MessageWriter w(ListingMessage::Kind::Space);
    w.number(known ? 1 : 0, 1);
    // Both space figures take 8 bytes, so any 64-bit value fits.
    w.number(freeForUser, 8);
    w.number(total, 8);
    return w.take();
}

std::optional<ListingMessage> DecodeListingMessage(const std::string& message)
{
    if (message.empty())
        return std::nullopt;
    ListingMessage m;
    MessageReader r(message);
    std::uint64_t value = 0;
    switch (static_cast<unsigned char>(message[0])) {
    case static_cast<unsigned char>(ListingMessage::Kind::Names): {
        m.kind = ListingMessage::Kind::Names;
        std::uint64_t count = 0;
        // Each name takes at least its length's four bytes: a count beyond
        // what the message can hold is refused before anything is made.
        if (!r.number(count, 4) || count > message.size() / 4)
            return std::nullopt;
        m.names.resize(static_cast<std::size_t>(count));
        for (std::string& name : m.names)
            if (!r.text(name))
                return std::nullopt;
        break;
    }
    case static_cast<unsigned char>(ListingMessage::Kind::File): {
        m.kind = ListingMessage::Kind::File;
        std::string thumbnail;
        if (!r.text(m.facts.name) || !r.number(value, 1) || !r.text(m.facts.remark) || !r.text(m.facts.sizeText) ||
            !r.text(m.facts.dateText))
            return std::nullopt;
        m.facts.opened = value != 0;
        if (!r.number(value, 4) || !r.text(thumbnail))
            return std::nullopt;
        m.facts.version = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        // A thumbnail must be empty or exactly 80 * 100 * 3 = 24,000 bytes.
        if (!thumbnail.empty() && thumbnail.size() != std::size_t(kThumbnailWidth) * kThumbnailHeight * 3)
            return std::nullopt;
        m.facts.thumbnail.assign(thumbnail.begin(), thumbnail.end());
        break;
    }
    case static_cast<unsigned char>(ListingMessage::Kind::Space):
        m.kind = ListingMessage::Kind::Space;
        if (!r.number(value, 1) || !r.number(m.freeForUser, 8) || !r.number(m.total, 8))
            return std::nullopt;
        m.spaceKnown = value != 0;
        break;
    default:
        return std::nullopt;
    }
    // Bytes after the last field make the whole message invalid.
    if (!r.atEnd())
        return std::nullopt;
    return m;
}
