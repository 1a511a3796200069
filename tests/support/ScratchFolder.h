#pragma once
// A folder of its own in the temporary folder, under a name no other run
// shares, removed with everything in it when the object goes (a static one
// when the program exits), so that a run leaves nothing behind. Tests make
// one per test; the benchmarks, which link no test main, use it too.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testenv {

// Makes a new folder named `prefix` and six random characters in the
// temporary folder; throws when it cannot.
inline std::string MakeTempFolder(const std::string& prefix)
{
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    std::string pattern = (temp / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder in " + temp.string());
    return pattern;
}

// The bytes of the file at `path`; empty when it cannot be read.
inline std::string FileContents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "lorvane-test-") : path_(MakeTempFolder(prefix)) {}
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& contents) const
    {
        std::ofstream out(file(name), std::ios::binary);
        out << contents;
    }
    std::string read(const std::string& name) const { return FileContents(file(name)); }

private:
    std::string path_;
};

} // namespace testenv
