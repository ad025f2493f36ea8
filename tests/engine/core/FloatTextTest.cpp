#include "engine/core/FloatText.h"

#include <gtest/gtest.h>

#include <string>

TEST(FloatText, the_shortest_text_that_reads_back_as_the_same_number)
{
    struct Case
    {
        float value;
        const char* text;
    };
    for (const Case& c : {Case{0.5f, "0.5"}, Case{-1.0f, "-1"}, Case{-0.0f, "-0"}, Case{1e20f, "1e+20"},
                          Case{0.1f, "0.1"}, Case{600.0f, "600"}, Case{0.12345678f, "0.12345678"}})
        EXPECT_EQ(engine::FloatText(c.value), c.text) << c.text;
    // The float nearest 0.1 is not the double nearest 0.1: each reads back as its own type.
    EXPECT_EQ(engine::FloatText(static_cast<double>(0.1f)), "0.10000000149011612");
    EXPECT_EQ(engine::FloatText(0.1), "0.1");
}
