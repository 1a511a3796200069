/*
 * Reads and writes PCL books: a count header, preceded by a version when the book is tagged,
 * followed by colour records with optional tag blocks. On top of that it reads tag values as text
 * or integers, and rewrites one record of a working copy after checking it still holds the book
 * shown. It also copies a source book in as the working copy and compares the two, and lists the
 * books of a folder. It keeps the current file and folder in an ini file, and makes a tagged book
 * from a tab-separated text file, one record per line.
 */
#include "colour/PageLayoutLibrary.h"

#include "common/StoredText.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/MemoryStream.h"
#include "platform/sys/SafeSave.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kMaxToolLine = 999;
constexpr int kToolFields = 40;
constexpr int kPearlFirst = 379;
constexpr int kPearlLast = 385;

} // namespace

bool ReadPclBook(platform::BinaryStream& file, TPclBook& book)
{
    book = TPclBook{};
    std::int32_t first = 0;
    if (!file.readI32(first))
        return false;
    book.Version = first;
    // A first value below kPclTaggedVersion is the count of an untagged book; otherwise it is the
    // version, and the count follows it.
    if (first < kPclTaggedVersion)
        book.Count = first;
    else if (!file.readI32(book.Count))
        return false;
    // A zero or negative count gives an empty book and success.
    if (book.Count <= 0)
        return true;
    // A record takes at least 9 bytes: no more is reserved than the file holds.
    const std::int64_t room = file.remaining() / static_cast<std::int64_t>(TColorData::kFullRecordMinBytes);
    book.Records.reserve(static_cast<std::size_t>(std::min<std::int64_t>(book.Count, room)));
    // Each record is read in its place in the book, not copied there.
    for (std::int32_t i = 0; i < book.Count; ++i) {
        TPclRecord& r = book.Records.emplace_back();
        // A record that fails to load is dropped and reading stops. The book keeps the records
        // before it and the read still succeeds, so Count may exceed Records.size().
        if (!r.Color.LoadFromFile(file, true, book.Tagged() ? &r.Tags : nullptr)) {
            book.Records.pop_back();
            break;
        }
    }
    return true;
}

