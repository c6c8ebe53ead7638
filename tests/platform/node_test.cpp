/*
 * Checks that DigitsOf joins the digits in a name, giving 0 for none.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"

using namespace aha;

TEST(Node, DigitsOfName) {
    EXPECT_EQ(DigitsOf("Level_12"), 12);
    EXPECT_EQ(DigitsOf("Lv1_2"), 12);
    EXPECT_EQ(DigitsOf("Box"), 0);
}
