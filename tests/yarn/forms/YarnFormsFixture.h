#pragma once
// A scratch data folder with a few hand-built designed yarns, the yarn table
// made on it, and a stand-in main window with a new design.

#include "../YanSamples.h"
#include "common/Common.h"
#include "common/Helpers.h"
#include "platform/sys/FileSystem.h"
#include "document/NewDesign.h"
#include "platform/ui/Application.h"
#include "support/ScratchDataFolder.h"
#include "support/StandInMainWindow.h"
#include "yarn/forms/YarnTableForm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace yarnforms {

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class YarnFormsTest : public testenv::ScratchDataFolderTest {
protected:
    YarnFormsTest()
    {
        samples::SetNewDesign(main.design.header, main.design.layer, 2, 16);
        tricot = JoinPath(DataDir, "tricot");
        platform::CreateFolders(tricot);
        WriteBytes(JoinPath(tricot, "a.yan"), yansamples::YanBytes(yansamples::YanSpec{}));
        WriteBytes(JoinPath(tricot, "b.yan"), yansamples::YanBytes(yansamples::DyedSpec(50)));
        auto cut = yansamples::YanBytes(yansamples::YanSpec{});
        cut.resize(100);
        WriteBytes(JoinPath(tricot, "c.yan"), cut);
        YarnTableForm = platform::CreateForm<TYarnTableForm>();
        // The table reads the folder it comes up on beside; the tests look
        // at it once it is read.
        EXPECT_TRUE(ListingCame(*YarnTableForm)) << "the yarn table's listing did not come in";
    }
    // Takes the windows' events until the table's listing read beside came
    // in whole (a minute at most, as a backstop far beyond a busy machine's).
    static bool ListingCame(const TYarnTableForm& table)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (table.ListingBeside() && std::chrono::steady_clock::now() < until) {
            platform::Application::Instance()->processMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !table.ListingBeside();
    }
    ~YarnFormsTest() override
    {
        platform::Form::Free(YarnTableForm);
        YarnTableForm = nullptr;
    }

    StandInMainWindow main;
    std::string tricot;
};

} // namespace yarnforms
