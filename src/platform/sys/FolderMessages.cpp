/*
 * Turns a folder's name list, or one file's name and bytes, into a flat message and back. Each
 * message is one kind byte followed by fields whose lengths take four bytes, lowest first. Reader
 * walks a message field by field. DecodeFolderMessage accepts the message only when every field
 * fits and no byte is left over.
 */
#include "platform/sys/FolderMessages.h"

namespace platform {

namespace {

// Writes the low four bytes of value, lowest first, so 300 (0x12C) becomes 2C 01 00 00.
void PutLength(std::string& out, std::size_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutText(std::string& out, const std::string& text)
{
    PutLength(out, text.size());
    out += text;
}

// Reads within the message only; a field past its end fails the whole.
class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    bool length(std::uint32_t& value)
    {
        // Every move of at_ is checked first, so at_ never passes the end. Given a non-empty
        // message, this subtraction never wraps.
        if (bytes_.size() - at_ < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= std::uint32_t(static_cast<unsigned char>(bytes_[at_ + std::size_t(i)])) << (8 * i);
        at_ += 4;
        return true;
    }
    bool text(std::string& value)
    {
        std::uint32_t size = 0;
        // The declared size is checked against what remains before anything is assigned, so a
        // length larger than the message makes no string.
        if (!length(size) || bytes_.size() - at_ < size)
            return false;
        value.assign(bytes_, at_, size);
        at_ += size;
        return true;
    }
    std::size_t left() const { return bytes_.size() - at_; }

private:
    const std::string& bytes_;
    std::size_t at_ = 1; // after the kind
};

} // namespace

std::string EncodeFolderNames(const std::vector<std::string>& names)
{
    // For {"ab"} this gives the kind byte, count 1, length 2, then "ab": 11 bytes in all.
    std::string out(1, static_cast<char>(FolderMessage::Kind::Names));
    PutLength(out, names.size());
    for (const std::string& name : names)
        PutText(out, name);
    return out;
}

std::string EncodeFolderFile(const std::string& name, const std::string& bytes)
{
    std::string out(1, static_cast<char>(FolderMessage::Kind::File));
    // One kind byte plus two four-byte lengths, then the two texts.
    out.reserve(1 + 8 + name.size() + bytes.size());
    PutText(out, name);
    PutText(out, bytes);
    return out;
}

std::optional<FolderMessage> DecodeFolderMessage(const std::string& message)
{
    if (message.empty())
        return std::nullopt;
    FolderMessage m;
    Reader r(message);
    switch (static_cast<unsigned char>(message[0])) {
    case static_cast<unsigned char>(FolderMessage::Kind::Names): {
        m.kind = FolderMessage::Kind::Names;
        std::uint32_t count = 0;
        // Each name takes at least its length's four bytes: a count beyond
        // what the message holds is refused before anything is made.
        if (!r.length(count) || count > r.left() / 4)
            return std::nullopt;
        // Only reached when count is at most left / 4. With 8 bytes left, a count of 1,000,000 is
        // refused while a count of 2 passes, and each name's text() still checks its own length.
        m.names.resize(count);
        for (std::string& name : m.names)
            if (!r.text(name))
                return std::nullopt;
        break;
    }
    case static_cast<unsigned char>(FolderMessage::Kind::File):
        m.kind = FolderMessage::Kind::File;
        if (!r.text(m.name) || !r.text(m.bytes))
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    // Bytes after the last field make the whole message fail, so a longer message is never taken
    // as a shorter sound one.
    if (r.left() != 0)
        return std::nullopt;
    return m;
}

} // namespace platform
