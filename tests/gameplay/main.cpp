/*
 * Registers engine and game types and installs the test environment before any test runs.
 */
#include "engine/RegisterEngineTypes.h"
#include "game/RegisterGameTypes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    testsupport::InstallEnvironment();
    return RUN_ALL_TESTS();
}