bool ReadPclBook(const std::string& path, TPclBook& book)
{
    book = TPclBook{};
    // One read of the whole file: the records are taken from memory, where
    // looking ahead for a tag block costs no call to the system.
    std::string bytes;
    // A missing or unreadable file fails, leaving the book empty.
    if (!platform::FileExists(path) || !platform::ReadWholeFile(path, bytes))
        return false;
    platform::MemoryStream in(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    return ReadPclBook(in, book);
}

bool WritePclBook(platform::BinaryStream& file, const TPclBook& book)
{
    const auto count = static_cast<std::int32_t>(book.Records.size());
    // Mirrors ReadPclBook: a tagged book writes the version and then the count, an untagged one
    // only the count. The count is always the number of records held.
    if (book.Tagged() ? !(file.writeI32(kPclTaggedVersion) && file.writeI32(count)) : !file.writeI32(count))
        return false;
    // all_of stops at the first record that fails to write, and the result is then false.
    return std::all_of(book.Records.begin(), book.Records.end(), [&](const TPclRecord& r) {
        return r.Color.SaveToFile(file, book.Tagged() ? &r.Tags : nullptr);
    });
}

TPclBookIdentity IdentityOf(const TPclBook& book)
{
    TPclBookIdentity id;
    id.Count = static_cast<std::int32_t>(book.Records.size());
    // An empty book is known only by its count, 0. Otherwise the first record's book-name tag is
    // added, so books are told apart by count and that name.
    if (!book.Records.empty())
        id.Name = TagBytes(book.Records.front().Tags, TAG_BOOK_NAME);
    return id;
}

std::string TagBytes(const TAdditionalColorData& tags, TUCLTagNum tag)
{
    const std::vector<std::uint8_t>* data = tags.GetData(tag);
    if (!data || tags.GetType(tag) != TAG_CHAR_TYPE)
        return {};
    // The text ends at the first zero byte, or at the end of the data if it holds none.
    const auto end = std::find(data->begin(), data->end(), std::uint8_t{0});
    return std::string(data->begin(), end);
}

bool TagInteger(const TAdditionalColorData& tags, TUCLTagNum tag, std::int32_t& value)
{
    const std::vector<std::uint8_t>* data = tags.GetData(tag);
    if (!data || tags.GetType(tag) != TAG_INT_TYPE || data->size() < sizeof value)
        return false;
    // The first four bytes are copied as they lie, in the machine's byte order.
    std::memcpy(&value, data->data(), sizeof value);
    return true;
}

bool IsModifiable(const TAdditionalColorData& tags)
{
    const std::vector<std::uint8_t>* data = tags.GetData(TAG_IS_MODIFYABLE);
    // A record is modifiable unless the tag is present and its first byte is 0; a missing or empty
    // tag counts as modifiable.
    return !(data && !data->empty() && (*data)[0] == 0);
}

std::string PclTagName(TUCLTagNum tag)
{
    switch (tag) {
    case TAG_DEFAULT: return "Default Name";
    case TAG_PANTONE_BOOK_ORDER: return "PANTONE Book Order";
    case TAG_PANTONE_COLOR: return "PANTONE\xC2\xAE Color";
    case TAG_PANTONE_COLOR_NAME: return "PANTONE Color Name";
    default: return {};
    }
}

std::string PclTagText(const TPclRecord& record, TUCLTagNum tag)
{
    // The default entry is the record's colour name, not a tag.
    if (tag == TAG_DEFAULT)
        return StoredTextToUtf8(record.Color.ColorName);
    switch (record.Tags.GetType(tag)) {
    case TAG_CHAR_TYPE: return StoredTextToUtf8(TagBytes(record.Tags, tag));
    case TAG_INT_TYPE: {
        std::int32_t v = 0;
        return TagInteger(record.Tags, tag, v) ? std::to_string(v) : std::string();
    }
    default: return {};
    }
}

PclRewrite RewritePclRecord(const std::string& workingCopy, std::int32_t index, const TColorData& colour,
                            const TPclBookIdentity& shown)
{
    TPclBook book;
    // The working copy is read afresh, and each check returns before anything is written. The
    // checks run in order: no readable copy, then a book whose count or name differs from the one
    // shown, then an index outside its records.
    if (!ReadPclBook(workingCopy, book))
        return PclRewrite::NoWorkingCopy;
    if (!(IdentityOf(book) == shown))
        return PclRewrite::OtherBook;
    if (index < 0 || index >= static_cast<std::int32_t>(book.Records.size()))
        return PclRewrite::NoRecord;
    TColorData edited = colour;
    // The bit would make a kind word of 6 or 22 lose its PANTONE text.
    if (!edited.LibraryFileName.empty() && !edited.HasPantoneTexts())
        edited.SetKind(static_cast<std::uint16_t>(edited.GetKind() | kPclRewrittenBit));
    // Only this record changes. The whole book is then written back through SafeSave, and a
    // failure to open, write or commit gives Failed.
    book.Records[static_cast<std::size_t>(index)].Color.Copy(edited);
    platform::SafeSave save(workingCopy);
    if (!save.isOpen() || !WritePclBook(save.file(), book) || !save.commit())
        return PclRewrite::Failed;
    return PclRewrite::Written;
}

PclCopyIn CopyInPclBook(const std::string& source, const std::string& workingCopy)
{
    std::string bytes;
    if (!platform::FileExists(source))
        return PclCopyIn::SourceMissing;
    // The source bytes are copied unchanged.
    if (!platform::ReadWholeFile(source, bytes) || !platform::WriteFileAtomically(workingCopy, bytes))
        return PclCopyIn::Failed;
    return PclCopyIn::Copied;
}

bool WorkingCopyEdited(const std::string& workingCopy, const std::string& source)
{
    std::string a, b;
    // False when either file is missing or unreadable; otherwise the two files are compared byte
    // for byte.
    return platform::FileExists(workingCopy) && platform::FileExists(source)
           && platform::ReadWholeFile(workingCopy, a) && platform::ReadWholeFile(source, b) && a != b;
}

std::vector<std::string> ListPclBooks(const std::string& folder)
{
    std::vector<std::string> books;
    for (const platform::FolderEntry& e : platform::ListFolder(folder)) {
        const std::string& n = e.name;
        // Names ending in pcl, matched case-sensitively, lose their last four characters:
        // cotton.pcl gives cotton.
        if (!e.isFolder && n.size() >= 4 && n.compare(n.size() - 3, 3, "pcl") == 0)
            books.push_back(n.substr(0, n.size() - 4));
    }
    return books;
}

TPclSettings ReadPclSettings(const std::string& iniPath, const std::string& bookFolder)
{
    TPclSettings s;
    s.CurrentFolder = bookFolder;
    const platform::IniFile ini(iniPath);
    // Missing keys keep the defaults. The folder falls back to bookFolder and the file to
    // TPclSettings' own default.
    s.CurrentFile = ini.readString("PantoneColor", "FileName", s.CurrentFile);
    s.CurrentFolder = ini.readString("PantoneColor", "DirectoryName", s.CurrentFolder);
    return s;
}

bool WritePclSettings(const std::string& iniPath, const TPclSettings& settings)
{
    platform::IniFile ini(iniPath);
    // The folder is not written if writing the file name fails.
    return ini.writeString("PantoneColor", "FileName", settings.CurrentFile)
           && ini.writeString("PantoneColor", "DirectoryName", settings.CurrentFolder);
}

std::string DefaultToolBookName() { return "PANTONE\xC2\xAE f + h cotton"; }

TPclRecord MakePclRecord(const std::string& line, int lineNumber, const std::string& bookName)
{
    std::vector<std::string> f(kToolFields);
    std::size_t start = 0;
    // A line is split into up to 40 tab-separated fields. A line with fewer leaves the rest empty,
    // and atol or atof of an empty field gives 0.
    for (int i = 0; i < kToolFields; ++i) {
        const std::size_t tab = line.find('\t', start);
        f[static_cast<std::size_t>(i)] = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    const auto integer = [&](int i) { return std::atol(f[static_cast<std::size_t>(i)].c_str()); };
    const auto channel = [&](int i) {
        // A channel is read as a decimal, cut toward zero and reduced to its low byte: 255.7 gives
        // 255, and 256 gives 0.
        return static_cast<std::uint8_t>(static_cast<long>(std::atof(f[static_cast<std::size_t>(i)].c_str())) & 0xFF);
    };

    TPclRecord r;
    r.Color.KindWord = 6;
    r.Color.Page = static_cast<std::uint16_t>(integer(0));
    r.Color.Number = static_cast<std::uint8_t>(integer(1) & 0xFF);
    // RGBQUAD holds blue, green, red in that order, so field 20 is blue, field 19 green and field
    // 18 red.
    r.Color.Rgb = RGBQUAD{channel(20), channel(19), channel(18), 0};
    r.Color.PantoneColorName = f[4];
    const auto order = static_cast<std::int32_t>(integer(3));
    const std::uint8_t no = 0;
    const std::uint8_t yes = 1;
    const auto text = [&](TUCLTagNum tag, const std::string& s) {
        // The size counts the terminating zero byte, which is where TagBytes stops reading.
        r.Tags.AddTag(tag, TAG_CHAR_TYPE, static_cast<std::int32_t>(s.size() + 1), s.c_str());
    };
    r.Tags.AddTag(TAG_PANTONE_BOOK_ORDER, TAG_INT_TYPE, 1, &order);
    text(TAG_PANTONE_COLOR, f[4]);
    text(TAG_PANTONE_COLOR_NAME, f[5]);
    r.Tags.AddTag(TAG_IS_MODIFYABLE, TAG_BYTE_TYPE, 1, &no);
    // Only the first line's record carries the book name, which IdentityOf reads.
    if (lineNumber == 1)
        text(TAG_BOOK_NAME, bookName);
    // Lines kPearlFirst to kPearlLast, counted from 1, get the pearl warning flag.
    if (lineNumber >= kPearlFirst && lineNumber <= kPearlLast)
        r.Tags.AddTag(TAG_PANTONE_PEARL_COLOR_WARNING_MSG, TAG_BYTE_TYPE, 1, &yes);
    return r;
}

bool MakePclBook(const std::string& inputPath, const std::string& outputPath, const std::string& bookName,
                 std::string& error)
{
    std::string input;
    if (!platform::ReadWholeFile(inputPath, input)) {
        error = "cannot read " + inputPath;
        return false;
    }
    TPclBook book;
    book.Version = kPclTaggedVersion;
    std::size_t start = 0;
    int lineNumber = 0;
    // A final newline adds no empty record, since the loop ends once start reaches the input's
    // end. Blank lines inside the input give records whose fields are all empty.
    while (start < input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        std::string line = input.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A line longer than kMaxToolLine ends the input, and the lines before it still become the
        // book.
        if (line.size() > kMaxToolLine)
            break;
        book.Records.push_back(MakePclRecord(line, ++lineNumber, bookName));
        start = end + 1;
    }
    // The count written is the number of records made.
    book.Count = static_cast<std::int32_t>(book.Records.size());
    platform::SafeSave save(outputPath);
    if (!save.isOpen() || !WritePclBook(save.file(), book) || !save.commit()) {
        error = "cannot write " + outputPath;
        return false;
    }
    return true;
}
