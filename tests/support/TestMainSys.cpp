/*
 * Test main: calls testenv::PinProcess, then gtest parses its flags and runs every test.
 */
#include "support/TestEnv.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testenv::PinProcess();
    ::testing::InitGoogleTest(&argc, argv);
    // The exit status is zero only when every test passed.
    return RUN_ALL_TESTS();
}
