/*
 * Keeps a settings file as its list of lines, with an index of sections and keys built over those
 * lines; reads look up a line and parse its value on demand. Every change is made on a copy of the
 * lines and written out whole through save(). Only after a successful write does the copy become
 * the object's lines, and index() then rebuilds the line numbers. Lines before the first section,
 * comments and text that does not parse stay in the list untouched and are written back as they
 * were.
 */
#include "platform/sys/IniFile.h"

#include "platform/sys/AsciiText.h"
#include "platform/sys/Convert.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/SafeSave.h"

#include <algorithm>

namespace platform {

namespace {

// Names compare without regard to case; blanks around names and values go.
std::string lower(const std::string& s) { return AsciiLowerCase(s); }
std::string trim(const std::string& s) { return Trim(s, kBlanks); }

// "[name]" -> name; nothing for other lines.
std::optional<std::string> sectionHeader(const std::string& line)
{
    const std::string t = trim(line);
    if (t.size() < 2 || t.front() != '[')
        return std::nullopt;
    const auto close = t.find(']');
    if (close == std::string::npos)
        return std::nullopt;
    // Text after the first ']' is ignored, so "[a]b" gives "a", and "[]" gives an empty name.
    return trim(t.substr(1, close - 1));
}

// "key=value" -> key; nothing for comments and lines without "=".
std::optional<std::string> keyOf(const std::string& line)
{
    const std::string t = trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '[')
        return std::nullopt;
    // The '=' is found in the untrimmed line, as is the key below. A line such as "=x" has an
    // empty key and so is not taken as a key.
    const auto eq = line.find('=');
    if (eq == std::string::npos)
        return std::nullopt;
    std::string key = trim(line.substr(0, eq));
    if (key.empty())
        return std::nullopt;
    return key;
}

std::string valueOf(const std::string& line)
{
    // Only called for lines keyOf accepted, so find('=') never returns npos here. For example,
    // key= "a b"  reads as a b, while a lone '"' is kept.
    std::string v = trim(line.substr(line.find('=') + 1));
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    // A 3,000-character value reads as its first 2,047 characters.
    if (v.size() > IniFile::kMaxValueLength)
        v.resize(IniFile::kMaxValueLength);
    return v;
}

} // namespace

IniFile::IniFile(std::string path) : path_(std::move(path))
{
    std::string text;
    if (ReadWholeFile(path_, text)) {
        loaded_ = true;
        // A UTF-8 byte order mark is dropped so that it does not become part of the first header
        // or key.
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            text.erase(0, 3);
        // A single CRLF anywhere in the file makes every line written later end in CRLF.
        if (text.find("\r\n") != std::string::npos)
            eol_ = "\r\n";
        std::size_t start = 0;
        while (start < text.size()) {
            auto nl = text.find('\n', start);
            if (nl == std::string::npos)
                nl = text.size();
            std::string line = text.substr(start, nl - start);
            // Splitting on '\n' and dropping a trailing '\r' handles both line endings. A final
            // newline adds no empty line, because the loop stops at the end of the text.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines_.push_back(std::move(line));
            start = nl + 1;
        }
    }
    // Runs even when the file could not be read, leaving an object with no sections.
    index();
}

void IniFile::index()
{
    sections_.clear();
    sectionIndex_.clear();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (auto name = sectionHeader(lines_[i])) {
            // A section runs from its header to the next header, or to the end of the lines for
            // the last one, so blank lines and comments after its keys belong to it.
            if (!sections_.empty())
                sections_.back().endLine = i;
            sections_.push_back({i, lines_.size(), {}, {}});
            // The first of two sections with one name is the one that counts.
            sectionIndex_.emplace(lower(*name), sections_.size() - 1);
        } else if (!sections_.empty()) {
            if (auto key = keyOf(lines_[i])) {
                auto& s = sections_.back();
                // When two lines have the same key, the first is indexed; keyOrder lists each key
                // once, spelt as in the file.
                if (s.keys.emplace(lower(*key), i).second)
                    s.keyOrder.push_back(*key);
            }
        }
    }
}

const IniFile::Section* IniFile::findSection(const std::string& section) const
{
    // Trimmed and lowered the same way as at indexing, so " Foo " finds [foo].
    auto it = sectionIndex_.find(lower(trim(section)));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

std::optional<std::string> IniFile::rawValue(const std::string& section, const std::string& key) const
{
    const Section* s = findSection(section);
    if (!s)
        return std::nullopt;
    auto it = s->keys.find(lower(trim(key)));
    if (it == s->keys.end())
        return std::nullopt;
    return valueOf(lines_[it->second]);
}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& fallback) const
{
    return rawValue(section, key).value_or(fallback);
}

