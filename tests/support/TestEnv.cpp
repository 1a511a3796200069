#include "support/TestEnv.h"

#include "common/Random.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace testenv {

namespace {
std::string makeTempFolder(const char* prefix)
{
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data()))
        throw std::runtime_error("cannot create a temporary folder");
    return buf.data();
}
} // namespace

void PinProcess()
{
    static std::string home;
    if (home.empty()) {
        home = makeTempFolder("lorvane-home-");
        fs::create_directories(home + "/.config");
        fs::create_directories(home + "/.local/share");
    }
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    ::setenv("LC_ALL", "C", 1);
    std::setlocale(LC_ALL, "C");
    ProgramRandom::Seed(12345);
}

std::string SourceDataFolder()
{
    if (const char* d = std::getenv("LV_TEST_DATA"); d && *d)
        return d;
    return LV_SOURCE_DATA_DIR;
}

ScratchFolder::ScratchFolder() : path_(makeTempFolder("lorvane-test-")) {}

ScratchFolder::~ScratchFolder()
{
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void ScratchFolder::write(const std::string& name, const std::string& contents) const
{
    std::ofstream out(file(name), std::ios::binary);
    out << contents;
}

std::string ScratchFolder::read(const std::string& name) const
{
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace testenv
