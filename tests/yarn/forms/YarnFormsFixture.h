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

#include <fstream>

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
