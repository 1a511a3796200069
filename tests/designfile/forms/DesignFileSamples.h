#pragma once
// Small design files for the file manager's tests and benchmark, and a
// stand-in for the main window's preview reader.
//
// The files have the layout of real design files as far as the preview goes:
// the version, the 80 x 100 thumbnail as raw rows at byte 4, and the design
// header section at byte 25,000 (version, path, spare, fabric code, first
// remark). Files below version 100 hold a thumbnail colour (blue, green, red)
// after the version instead, standing for the older layout's picture.

#include "pictures/DravinaBitmap.h"
#include "document/MainData.h"
#include "platform/sys/BinaryStream.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace samples {

inline void PutI32(std::string& out, std::int32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

inline void PutText(std::string& out, const std::string& text)
{
    PutI32(out, static_cast<std::int32_t>(text.size()));
    out += text;
    out += '\0';
}

// The bytes of a design file whose thumbnail is filled with one colour.
inline std::string DesignBytes(std::int32_t version, const std::string& remark, std::uint8_t blue = 0x40,
                               std::uint8_t green = 0x80, std::uint8_t red = 0xC0, std::size_t extra = 0)
{
    std::string out;
    PutI32(out, version);
    if (version < 100) {
        out += static_cast<char>(blue);
        out += static_cast<char>(green);
        out += static_cast<char>(red);
        out.append(100 + extra, '\0');
        return out;
    }
    for (int i = 0; i < 80 * 100; ++i) {
        out += static_cast<char>(blue);
        out += static_cast<char>(green);
        out += static_cast<char>(red);
    }
    out.resize(25000, '\0');
    PutI32(out, 2);
    PutText(out, "/designs/sample.trc");
    PutText(out, "");
    PutText(out, "F-1");
    PutText(out, remark);
    out.append(4 * 3 + 16 + extra, '\0');
    return out;
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline bool ReadExact(platform::BinaryStream& in, void* data, std::size_t count)
{
    return in.readBytes(data, count);
}

inline bool ReadText(platform::BinaryStream& in, std::string& text)
{
    std::int32_t length = 0;
    if (!ReadExact(in, &length, 4) || length < 0 || length > 255)
        return false;
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    if (!ReadExact(in, buffer.data(), buffer.size()))
        return false;
    text.assign(buffer.data(), static_cast<std::size_t>(length));
    return true;
}

// The stand-in preview: the thumbnail and the header's texts; false for a
// file it cannot read whole.
inline bool ReadSamplePreview(platform::BinaryStream& in, TDravinaBitmap* thumbnail, MainData& header)
{
    header.Reset();
    std::int32_t version = 0;
    if (!ReadExact(in, &version, 4))
        return false;
    if (version < 100) {
        std::uint8_t colour[3];
        if (!thumbnail)
            return true;
        if (!ReadExact(in, colour, 3) || !thumbnail->Create(80, 100, 24))
            return false;
        std::vector<std::uint8_t> rows(240 * 100);
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = colour[i % 3];
        thumbnail->PutRows(rows.data(), 240, false);
        return true;
    }
    if (thumbnail) {
        std::vector<std::uint8_t> rows(240 * 100);
        if (!ReadExact(in, rows.data(), rows.size()) || !thumbnail->Create(80, 100, 24))
            return false;
        thumbnail->PutRows(rows.data(), 240, false);
    }
    in.seek(25000);
    std::int32_t sectionVersion = 0;
    std::string path_, spare, code, remark;
    if (!ReadExact(in, &sectionVersion, 4) || !ReadText(in, path_) || !ReadText(in, spare) || !ReadText(in, code) ||
        !ReadText(in, remark))
        return false;
    header.FilePath = path_;
    header.FabricCode = code;
    header.FirstRemark = remark;
    return true;
}

} // namespace samples
