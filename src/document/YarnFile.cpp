/*
 * Writes and reads single yarn records through a BinaryStream, field by field in one fixed order.
 * The reader follows that order but skips the fields that older versions lack. It reads into a
 * copy and replaces the yarn only at the end. SaveYarnFile wraps the writer in a SafeSave, and
 * LoadYarnFile wraps the reader in a BinaryFile opened for reading.
 */
#include "document/YarnFile.h"

#include "platform/sys/BinaryFile.h"
#include "platform/sys/SafeSave.h"

namespace {

// The length goes first as an i32, then the raw bytes with no terminating zero; an empty text
// writes the length alone.
bool WriteText(platform::BinaryStream& file, const char* data, std::size_t length)
{
    return file.writeI32(static_cast<std::int32_t>(length)) && file.writeBytes(data, length);
}

// Writes only the part before any zero byte and within 255 characters, so the reader gets back the
// same cut that FixedTextFrom makes.
bool WriteFixedText(platform::BinaryStream& file, const std::string& text)
{
    return WriteText(file, text.data(), FixedTextLength(text));
}

// A negative length fails before any bytes are read.
bool ReadText(platform::BinaryStream& file, std::string& text)
{
    std::int32_t length = 0;
    if (!file.readI32(length) || length < 0)
        return false;
    return file.readString(text, static_cast<std::size_t>(length));
}

// The cut is applied on reading too, so a longer stored text keeps only its first 255 characters.
bool ReadFixedText(platform::BinaryStream& file, std::string& text)
{
    std::string bytes;
    if (!ReadText(file, bytes))
        return false;
    text = FixedTextFrom(std::move(bytes));
    return true;
}

} // namespace

bool WriteYarnRecord(const Yarn& yarn, platform::BinaryStream& file)
{
    // ReadYarnRecord follows this field order step by step, so moving or adding a field means
    // changing both functions and the version.
    bool ok = file.writeI32(kYarnRecordVersion)
        && WriteFixedText(file, yarn.Name)
        && WriteFixedText(file, yarn.Code)
        && WriteFixedText(file, yarn.Text3)
        && WriteFixedText(file, yarn.Maker)
        && WriteFixedText(file, yarn.DateText)
        && file.writeI32(yarn.Reserved)
        && file.writeF64(yarn.UnitPrice)
        && file.writeF64(yarn.Count)
        && file.writeI32(yarn.Filaments)
        && file.writeU8(yarn.Material)
        && file.writeU8(yarn.Lustre)
        && file.writeF64(yarn.Ratio)
        && file.writeF64(yarn.Refl)
        && file.writeF64(yarn.Trans)
        && file.writeI32(yarn.Colour)
        && file.writeU8(yarn.Solid)
        && file.writeU8(yarn.Designed)
        && file.writeI32(yarn.PictureSize())
        && file.writeBytes(yarn.Picture.data(), yarn.Picture.size());
    // Only a designed yarn carries this block, and the reader decides on the same Designed byte it
    // has just read.
    if (ok && yarn.Designed) {
        // The designed-yarn block repeats the material and the count unit;
        // readers take the later copies.
        ok = file.writeF64(yarn.Diameter)
            && file.writeU16(yarn.Resolution)
            && file.writeU8(yarn.CountUnit.Value)
            && file.writeU8(yarn.Material)
            && file.writeU8(yarn.CountUnit.Value);
    }
    // The material and lustre names are written at full length and are not cut to the fixed
    // length.
    return ok
        && WriteText(file, yarn.MaterialName.data(), yarn.MaterialName.size())
        && WriteText(file, yarn.LustreName.data(), yarn.LustreName.size());
}

bool ReadYarnRecord(Yarn& yarn, platform::BinaryStream& file)
{
    std::int32_t version = 0;
    if (!file.readI32(version))
        return false;
    // A version of 0 or less counts as an empty record, and the read succeeds without touching the
    // yarn.
    if (version <= 0)
        return true;

    // Read into a copy: members a version does not store keep their values,
    // and a failed read leaves the yarn untouched.
    Yarn y = yarn;
    // The fixed texts are cleared so that a version-1 record, which has no name or code, leaves
    // them empty instead of keeping the old yarn's texts.
    y.Name.clear();
    y.Code.clear();
    y.Text3.clear();
    y.Maker.clear();
    y.DateText.clear();
    if (version >= 2 && !(ReadFixedText(file, y.Name) && ReadFixedText(file, y.Code)))
        return false;
    if (!(ReadFixedText(file, y.Text3) && ReadFixedText(file, y.Maker) && ReadFixedText(file, y.DateText)))
        return false;
    if (!file.readI32(y.Reserved))
        return false;
    // A version-1 record has no unit price, so the copy keeps the yarn's earlier value.
    if (version >= 2 && !file.readF64(y.UnitPrice))
        return false;
    if (!(file.readF64(y.Count) && file.readI32(y.Filaments) && file.readU8(y.Material)
          && file.readU8(y.Lustre) && file.readF64(y.Ratio) && file.readF64(y.Refl)
          && file.readF64(y.Trans) && file.readI32(y.Colour) && file.readU8(y.Solid)
          && file.readU8(y.Designed)))
        return false;

    std::int32_t pictureSize = 0;
    // The size must be whole 300-byte columns and no more than the bytes left, which keeps the
    // allocation within the stream's size; for example, 900 bytes gives a picture 3 columns wide.
    if (!file.readI32(pictureSize) || pictureSize < 0 || pictureSize % Yarn::kPictureBytesPerColumn != 0
        || pictureSize > file.remaining())
        return false;
    y.Picture.assign(static_cast<std::size_t>(pictureSize), 0);
    if (!file.readBytes(y.Picture.data(), y.Picture.size()))
        return false;

    // Records before version 4 store only the diameter here, so the resolution and count unit keep
    // their earlier values. In version 4 the count unit byte is read twice, and the second copy is
    // the one kept.
    if (y.Designed) {
        if (!file.readF64(y.Diameter))
            return false;
        if (version >= 4
            && !(file.readU16(y.Resolution) && file.readU8(y.CountUnit.Value) && file.readU8(y.Material)
                 && file.readU8(y.CountUnit.Value)))
            return false;
    }
    // Versions 1 and 2 have no material or lustre names, so the copy keeps the old ones.
    if (version >= 3 && !(ReadText(file, y.MaterialName) && ReadText(file, y.LustreName)))
        return false;

    // The yarn is replaced only after every field of the record has been read.
    yarn = std::move(y);
    return true;
}

bool SaveYarnFile(const std::string& path, const Yarn& yarn)
{
    platform::SafeSave save(path);
    // commit runs only after the whole record has been written, so a failed write never replaces
    // the file at path.
    return save.isOpen() && WriteYarnRecord(yarn, save.file()) && save.commit();
}

bool LoadYarnFile(const std::string& path, Yarn& yarn)
{
    platform::BinaryFile file;
    // The record is read from the file's start, and any bytes after it are not checked.
    return file.open(path, platform::BinaryFile::Mode::Read) && ReadYarnRecord(yarn, file);
}
