#include "support/TestSupport.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testsupport::InstallEnvironment();
    return RUN_ALL_TESTS();
}
