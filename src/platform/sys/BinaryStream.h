#pragma once
// A little-endian byte stream with exact reads and writes.
//
// Every read either delivers all the bytes asked for or fails without moving
// past the end; readers check counts against remaining() before they allocate.
// BinaryFile and MemoryStream are the two implementations: the design file and
// its sections are written against this interface so that tests and benchmarks
// can run them through memory.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

static_assert(std::endian::native == std::endian::little,
              "binary formats are read and written in the machine's byte order");

namespace platform {

class BinaryStream {
public:
    virtual ~BinaryStream() = default;

    // Reads exactly `count` bytes; false (position unchanged) when fewer remain.
    virtual bool readBytes(void* data, std::size_t count) = 0;
    // Writes exactly `count` bytes; false when the write failed.
    virtual bool writeBytes(const void* data, std::size_t count) = 0;
    virtual bool seek(std::int64_t position) = 0;
    virtual std::int64_t position() const = 0;
    virtual std::int64_t size() const = 0;

    std::int64_t remaining() const {
        const std::int64_t r = size() - position();
        return r > 0 ? r : 0;
    }

    // Typed little-endian access for the arithmetic types i8 to f64.
    template <class T>
    bool read(T& value) {
        static_assert(std::is_arithmetic_v<T>);
        return readBytes(&value, sizeof(T));
    }
    template <class T>
    bool write(T value) {
        static_assert(std::is_arithmetic_v<T>);
        return writeBytes(&value, sizeof(T));
    }

    bool readI8(std::int8_t& v) { return read(v); }
    bool readU8(std::uint8_t& v) { return read(v); }
    bool readI16(std::int16_t& v) { return read(v); }
    bool readU16(std::uint16_t& v) { return read(v); }
    bool readI32(std::int32_t& v) { return read(v); }
    bool readU32(std::uint32_t& v) { return read(v); }
    bool readI64(std::int64_t& v) { return read(v); }
    bool readF32(float& v) { return read(v); }
    bool readF64(double& v) { return read(v); }
    bool writeI8(std::int8_t v) { return write(v); }
    bool writeU8(std::uint8_t v) { return write(v); }
    bool writeI16(std::int16_t v) { return write(v); }
    bool writeU16(std::uint16_t v) { return write(v); }
    bool writeI32(std::int32_t v) { return write(v); }
    bool writeU32(std::uint32_t v) { return write(v); }
    bool writeI64(std::int64_t v) { return write(v); }
    bool writeF32(float v) { return write(v); }
    bool writeF64(double v) { return write(v); }

    // Reads `count` bytes into `out` after checking that they are there, so a
    // corrupt length never allocates more than the stream holds.
    bool readString(std::string& out, std::size_t count);
};

} // namespace platform
