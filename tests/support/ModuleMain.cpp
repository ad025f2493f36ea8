// Entry of a per-module test program: registers that module's types (and those it builds on) only.
#include "engine/RegisterEngineTypes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    engine::ENGINE_MODULE_REGISTER();
    testsupport::InstallEnvironment();
    return RUN_ALL_TESTS();
}