std::int32_t IniFile::readInteger(const std::string& section, const std::string& key, std::int32_t fallback) const
{
    auto v = rawValue(section, key);
    return v ? StrToIntDef(*v, fallback) : fallback;
}

bool IniFile::readBool(const std::string& section, const std::string& key, bool fallback) const
{
    // Any integer except 0 reads as true. A value that is not an integer gives the fallback,
    // passed in as 1 or 0.
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

double IniFile::readFloat(const std::string& section, const std::string& key, double fallback) const
{
    auto v = rawValue(section, key);
    if (!v)
        return fallback;
    return TryStrToFloat(*v).value_or(fallback);
}

bool IniFile::save(std::vector<std::string> lines)
{
    std::string text;
    // Every line, the last one included, is followed by eol_.
    for (const auto& l : lines) {
        text += l;
        text += eol_;
    }
    // On failure, lines_, loaded_ and the index stay as they were.
    if (!WriteFileAtomically(path_, text))
        return false;
    lines_ = std::move(lines);
    loaded_ = true;
    // Inserting or erasing lines shifts every later line number, so the index is rebuilt rather
    // than patched.
    index();
    return true;
}

bool IniFile::writeString(const std::string& section, const std::string& key, const std::string& value)
{
    // Works on a copy so that a failed save leaves the object unchanged. The pointer s points into
    // sections_ and stays valid until save() reindexes.
    std::vector<std::string> lines = lines_;
    const std::string k = trim(key);
    if (const Section* s = findSection(section)) {
        auto it = s->keys.find(lower(k));
        if (it != s->keys.end()) {
            // Keep the key as it is spelt in the file.
            const std::string& old = lines[it->second];
            // The line is rebuilt as key=value, so blanks around '=' and any quotes of the old
            // value go, and the new value is written without quotes.
            lines[it->second] = trim(old.substr(0, old.find('='))) + "=" + value;
        } else {
            // After the section's last non-blank line.
            std::size_t at = s->endLine;
            while (at > s->headerLine + 1 && trim(lines[at - 1]).empty())
                --at;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), k + "=" + value);
        }
    } else {
        // A blank line separates the new section from a last line that is not blank.
        if (!lines.empty() && !trim(lines.back()).empty())
            lines.emplace_back();
        lines.push_back('[' + trim(section) + ']');
        lines.push_back(k + "=" + value);
    }
    return save(std::move(lines));
}

bool IniFile::writeInteger(const std::string& section, const std::string& key, std::int32_t value)
{
    return writeString(section, key, IntToStr(value));
}

bool IniFile::writeBool(const std::string& section, const std::string& key, bool value)
{
    return writeString(section, key, value ? "1" : "0");
}

bool IniFile::writeFloat(const std::string& section, const std::string& key, double value)
{
    return writeString(section, key, FloatToStr(value));
}

bool IniFile::sectionExists(const std::string& section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::valueExists(const std::string& section, const std::string& key) const
{
    return rawValue(section, key).has_value();
}

std::vector<std::string> IniFile::sectionNames() const
{
    std::vector<std::string> names;
    for (const auto& s : sections_)
        names.push_back(*sectionHeader(lines_[s.headerLine]));
    return names;
}

std::vector<std::string> IniFile::keyNames(const std::string& section) const
{
    const Section* s = findSection(section);
    // An unknown section gives an empty list.
    return s ? s->keyOrder : std::vector<std::string>{};
}

bool IniFile::eraseSection(const std::string& section)
{
    const Section* s = findSection(section);
    // A section that is already absent counts as erased and returns true without writing.
    if (!s)
        return true;
    std::vector<std::string> lines = lines_;
    // Removes the header through endLine, which also takes the comments and blank lines up to the
    // next header.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(s->headerLine),
                lines.begin() + static_cast<std::ptrdiff_t>(s->endLine));
    return save(std::move(lines));
}

bool IniFile::deleteKey(const std::string& section, const std::string& key)
{
    const Section* s = findSection(section);
    // A missing section or key counts as deleted and returns true without writing.
    if (!s)
        return true;
    auto it = s->keys.find(lower(trim(key)));
    if (it == s->keys.end())
        return true;
    std::vector<std::string> lines = lines_;
    // Only the indexed, first line of the key is removed; a later line with the same key then
    // becomes the one that reads.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(it->second));
    return save(std::move(lines));
}

} // namespace platform
