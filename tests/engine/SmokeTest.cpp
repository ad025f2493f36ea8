/*
 * Passes once the test binary links and starts; it checks nothing else.
 */
#include <gtest/gtest.h>

TEST(Build, links)
{
    SUCCEED();
}
