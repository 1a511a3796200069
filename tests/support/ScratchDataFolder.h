#pragma once
// A test whose data folder (DataDir) is a scratch folder of its own for the
// whole test; the program's data folder is put back afterwards.

#include "common/Common.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <string>

namespace testenv {

class ScratchDataFolderTest : public ::testing::Test {
protected:
    ScratchDataFolderTest() { DataDir = folder.path(); }
    ~ScratchDataFolderTest() override { DataDir = saved_; }

    ScratchFolder folder;

private:
    std::string saved_ = DataDir;
};

} // namespace testenv
