#pragma once
// A scratch folder per test, removed afterwards, and the process-wide pinning
// that every test main does.

#include <string>

namespace testenv {

// Points HOME, XDG_CONFIG_HOME and XDG_DATA_HOME at a fresh temporary folder,
// pins the C locale and seeds the program's random generator.
void PinProcess();

// The source copy of the data folder (language files, pictures).
std::string SourceDataFolder();

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& contents) const;
    std::string read(const std::string& name) const;

private:
    std::string path_;
};

} // namespace testenv
