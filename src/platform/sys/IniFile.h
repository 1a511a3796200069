#pragma once
// Settings files with the rules of the Windows profile functions.
//
// Section and key names ignore letter case; blanks around a value are dropped
// and one pair of surrounding double quotes is removed; a value is read up to
// 2,047 characters; an integer read of a text that is not an integer gives the
// default; booleans are written "1" and "0". Every write goes to the file at
// once (through a temporary file and a rename), and lines the class does not
// understand (comments, stray text) are kept as they were.
//
// No library gives exactly these rules: QSettings escapes and reorders keys and
// is case-sensitive, and the small C INI readers cannot write. Hence this class.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class IniFile {
public:
    static constexpr std::size_t kMaxValueLength = 2047;

    // Reads the file when it exists; a missing file reads as empty.
    explicit IniFile(std::string path);

    const std::string& path() const { return path_; }
    bool loaded() const { return loaded_; }

    std::string readString(const std::string& section, const std::string& key,
                           const std::string& fallback) const;
    std::int32_t readInteger(const std::string& section, const std::string& key, std::int32_t fallback) const;
    bool readBool(const std::string& section, const std::string& key, bool fallback) const;
    double readFloat(const std::string& section, const std::string& key, double fallback) const;

    // Each write returns false when the file could not be written; the value is
    // then not stored.
    bool writeString(const std::string& section, const std::string& key, const std::string& value);
    bool writeInteger(const std::string& section, const std::string& key, std::int32_t value);
    bool writeBool(const std::string& section, const std::string& key, bool value);
    bool writeFloat(const std::string& section, const std::string& key, double value);

    bool sectionExists(const std::string& section) const;
    bool valueExists(const std::string& section, const std::string& key) const;
    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keyNames(const std::string& section) const;
    bool eraseSection(const std::string& section);
    bool deleteKey(const std::string& section, const std::string& key);

private:
    struct Section {
        std::size_t headerLine;
        std::size_t endLine; // one past its last line
        std::unordered_map<std::string, std::size_t> keys; // lower-case key -> line
        std::vector<std::string> keyOrder;
    };

    void index();
    const Section* findSection(const std::string& section) const;
    std::optional<std::string> rawValue(const std::string& section, const std::string& key) const;
    bool save(std::vector<std::string> lines);

    std::string path_;
    std::vector<std::string> lines_;
    std::string eol_ = "\n";
    bool loaded_ = false;
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> sectionIndex_; // lower-case name -> sections_
};

} // namespace platform
