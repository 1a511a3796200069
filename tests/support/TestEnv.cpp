#include "support/TestEnv.h"

#include "common/Random.h"
#include "platform/sys/Process.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testenv {

namespace {
// The process's home folder, removed when the process ends normally: after the
// last test, whether the tests passed or failed, and on std::exit. A child
// forked by a test inherits this object, so only the process that made the
// folder removes it.
class HomeFolder {
public:
    HomeFolder() : path_(MakeTempFolder("lorvane-home-")), owner_(::getpid())
    {
        fs::create_directories(path_ + "/.config");
        fs::create_directories(path_ + "/.local/share");
        fs::create_directories(path_ + "/.runtime");
        fs::permissions(path_ + "/.runtime", fs::perms::owner_all, fs::perm_options::replace);
    }
    ~HomeFolder()
    {
        if (::getpid() != owner_)
            return;
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    HomeFolder(const HomeFolder&) = delete;
    HomeFolder& operator=(const HomeFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    pid_t owner_;
};
} // namespace

void PinProcess()
{
    static const HomeFolder home;
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.path() + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home.path() + "/.local/share").c_str(), 1);
    // Without a runtime folder the toolkit makes one of its own in the
    // temporary folder and leaves it there.
    ::setenv("XDG_RUNTIME_DIR", (home.path() + "/.runtime").c_str(), 1);
    ::setenv("LC_ALL", "C", 1);
    std::setlocale(LC_ALL, "C");
    ProgramRandom::Seed(12345);
    // As the program's main does: a save past the file-size limit fails
    // instead of ending the process.
    platform::IgnoreFileSizeSignal();
    // And its children are its own to reap, whatever the test was started
    // with.
    platform::DefaultChildSignal();
    // The tests run from a folder of their own; the helper programs the
    // program starts (the picture reader) lie where the build puts them.
    platform::SetHelperFolder(LV_HELPER_FOLDER);
}

std::string SourceDataFolder()
{
    if (const char* d = std::getenv("LV_TEST_DATA"); d && *d)
        return d;
    return LV_SOURCE_DATA_DIR;
}

} // namespace testenv
