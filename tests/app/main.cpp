#include "game/RegisterGameTypes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    RegisterGameTypes(); // the tests read back the records the host saved
    testsupport::InstallEnvironment();
    return RUN_ALL_TESTS();
}
